#pragma once

#include <memory>

namespace bb {

class AdPlugin;
class AudioEngine;
class Clock;
class HostBridge;
class HttpClient;
class PreferenceStore;
class Rand48;
class Screenshot;
class Settings;
class UniformSource;

// Where the engine and the game find the platform services. app/ (or a test) installs
// the implementations; the game never picks one itself. A service that was never
// installed falls back to a harmless default (memory store, silence, system clock, an
// HTTP client that is always offline, an ad network without ads, screenshots that always fail).
class Services {
public:
    static PreferenceStore& preferences();
    static AudioEngine& audio();
    static Clock& clock();
    static Rand48& rand48();
    static UniformSource& uniform();
    static const Settings& settings();  // defaults: every optional feature off
    static HostBridge& host();          // default: no browser or share, signatures computed
    static HttpClient& http();
    static AdPlugin& ads();
    static Screenshot& screenshot();

    static void setPreferences(std::shared_ptr<PreferenceStore> s);
    static void setAudio(std::shared_ptr<AudioEngine> s);
    static void setClock(std::shared_ptr<Clock> s);
    static void setUniform(std::shared_ptr<UniformSource> s);
    static void setSettings(std::shared_ptr<const Settings> s);
    static void setHost(std::shared_ptr<HostBridge> s);
    static void setHttp(std::shared_ptr<HttpClient> s);
    static void setAds(std::shared_ptr<AdPlugin> s);
    static void setScreenshot(std::shared_ptr<Screenshot> s);
    // Drops every installed service and reseeds rand48 (between tests).
    static void reset();
};

}  // namespace bb
