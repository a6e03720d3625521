#include "scene/ParticleSystemTextures.h"

#include <cstdio>
#include <filesystem>
#include <initializer_list>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/TextureCache.h"

namespace bb {
namespace {

// Particle pictures are small; an embedded one claiming more than this is refused before decoding.
constexpr uint32_t kMaxSide = 4096;

struct Loaded {
    RefPtr<Texture> texture;
    std::string key;  // its name in the texture cache
};

Loaded fromFile(const std::string& name, const std::string& descriptionPath) {
    if (name.empty()) return {};
    FileUtils* files = FileUtils::getInstance();
    std::vector<std::string> candidates;
    if (!descriptionPath.empty() && std::filesystem::path(name).is_relative())
        candidates.push_back((std::filesystem::path(descriptionPath).parent_path() / name).string());
    candidates.push_back(name);
    for (const std::string& candidate : candidates) {
        const std::string full = files->fullPathForFilename(candidate);
        if (full.empty()) continue;
        if (RefPtr<Texture> t = TextureCache::getInstance()->addImage(full)) return {t, full};
    }
    return {};
}

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool startsWith(const std::vector<uint8_t>& bytes, std::initializer_list<uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

bool isPng(const std::vector<uint8_t>& bytes) {
    return startsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});
}

// Particle files embed PNG or TIFF; anything else the image library might guess at is not looked at.
bool isEmbeddablePicture(const std::vector<uint8_t>& bytes) {
    return isPng(bytes) || startsWith(bytes, {'I', 'I', 42, 0}) || startsWith(bytes, {'M', 'M', 0, 42});
}

bool claimsHugePng(const std::vector<uint8_t>& bytes) {
    if (!isPng(bytes) || bytes.size() < 24) return false;
    return bigEndian32(&bytes[16]) > kMaxSide || bigEndian32(&bytes[20]) > kMaxSide;
}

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
    if (RefPtr<Texture> t = cache->getTextureForKey(key)) return {t, key};
    if (!isEmbeddablePicture(bytes)) {
        logWarn("embedded particle picture is neither PNG nor TIFF");
        return {};
    }
    if (claimsHugePng(bytes)) {
        logWarn("embedded particle picture is larger than %ux%u", kMaxSide, kMaxSide);
        return {};
    }
    Image image = Image::decode(bytes.data(), bytes.size());
    if (image.empty()) return {};
    return {cache->addImage(std::move(image), key), key};
}

Loaded premultiplied(const Loaded& straight) {
    const std::string key = straight.key + "#premultiplied";
    TextureCache* cache = TextureCache::getInstance();
    if (RefPtr<Texture> t = cache->getTextureForKey(key)) return {t, key};
    const Image* pixels = straight.texture->getPixels();
    if (!pixels) return straight;
    Image copy = *pixels;
    uint8_t* p = copy.data();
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
            const float dx = (float(x) + 0.5f) / (kSize / 2.0f) - 1,
                        dy = (float(y) + 0.5f) / (kSize / 2.0f) - 1;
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
        if (!description.textureFileName.empty() || !description.textureImageData.empty())
            logWarn("particle picture %s cannot be loaded; drawing soft dots",
                    description.textureFileName.empty() ? "(embedded)" : description.textureFileName.c_str());
        loaded = {particleSoftDot(), "particle:soft-dot"};
    }
    if (description.blend == BlendMode::Premultiplied) loaded = premultiplied(loaded);
    if (key) *key = loaded.key;
    return loaded.texture;
}

}  // namespace bb
