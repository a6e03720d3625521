/*
 * Keeps one shared texture per key, where files are keyed by their resolved path and ready-made
 * images by the caller's own string. Loading by name looks in the map first, then makes a
 * size-only or decoded texture and stores it. Lookup and removal try the string as given before
 * resolving it, so both kinds of key work.
 */
#include "engine/core/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"

namespace bb {

TextureCache* TextureCache::getInstance() { return Director::getInstance()->getTextureCache(); }

std::string TextureCache::keyFor(const std::string& name) const {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    return full.empty() ? name : full;
}

RefPtr<Texture> TextureCache::addImage(const std::string& name) {
    if (name.empty()) return {};
    const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    // An unresolved name is still looked up as it stands, which finds an image added under that
    // key.
    if (auto it = textures_.find(path.empty() ? name : path); it != textures_.end()) return it->second;
    RefPtr<Texture> texture;
    if (!path.empty() && !decodePictures_) {
        if (const auto size = Image::readFileSize(path))
            texture = Texture::createUndecoded(size->first, size->second, path);
    }
    // Reached when decoding is wanted up front, or when the size could not be read or was refused.
    if (!path.empty() && !texture) {
        decodedFiles_.push_back(path);
        texture = Texture::createWithImage(Image::loadFile(path), path);
    }
    if (!texture) {
        // insert reports true only the first time, so a name asked for every frame logs one
        // warning until removeAllTextures clears the set.
        if (reportedMissing_.insert(name).second) logWarn("texture not found: %s", name.c_str());
        return {};
    }
    textures_[path] = texture;
    return texture;
}

RefPtr<Texture> TextureCache::addImage(Image image, const std::string& key) {
    // An existing key wins: the new image is dropped and the old texture returned.
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    RefPtr<Texture> texture = Texture::createWithImage(std::move(image));
    if (!texture) {
        logWarn("empty image for texture %s", key.c_str());
        return {};
    }
    textures_[key] = texture;
    return texture;
}

RefPtr<Texture> TextureCache::getTextureForKey(const std::string& key) const {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    if (auto it = textures_.find(keyFor(key)); it != textures_.end()) return it->second;
    return {};
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (textures_.erase(key) == 0) textures_.erase(keyFor(key));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference, so nobody else holds the texture.
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

// Textures held elsewhere live on, but a later load of the same file makes a new one.
void TextureCache::removeAllTextures() {
    textures_.clear();
    reportedMissing_.clear();
}

}  // namespace bb
