/*
 * Plays one stage to its end without a player and condenses the battle into a result that can be
 * written as JSON. A run clears the game's singletons, puts in a copied save, a fixed clock and a
 * seeded source, loads the game and selects the stage, and only then builds the scene, so loading
 * and building already see these services. A loop then alternates the bot's move and one director
 * step until the battle has an outcome or the frames run out. Game state lives in process-wide
 * singletons, so runs must follow one another and never overlap.
 */
#include "game/battle/BattleSimulator.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/services/Backends.h"
#include "engine/services/Clock.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/services/Paths.h"
#include "engine/services/Random.h"
#include "engine/services/SeededUniformSource.h"
#include "engine/services/Services.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/core/GameManager.h"
#include "game/core/SceneNames.h"
#include "game/core/SceneRegistry.h"
#include "game/core/SoundUtil.h"

namespace bb {
// Registers a builder under the story scene's name, so asking for that scene runs the lambda
// instead of opening a story. The outcome is read from the scene still running at that moment;
// without one, or without a battle in it, onEnd hears "unfinished". The empty scene only satisfies
// the builder's return type.
void BattleSimulator::endPlayOnLeaving(std::function<void(const std::string& outcome)> onEnd) {
    SceneRegistry::add(scenenames::kStory, [onEnd](const SceneArgs&) {
        Scene* running = Director::getInstance()->getRunningScene();
        const SC_Main* main = running ? findBattle(*running) : nullptr;
        if (onEnd) onEnd(main ? outcomeOf(*main) : "unfinished");
        Director::getInstance()->end();
        return Scene::create();
    });
}

namespace {

namespace fs = std::filesystem;

// The simulated wall clock: a fixed moment, moved by the seed so the battle's own reseeding
// of the generator differs from seed to seed.
constexpr int64_t kEpoch = 1'700'000'000;

// Time stands still for the whole run: stepping frames does not move this clock.
class FixedClock : public Clock {
public:
    explicit FixedClock(int64_t now) : now_(now) {}
    int64_t now() const override { return now_; }

private:
    int64_t now_;
};

// The save of dataDir in memory. The store is opened on a copy in a temporary directory, so
// nothing (not even a damaged file being moved aside) can touch the player's files.
std::shared_ptr<MemoryPreferenceStore> readSaveCopy(const std::string& dataDir) {
    auto copy = std::make_shared<MemoryPreferenceStore>();
    if (dataDir.empty()) return copy;
    const fs::path source = Paths::resolve(dataDir, "").preferencesFile();
    // The error_code overloads report failures instead of throwing, so a source that cannot be
    // examined counts as absent and yields an empty store, the same as a new game.
    std::error_code ec;
    if (!fs::exists(source, ec)) return copy;
    // The process id keeps simulators running side by side out of each other's scratch directory.
    const fs::path scratch = fs::temp_directory_path(ec) / ("bearbrawl-sim-" + std::to_string(::getpid()));
    fs::create_directories(scratch, ec);
    // A write-ahead log, as SQLite keeps beside its database, can hold the newest writes before
    // they reach the main file, so both are copied under their own names.
    for (const char* suffix : {"", "-wal"}) {
        const fs::path from = source.string() + suffix;
        if (fs::exists(from, ec)) fs::copy_file(from, scratch / (from.filename()), ec);
    }
    {
        // The inner block drops the store before the scratch directory is removed, so its files
        // are no longer held open from here.
        const auto store = backends::openPreferences((scratch / source.filename()).string());
        for (const auto& e : store->entries()) copy->setEntry(e);
    }
    fs::remove_all(scratch, ec);
    return copy;
}

}  // namespace

// Looks at direct children only; a battle nested deeper is not found.
SC_Main* BattleSimulator::findBattle(Scene& scene) {
    for (const auto& child : scene.getChildren()) {
        if (auto* main = dynamic_cast<SC_Main*>(child.get())) return main;
    }
    return nullptr;
}

const char* BattleSimulator::outcomeOf(const SC_Main& main) {
    switch (main.getOutcome()) {
        case SC_Main::Outcome::Clear: return "clear";
        case SC_Main::Outcome::GameOver: return "gameover";
        case SC_Main::Outcome::TimeOut: return "timeout";
        // There is no default case, so a compiler that checks enum switches can point out an
        // outcome added later.
        case SC_Main::Outcome::None: break;
    }
    return "unfinished";
}

namespace {

// Runs before a simulation and again on its way out, so neither inherits the other's game. It does
// not itself put back the services that run() installs.
void resetGame() {
    Director::destroyInstance();
    GameManager::destroyInstance();
    SoundUtil::destroyInstance();
}

}  // namespace

void BattleSimulator::playGreedy(SC_Main& main) {
    if (main.getLockFlag()) return;
    const StampList& stamps = main.getRefPlayerChara()->getCmdStampList();
    for (size_t i = 0; i < stamps.size(); ++i) {
        // The position in the list is what pressStamp takes, and the break limits the bot to one
        // stamp a frame. The summon below is tried even when a stamp was pressed.
        if (stamps[i]->doCmdStampPlay()) {
            main.pressStamp(int(i));
            break;
        }
    }
    if (main.isNakamaButtonLit()) main.pressNakamaButton();
}

bool BattleSimulator::selectStage(const std::string& missionId, const std::string& stageId) {
    GameManager* gm = GameManager::getInstance();
    // Missions come before events, so with a shared id the mission's stage wins. A matching
    // mission without the stage does not end the search, and nothing in the manager is set until
    // both ids match.
    for (const MissionList& list : {gm->getMissionList(), gm->getEventList()}) {
        for (const auto& mission : list) {
            if (mission->getId() != missionId) continue;
            for (const auto& stage : mission->getStageList()) {
                if (stage->getId() != stageId) continue;
                gm->setMission(mission);
                gm->setStage(stage);
                gm->setMissionState(MissionStatus::Opening);
                return true;
            }
        }
    }
    return false;
}

bool BattleSimulator::isKnownBot(const std::string& name) { return name == "greedy" || name == "idle"; }

bool BattleSimulator::parseStage(const std::string& text, Options& options) {
    const size_t slash = text.find('/');
    // For "mission01/stage02" the slash is at 9, giving characters 0 to 8 and everything from 10.
    // "/stage02", "mission01/" and "a/b/c" are refused, and the options are written only after all
    // checks pass.
    if (slash == std::string::npos || slash == 0 || slash + 1 >= text.size()) return false;
    if (text.find('/', slash + 1) != std::string::npos) return false;
    options.mission = text.substr(0, slash);
    options.stage = text.substr(slash + 1);
    return true;
}

BattleSimulator::Result BattleSimulator::run(const Options& options, std::string* error) {
    auto fail = [error](const std::string& text) {
        if (error) *error = text;
        return Result{};
    };
    // Checked before the reset, so a wrong bot name leaves the current game untouched.
    if (!isKnownBot(options.bot)) return fail("unknown bot " + options.bot);

    resetGame();
    Services::setPreferences(readSaveCopy(options.dataDir));
    // Seed 42 gives 1700000042. The remainder keeps the offset below a billion seconds; seeds a
    // billion apart share a clock but still seed the uniform source differently.
    Services::setClock(std::make_shared<FixedClock>(kEpoch + int64_t(options.seed % 1'000'000'000)));
    Services::setUniform(std::make_shared<SeededUniformSource>(options.seed));
    GameManager::getInstance()->load();
    if (!selectStage(options.mission, options.stage)) {
        resetGame();
        return fail("unknown stage " + options.mission + "/" + options.stage);
    }

    // The bot draws nothing: pictures matter only for their sizes, which the file headers give.
    Director::getInstance()->getTextureCache()->setDecodePictures(options.decodePictures);
    // This reference keeps the scene alive, and with it the raw main pointer, until the result has
    // been read.
    RefPtr<Scene> scene = SC_Main::createScene("");
    SC_Main* main = findBattle(*scene);
    if (!main) {
        resetGame();
        return fail("the battle could not be built");
    }
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    const bool greedy = options.bot == "greedy";
    // The default 1800 seconds allow 108000 frames; a fraction of a frame is cut off.
    const auto frameLimit = static_cast<uint64_t>(options.maxSeconds * 60.0);
    uint64_t frames = 0;
    // The outcome is tested before the bot moves, so no press follows the end, and the deciding
    // frame is still counted.
    while (frames < frameLimit && main->getOutcome() == SC_Main::Outcome::None) {
        if (greedy) BattleSimulator::playGreedy(*main);
        director->step(kFrame);
        if (options.afterFrame) options.afterFrame(frames);
        ++frames;
    }

    Result result;
    result.outcome = outcomeOf(*main);
    // A reference into the battle, so every figure is copied into the result before the scene is
    // released and the singletons are destroyed.
    const SC_Main::Stats& stats = main->getStats();
    result.battlesWon = stats.battlesWon;
    // Counted from frames rather than measured: 90 frames are 1.5 seconds however long they took
    // to compute.
    result.timeUsed = double(frames) / 60.0;
    result.bearHp = main->getRefPlayerChara()->getHp()->getValue();
    result.stampsPlayed = stats.stampsPlayed;
    result.damageDealt = stats.damageDealt;
    result.damageTaken = stats.damageTaken;
    result.moneyEarned = stats.moneyEarned;
    scene = nullptr;
    resetGame();
    return result;
}

std::string BattleSimulator::Result::toJson() const {
    std::string stamps;
    // The map iterates in id order, so equal results give identical text.
    for (const auto& [id, count] : stampsPlayed) {
        if (!stamps.empty()) stamps += ",";
        // Stamp ids are plain lower-case ASCII, nothing to escape.
        stamps += "\"" + id + "\":" + std::to_string(count);
    }
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", timeUsed);
    // Each field brings its own leading comma, so it can only follow another member; the outcome
    // is written first without one.
    auto field = [](const char* name, int value) {
        return ",\"" + std::string(name) + "\":" + std::to_string(value);
    };
    return "{\"outcome\":\"" + outcome + "\"" + field("battlesWon", battlesWon) + ",\"timeUsed\":" + time +
           field("bearHp", bearHp) + ",\"stampsPlayed\":{" + stamps + "}" +
           field("damageDealt", damageDealt) + field("damageTaken", damageTaken) +
           field("moneyEarned", moneyEarned) + "}";
}

}  // namespace bb
