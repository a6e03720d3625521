/*
 * Hands out the engine's services from one process-wide registry. A getter returns what a setter
 * installed; when its slot is empty it creates a fallback, keeps it there and returns the same
 * object from then on. The fallbacks let the game run without sound, a host app, a network or ads:
 * they do nothing, report failure at once, or answer later through the Director. The slots are
 * read and filled without a lock, so getters and setters belong on one thread. A reference from a
 * getter lasts only while something still owns the object.
 */
#include "engine/services/Services.h"

#include <chrono>
#include <random>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/services/AdPlugin.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Clock.h"
#include "engine/services/HostBridge.h"
#include "engine/services/HttpClient.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/services/Random.h"
#include "engine/services/Screenshot.h"
#include "engine/services/Settings.h"

namespace bb {
namespace {

class SystemClock : public Clock {
public:
    int64_t now() const override {
        using namespace std::chrono;
        // The cast cuts off the fraction, so this changes once per second; it can also jump when
        // the system time is set.
        return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    }
};

class DeviceUniformSource : public UniformSource {
public:
    // mt19937 yields 32-bit values in a type that may be wider, so the cast loses nothing.
    uint32_t next() override { return static_cast<uint32_t>(engine_()); }

private:
    // The random device supplies only the seed; later draws come from the generator's own state.
    std::mt19937 engine_{std::random_device{}()};
};

// Plays nothing but keeps the state a caller can ask for: volumes read back as set, and music
// counts as playing from play until stop, also while paused.
class SilentAudioEngine : public AudioEngine {
public:
    void playBackgroundMusic(const std::string&, bool) override { playing_ = true; }
    void stopBackgroundMusic() override { playing_ = false; }
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() const override { return playing_; }
    void setBackgroundMusicVolume(float v) override { music_ = v; }
    float getBackgroundMusicVolume() const override { return music_; }
    unsigned playEffect(const std::string&, bool, float, float, float) override { return 0; }
    void stopAllEffects() override {}
    void setEffectsVolume(float v) override { effects_ = v; }
    float getEffectsVolume() const override { return effects_; }

private:
    bool playing_ = false;
    float music_ = 1, effects_ = 1;
};

// No host app: nothing to open or share with; signing needs none.
class AbsentHostBridge : public HostBridge {
public:
    bool openUrl(const std::string&) override {
        logInfo("host: opening web pages is not available");
        return false;
    }
    bool shareWithPicture(const std::string&, const std::string&) override {
        logInfo("host: sharing is not available");
        return false;
    }
    std::string signature(const std::string& text, const std::string& key) override {
        return hmacSha256Base64(text, key);
    }
};

// Every request fails, answered in the next frame like a real one.
class OfflineHttpClient : public HttpClient {
public:
    void send(HttpRequest request, Completion done) override {
        // The request ends with this call, so the tag and the callback are moved into the task;
        // the rest of the request is not needed for the answer.
        Director::getInstance()->performInMainThread([tag = std::move(request.tag), done = std::move(done)] {
            HttpResponse r;
            r.tag = tag;
            r.error = "no network";
            if (done) done(r);
        });
    }
};

// No ad is ever available, so nothing is shown and no event comes.
class NoAdPlugin : public AdPlugin {
public:
    void initialise() override {}
    void cache(const std::string&) override {}
    bool isAvailable(const std::string&) const override { return false; }
    void show(const std::string&) override {}
    void hide(const std::string&) override {}
};

// Nothing draws, so nothing can be captured: report failure like a real capture would.
class NoScreenshot : public Screenshot {
public:
    void capture(const std::string& fileName, Callback done) override {
        if (!done) return;
        // fileName is only a reference here and may be gone when the task runs, so the lambda
        // holds a copy.
        Director::getInstance()->performInMainThread([done, fileName] { done(false, fileName); });
    }
};

struct Registry {
    std::shared_ptr<PreferenceStore> preferences;
    std::shared_ptr<AudioEngine> audio;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<UniformSource> uniform;
    std::shared_ptr<const Settings> settings;
    std::shared_ptr<HostBridge> host;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<AdPlugin> ads;
    std::shared_ptr<Screenshot> screenshot;
    Rand48 rand48;
};

// Built on first use, so it also works when called while other static objects are being set up.
Registry& registry() {
    static Registry r;
    return r;
}

// T is the interface the slot holds, Default the class created for an empty slot. Storing the new
// object is what lets its state, such as preferences already set, survive until the next call.
template <class T, class Default>
T& getOrDefault(std::shared_ptr<T>& slot) {
    if (!slot) slot = std::make_shared<Default>();
    return *slot;
}

}  // namespace

PreferenceStore& Services::preferences() {
    return getOrDefault<PreferenceStore, MemoryPreferenceStore>(registry().preferences);
}
AudioEngine& Services::audio() { return getOrDefault<AudioEngine, SilentAudioEngine>(registry().audio); }
Clock& Services::clock() { return getOrDefault<Clock, SystemClock>(registry().clock); }
UniformSource& Services::uniform() {
    return getOrDefault<UniformSource, DeviceUniformSource>(registry().uniform);
}
HttpClient& Services::http() { return getOrDefault<HttpClient, OfflineHttpClient>(registry().http); }
AdPlugin& Services::ads() { return getOrDefault<AdPlugin, NoAdPlugin>(registry().ads); }
Screenshot& Services::screenshot() { return getOrDefault<Screenshot, NoScreenshot>(registry().screenshot); }
// Held by value, with no setter: all callers draw from one sequence, so an extra draw anywhere
// shifts the numbers that later callers get.
Rand48& Services::rand48() { return registry().rand48; }
// The fallback holds only the built-in defaults; no file or environment is read here.
const Settings& Services::settings() { return getOrDefault<const Settings, Settings>(registry().settings); }
HostBridge& Services::host() { return getOrDefault<HostBridge, AbsentHostBridge>(registry().host); }

// As with the other setters, passing null empties the slot, and the next getter call creates the
// fallback again.
void Services::setPreferences(std::shared_ptr<PreferenceStore> s) { registry().preferences = std::move(s); }
void Services::setAudio(std::shared_ptr<AudioEngine> s) { registry().audio = std::move(s); }
void Services::setClock(std::shared_ptr<Clock> s) { registry().clock = std::move(s); }
void Services::setUniform(std::shared_ptr<UniformSource> s) { registry().uniform = std::move(s); }
void Services::setSettings(std::shared_ptr<const Settings> s) { registry().settings = std::move(s); }
void Services::setHost(std::shared_ptr<HostBridge> s) { registry().host = std::move(s); }
void Services::setHttp(std::shared_ptr<HttpClient> s) { registry().http = std::move(s); }
void Services::setAds(std::shared_ptr<AdPlugin> s) { registry().ads = std::move(s); }
void Services::setScreenshot(std::shared_ptr<Screenshot> s) { registry().screenshot = std::move(s); }

// Drops the registry's hold on every service and replaces the shared generator too; a service
// somebody else still owns lives on.
void Services::reset() { registry() = Registry{}; }

}  // namespace bb
