/*
 * Turns the text of a particle plist into a ParticleDescription. parse checks the size, loads the
 * XML and flattens the dictionary into a map of text by key; two tables then steer the numbers and
 * colour channels into a Reading, filling in defaults and clamping. finish comes after that,
 * because it converts raw numbers into modes and counts on their ranges, and readTexture unpacks
 * the embedded picture last. Text that is too big, not XML or without a dictionary gives no
 * description, while a bad number or picture costs a log line and the rest is kept.
 */
#include "engine/scene/ParticleDescription.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"

namespace bb {
namespace {

using D = ParticleDescription;

constexpr float kFar = 1e5f;   // lengths, speeds, angles
constexpr float kHard = 1e6f;  // accelerations, spins, durations
// Limit for the particle lifespan and its variance.
constexpr float kLongest = 1e4f;
// Limit for particle sizes and their variances.
constexpr float kBiggest = 4096;
// 16 << 20 is 16,777,216 bytes. parse compares against it before the XML parser sees the text.
constexpr size_t kMaxFileBytes = 16u << 20;

// GL blend factors as the files store them.
constexpr int kGlOne = 1, kGlSrcAlpha = 0x0302, kGlOneMinusSrcAlpha = 0x0303;

// The description being read, plus the keys that become modes once every number is in.
struct Reading {
    D d;
    // Kept as floats so that the table can write them like any other number; finish converts them
    // once they are clamped.
    float emitterType = 0, positionType = 0, maxParticles = 0, rotationIsDir = 0;
    float blendSource = kGlSrcAlpha, blendDestination = kGlOneMinusSrcAlpha;
};

// One row per numeric key: where it lands, its default when absent or not a finite number, and the
// range it is held to.
struct NumberKey {
    const char* key;
    // Returns an address inside the Reading passed in, so the pointer lives no longer than that
    // object. A function is used because many targets are nested, such as d.life.value, which a
    // single member pointer cannot name.
    float* (*field)(Reading&);
    // readNumber stores the fallback without clamping it, so a new row needs a fallback that
    // already lies within lo and hi.
    float fallback, lo, hi;
};

// The limits do more than tidy up: finish casts positionType straight to its enum, so 0 to 2 has
// to match the enumerators. For finishParticleSize, -1 is both the default and the lower limit,
// and ParticleSystem takes a negative value to mean that no finish size was given.
const NumberKey kNumberKeys[] = {
    {"emitterType", [](Reading& r) { return &r.emitterType; }, 0, 0, 1},
    {"positionType", [](Reading& r) { return &r.positionType; }, 0, 0, 2},
    {"maxParticles", [](Reading& r) { return &r.maxParticles; }, 0, 0, float(D::kMaxParticles)},
    {"rotationIsDir", [](Reading& r) { return &r.rotationIsDir; }, 0, 0, 1},
    {"blendFuncSource", [](Reading& r) { return &r.blendSource; }, kGlSrcAlpha, 0, 0xffff},
    {"blendFuncDestination", [](Reading& r) { return &r.blendDestination; }, kGlOneMinusSrcAlpha, 0, 0xffff},
    {"duration", [](Reading& r) { return &r.d.duration; }, -1, -kHard, kHard},
    {"particleLifespan", [](Reading& r) { return &r.d.life.value; }, 1, 0, kLongest},
    {"particleLifespanVariance", [](Reading& r) { return &r.d.life.variance; }, 0, -kLongest, kLongest},
    {"angle", [](Reading& r) { return &r.d.angle.value; }, 0, -kFar, kFar},
    {"angleVariance", [](Reading& r) { return &r.d.angle.variance; }, 0, -kFar, kFar},
    {"speed", [](Reading& r) { return &r.d.speed.value; }, 0, -kFar, kFar},
    {"speedVariance", [](Reading& r) { return &r.d.speed.variance; }, 0, -kFar, kFar},
    {"gravityx", [](Reading& r) { return &r.d.gravity.x; }, 0, -kHard, kHard},
    {"gravityy", [](Reading& r) { return &r.d.gravity.y; }, 0, -kHard, kHard},
    {"radialAcceleration", [](Reading& r) { return &r.d.radialAccel.value; }, 0, -kHard, kHard},
    {"radialAccelVariance", [](Reading& r) { return &r.d.radialAccel.variance; }, 0, -kHard, kHard},
    {"tangentialAcceleration", [](Reading& r) { return &r.d.tangentialAccel.value; }, 0, -kHard, kHard},
    {"tangentialAccelVariance", [](Reading& r) { return &r.d.tangentialAccel.variance; }, 0, -kHard, kHard},
    {"sourcePositionVariancex", [](Reading& r) { return &r.d.sourcePositionVariance.x; }, 0, -kFar, kFar},
    {"sourcePositionVariancey", [](Reading& r) { return &r.d.sourcePositionVariance.y; }, 0, -kFar, kFar},
    {"startParticleSize", [](Reading& r) { return &r.d.startSize.value; }, 32, 0, kBiggest},
    {"startParticleSizeVariance", [](Reading& r) { return &r.d.startSize.variance; }, 0, -kBiggest, kBiggest},
    {"finishParticleSize", [](Reading& r) { return &r.d.finishSize.value; }, -1, -1, kBiggest},
    {"finishParticleSizeVariance", [](Reading& r) { return &r.d.finishSize.variance; }, 0, -kBiggest,
     kBiggest},
    {"rotationStart", [](Reading& r) { return &r.d.startSpin.value; }, 0, -kHard, kHard},
    {"rotationStartVariance", [](Reading& r) { return &r.d.startSpin.variance; }, 0, -kHard, kHard},
    {"rotationEnd", [](Reading& r) { return &r.d.endSpin.value; }, 0, -kHard, kHard},
    {"rotationEndVariance", [](Reading& r) { return &r.d.endSpin.variance; }, 0, -kHard, kHard},
    {"maxRadius", [](Reading& r) { return &r.d.startRadius.value; }, 0, -kFar, kFar},
    {"maxRadiusVariance", [](Reading& r) { return &r.d.startRadius.variance; }, 0, -kFar, kFar},
    {"minRadius", [](Reading& r) { return &r.d.endRadius.value; }, 0, -kFar, kFar},
    {"minRadiusVariance", [](Reading& r) { return &r.d.endRadius.variance; }, 0, -kFar, kFar},
    {"rotatePerSecond", [](Reading& r) { return &r.d.rotatePerSecond.value; }, 0, -kHard, kHard},
    {"rotatePerSecondVariance", [](Reading& r) { return &r.d.rotatePerSecond.variance; }, 0, -kHard, kHard},
};

// The sixteen colour keys: a prefix per colour, a suffix per channel.
struct ColorKey {
    const char* prefix;
    // Picks the colour within the description; Channel::value then picks the float within that
    // colour.
    Color4F D::*color;
    // The upper limit is 1 for all four rows and is passed by parse. Variances may go down to -1,
    // plain colours stop at 0.
    float fallback, lo;
};
// With no colour keys in the file, the fallbacks give opaque white from start to finish, without
// variance.
const ColorKey kColorKeys[] = {
    {"startColor", &D::startColor, 1, 0},
    {"startColorVariance", &D::startColorVariance, 0, -1},
    {"finishColor", &D::finishColor, 1, 0},
    {"finishColorVariance", &D::finishColorVariance, 0, -1},
};
// A suffix joined to a ColorKey prefix gives the key in the file: "startColor" and "Red" make
// "startColorRed".
struct Channel {
    const char* suffix;
    float Color4F::*value;
};
const Channel kChannels[] = {
    {"Red", &Color4F::r}, {"Green", &Color4F::g}, {"Blue", &Color4F::b}, {"Alpha", &Color4F::a}};

// The dictionary's values as text, by key. <true/> and <false/> read as 1 and 0.
using Values = std::unordered_map<std::string, std::string>;

// Pairs each key element with the next element after it. A key at the end without a value is left
// out, so readNumber later treats it as absent.
Values readDictionary(const pugi::xml_node& dict) {
    Values values;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        // The next sibling may be text or a comment, so the search goes on to the first real
        // element.
        pugi::xml_node value = key.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        // Two keys in a row mean that the first has no value. Skipping just that one keeps the
        // second key paired with its own value.
        if (!value || std::strcmp(value.name(), "key") == 0) continue;
        const char* name = value.name();
        std::string text = std::strcmp(name, "true") == 0    ? "1"
                           : std::strcmp(name, "false") == 0 ? "0"
                                                             : value.child_value();
        // emplace does not overwrite, so the first of two equal keys wins.
        values.emplace(key.child_value(), std::move(text));
    }
    return values;
}

// Trims white space at both ends and drops one leading plus, so " +12.5 " is parsed as "12.5". The
// casts to unsigned char are needed because isspace is undefined for negative char values. Text
// that does not parse, or is infinite or NaN, gives nothing.
std::optional<float> toNumber(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    if (!parseDecimal(text, v) || !std::isfinite(v)) return std::nullopt;
    // A finite double such as 1e300 does not fit a float, so it is clamped before the conversion.
    // 1e30 still lies beyond every limit in the tables, so readNumber goes on to report the value
    // as out of range.
    return float(std::clamp(v, -1e30, 1e30));
}

// Reads one number into *field. Returns false when the file's value had to be replaced.
bool readNumber(const Values& values, const std::string& key, float* field, float fallback, float lo,
                float hi) {
    *field = fallback;
    const auto it = values.find(key);
    // An absent key is normal and does not count as a repair.
    if (it == values.end()) return true;
    const std::optional<float> v = toNumber(it->second);
    // *field already holds the fallback at this point.
    if (!v) return false;
    *field = std::clamp(*v, lo, hi);
    // Differs just when the clamp changed something: a startParticleSize of 5000 becomes 4096 and
    // is reported, 32 passes. NaN cannot get here, as toNumber rejects it.
    return *field == *v;
}

// Takes both the standard alphabet and the URL one, where '-' and '_' stand for '+' and '/'. -1
// marks a character outside both.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

// Base64 with any white space in between; stops at the first '='. Nothing when another character shows up.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
    std::vector<uint8_t> out;
    // Four characters carry three bytes, so this is enough for whole groups; white space merely
    // makes it generous.
    out.reserve(text.size() / 4 * 3);
    // Old bits run off the top of the unsigned word harmlessly, since just the lowest count bits
    // are still wanted.
    uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        if (c == '=') break;
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        const int v = base64Value(c);
        if (v < 0) return std::nullopt;
        bits = (bits << 6) | uint32_t(v);
        count += 6;
        // At most 6 bits wait here before a character adds 6 more, so one byte per character is
        // enough. For "TW", 19 and 22 give bits 1238 and count 12; 1238 >> 4 is 77, the byte 'M',
        // and 4 bits remain.
        if (count >= 8) {
            count -= 8;
            out.push_back(uint8_t(bits >> count));
        }
    }
    // Fewer than 8 bits left over make no byte and are dropped.
    return out;
}

// Tells by the first two bytes. A zlib header has 8 in the low four bits and is a multiple of 31
// as a big-endian number: 0x789c is 30876, or 31 * 996. PNG and TIFF start with 0x89, 'I' or 'M',
// whose low bits are not 8, so they count as plain.
bool looksCompressed(const std::vector<uint8_t>& data) {
    if (data.size() < 2) return false;
    const bool gzip = data[0] == 0x1f && data[1] == 0x8b;
    const bool zlib = (data[0] & 0x0f) == 8 && ((data[0] << 8) | data[1]) % 31 == 0;
    return gzip || zlib;
}

// Unpacks gzip or zlib data, at most kMaxTextureBytes. Editors store the picture gzipped, but some
// write it plain: anything that is not compressed is taken as the picture itself.
std::optional<std::vector<uint8_t>> unpack(std::vector<uint8_t> data) {
    if (!looksCompressed(data)) return data;
    // zlib reads the allocator fields during init; zeroed, they select its own allocator.
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;  // 32: gzip or zlib header
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    zs.next_in = data.data();
    zs.avail_in = uInt(data.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        const size_t got = sizeof chunk - zs.avail_out;
        // Checked before the chunk is appended, so out never grows past the limit however far the
        // data would expand.
        if (out.size() + got > D::kMaxTextureBytes) {
            // Any code but Z_STREAM_END will do here; breaking out instead of returning lets
            // inflateEnd release the stream.
            rc = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), chunk, chunk + got);
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) break;  // cut short
    }
    inflateEnd(&zs);
    // Demands the end of the stream, so data that was cut short gives nothing rather than half a
    // picture.
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

// Maps a pair of GL factors to a mode: 770/771 is Alpha, 1/771 Premultiplied, 770/1 and 1/1
// Additive. Other pairs are logged and fall back to Alpha.
BlendMode blendFor(int source, int destination, const std::string& file) {
    if (destination == kGlOneMinusSrcAlpha) {
        if (source == kGlSrcAlpha) return BlendMode::Alpha;
        if (source == kGlOne) return BlendMode::Premultiplied;
    }
    if (destination == kGlOne && (source == kGlSrcAlpha || source == kGlOne)) return BlendMode::Additive;
    logInfo("particle file %s: blend %d/%d drawn as alpha", file.c_str(), source, destination);
    return BlendMode::Alpha;
}

// Name and embedded data are read independently and may both be set; particleTextureFor tries the
// name first. If the data cannot be decoded or unpacked, textureImageData is left as it was and
// the description stays usable.
void readTexture(const Values& values, D& d, const std::string& file) {
    if (auto it = values.find("textureFileName"); it != values.end()) d.textureFileName = it->second;
    const auto it = values.find("textureImageData");
    if (it == values.end() || it->second.empty()) return;
    std::optional<std::vector<uint8_t>> bytes = decodeBase64(it->second);
    if (bytes) bytes = unpack(std::move(*bytes));
    if (!bytes) {
        logWarn("particle file %s: textureImageData cannot be unpacked", file.c_str());
        return;
    }
    d.textureImageData = std::move(*bytes);
}

// Needs the clamped numbers from the table. Fractions are cut off: a maxParticles of 12.7 gives
// 12, and an emitterType of 0.5 is below 1 and means Gravity.
void finish(Reading& r, const std::string& file) {
    D& d = r.d;
    d.maxParticles = int(r.maxParticles);
    d.emitterMode = r.emitterType >= 1 ? D::EmitterMode::Radius : D::EmitterMode::Gravity;
    d.positionType = static_cast<D::PositionType>(int(r.positionType));
    d.rotationIsDir = r.rotationIsDir >= 1;
    d.blend = blendFor(int(r.blendSource), int(r.blendDestination), file);
    // Folds all negative durations into the single value -1, so -0.5 also means endless.
    if (d.duration < 0) d.duration = -1;
}

}  // namespace

// A duration of 0 leaves no time to emit in, whereas a negative one would emit without end.
ParticleDescription ParticleDescription::empty() {
    ParticleDescription d;
    d.duration = 0;
    return d;
}

// source serves as a name in log messages and is not opened here.
std::optional<ParticleDescription> ParticleDescription::parse(std::string_view text,
                                                              const std::string& source) {
    if (text.size() > kMaxFileBytes) {
        logWarn("particle file %s: %zu bytes is too big", source.c_str(), text.size());
        return std::nullopt;
    }
    pugi::xml_document doc;
    // load_buffer parses a private copy, so text is not altered and needs no terminating zero.
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (!result) {
        logWarn("particle file %s: not XML (%s at %td)", source.c_str(), result.description(), result.offset);
        return std::nullopt;
    }
    // Accepts the usual plist root as well as a bare dict at the top.
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) dict = doc.child("dict");
    if (!dict) {
        logWarn("particle file %s: no plist dictionary", source.c_str());
        return std::nullopt;
    }
    const Values values = readDictionary(dict);

    Reading r;
    // Gathers the affected keys so that a file with many bad values gives one warning. Keys whose
    // text was no number are listed too; those took their default.
    std::string repaired;
    const auto note = [&repaired](bool ok, const std::string& key) {
        if (!ok) repaired += (repaired.empty() ? "" : ", ") + key;
    };
    for (const NumberKey& k : kNumberKeys)
        note(readNumber(values, k.key, k.field(r), k.fallback, k.lo, k.hi), k.key);
    for (const ColorKey& c : kColorKeys) {
        for (const Channel& ch : kChannels) {
            const std::string key = std::string(c.prefix) + ch.suffix;
            // The first .* selects the colour in r.d, the second the channel in that colour.
            note(readNumber(values, key, &(r.d.*c.color.*ch.value), c.fallback, c.lo, 1), key);
        }
    }
    if (!repaired.empty())
        logWarn("particle file %s: out of range, held to limits: %s", source.c_str(), repaired.c_str());
    finish(r, source);
    readTexture(values, r.d, source);
    return r.d;
}

}  // namespace bb
