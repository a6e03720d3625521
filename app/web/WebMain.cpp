// The browser's entry. main() mounts the save folder on the browser's persistent storage and reads
// it back (asynchronously); the game starts once that answers, with the web backends installed.

#include <emscripten.h>

#include <map>
#include <memory>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/services/DesktopAdPlugin.h"
#include "engine/services/FetchHttpClient.h"
#include "engine/services/SdlAudioEngine.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"
#include "engine/services/SqlitePreferenceStore.h"
#include "engine/services/WebHostBridge.h"
#include "engine/services/WebPreferenceStore.h"
#include "engine/ui/MessageBox.h"
#include "game/core/AppDelegate.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SC_Home.h"
#include "game/services/HttpUtils.h"

namespace {

constexpr const char* kSaveDir = "/save";
constexpr const char* kAssetDir = "/assets";
// The page writes the host's optional settings.json here before the program starts.
constexpr const char* kSettingsFile = "/config/settings.json";

// Without IndexedDB (private browsing, storage refused) the mount still gives a working folder in
// memory; only the read-back fails, and the game is told so.
EM_JS(void, bb_mount_save, (const char* dir), {
    const path = UTF8ToString(dir);
    try {
        FS.mkdir(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.warn('save: cannot mount the browser storage: ' + e);
        _bb_web_start(0);
        return;
    }
    FS.syncfs(true, (err) => {
        if (err) console.warn('save: the browser storage is not available: ' + err);
        _bb_web_start(err ? 0 : 1);
    });
});

EM_JS(int, bb_page_width, (), { return Math.max(1, Math.round(window.innerWidth)); });
EM_JS(int, bb_page_height, (), { return Math.max(1, Math.round(window.innerHeight)); });

void installServices(bool persistent) {
    using namespace bb;
    auto settings = std::make_shared<Settings>(Settings::load(kSettingsFile));
    Services::setSettings(settings);
    const std::string saveFile = std::string(kSaveDir) + "/preferences.db";
    Services::setPreferences(std::make_shared<WebPreferenceStore>(SqlitePreferenceStore::open(saveFile), persistent));
    Services::setHttp(std::make_shared<FetchHttpClient>());
    Services::setAds(std::make_shared<DesktopAdPlugin>(
        settings->ads.enabled,
        std::map<std::string, AdKind>{{"home", AdKind::Banner}, {"rewarded", AdKind::Rewarded}}));
    Services::setAudio(std::make_shared<SdlAudioEngine>());
    Services::setHost(std::make_shared<WebHostBridge>(settings->links.shareCompose));
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void bb_web_start(int persistent) {
    using namespace bb;
    static bool started = false;
    if (started) return;
    started = true;
    installServices(persistent != 0);
    FileUtils::getInstance()->setSearchPaths({kAssetDir});

    GameScenes::registerAll();
    // Lives as long as the page: the browser runs its frames after this function returns.
    auto* app = new AppDelegate();
    app->setMoneyTreeUpdate(SC_Home::catchUpMoneyTree);
    app->setTopicRequest([] { HttpUtils::getInstance()->getNewTopic(); });
    SC_Home::setTopicSource(HttpUtils::homeTopics);

    LaunchOptions options;
    options.dataDir = kSaveDir;
    options.window = Size(float(bb_page_width()), float(bb_page_height()));
    app->run(options);
    if (!persistent) {
        // The game's own voice, like its other notices.
        MessageBox::show("このブラウザではセーブできないクマ。ページを閉じるまで遊べるクマ。", "セーブできません");
    }
}

extern "C" void bb_link_sdl_helpers();  // web/library.js

int main() {
    bb_link_sdl_helpers();
    bb_mount_save(kSaveDir);
    return 0;
}
