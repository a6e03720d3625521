#include "services/sdl/SdlAudioEngine.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "services/sdl/MixerLibrary.h"

namespace bb {
namespace {

constexpr int kEffectChannels = 16;

// Called only while the device is open, and it opens only once the library is loaded.
const MixerLibrary& mix() { return *MixerLibrary::get(); }

// NaN and out-of-range values become the nearest sane one.
float clampUnit(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }

int mixerVolume(float unit) { return static_cast<int>(std::lround(clampUnit(unit) * MIX_MAX_VOLUME)); }

// Through the asset roots like every other file, so an installed game finds its sounds. A name no
// root has resolves to itself, and the load fails with the name in the log.
std::string assetPath(const std::string& name) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    return path.empty() ? name : path;
}

// While alive, whatever the sound libraries write to stderr goes nowhere: without a device ALSA
// prints a screenful of its own errors before SDL reports one, and the game logs that one itself.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

struct SdlAudioEngine::Impl {
    Impl() = default;
    Impl(const Impl&) = delete;  // it owns the loaded music and chunks
    Impl& operator=(const Impl&) = delete;
    Resolver resolve;
    bool device = false;
    float musicVolume = 1, effectsVolume = 1;
    std::map<std::string, Mix_Music*> music;  // kept loaded: switching back needs no reload
    std::map<std::string, Mix_Chunk*> chunks;
    std::set<std::string> unloadable;  // logged once, then skipped quietly
    float channelGain[kEffectChannels] = {};

    bool open() {
        if (!MixerLibrary::get()) return false;
        std::optional<QuietStderr> quiet(std::in_place);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            quiet.reset();
            logWarn("audio: no audio device (%s); the game stays silent", SDL_GetError());
            return false;
        }
        mix().Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (mix().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
            const std::string why = Mix_GetError();
            // Still quiet: SDL's device-watching thread may be listing devices until audio stops.
            mix().Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            quiet.reset();
            logWarn("audio: cannot open the audio device (%s); the game stays silent", why.c_str());
            return false;
        }
        quiet.reset();
        mix().AllocateChannels(kEffectChannels);
        return true;
    }

    void close() {
        if (!device) return;
        mix().HaltMusic();
        mix().HaltChannel(-1);
        for (auto& [name, m] : music) mix().FreeMusic(m);
        for (auto& [name, c] : chunks) mix().FreeChunk(c);
        mix().CloseAudio();
        mix().Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Loads through the cache; a name that failed once is not tried (or logged) again.
    template <class T>
    T* load(std::map<std::string, T*>& cache, const std::string& name, T* (*loader)(const char*)) {
        if (!device) return nullptr;
        if (const auto it = cache.find(name); it != cache.end()) return it->second;
        if (unloadable.count(name)) return nullptr;
        T* loaded = loader(resolve(name).c_str());
        if (!loaded) {
            logWarn("audio: cannot play %s (%s)", name.c_str(), Mix_GetError());
            unloadable.insert(name);
            return nullptr;
        }
        cache.emplace(name, loaded);
        return loaded;
    }
    Mix_Music* musicFor(const std::string& name) { return load(music, name, mix().LoadMUS); }
    Mix_Chunk* chunkFor(const std::string& name) { return load(chunks, name, mix().LoadWAV); }

    void applyChannelVolume(int channel) {
        mix().Volume(channel, mixerVolume(channelGain[channel] * effectsVolume));
    }
};

SdlAudioEngine::SdlAudioEngine(Resolver resolve) : impl_(std::make_unique<Impl>()) {
    impl_->resolve = resolve ? std::move(resolve) : Resolver(&assetPath);
    impl_->device = impl_->open();
}

SdlAudioEngine::~SdlAudioEngine() { impl_->close(); }

bool SdlAudioEngine::hasDevice() const { return impl_->device; }

void SdlAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (!impl_->device) return;
    mix().HaltMusic();
    Mix_Music* m = impl_->musicFor(file);
    if (!m) return;
    if (mix().PlayMusic(m, loop ? -1 : 1) != 0) {
        logWarn("audio: cannot start %s (%s)", file.c_str(), Mix_GetError());
        return;
    }
    mix().VolumeMusic(mixerVolume(impl_->musicVolume));
}

void SdlAudioEngine::stopBackgroundMusic() {
    if (impl_->device) mix().HaltMusic();
}

void SdlAudioEngine::pauseBackgroundMusic() {
    if (impl_->device) mix().PauseMusic();
}

void SdlAudioEngine::resumeBackgroundMusic() {
    if (impl_->device) mix().ResumeMusic();
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
    return impl_->device && mix().PlayingMusic() && !mix().PausedMusic();
}

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
    impl_->musicVolume = clampUnit(volume);
    if (impl_->device) mix().VolumeMusic(mixerVolume(impl_->musicVolume));
}

float SdlAudioEngine::getBackgroundMusicVolume() const { return impl_->musicVolume; }

unsigned SdlAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    (void)pitch;  // see the class comment
    Mix_Chunk* chunk = impl_->chunkFor(file);
    if (!chunk) return 0;
    const int channel = mix().PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kEffectChannels) {
        if (channel >= 0) mix().HaltChannel(channel);
        logDebug("audio: no free channel for %s", file.c_str());
        return 0;
    }
    const Panning p = panningFor(pan);
    mix().SetPanning(channel, p.left, p.right);  // 255/255 also clears what an earlier effect set
    impl_->channelGain[channel] = clampUnit(gain);
    impl_->applyChannelVolume(channel);
    return static_cast<unsigned>(channel) + 1;
}

void SdlAudioEngine::stopAllEffects() {
    if (impl_->device) mix().HaltChannel(-1);
}

void SdlAudioEngine::setEffectsVolume(float volume) {
    impl_->effectsVolume = clampUnit(volume);
    if (!impl_->device) return;
    for (int channel = 0; channel < kEffectChannels; ++channel) impl_->applyChannelVolume(channel);
}

float SdlAudioEngine::getEffectsVolume() const { return impl_->effectsVolume; }

void SdlAudioEngine::preloadEffect(const std::string& file) { impl_->chunkFor(file); }

AudioEngine::MemoryUse SdlAudioEngine::memoryUse() const {
    MemoryUse use;
    use.effects = impl_->chunks.size();
    for (const auto& [name, chunk] : impl_->chunks) use.effectBytes += chunk->alen;
    use.music = impl_->music.size();
    return use;
}

SdlAudioEngine::Panning SdlAudioEngine::panningFor(float pan) {
    const float p = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    auto gain = [](float side) { return static_cast<uint8_t>(std::lround(255 * std::min(1.0f, side))); };
    return {gain(1 - p), gain(1 + p)};
}

}  // namespace bb
