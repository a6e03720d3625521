/*
 * Checks how a particle plist is turned into a ParticleDescription: key by key, with defaults for
 * what is missing, limits for what is out of range, and embedded pictures in several packings.
 * Most inputs are lists of key and element pairs that parseOrFail wraps into a plist and parses,
 * while the malformed documents go to the parser directly. The log is part of the contract: a
 * tolerated fault yields a usable description and one log line naming the key, whereas a document
 * that can't be read yields no description and one line naming the file.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ParticleFiles.h"
#include "engine/scene/ParticleDescription.h"
#include "support/LogCapture.h"

using namespace bb;
using namespace bb::test;
using D = ParticleDescription;

namespace {

// One plist key, its value as a ready-made XML element, and a reader for the field it should end
// up in. Readers return float so that numbers, enums and the one boolean fit in a single table;
// enums and booleans are converted by a cast.
struct KeyCase {
    const char* key;
    std::string value;
    std::function<float(const D&)> read;
    float expected;
};

// Every key with a value unlike its default and unlike the other keys, so a key read into the wrong
// field shows.
const std::vector<KeyCase>& keyCases() {
    // Built once and returned by reference, because the test walks the table twice: first to write
    // the plist, then to compare the fields.
    static const std::vector<KeyCase> cases = {
        {"emitterType", integer(1), [](const D& d) { return float(d.emitterMode); },
         float(D::EmitterMode::Radius)},
        {"positionType", integer(1), [](const D& d) { return float(d.positionType); },
         float(D::PositionType::Relative)},
        {"maxParticles", integer(321), [](const D& d) { return float(d.maxParticles); }, 321},
        {"duration", real(2.5), [](const D& d) { return d.duration; }, 2.5f},
        {"particleLifespan", real(1.25), [](const D& d) { return d.life.value; }, 1.25f},
        {"particleLifespanVariance", real(0.25), [](const D& d) { return d.life.variance; }, 0.25f},
        {"angle", real(91), [](const D& d) { return d.angle.value; }, 91},
        {"angleVariance", real(12), [](const D& d) { return d.angle.variance; }, 12},
        {"speed", real(140), [](const D& d) { return d.speed.value; }, 140},
        {"speedVariance", real(14), [](const D& d) { return d.speed.variance; }, 14},
        {"gravityx", real(-3), [](const D& d) { return d.gravity.x; }, -3},
        {"gravityy", real(-45), [](const D& d) { return d.gravity.y; }, -45},
        {"radialAcceleration", real(-21), [](const D& d) { return d.radialAccel.value; }, -21},
        {"radialAccelVariance", real(2.1), [](const D& d) { return d.radialAccel.variance; }, 2.1f},
        {"tangentialAcceleration", real(31), [](const D& d) { return d.tangentialAccel.value; }, 31},
        {"tangentialAccelVariance", real(3.1), [](const D& d) { return d.tangentialAccel.variance; }, 3.1f},
        {"sourcePositionVariancex", real(7), [](const D& d) { return d.sourcePositionVariance.x; }, 7},
        {"sourcePositionVariancey", real(8), [](const D& d) { return d.sourcePositionVariance.y; }, 8},
        {"startParticleSize", real(41), [](const D& d) { return d.startSize.value; }, 41},
        {"startParticleSizeVariance", real(4.5), [](const D& d) { return d.startSize.variance; }, 4.5f},
        {"finishParticleSize", real(9), [](const D& d) { return d.finishSize.value; }, 9},
        {"finishParticleSizeVariance", real(0.9), [](const D& d) { return d.finishSize.variance; }, 0.9f},
        {"rotationStart", real(15), [](const D& d) { return d.startSpin.value; }, 15},
        {"rotationStartVariance", real(1.5), [](const D& d) { return d.startSpin.variance; }, 1.5f},
        {"rotationEnd", real(270), [](const D& d) { return d.endSpin.value; }, 270},
        {"rotationEndVariance", real(27), [](const D& d) { return d.endSpin.variance; }, 27},
        {"startColorRed", real(0.11), [](const D& d) { return d.startColor.r; }, 0.11f},
        {"startColorGreen", real(0.12), [](const D& d) { return d.startColor.g; }, 0.12f},
        {"startColorBlue", real(0.13), [](const D& d) { return d.startColor.b; }, 0.13f},
        {"startColorAlpha", real(0.14), [](const D& d) { return d.startColor.a; }, 0.14f},
        {"startColorVarianceRed", real(0.21), [](const D& d) { return d.startColorVariance.r; }, 0.21f},
        {"startColorVarianceGreen", real(0.22), [](const D& d) { return d.startColorVariance.g; }, 0.22f},
        {"startColorVarianceBlue", real(0.23), [](const D& d) { return d.startColorVariance.b; }, 0.23f},
        {"startColorVarianceAlpha", real(0.24), [](const D& d) { return d.startColorVariance.a; }, 0.24f},
        {"finishColorRed", real(0.31), [](const D& d) { return d.finishColor.r; }, 0.31f},
        {"finishColorGreen", real(0.32), [](const D& d) { return d.finishColor.g; }, 0.32f},
        {"finishColorBlue", real(0.33), [](const D& d) { return d.finishColor.b; }, 0.33f},
        {"finishColorAlpha", real(0.34), [](const D& d) { return d.finishColor.a; }, 0.34f},
        {"finishColorVarianceRed", real(0.41), [](const D& d) { return d.finishColorVariance.r; }, 0.41f},
        {"finishColorVarianceGreen", real(0.42), [](const D& d) { return d.finishColorVariance.g; }, 0.42f},
        {"finishColorVarianceBlue", real(0.43), [](const D& d) { return d.finishColorVariance.b; }, 0.43f},
        {"finishColorVarianceAlpha", real(0.44), [](const D& d) { return d.finishColorVariance.a; }, 0.44f},
        {"maxRadius", real(120), [](const D& d) { return d.startRadius.value; }, 120},
        {"maxRadiusVariance", real(12.5), [](const D& d) { return d.startRadius.variance; }, 12.5f},
        {"minRadius", real(5), [](const D& d) { return d.endRadius.value; }, 5},
        {"minRadiusVariance", real(0.5), [](const D& d) { return d.endRadius.variance; }, 0.5f},
        {"rotatePerSecond", real(-90), [](const D& d) { return d.rotatePerSecond.value; }, -90},
        {"rotatePerSecondVariance", real(9), [](const D& d) { return d.rotatePerSecond.variance; }, 9},
        {"rotationIsDir", "<true/>", [](const D& d) { return float(d.rotationIsDir); }, 1},
    };
    return cases;
}

// Uses EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
// After a failed parse the caller goes on with an empty description, so the test reports the
// failure instead of dereferencing nothing.
D parseOrFail(const std::vector<PlistEntry>& entries) {
    const std::optional<D> d = D::parse(plistOf(entries), "test.plist");
    EXPECT_TRUE(d.has_value());
    return d.value_or(D::empty());
}

}  // namespace

// All keys go into a single plist, so a value that strays into a neighbouring field shows up as a
// mismatch there. An empty problem log also shows that none of the keys or values was complained
// about.
TEST(ParticleDescription, EveryKeyLandsInItsField) {
    std::vector<PlistEntry> entries;
    for (const KeyCase& c : keyCases()) entries.emplace_back(c.key, c.value);
    // These three stay out of the table: the file name is not a number, and the two blend factors
    // together decide one field.
    entries.emplace_back("textureFileName", text("spark.png"));
    entries.emplace_back("blendFuncSource", integer(770));
    entries.emplace_back("blendFuncDestination", integer(1));
    test::LogCapture log;
    const D d = parseOrFail(entries);
    EXPECT_TRUE(log.problems().empty()) << log.joined();
    for (const KeyCase& c : keyCases()) EXPECT_FLOAT_EQ(c.read(d), c.expected) << c.key;
    EXPECT_EQ(d.textureFileName, "spark.png");
    EXPECT_EQ(d.blend, BlendMode::Additive);
    // The rate is what keeps maxParticles alive at the average life: 321 particles over 1.25 s
    // make 256.8 per second.
    EXPECT_FLOAT_EQ(d.emissionRate(), 321 / 1.25f);
}

TEST(ParticleDescription, MissingKeysTakeDefaults) {
    // A single key is given, so every field checked below comes from the defaults.
    const D d = parseOrFail({{"maxParticles", integer(10)}});
    EXPECT_EQ(d.emitterMode, D::EmitterMode::Gravity);
    EXPECT_EQ(d.positionType, D::PositionType::Free);
    // A duration of -1 means the effect never ends by itself.
    EXPECT_FLOAT_EQ(d.duration, -1);
    EXPECT_FLOAT_EQ(d.life.value, 1);
    EXPECT_FLOAT_EQ(d.finishSize.value, -1);  // keeps the start size
    EXPECT_EQ(d.startColor, Color4F(1, 1, 1, 1));
    EXPECT_EQ(d.blend, BlendMode::Alpha);
    EXPECT_TRUE(d.textureImageData.empty());
}

// The two factors are judged as a pair: 770 as the source gives Alpha with 771 but Additive with
// 1. A pair without a matching mode falls back to Alpha rather than making the parse fail.
TEST(ParticleDescription, BlendFactorPairsMapToBlendModes) {
    struct Case {
        int source, destination;
        BlendMode expected;
    };
    const Case cases[] = {
        {770, 771, BlendMode::Alpha},       {770, 1, BlendMode::Additive}, {1, 1, BlendMode::Additive},
        {1, 771, BlendMode::Premultiplied}, {774, 0, BlendMode::Alpha},  // an odd pair: drawn as alpha
    };
    for (const Case& c : cases) {
        const D d = parseOrFail(
            {{"blendFuncSource", integer(c.source)}, {"blendFuncDestination", integer(c.destination)}});
        EXPECT_EQ(d.blend, c.expected) << c.source << "/" << c.destination;
    }
}

// Nothing in the plist names the packing, so the parser has to tell gzip, zlib and bare bytes
// apart from the decoded data itself. The result must equal the original PNG byte for byte.
TEST(ParticleDescription, EmbeddedPictureIsUnpackedWhateverItsPacking) {
    const std::vector<uint8_t> png = pngBytes(3, 2, 10, 200, 30, 255);
    for (const Packing packing : {Packing::Gzip, Packing::Zlib, Packing::Plain}) {
        const D d = parseOrFail({{"textureImageData", text(packBase64(png, packing))}});
        // The packing is printed as a number so that a failure shows which pass of the loop it
        // came from.
        EXPECT_EQ(d.textureImageData, png) << int(packing);
    }
}

TEST(ParticleDescription, BrokenEmbeddedPictureIsDroppedWithALogLine) {
    const std::vector<uint8_t> png = pngBytes(3, 2, 10, 200, 30, 255);
    std::string cut = packBase64(png, Packing::Gzip);
    // Half of the text still consists of valid base64 characters, but the gzip stream inside ends
    // early. This reaches the unpacking step, while the other case already fails at the characters
    // * and !.
    cut.resize(cut.size() / 2);
    const std::string cases[] = {"not*base64!", cut};
    for (const std::string& data : cases) {
        test::LogCapture log;
        const D d = parseOrFail({{"maxParticles", integer(5)}, {"textureImageData", text(data)}});
        EXPECT_TRUE(d.textureImageData.empty());
        // Only the picture is lost; the other keys of the same file are still read.
        EXPECT_EQ(d.maxParticles, 5);
        EXPECT_EQ(log.count("textureImageData"), 1u) << log.joined();
    }
}

TEST(ParticleDescription, PackedPictureThatUnpacksTooBigIsRefused) {
    // One byte over the limit once unpacked. Zeros compress to a tiny fraction of that, so the
    // size of the packed text gives no warning and the limit has to be applied to the unpacked
    // size.
    const std::vector<uint8_t> zeros(D::kMaxTextureBytes + 1);
    test::LogCapture log;
    const D d = parseOrFail({{"textureImageData", text(packBase64(zeros, Packing::Gzip))}});
    EXPECT_TRUE(d.textureImageData.empty());
    EXPECT_EQ(log.count("textureImageData"), 1u);
}

// Two rules are at work. A finite number outside its range is moved to the nearest limit, so a
// lifespan of -2 becomes 0 and a red of 3 becomes 1. Text that is no finite number counts as
// missing and leaves the default, so a lifespan of "nan" gives 1 and a speed of "inf" gives 0, not
// the upper limit.
TEST(ParticleDescription, OutOfRangeAndNonNumbersAreHeldToLimitsWithALogLine) {
    struct Case {
        const char* key;
        std::string value;
        std::function<float(const D&)> read;
        float expected;
    };
    // The speed of 1e300 doesn't fit in a float, so it has to be limited to 1e5 while it is still
    // a double. An emitterType of 7 is held to the highest mode, Radius, so no value outside the
    // enum gets through.
    const Case cases[] = {
        {"maxParticles", integer(2000000000), [](const D& d) { return float(d.maxParticles); },
         float(D::kMaxParticles)},
        {"maxParticles", integer(-4), [](const D& d) { return float(d.maxParticles); }, 0},
        {"particleLifespan", real(-2), [](const D& d) { return d.life.value; }, 0},
        {"particleLifespan", text("nan"), [](const D& d) { return d.life.value; }, 1},
        {"speed", text("inf"), [](const D& d) { return d.speed.value; }, 0},
        {"speed", text("fast"), [](const D& d) { return d.speed.value; }, 0},
        {"speed", real(1e300), [](const D& d) { return d.speed.value; }, 1e5f},
        {"startParticleSize", real(1e9), [](const D& d) { return d.startSize.value; }, 4096},
        {"startColorRed", real(3), [](const D& d) { return d.startColor.r; }, 1},
        {"finishColorAlpha", real(-0.5), [](const D& d) { return d.finishColor.a; }, 0},
        {"emitterType", integer(7), [](const D& d) { return float(d.emitterMode); },
         float(D::EmitterMode::Radius)},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the count to this case's own line; several cases
        // share a key.
        test::LogCapture log;
        const D d = parseOrFail({{c.key, c.value}});
        EXPECT_FLOAT_EQ(c.read(d), c.expected) << c.key << " " << c.value;
        // Exactly one line must mention the key: silence would hide the mistake from whoever made
        // the file, and repeats would clutter the log.
        EXPECT_EQ(log.count(c.key), 1u) << c.key << " " << c.value << ": " << log.joined();
    }
    // Any negative duration means endless, which is not a fault.
    test::LogCapture log;
    // -5 is stored as -1, so endless has one single representation whatever the file says.
    EXPECT_FLOAT_EQ(parseOrFail({{"duration", real(-5)}}).duration, -1);
    EXPECT_TRUE(log.problems().empty()) << log.joined();
}

// Covers empty text, text without markup, a plist whose top element is an array, and a dictionary
// that is never closed. The last one holds a complete maxParticles entry, yet the whole text is
// refused instead of being used in part.
TEST(ParticleDescription, TextThatIsNoPlistDictionaryIsRefusedWithALogLine) {
    const std::string cases[] = {
        "", "not xml at all", "<plist><array><real>1</real></array></plist>",
        "<plist><dict><key>maxParticles</key><integer>3</integer>",  // cut short
    };
    for (const std::string& text : cases) {
        test::LogCapture log;
        // The result is an optional, so false means that no description was returned at all, which
        // differs from one full of defaults.
        EXPECT_FALSE(D::parse(text, "bad.plist")) << text;
        EXPECT_EQ(log.count("bad.plist"), 1u) << text;
    }
    // A bare dictionary without the plist wrapper is fine; so are stray elements between entries.
    EXPECT_EQ(D::parse("<dict><key>maxParticles</key><integer>3</integer></dict>", "x")->maxParticles, 3);
    // The first key is followed by another key instead of a value, so maxParticles keeps its
    // default of 0 and must not take the 1 that belongs to duration. The dictionary given for
    // speed is no number either, and neither slip makes the parse fail.
    EXPECT_EQ(D::parse("<plist><dict><key>maxParticles</key><key>duration</key><real>1</real>"
                       "<key>speed</key><dict/></dict></plist>",
                       "x")
                  ->maxParticles,
              0);
}
