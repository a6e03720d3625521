#pragma once

#include <memory>

#include "engine/services/PreferenceStore.h"

namespace bb {

// The browser's preference store: the SQLite store on a file in the emscripten file system, whose
// folder is mounted on IndexedDB. Writes land in memory first; after every commit (a set outside a
// batch, or the outermost batch) the folder is written back to IndexedDB in one transaction, so a
// reload or a closed tab finds either the state before the commit or the whole commit.
// Without persistent storage (private browsing: the page's read-back of the folder failed, see
// app/web/WebMain.cpp) the store works on for the session only.
class WebPreferenceStore : public PreferenceStore {
public:
    explicit WebPreferenceStore(std::shared_ptr<PreferenceStore> inner);

    bool getBool(std::string_view key, bool fallback) const override;
    int getInt(std::string_view key, int fallback) const override;
    std::string getString(std::string_view key, const std::string& fallback) const override;
    void setBool(std::string_view key, bool value) override;
    void setInt(std::string_view key, int value) override;
    void setString(std::string_view key, const std::string& value) override;
    bool hasKey(std::string_view key) const override;
    void batch(const std::function<void()>& fn) override;
    std::vector<Entry> entries() const override;

    bool isPersistent() const { return persistent_; }

private:
    void committed();

    std::shared_ptr<PreferenceStore> inner_;
    bool persistent_;
    int batchDepth_ = 0;
};

}  // namespace bb
