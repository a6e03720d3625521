#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/AdPlugin.h"
#include "engine/services/PreferenceStore.h"

namespace bb {

class AudioEngine;
class HostBridge;
class HttpClient;
class Paths;
class Settings;

// The platform's implementations of the services. Callers get the interfaces only; which
// backend stands behind each one on which platform is decided in one file (Backends.cpp), so a
// new platform adds its backends there and nowhere else.
namespace backends {

enum class Platform {
    Desktop,   // a window: every service real
    Headless,  // tests and simulations: the same store, network and ads, but silent and never
               // reaching out to the desktop (no browser, no share files)
};

// The preference store kept in file (created when missing).
std::shared_ptr<PreferenceStore> openPreferences(const std::string& file);
// Every entry of a preference store file, read without changing or moving anything; nothing
// when the file cannot be read as one (why says what is wrong). An absent file reads as empty.
std::optional<std::vector<PreferenceStore::Entry>> readPreferences(const std::string& file, std::string& why);
std::shared_ptr<HttpClient> makeHttpClient();
std::shared_ptr<AudioEngine> makeAudioEngine();

struct HostConfig {
    std::string sharesDir;     // where shares are saved
    std::string shareCompose;  // the address a share's message is appended to
};
std::shared_ptr<HostBridge> makeHostBridge(const HostConfig& config);

// enabled false: no ad is ever available. Names not in kinds are interstitials.
std::shared_ptr<AdPlugin> makeAdPlugin(bool enabled, std::map<std::string, AdKind> kinds);

// Installs the platform's services for a run that keeps its files under paths and reads its
// settings from paths' config file: the settings, the save, the network, the ads and, unless
// headless, the sound and the host calls. Creates the data directory first.
void installServices(Platform platform, const Paths& paths, std::map<std::string, AdKind> adKinds);

}  // namespace backends
}  // namespace bb
