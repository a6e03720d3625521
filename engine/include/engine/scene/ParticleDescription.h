#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/core/Renderer.h"

namespace bb {

// What a particle effect does, as read from a particle description file: the XML plist dictionary
// that 2D particle editors write. Angles are in degrees (0 points right, counter-clockwise), times in
// seconds, lengths in design units. Every "variance" spreads its value uniformly by plus or minus that
// much per particle.
//
// parse() never trusts the file: a number that is not finite takes the key's default, every value is
// held to a sane range (maxParticles at most kMaxParticles), and an unknown blend pair draws as alpha.
struct ParticleDescription {
    enum class EmitterMode { Gravity, Radius };
    // Where emitted particles live: Free stays where it was emitted in the world, Relative moves with
    // the emitter's parent (not with the emitter's own moves), Grouped moves with the emitter.
    enum class PositionType { Free, Relative, Grouped };

    struct Spread {
        float value = 0, variance = 0;
    };

    static constexpr int kMaxParticles = 5000;
    // Embedded pictures may not unpack to more than this.
    static constexpr size_t kMaxTextureBytes = 8u << 20;

    EmitterMode emitterMode = EmitterMode::Gravity;
    PositionType positionType = PositionType::Free;
    int maxParticles = 0;
    float duration = -1;  // negative: emits until stopped
    Spread life, angle;
    Vec2 sourcePositionVariance;
    Spread startSize, finishSize;  // a finish size below 0 keeps the start size
    Spread startSpin, endSpin;     // degrees, clockwise on screen like node rotation
    Color4F startColor, startColorVariance{0, 0, 0, 0}, finishColor, finishColorVariance{0, 0, 0, 0};
    BlendMode blend = BlendMode::Alpha;

    // Gravity mode: particles fly off at speed and accelerate.
    Spread speed, radialAccel, tangentialAccel;
    Vec2 gravity;
    bool rotationIsDir = false;  // particles turn to face where they fly

    // Radius mode: particles circle the emitter while their radius goes from start to end.
    Spread startRadius, endRadius, rotatePerSecond;

    std::string textureFileName;
    std::vector<uint8_t> textureImageData;  // the embedded picture's file bytes (PNG, TIFF...), unpacked

    // New particles per second: enough to keep maxParticles alive for an average life.
    float emissionRate() const { return life.value > 0 ? float(maxParticles) / life.value : 0.0f; }

    // The description of a file that cannot be used: no particles, finished at once.
    static ParticleDescription empty();
    // Reads a description; nothing (and a log line naming `source`) when the text is not a plist
    // dictionary. Bad values inside a good file are repaired with a log line, not refused.
    static std::optional<ParticleDescription> parse(std::string_view text, const std::string& source);
};

}  // namespace bb
