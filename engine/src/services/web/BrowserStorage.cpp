#include "services/web/BrowserStorage.h"

#include <emscripten.h>

namespace bb {
namespace {

// bbSaveState lets the page (and the browser tests) see when everything is written.
// JavaScript: kept out of the C++ formatter.
// clang-format off
EM_JS(void, bb_write_back_save, (), {
    const state = Module.bbSaveState || (Module.bbSaveState = {running : false, again : false, written : 0});
    if (state.running) {
        state.again = true;
        return;
    }
    state.running = true;
    const round = () => {
        FS.syncfs(false, (err) => {
            if (err) console.warn('save: the browser storage refused the write-back: ' + err);
            else state.written++;
            if (state.again) {
                state.again = false;
                round();
            } else {
                state.running = false;
            }
        });
    };
    round();
});

EM_JS(int, bb_save_is_persistent, (), { return Module.bbStorage && Module.bbStorage.persistent ? 1 : 0; });
// clang-format on

}  // namespace

void writeBackBrowserStorage() { bb_write_back_save(); }

bool browserStorageIsPersistent() { return bb_save_is_persistent() != 0; }

}  // namespace bb
