/*
 * Finds the texture for a particle description, along with its key in the texture cache.
 * particleTextureFor tries the named file, then the embedded bytes, then a generated dot, and an
 * empty texture from one step leads to the next. The results are cached under a path, a content
 * hash or a fixed name, so descriptions with the same picture share one texture. Premultiplied
 * blending adds a converted copy under a key of its own, which leaves the straight picture free
 * for other effects.
 */
#include "scene/ParticleSystemTextures.h"

#include <cstdio>
#include <filesystem>
#include <initializer_list>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/TextureCache.h"

namespace bb {
namespace {

// An empty texture means that this source gave nothing; the key is then of no use.
struct Loaded {
    RefPtr<Texture> texture;
    std::string key;  // its name in the texture cache
};

// A name that leaves the folders it is looked up in ("/home/…", "../../…") is refused: a
// description file is outside input and may not make the game read other files as pictures.
bool staysInsideItsFolder(const std::string& name) {
    // Normalising works on the text alone: "a/../b.png" becomes "b.png" and is accepted, while
    // "a/../../b.png" becomes "../b.png" and is refused.
    const std::filesystem::path p = std::filesystem::path(name).lexically_normal();
    return p.is_relative() && !p.empty() && *p.begin() != "..";
}

Loaded fromFile(const std::string& name, const std::string& descriptionPath) {
    if (name.empty()) return {};
    if (!staysInsideItsFolder(name)) {
        logWarn("particle picture \"%s\" is outside the asset folder; refused", name.c_str());
        return {};
    }
    FileUtils* files = FileUtils::getInstance();
    std::vector<std::string> candidates;
    if (!descriptionPath.empty() && std::filesystem::path(name).is_relative())
        candidates.push_back((std::filesystem::path(descriptionPath).parent_path() / name).string());
    candidates.push_back(name);
    // A candidate that exists but does not load as a picture does not end the search; the next one
    // is still tried.
    for (const std::string& candidate : candidates) {
        const std::string full = files->fullPathForFilename(candidate);
        if (full.empty()) continue;
        if (RefPtr<Texture> t = TextureCache::getInstance()->addImage(full)) return {t, full};
    }
    return {};
}

bool startsWith(const std::vector<uint8_t>& bytes, std::initializer_list<uint8_t> prefix) {
    // The length test has to come first, since std::equal would read past the end of shorter data.
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

bool isPng(const std::vector<uint8_t>& bytes) {
    return startsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});
}

// Particle files embed PNG or TIFF; anything else the image library might guess at is not looked at.
bool isEmbeddablePicture(const std::vector<uint8_t>& bytes) {
    return isPng(bytes) || startsWith(bytes, {'I', 'I', 42, 0}) || startsWith(bytes, {'M', 'M', 0, 42});
}

// Identical bytes give the same key whichever file they came from. The length is added to the hash
// to make a clash less likely. The longest result is 51 characters, which fits the buffer.
std::string keyForData(const std::vector<uint8_t>& bytes) {
    uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a
    for (const uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3ULL;
    char key[64];
    std::snprintf(key, sizeof key, "particle-data:%016llx:%zu", static_cast<unsigned long long>(hash),
                  bytes.size());
    return key;
}

Loaded fromData(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return {};
    const std::string key = keyForData(bytes);
    TextureCache* cache = TextureCache::getInstance();
    // Looked up before the format check and the decoding, so a picture used again costs just the
    // hash.
    if (RefPtr<Texture> t = cache->getTextureForKey(key)) return {t, key};
    if (!isEmbeddablePicture(bytes)) {
        logWarn("embedded particle picture is neither PNG nor TIFF");
        return {};
    }
    Image image = Image::decode(bytes.data(), bytes.size());
    if (image.empty()) return {};
    return {cache->addImage(std::move(image), key), key};
}

// Expects a loaded texture. If there are no pixels to convert, or the copy cannot be cached, the
// straight picture is returned with its own key.
Loaded premultiplied(const Loaded& straight) {
    const std::string key = straight.key + "#premultiplied";
    TextureCache* cache = TextureCache::getInstance();
    if (RefPtr<Texture> t = cache->getTextureForKey(key)) return {t, key};
    const Image* pixels = straight.texture->getPixels();
    if (!pixels) return straight;
    // Works on a copy, because the cached original may also be drawn with other blend modes.
    Image copy = *pixels;
    uint8_t* p = copy.data();
    // Four bytes a pixel with alpha last; alpha itself is not changed. A colour of 200 at alpha
    // 128 becomes 200 * 128 / 255 = 100.
    for (size_t i = 0; i + 3 < copy.byteSize(); i += 4)
        for (int c = 0; c < 3; ++c) p[i + c] = uint8_t(p[i + c] * p[i + 3] / 255);
    RefPtr<Texture> t = cache->addImage(std::move(copy), key);
    return t ? Loaded{t, key} : straight;
}

}  // namespace

RefPtr<Texture> particleSoftDot() {
    static const std::string kKey = "particle:soft-dot";
    TextureCache* cache = TextureCache::getInstance();
    if (RefPtr<Texture> t = cache->getTextureForKey(kKey)) return t;
    constexpr int kSize = 32;
    Image dot(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Takes the pixel's centre and maps the width to -1 to 1, so column 0 lies at -0.96875
            // and column 31 at 0.96875.
            const float dx = (float(x) + 0.5f) / (kSize / 2.0f) - 1,
                        dy = (float(y) + 0.5f) / (kSize / 2.0f) - 1;
            // Reaches 0 at the circle's rim, so the corners are fully transparent. Squaring it
            // softens the edge: halfway out, fall is 0.75 and alpha 143.
            const float fall = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            dot.setPixel(x, y, {255, 255, 255, uint8_t(std::lround(255 * fall * fall))});
        }
    }
    return cache->addImage(std::move(dot), kKey);
}

RefPtr<Texture> particleTextureFor(const ParticleDescription& description, const std::string& descriptionPath,
                                   std::string* key) {
    Loaded loaded = fromFile(description.textureFileName, descriptionPath);
    if (!loaded.texture) loaded = fromData(description.textureImageData);
    if (!loaded.texture) {
        // A description that asks for no picture gets the dot without a warning.
        if (!description.textureFileName.empty() || !description.textureImageData.empty())
            logWarn("particle picture %s cannot be loaded; drawing soft dots",
                    description.textureFileName.empty() ? "(embedded)" : description.textureFileName.c_str());
        // This key has to match kKey in particleSoftDot, or a later lookup by key would miss the
        // dot.
        loaded = {particleSoftDot(), "particle:soft-dot"};
    }
    if (description.blend == BlendMode::Premultiplied) loaded = premultiplied(loaded);
    if (key) *key = loaded.key;
    return loaded.texture;
}

}  // namespace bb
