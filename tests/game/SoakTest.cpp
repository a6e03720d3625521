// Long play in one game session: every stage of every mission and the event in turn with the
// greedy bot, and between two stages the menu scenes: a harvest at home, a gacha draw, a status
// bought, a stamp equipped and one sold. Game time runs in fixed 1/60 s steps as fast as the
// machine allows, the wall clock moving with it. A first pass over every stage warms up (pictures
// cached, records made); after it, the live heap measured at home after each stage must not grow.
//
// BB_SOAK_SECONDS=N plays at least N seconds of game time (default: the warm-up and one more
// pass); BB_SOAK_TRACE=1 prints the heap after every stage. The README has the long run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SceneBearFixture.h"
#include "engine/base/Log.h"
#include "engine/core/TextureCache.h"
#include "engine/services/SeededUniformSource.h"
#include "engine/services/SimulatedClock.h"
#include "game/battle/BattleSimulator.h"
#include "game/battle/SC_Main.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SC_Home.h"
#include "support/EveryStage.h"
#include "support/HeapUsage.h"

namespace bb::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int64_t kEpoch = 1'700'000'000;
// The longest stage limit and the result after it; a battle still running then has stalled.
constexpr double kBattleBound = 420 + 30;
constexpr Vec2 kTreeButton{570, 600};
constexpr int kAllowance = 400;        // money given before each draw, so the trades go on
constexpr double kAwayFromHome = 600;  // wall seconds between two harvests: a full tree
// Heap growth allowed between the first sample after the warm-up and any later one.
constexpr size_t kHeapGrowthBound = 1u << 20;

const char* const kStatusLabels[] = {"HP ", "ATK", "DEF", "MA"};

double soakSeconds() {
    const char* text = std::getenv("BB_SOAK_SECONDS");
    return text ? std::atof(text) : 0;
}

class Soak : public SceneBearTest {
protected:
    void SetUp() override {
        SceneBearTest::SetUp();
        GameScenes::registerAll();
        Services::setClock(wall);
        Services::setUniform(std::make_shared<SeededUniformSource>(11));
        // Warnings are counted, not kept: a soak writes many.
        setLogSink([this](LogLevel level, const std::string& line) {
            if (level < LogLevel::Warn) return;
            ++warnings;
            if (firstWarnings.size() < 8) firstWarnings.insert(line);
        });
    }
    void TearDown() override {
        setLogSink({});
        SceneBearTest::TearDown();
    }

    // Frames for that long (a battle: until it ends), the wall clock moving with them.
    void play(double seconds, SC_Main* battle = nullptr) {
        const auto frames = static_cast<long>(seconds * 60 + 0.5);
        for (long i = 0; i < frames; ++i) {
            if (battle && battle->getOutcome() != SC_Main::Outcome::None) return;
            if (battle) BattleSimulator::playGreedy(*battle);
            step(kFrame);
            wall->advance(kFrame);
            gameSeconds += kFrame;
        }
    }
    template <class T>
    static T* running() {
        const Scene* scene = Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (const auto& child : scene->getChildren())
            if (auto* layer = dynamic_cast<T*>(child.get())) return layer;
        return nullptr;
    }
    static void show(const RefPtr<Scene>& scene) {
        Director::getInstance()->replaceScene(scene);
        step(0);
    }

    void playStage(const std::string& mission, const std::string& stage) {
        ASSERT_TRUE(BattleSimulator::selectStage(mission, stage));
        show(SC_Main::createScene(""));
        SC_Main* battle = running<SC_Main>();
        ASSERT_NE(battle, nullptr);
        play(kBattleBound, battle);
        EXPECT_NE(battle->getOutcome(), SC_Main::Outcome::None) << mission << "/" << stage << " never ended";
        clears += battle->getOutcome() == SC_Main::Outcome::Clear;
        ++stagesPlayed;
    }

    void walkMenus(int round) {
        // Home, after long enough away for a full tree: the bear shakes it and the coins land.
        wall->advance(kAwayFromHome);
        show(SC_Home::createScene(""));
        play(0.5);
        tap(kTreeButton);
        play(4);
        // A draw from the normal gacha, revealed to the end.
        gm().addMoney(kAllowance);
        gm().goGachaScene(nullptr, StampFactory::getInstance()->createGacha(GACHA_NORMAL).get());
        play(6);
        // The bear screen: a status raised, a stamp equipped, one sold.
        open();
        tapLevelUp(kStatusLabels[round % std::size(kStatusLabels)]);
        step(0.5f);
        MessageBox::clearRecorded();
        const StampList all = catalogue();
        for (size_t i = 0; i < all.size(); ++i) {
            const size_t pick = (i + size_t(round)) % all.size();
            if (gm().isGetStamp(*all[pick]) == 0 || player().getStampById(all[pick]->getStampId())) continue;
            tapStampSlot(size_t(round) % stampSlots().size());
            tapCatalogue(pick);
            tapNode(stampPart<Button>("btnSelected"));
            step(SC_Bear::kSlideTime + 0.05f);
            ++equipped;
            break;
        }
        for (size_t i = 0; i < all.size(); ++i) {
            if (gm().isGetStamp(*all[i]) < 2) continue;
            tapStampSlot(0);
            tapCatalogue(i);
            if (!shown("btnSaled")) break;
            tapNode(stampPart<Button>("btnSaled"));
            step(0.5f);
            tap(kConfirmOk);
            ++sold;
            break;
        }
        show(SC_Home::createScene(""));
        play(0.2);
    }

    std::shared_ptr<SimulatedClock> wall = std::make_shared<SimulatedClock>(kEpoch);
    double gameSeconds = 0;
    int stagesPlayed = 0, clears = 0, equipped = 0, sold = 0;
    size_t warnings = 0;
    std::set<std::string> firstWarnings;
};

TEST_F(Soak, EveryStageAndTheMenusBetweenThemKeepTheHeapFlat) {
    const std::vector<StagePlan> stages = everyStage();
    ASSERT_FALSE(stages.empty());

    const double target = soakSeconds();
    const bool trace = std::getenv("BB_SOAK_TRACE") != nullptr;
    std::vector<size_t> heap;  // after each stage and its menus, from the second pass on
    size_t peakResident = 0;
    int round = 0;
    for (int pass = 0; pass < 2 || gameSeconds < target; ++pass) {
        for (const StagePlan& s : stages) {
            playStage(s.mission, s.stage);
            if (HasFatalFailure()) return;
            walkMenus(round++);
            // Pictures no scene shows any more are let go, as on a memory warning: what stays
            // must be what home shows, not what earlier stages happened to load.
            TextureCache::getInstance()->removeUnusedTextures();
            if (pass > 0) heap.push_back(liveHeapBytes());
            if (trace)
                std::printf("pass %d %s/%s: %zu KiB\n", pass, s.mission.c_str(), s.stage.c_str(),
                            liveHeapBytes() >> 10);
            peakResident = std::max(peakResident, residentBytes());
            if (HasFailure()) break;
        }
        if (HasFailure()) break;
    }
    ASSERT_FALSE(heap.empty());
    const size_t baseline = heap.front();
    const size_t highest = *std::max_element(heap.begin(), heap.end());
    std::printf(
        "soak: %.0f s of game time, %d stages (%d cleared), %d equips, %d sales, %zu warnings;\n"
        "      live heap after the warm-up %zu KiB, highest %zu KiB, last %zu KiB; peak RSS %zu MiB\n",
        gameSeconds, stagesPlayed, clears, equipped, sold, warnings, baseline >> 10, highest >> 10,
        heap.back() >> 10, peakResident >> 20);
    for (const std::string& w : firstWarnings) std::printf("      warning: %s\n", w.c_str());
    RecordProperty("game_seconds", static_cast<int>(gameSeconds));
    RecordProperty("stages", stagesPlayed);
    EXPECT_LE(highest - baseline, kHeapGrowthBound) << "the heap grew from stage to stage";
    EXPECT_GT(equipped, 0);
    EXPECT_GT(sold, 0);
}

}  // namespace
}  // namespace bb::test
