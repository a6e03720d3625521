// GameManager::load at launch, for a first launch (new game: the default bear is written)
// and for a returning player (the bear is read back), over the real SQLite store on disk
// and over the in-memory store. Goal: under 5 ms each.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/services/Services.h"
#include "game/core/GameManager.h"
#include "game/core/SoundUtil.h"
#include "game/data/StampFactory.h"
#include "services/sqlite/SqlitePreferenceStore.h"

namespace {

using namespace bb;

class TempDir {
public:
    TempDir() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/bb-bench-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void freshManager() {
    GameManager::destroyInstance();
    SoundUtil::destroyInstance();
}

void quietLog() {
    setLogSink([](LogLevel, const std::string&) {});
}

// A returning player's save: load once as a new game, then give the bear a full kit.
void prepareSavedGame() {
    freshManager();
    GameManager& gm = *GameManager::getInstance();
    gm.load();
    RefChara& bear = *gm.getRefPlayerChara();
    for (const char* id : {"stamp_kuma_fire", "stamp_kuma_coffee"}) {
        bear.addCmdStamp(StampFactory::getInstance()->createStamp(id));
    }
    for (const char* id : {"mamushi", "magamo", "madazaru"}) {
        bear.getNakamaCharaList().push_back(StampFactory::getInstance()->createChara(id));
    }
    gm.saveKuma();
}

// Times load alone; before each round the manager is dropped and beforeEach prepares the store.
void loadRepeatedly(benchmark::State& state, const std::function<void()>& beforeEach) {
    for (auto _ : state) {
        state.PauseTiming();
        freshManager();
        beforeEach();
        state.ResumeTiming();
        GameManager::getInstance()->load();
    }
    freshManager();
    Services::reset();
}

void BM_LoadNewGame_Sqlite(benchmark::State& state) {
    quietLog();
    TempDir dir;
    int round = 0;
    loadRepeatedly(state, [&] {
        Services::setPreferences(
            SqlitePreferenceStore::open(dir.file("new" + std::to_string(round++) + ".db")));
    });
}

void BM_LoadSavedGame_Sqlite(benchmark::State& state) {
    quietLog();
    TempDir dir;
    Services::setPreferences(SqlitePreferenceStore::open(dir.file("saved.db")));
    prepareSavedGame();
    loadRepeatedly(state, [] {});
}

void BM_LoadNewGame_Memory(benchmark::State& state) {
    quietLog();
    loadRepeatedly(state, [] { Services::setPreferences(std::make_shared<MemoryPreferenceStore>()); });
}

void BM_LoadSavedGame_Memory(benchmark::State& state) {
    quietLog();
    Services::setPreferences(std::make_shared<MemoryPreferenceStore>());
    prepareSavedGame();
    loadRepeatedly(state, [] {});
}

}  // namespace

BENCHMARK(BM_LoadNewGame_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_LoadSavedGame_Sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadNewGame_Memory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSavedGame_Memory)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
