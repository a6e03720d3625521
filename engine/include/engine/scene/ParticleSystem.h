#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleDescription.h"

namespace bb {

// A particle effect: emits, moves and draws particles as its description says. It starts when it
// enters a running scene, simulates on the CPU in update(), and draws every particle as one batch
// (one texture, one blend mode). The node's position is the emitter; its scale, rotation, colour and
// opacity apply to the particles as they are drawn.
//
// A file that is missing or broken gives an empty system (and a log line) that has finished at once,
// so callers never need to check: with auto-remove it leaves on its first frame.
class ParticleSystem : public Node {
public:
    using PositionType = ParticleDescription::PositionType;

    static RefPtr<ParticleSystem> create(const std::string& file);
    // Reads and parses file and loads its picture ahead of use, so a later create(file) costs a copy;
    // returns the picture (hold it to keep it decoded), empty when the file cannot be used.
    static RefPtr<Texture> preload(const std::string& file);
    // texture: drawn for every particle; empty takes the description's picture, then a soft dot.
    static RefPtr<ParticleSystem> createWithDescription(const ParticleDescription& description,
                                                        const RefPtr<Texture>& texture = {});

    using Node::init;
    bool init(const std::string& file);
    bool init(const ParticleDescription& description, const RefPtr<Texture>& texture);

    // Starts over: no particles, the duration counts again from now.
    void resetSystem();
    // No new particles; those alive run out their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    // Emission is over and the last particle has died.
    bool isFinished() const { return !active_ && particles_.empty(); }
    int getParticleCount() const { return int(particles_.size()); }
    // Where particle i is now, in this node's space (what is drawn there).
    Vec2 getParticlePosition(int index) const;

    // Removes the node from its parent at the end of the frame in which it finished.
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    void setPositionType(PositionType type) { description_.positionType = type; }
    PositionType getPositionType() const { return description_.positionType; }
    void setDuration(float seconds) { description_.duration = seconds; }
    const ParticleDescription& getDescription() const { return description_; }

    // The random source of emission; equal seeds give equal effects.
    void setSeed(uint32_t seed);

    void setTexture(const RefPtr<Texture>& texture) { texture_ = texture; }
    Texture* getTexture() const { return texture_.get(); }
    BlendMode getBlendMode() const { return description_.blend; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

private:
    struct Particle {
        Vec2 origin;  // the emitter when it was born, in the space of the position type
        Vec2 pos;     // where it has moved from origin, in node units
        Vec2 start;   // its offset inside the source area
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float spin = 0, deltaSpin = 0;
        float timeToLive = 0;
        Vec2 velocity;  // gravity mode
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, angularSpeed = 0, radius = 0, deltaRadius = 0;  // radius mode (radians)
    };

    float random11();
    float spread(const ParticleDescription::Spread& s) { return s.value + s.variance * random11(); }
    Color4F spreadColor(const Color4F& value, const Color4F& variance);
    Vec2 emitterOrigin() const;
    void emit(float dt);
    void addParticle(Vec2 origin);
    void advance(Particle& p, float dt) const;
    void finishIfDone();
    // Maps a particle's origin into world space for the current frame; false when nothing can show.
    bool originToWorld(const Affine& nodeToWorld, Affine& out) const;

    ParticleDescription description_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    bool removing_ = false;
    uint32_t rng_ = 1;
};

}  // namespace bb
