// The browser's entry. main() mounts the save folder on the browser's persistent storage and reads
// it back (asynchronously); the game starts once that answers, with the web backends installed.

#include <emscripten.h>

#include <map>
#include <memory>

#include "engine/core/FileUtils.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/services/Backends.h"
#include "engine/services/Paths.h"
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
// memory; only the read-back fails, and the store then keeps the progress for this session only.
// JavaScript: kept out of the C++ formatter.
// clang-format off
EM_JS(void, bb_mount_save, (const char* dir), {
    const path = UTF8ToString(dir);
    const start = (persistent) => {
        Module.bbStorage = {persistent : persistent};
        if (!persistent && Module.onStorageRefused) Module.onStorageRefused();  // the page says so once
        _bb_web_start();
    };
    try {
        FS.mkdir(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.warn('save: cannot mount the browser storage: ' + e);
        start(false);
        return;
    }
    FS.syncfs(true, (err) => {
        if (err) console.warn('save: the browser storage is not available: ' + err);
        start(!err);
    });
});

EM_JS(int, bb_page_width, (), { return Math.max(1, Math.round(window.innerWidth)); });
EM_JS(int, bb_page_height, (), { return Math.max(1, Math.round(window.innerHeight)); });
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void bb_web_start() {
    using namespace bb;
    static bool started = false;
    if (started) return;
    started = true;
    backends::installServices(backends::Platform::Desktop, Paths::resolve(kSaveDir, kSettingsFile),
                              {{"home", AdKind::Banner}, {"rewarded", AdKind::Rewarded}});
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
}

extern "C" void bb_link_sdl_helpers();  // web/library.js

int main() {
    bb_link_sdl_helpers();
    bb_mount_save(kSaveDir);
    return 0;
}
