#include "engine/services/Backends.h"

#include <utility>

#include "engine/services/Paths.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"
#include "services/LateAudioEngine.h"
#include "services/sdl/SdlAudioEngine.h"
#include "services/simulated/DesktopAdPlugin.h"
#include "services/sqlite/SqlitePreferenceStore.h"
#ifdef __EMSCRIPTEN__
#include "services/web/BrowserStorage.h"
#include "services/web/FetchHttpClient.h"
#include "services/web/LazyMusicAudioEngine.h"
#include "services/web/WebHostBridge.h"
#else
#include "services/curl/CurlHttpClient.h"
#include "services/desktop/DesktopHostBridge.h"
#endif

// The one place that maps each service to its backend. Every backend lives in a folder of its
// own beside this file (sqlite/, curl/, sdl/, desktop/, openssl/, simulated/, and for the browser
// web/ and mbedtls/); the build compiles the folders the target platform uses.

namespace bb::backends {

#ifdef __EMSCRIPTEN__
// The browser: the same SQLite store (written by the frame pump: no threads there), its folder
// written back to IndexedDB after every transaction it writes;
// the browser's own HTTP; its tabs and share sheet; SDL's sound with the music arriving after the
// first screen. The ads are the desktop's.
std::shared_ptr<PreferenceStore> openPreferences(const std::string& file) {
    auto store = SqlitePreferenceStore::open(file);
    if (browserStorageIsPersistent()) store->setCommittedHook(writeBackBrowserStorage);
    return store;
}

std::shared_ptr<HttpClient> makeHttpClient() { return std::make_shared<FetchHttpClient>(); }

std::shared_ptr<HostBridge> makeHostBridge(const HostConfig& config) {
    return std::make_shared<WebHostBridge>(config.shareCompose);
}

std::shared_ptr<AudioEngine> makeAudioEngine() {
    return std::make_shared<LazyMusicAudioEngine>(std::make_shared<SdlAudioEngine>());
}
#else
std::shared_ptr<PreferenceStore> openPreferences(const std::string& file) {
    return SqlitePreferenceStore::open(file);
}

std::shared_ptr<HttpClient> makeHttpClient() { return std::make_shared<CurlHttpClient>(); }

// The device opens in the frame after the first, so probing for it does not delay the window.
std::shared_ptr<AudioEngine> makeAudioEngine() {
    return std::make_shared<LateAudioEngine>([] { return std::make_shared<SdlAudioEngine>(); });
}

std::shared_ptr<HostBridge> makeHostBridge(const HostConfig& config) {
    return std::make_shared<DesktopHostBridge>(
        DesktopHostBridge::Config{config.sharesDir, config.shareCompose});
}
#endif

std::optional<std::vector<PreferenceStore::Entry>> readPreferences(const std::string& file,
                                                                   std::string& why) {
    return SqlitePreferenceStore::readEntries(file, why);
}

std::shared_ptr<AdPlugin> makeAdPlugin(bool enabled, std::map<std::string, AdKind> kinds) {
    return std::make_shared<DesktopAdPlugin>(enabled, std::move(kinds));
}

void installServices(Platform platform, const Paths& paths, std::map<std::string, AdKind> adKinds) {
    Paths::makePrivateDirectory(paths.dataDir());
    auto settings = std::make_shared<Settings>(Settings::load(paths.configFile()));
    Services::setSettings(settings);
    Services::setPreferences(openPreferences(paths.preferencesFile()));
    Services::setHttp(makeHttpClient());
    Services::setAds(makeAdPlugin(settings->ads.enabled, std::move(adKinds)));
    if (platform == Platform::Headless) return;
    Services::setAudio(makeAudioEngine());
    Services::setHost(makeHostBridge({paths.sharesDir(), settings->links.shareCompose}));
}

}  // namespace bb::backends
