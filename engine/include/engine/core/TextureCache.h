#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Texture.h"

namespace bb {

// Textures by asset name. The director owns the cache, so it lives as long as the
// running engine. A missing or broken file is logged once and yields an empty pointer:
// whoever asked draws nothing.
class TextureCache {
public:
    // The running director's cache.
    static TextureCache* getInstance();

    RefPtr<Texture> addImage(const std::string& name);
    // A texture made from pixels (generated art, pictures embedded in data files), cached under key.
    RefPtr<Texture> addImage(Image image, const std::string& key);
    RefPtr<Texture> getTextureForKey(const std::string& key) const;

    void removeTextureForKey(const std::string& key);
    // Drops textures nobody but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

    // Off, pictures from files are known by their size only and decoded when first drawn: for
    // runs that never draw (the headless bot). On by default.
    void setDecodePictures(bool on) { decodePictures_ = on; }
    // Picture files decoded through the cache so far, in order.
    const std::vector<std::string>& getDecodedFiles() const { return decodedFiles_; }

private:
    std::string keyFor(const std::string& name) const;

    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::set<std::string> reportedMissing_;
    bool decodePictures_ = true;
    std::vector<std::string> decodedFiles_;
};

}  // namespace bb
