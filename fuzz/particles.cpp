// Particle description parser over arbitrary bytes: never crashes, whatever it accepts stays in range,
// and an effect built from it runs a few frames without trouble (no NaN reaches the particles' count
// or the pool past its cap).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/scene/ParticleDescription.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool finite(const bb::ParticleDescription::Spread& s) {
    return std::isfinite(s.value) && std::isfinite(s.variance);
}

void checkRanges(const bb::ParticleDescription& d) {
    using D = bb::ParticleDescription;
    check(d.maxParticles >= 0 && d.maxParticles <= D::kMaxParticles);
    check(std::isfinite(d.duration) && (d.duration >= 0 || d.duration == -1));
    check(d.life.value >= 0 && finite(d.life) && finite(d.angle) && finite(d.speed));
    check(finite(d.radialAccel) && finite(d.tangentialAccel) && finite(d.startRadius) && finite(d.endRadius));
    check(finite(d.startSize) && finite(d.finishSize) && finite(d.startSpin) && finite(d.endSpin));
    check(std::isfinite(d.gravity.x) && std::isfinite(d.gravity.y));
    for (const bb::Color4F& c : {d.startColor, d.finishColor})
        check(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1 && c.a >= 0 && c.a <= 1);
    check(d.textureImageData.size() <= D::kMaxTextureBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bb::Scene* scene = [] {
        bb::setLogSink([](bb::LogLevel, const std::string&) {});
        auto s = bb::Scene::create();
        bb::Director::getInstance()->runWithScene(s);
        bb::Director::getInstance()->step(0);
        return s.get();
    }();

    const auto d =
        bb::ParticleDescription::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!d) return 0;
    checkRanges(*d);

    // The embedded picture is decoded as the game would, then the effect runs a few long frames.
    auto system = bb::ParticleSystem::createWithDescription(*d);
    scene->addChild(system);
    for (float dt : {0.0f, 0.02f, 0.5f, 3.0f}) {
        bb::Director::getInstance()->step(dt);
        check(system->getParticleCount() <= d->maxParticles);
    }
    system->removeFromParent();
    bb::TextureCache::getInstance()->removeUnusedTextures();
    return 0;
}
