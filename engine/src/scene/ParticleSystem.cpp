/*
 * Runs a particle effect as a scene node. init copies a description and settles the texture;
 * update then emits new particles, ages and moves the living, erases the dead and, if asked to,
 * queues the node's removal. A particle keeps the emitter's origin at birth apart from its own
 * offset, and draw maps the two separately, so the position type alone decides whether living
 * particles follow the node. Parsed files sit in a static table shared by all systems. Random
 * values come from one stream per system, so the order of the draws is part of what a seed
 * produces.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/TextureCache.h"
#include "scene/DrawHelpers.h"
#include "scene/ParticleSystemTextures.h"

namespace bb {
namespace {

using Mode = ParticleDescription::EmitterMode;
using PositionType = ParticleDescription::PositionType;

// Particles shorter-lived than this would never be seen; they are not made.
constexpr float kShortestLife = 1e-3f;

uint32_t mixSeed(uint32_t x) {
    // One round of a 32-bit finaliser, so that nearby seeds start far apart (and never at 0).
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    // xorshift maps 0 to 0, so a zero state would make random11 return the same number for ever.
    return x ? x : 0x9e3779b9U;
}

// Each system gets its own default seed, so two copies of one effect do not move in lock step;
// the sequence is the same in every run.
uint32_t nextDefaultSeed() {
    // Nothing locks this counter, so systems have to be created on one thread. The first seed is
    // 1.
    static uint32_t counter = 0;
    return ++counter;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// These operators do not clamp: colour rates may be negative, and a running colour may slip
// slightly outside 0 to 1 until channel brings it back.
Color4F operator+(const Color4F& a, const Color4F& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
Color4F operator-(const Color4F& a, const Color4F& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
Color4F operator*(const Color4F& a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

// Clamping first keeps the result within 0 to tint, so it fits a byte. A value of 0.5 with a tint
// of 255 is 127.5 and rounds to 128.
uint8_t channel(float value, uint8_t tint) { return uint8_t(std::lround(clamp01(value) * float(tint))); }

// Turns a picture by `degrees` clockwise about its centre (as Node rotation does).
Affine rotation(float degrees) {
    const float rad = degToRad(degrees), cs = std::cos(rad), sn = std::sin(rad);
    return {cs, -sn, sn, cs, 0, 0};
}

// A description file as last parsed. Effects are made again and again in a battle, and parsing
// one (with its embedded picture) costs far more than a frame may, so each version of a file is
// parsed once a run.
struct ParsedFile {
    std::filesystem::file_time_type written;
    uintmax_t size = 0;
    // Holds a value in every stored entry, since parsedFile stores successes alone; callers
    // dereference it without a test.
    std::optional<ParticleDescription> description;
    std::string textureKey;  // its picture in the texture cache, once found
};

// Returns the table's own entry, or null after logging. The pointer stays good when the table
// grows, because unordered_map does not move its elements, but a changed file overwrites the entry
// in place. Time and size are read before the text, so a write in between normally leaves an old
// stamp and leads to another parse.
ParsedFile* parsedFile(const std::string& path, const std::string& name) {
    static std::unordered_map<std::string, ParsedFile> files;
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    // Skipped after a failure, as a successful file_size would clear the error.
    const uintmax_t size = error ? 0 : std::filesystem::file_size(path, error);
    if (error) {
        logWarn("particle file not found: %s", name.c_str());
        return nullptr;
    }
    if (auto it = files.find(path);
        it != files.end() && it->second.written == written && it->second.size == size)
        return &it->second;
    const std::string text = FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) {
        logWarn("particle file not found: %s", name.c_str());
        return nullptr;
    }
    std::optional<ParticleDescription> description = ParticleDescription::parse(text, name);
    if (!description) return nullptr;  // not kept: a damaged file is reported each time it is used
    ParsedFile& entry = files[path];
    // Clearing the texture key makes pictureOf look for the picture again, since the new version
    // of the file may name another one.
    entry = {written, size, std::move(description), {}};
    return &entry;
}

// Tries the remembered key first. If the cache has nothing under it, particleTextureFor finds the
// picture again and writes its key back into the entry.
RefPtr<Texture> pictureOf(ParsedFile& parsed, const std::string& path) {
    RefPtr<Texture> texture = TextureCache::getInstance()->getTextureForKey(parsed.textureKey);
    return texture ? texture : particleTextureFor(*parsed.description, path, &parsed.textureKey);
}

}  // namespace

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    return createWithInit<ParticleSystem>(file);
}

RefPtr<ParticleSystem> ParticleSystem::createWithDescription(const ParticleDescription& description,
                                                             const RefPtr<Texture>& texture) {
    return createWithInit<ParticleSystem>(description, texture);
}

// Does the parsing and picture loading of init without making a node, so a later create can use
// the stored results. Gives an empty pointer when the file cannot be found or parsed.
RefPtr<Texture> ParticleSystem::preload(const std::string& file) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    ParsedFile* parsed = path.empty() ? nullptr : parsedFile(path, file);
    return parsed ? pictureOf(*parsed, path) : RefPtr<Texture>();
}

// Returns true even when the file is missing or damaged: the caller then gets a valid node that
// emits nothing, not a null pointer.
bool ParticleSystem::init(const std::string& file) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    ParsedFile* parsed = path.empty() ? nullptr : parsedFile(path, file);
    if (!parsed) {
        // parsedFile logs its own failures, so just the unresolved name needs a message here.
        if (path.empty()) logWarn("particle file not found: %s", file.c_str());
        init(ParticleDescription::empty(), particleSoftDot());
        // Must follow the nested init. The empty description has a duration of 0, and clearing the
        // flag keeps update from calling emit at all.
        active_ = false;
        return true;
    }
    return init(*parsed->description, pictureOf(*parsed, path));
}

bool ParticleSystem::init(const ParticleDescription& description, const RefPtr<Texture>& texture) {
    description_ = description;
    // Repeated here because a description may be built in code and never pass through parse.
    description_.maxParticles = std::clamp(description_.maxParticles, 0, ParticleDescription::kMaxParticles);
    // Without a description path, a named picture is looked up by its bare name alone.
    texture_ = texture ? texture : particleTextureFor(description_, {});
    anchor_ = {0.5f, 0.5f};
    setSeed(nextDefaultSeed());
    // Capped at 256 so that a generous maximum does not claim its memory up front; the vector
    // grows if needed.
    particles_.reserve(size_t(std::min(description_.maxParticles, 256)));
    return true;
}

// The same seed gives the same effect as long as the updates and their time steps are the same
// too.
void ParticleSystem::setSeed(uint32_t seed) { rng_ = mixSeed(seed); }

float ParticleSystem::random11() {
    // xorshift32: small, fast and good enough to scatter particles.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Uses the top 24 bits, which a float holds exactly. 0 gives -1 and 0xffffff gives 1, both
    // ends included.
    return float(rng_ >> 8) / float(0xffffff) * 2.0f - 1.0f;
}

// Takes four draws, red to alpha, even where the variance is 0, so changing a variance does not
// shift the random numbers that follow.
Color4F ParticleSystem::spreadColor(const Color4F& value, const Color4F& variance) {
    const float r = value.r + variance.r * random11();
    const float g = value.g + variance.g * random11();
    const float b = value.b + variance.b * random11();
    const float a = value.a + variance.a * random11();
    return {clamp01(r), clamp01(g), clamp01(b), clamp01(a)};
}

// The random state is left alone, so a restarted effect scatters differently unless setSeed is
// called again.
void ParticleSystem::resetSystem() {
    particles_.clear();
    elapsed_ = 0;
    emitCounter_ = 0;
    active_ = true;
    // Also cancels a removal that finishIfDone has queued but that has not run yet.
    removing_ = false;
}

// Ends emission; particles already alive run out their time in update.
void ParticleSystem::stopSystem() { active_ = false; }

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Gives the emitter's place in the space its particles stay in: the world for Free, the parent for
// Relative, the node itself for Grouped. originToWorld has to use the same spaces, or particles
// would be drawn in the wrong place.
Vec2 ParticleSystem::emitterOrigin() const {
    switch (description_.positionType) {
        case PositionType::Free: return getNodeToWorldTransform().apply({0, 0});
        case PositionType::Relative: return getNodeToParentTransform().apply({0, 0});
        case PositionType::Grouped: break;
    }
    return {0, 0};
}

bool ParticleSystem::originToWorld(const Affine& nodeToWorld, Affine& out) const {
    switch (description_.positionType) {
        case PositionType::Free: out = Affine::identity(); return true;
        case PositionType::Grouped: out = nodeToWorld; return true;
        case PositionType::Relative: break;
    }
    // The parent's space: undo this node's own placement.
    const Affine toParent = getNodeToParentTransform();
    // A zero determinant, for example from a scale of 0, has no inverse. draw then skips the whole
    // system.
    if (toParent.a * toParent.d - toParent.b * toParent.c == 0) return false;
    // nodeToWorld is the parent's transform times toParent, so multiplying by the inverse leaves
    // the parent's transform.
    out = nodeToWorld * toParent.inverse();
    return true;
}

// Answers in the node's own space: the origin goes out to the world and back in, then the offset
// is added, which is in node space already. An index out of range gives a zero vector.
Vec2 ParticleSystem::getParticlePosition(int index) const {
    if (index < 0 || index >= getParticleCount()) return {};
    const Particle& p = particles_[size_t(index)];
    const Affine nodeToWorld = getNodeToWorldTransform();
    Affine originMap;
    if (!originToWorld(nodeToWorld, originMap)) return p.pos;
    return nodeToWorld.inverse().apply(originMap.apply(p.origin)) + p.pos;
}

void ParticleSystem::update(float dt) {
    // A negative, infinite or NaN step would spoil the timers and positions for good; 0 is
    // allowed.
    if (dt < 0 || !std::isfinite(dt)) return;
    // Emission comes first, so new particles are aged and moved by the full dt in the same call.
    if (active_) emit(dt);
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        if (p.timeToLive > 0) advance(p, dt);
    }
    // Keeps the survivors in order of birth, which is also the order they are drawn in.
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0; });
    finishIfDone();
}

void ParticleSystem::emit(float dt) {
    const float duration = description_.duration;
    // Only the part of this frame before the end of the duration emits.
    const float emitting = duration < 0 ? dt : std::clamp(duration - elapsed_, 0.0f, dt);
    elapsed_ += dt;
    // The fraction carries over between frames: at 25 particles a second and a dt of 0.1, the
    // counter reaches 2.5, emits 2 and keeps 0.5, so the next frame emits 3.
    emitCounter_ += description_.emissionRate() * emitting;
    const float whole = std::floor(emitCounter_);
    emitCounter_ -= whole;
    // A full pool drops what it has no room for, so a gap does not come back as a burst.
    const int room = description_.maxParticles - getParticleCount();
    // Compared as floats, because a huge whole might not fit an int; the cast happens once it is
    // known to be below room.
    const int count = whole >= float(room) ? room : int(whole);
    if (count > 0) {
        const Vec2 origin = emitterOrigin();
        for (int i = 0; i < count; ++i) addParticle(origin);
    }
    // Tested after emitting, so the last part of the duration still yields its particles.
    if (duration >= 0 && elapsed_ >= duration) stopSystem();
}

// Expects that emit has checked for room. Reordering the draws below would change what every seed
// looks like.
void ParticleSystem::addParticle(Vec2 origin) {
    const ParticleDescription& d = description_;
    Particle p;
    p.timeToLive = spread(d.life);
    // Also keeps the divisions by life below from blowing up. The dropped particle still uses up
    // its share of the emission count.
    if (p.timeToLive < kShortestLife) return;
    const float life = p.timeToLive;
    p.origin = origin;
    // Braces evaluate left to right, so x always takes its random number before y.
    p.start = {d.sourcePositionVariance.x * random11(), d.sourcePositionVariance.y * random11()};
    p.pos = p.start;

    p.color = spreadColor(d.startColor, d.startColorVariance);
    // A change per second that reaches the finish colour at the end of life: red going from 1 to 0
    // over 2 seconds gives -0.5.
    p.deltaColor = (spreadColor(d.finishColor, d.finishColorVariance) - p.color) * (1.0f / life);
    p.size = std::max(0.0f, spread(d.startSize));
    // A negative finish size, the file default, means none was given, so deltaSize is not set and
    // no draw is spent on it.
    if (d.finishSize.value >= 0) p.deltaSize = (std::max(0.0f, spread(d.finishSize)) - p.size) / life;
    p.spin = spread(d.startSpin);
    p.deltaSpin = (spread(d.endSpin) - p.spin) / life;

    const float angle = degToRad(spread(d.angle));
    if (d.emitterMode == Mode::Gravity) {
        const float speed = spread(d.speed);
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = spread(d.radialAccel);
        p.tangentialAccel = spread(d.tangentialAccel);
        // Replaces the spin drawn above. atan2 counts counter-clockwise and picture rotation
        // clockwise, hence the minus: a velocity of (0, 1) gives -90.
        if (d.rotationIsDir) p.spin = -radToDeg(std::atan2(p.velocity.y, p.velocity.x));
    } else {
        // In Radius mode the particle moves on a circle about p.start whose radius runs from the
        // start to the end value over its life.
        p.radius = spread(d.startRadius);
        p.deltaRadius = (spread(d.endRadius) - p.radius) / life;
        p.angle = angle;
        p.angularSpeed = degToRad(spread(d.rotatePerSecond));
        p.pos = p.start + Vec2(std::cos(angle), std::sin(angle)) * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) const {
    const ParticleDescription& d = description_;
    if (d.emitterMode == Mode::Gravity) {
        // Radial acceleration pushes away from the emitter, tangential turns about it.
        const float length = p.pos.length();
        // At the emitter itself there is no direction; a zero vector avoids dividing by zero and
        // leaves gravity as the sole pull.
        const Vec2 radial = length > 1e-6f ? p.pos / length : Vec2();
        // A quarter turn counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        p.velocity += (radial * p.radialAccel + tangential * p.tangentialAccel + d.gravity) * dt;
        // Uses the velocity just updated; swapping the two steps would change the path of every
        // effect.
        p.pos += p.velocity * dt;
    } else {
        p.angle += p.angularSpeed * dt;
        p.radius += p.deltaRadius * dt;
        // Worked out afresh from angle and radius, so velocity and gravity play no part in this
        // mode.
        p.pos = p.start + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    p.color = p.color + p.deltaColor * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    if (d.rotationIsDir && d.emitterMode == Mode::Gravity)
        p.spin = -radToDeg(std::atan2(p.velocity.y, p.velocity.x));
    else
        p.spin += p.deltaSpin * dt;
}

// The removing_ flag stops later updates from queueing a second removal while one is pending.
void ParticleSystem::finishIfDone() {
    if (!isFinished() || !autoRemove_ || removing_ || !parent_) return;
    // Not from inside update: the parent may hold the last reference to this node.
    removing_ = true;
    // The captured reference keeps the node alive until the callback runs, even if its parent lets
    // go of it first.
    RefPtr<ParticleSystem> self(this);
    Director::getInstance()->runAtEndOfFrame([self] {
        // resetSystem may have restarted the effect in the meantime; the cleared flag then keeps
        // it in the scene.
        if (self->removing_) self->removeFromParent();
    });
}

void ParticleSystem::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (particles_.empty()) return;
    Affine originMap;
    if (!originToWorld(nodeToWorld, originMap)) return;
    // Offsets take the node's rotation and scale but not its translation, which reaches a particle
    // through its mapped origin. Leaving it in would count it twice for Grouped particles.
    Affine linear = nodeToWorld;
    linear.tx = linear.ty = 0;

    // Particles are square in size; a picture that is not square keeps its shape inside the square.
    float halfW = 0.5f, halfH = 0.5f;
    UvRect uv;
    if (texture_) {
        // At least 1, so the ratio never divides by zero. A 64 by 32 picture gets halfH 0.25, so a
        // particle of size 40 is drawn 40 by 20.
        const float w = float(std::max(1, texture_->getPixelsWide())),
                    h = float(std::max(1, texture_->getPixelsHigh()));
        (w >= h ? halfH : halfW) *= std::min(w, h) / std::max(w, h);
        uv = uvForPixels(*texture_, Rect(Vec2(), texture_->getContentSize()), false, false);
    }
    const Color4B tint = displayedColor4B(*this);
    const bool premultiply = description_.blend == BlendMode::Premultiplied;
    const Rect visible = renderer.getVisibleRect();
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        Color4B c{channel(p.color.r, tint.r), channel(p.color.g, tint.g), channel(p.color.b, tint.b),
                  channel(p.color.a, tint.a)};
        if (c.a == 0) continue;
        // Premultiplied blending expects colour already scaled by alpha: red 200 at alpha 128
        // becomes 100. The texture is scaled the same way in particleTextureFor.
        if (premultiply)
            c = {uint8_t(c.r * c.a / 255), uint8_t(c.g * c.a / 255), uint8_t(c.b * c.a / 255), c.a};
        // Spin turns the picture about its own centre first, then the node's rotation and scale
        // apply.
        Affine t = linear * rotation(p.spin);
        const Vec2 at = originMap.apply(p.origin) + linear.apply(p.pos);
        t.tx = at.x;
        t.ty = at.y;
        const Rect quadRect(-halfW * p.size, -halfH * p.size, 2 * halfW * p.size, 2 * halfH * p.size);
        Vertex quad[4];
        if (!buildQuad(t, quadRect, uv, c, visible, quad)) continue;
        renderer.drawQuad(texture_.get(), quad, description_.blend);
    }
}

}  // namespace bb
