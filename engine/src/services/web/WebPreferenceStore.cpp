#include "services/web/WebPreferenceStore.h"

#include <emscripten.h>

namespace bb {
namespace {

// One write-back at a time: a commit while one runs asks for another round after it, which then
// carries every commit made meanwhile. bbSaveState lets the page (and tests) see when all is written.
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

// Set by the page's mount of the save folder before the game starts.
EM_JS(int, bb_save_is_persistent, (), { return Module.bbStorage && Module.bbStorage.persistent ? 1 : 0; });

}  // namespace

WebPreferenceStore::WebPreferenceStore(std::shared_ptr<PreferenceStore> inner)
    : inner_(std::move(inner)), persistent_(bb_save_is_persistent() != 0) {}

bool WebPreferenceStore::getBool(std::string_view key, bool fallback) const { return inner_->getBool(key, fallback); }
int WebPreferenceStore::getInt(std::string_view key, int fallback) const { return inner_->getInt(key, fallback); }
std::string WebPreferenceStore::getString(std::string_view key, const std::string& fallback) const {
    return inner_->getString(key, fallback);
}
bool WebPreferenceStore::hasKey(std::string_view key) const { return inner_->hasKey(key); }
std::vector<PreferenceStore::Entry> WebPreferenceStore::entries() const { return inner_->entries(); }

void WebPreferenceStore::setBool(std::string_view key, bool value) {
    inner_->setBool(key, value);
    committed();
}

void WebPreferenceStore::setInt(std::string_view key, int value) {
    inner_->setInt(key, value);
    committed();
}

void WebPreferenceStore::setString(std::string_view key, const std::string& value) {
    inner_->setString(key, value);
    committed();
}

void WebPreferenceStore::batch(const std::function<void()>& fn) {
    ++batchDepth_;
    inner_->batch(fn);
    --batchDepth_;
    committed();
}

void WebPreferenceStore::committed() {
    if (batchDepth_ > 0 || !persistent_) return;
    bb_write_back_save();
}

}  // namespace bb
