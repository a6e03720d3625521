#include "SupportTools.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Backends.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/services/Paths.h"
#include "engine/services/Services.h"
#include "game/core/CatalogueDump.h"
#include "game/core/GameManager.h"

namespace bb {
namespace {

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Reading a store in place could replay or reset its write-ahead log; a dump leaves the player's
// files as they are (the game may be running on them), so it reads a private copy of the
// database and its log instead.
std::optional<std::vector<PreferenceStore::Entry>> entriesOfCopy(const std::string& file, std::string& why) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "bearbrawl-dump-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        why = "no temporary directory for a copy";
        return std::nullopt;
    }
    const fs::path dir = pattern;
    std::error_code ec;
    for (const char* suffix : {"", "-wal"}) {
        if (!ec && fileExists(file + suffix))
            fs::copy_file(file + suffix, dir / ("save.db" + std::string(suffix)), ec);
    }
    std::optional<std::vector<PreferenceStore::Entry>> entries;
    if (ec)
        why = ec.message();
    else
        entries = backends::readPreferences((dir / "save.db").string(), why);
    fs::remove_all(dir, ec);
    return entries;
}

// A copy of the save in memory, so loading the game for a dump never writes to disk. A
// missing save reads as an empty one and is not created; one that cannot be read is reported
// under its own name and yields nothing.
std::shared_ptr<MemoryPreferenceStore> readSave(const std::string& file) {
    auto copy = std::make_shared<MemoryPreferenceStore>();
    if (!fileExists(file)) return copy;
    std::string why;
    const auto entries = entriesOfCopy(file, why);
    if (!entries) {
        std::fprintf(stderr, "bearbrawl: cannot read the save %s (%s)\n", file.c_str(), why.c_str());
        return nullptr;
    }
    for (const auto& e : *entries) copy->setEntry(e);
    return copy;
}

}  // namespace

int runSupportTool(const CommandLine::Parsed& args) {
    const Paths paths = Paths::resolve(args.text("--data-dir"), "");
    const auto save = readSave(paths.preferencesFile());
    if (!save) return 1;
    std::string json;
    if (args.mode == CommandLine::Mode::DumpSave) {
        json = CatalogueDump::saveJson(*save);
    } else {
        Services::setPreferences(save);
        GameManager::getInstance()->load();
        json = CatalogueDump::catalogueJson();
    }
    std::fputs(json.c_str(), stdout);
    return 0;
}

}  // namespace bb
