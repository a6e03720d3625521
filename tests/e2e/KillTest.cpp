// The real game, headless, playing a scripted session of trades (a harvest, two statuses bought,
// a gacha draw, three times over) and killed with SIGKILL at a random point of it, over and over:
// right after the game reports playing a chosen tap or key of its script, a few milliseconds
// later at most, so the kill follows the game's progress however loaded the machine is.
// After every kill the save is read back with the game's own loader and must be whole:
//  - the store opens as it is (nothing moved aside) and the bear's record is there;
//  - nothing committed before is lost: no status level and no stamp count goes down;
//  - no trade is half saved: money plus what was bought with it (status levels at their prices,
//    draws at the gacha's price) never falls, and grows by no more than the harvests could pay.
// Then the next launch continues from that save; the last one is a plain start that must exit 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/Services.h"
#include "game/core/GameManager.h"
#include "game/data/MissionFactory.h"
#include "game/data/StampFactory.h"
#include "game/scenes/SC_Bear.h"
#include "services/sqlite/SqlitePreferenceStore.h"
#include "support/Files.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace bb {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultKills = 40;
constexpr unsigned kDefaultSeed = 20261226;  // BB_KILL_SEED chooses other kill points
constexpr int64_t kEpoch = 1'700'000'000;
constexpr int64_t kRoundGap = 1000;  // seconds of wall clock between launches: a full money tree
constexpr int kPasses = 3;
// Opening and gacha opening seen, help seen, rich enough to buy through every round.
constexpr int kStartMoney = 900'000;

// Title, a tap into home, then the passes. Coins pay when they land, so the script waits.
std::string sessionScript() {
    std::string script = "wait 3.2\ntap 320 568\nwait 1\n";
    const char* pass =
        "tap 570 600\nwait 3\n"    // harvest the tree
        "tap 265 180\nwait 0.6\n"  // bear screen
        "tap 570 900\nwait 0.3\n"  // HP up
        "tap 570 800\nwait 0.3\n"  // ATK up
        "key Escape\nwait 0.8\n"   // home
        "tap 410 180\nwait 0.8\n"  // gacha shop
        "tap 150 200\nwait 0.3\n"  // the normal gacha
        "tap 440 300\nwait 1\n"    // OK: the draw
        "key Escape\nwait 1\n";    // home
    for (int i = 0; i < kPasses; ++i) script += pass;
    return script;
}

struct Save {
    int money = 0;
    std::map<std::string, int> levels;  // status label -> max
    std::map<std::string, int> stamps;  // stamp id -> copies owned
    int64_t value = 0;                  // money plus what it bought
};

int64_t paidFor(const BearStatusRow& row, int level) {
    int64_t paid = 0;
    for (int l = row.base; row.step > 0 && l + row.step <= level; l += row.step)
        paid += SC_Bear::statusPrice(l, row);
    return paid;
}

// The save as the game loads it. Fails the test when the store cannot be used as it is.
Save readSave(const std::string& file) {
    Save s;
    auto store = SqlitePreferenceStore::open(file);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->movedAsidePath(), "");
    EXPECT_TRUE(store->hasKey("chara_kuma_max_hp")) << "the bear's record is gone";
    Services::setPreferences(store);
    GameManager* gm = GameManager::getInstance();
    gm->load();
    s.money = gm->getMoney();
    s.value = s.money;
    size_t count = 0;
    const BearStatusRow* rows = SC_Bear::statusRows(&count);
    for (size_t i = 0; i < count; ++i) {
        const int level = (gm->getRefPlayerChara()->*rows[i].status)()->getMax();
        s.levels[rows[i].label] = level;
        s.value += paidFor(rows[i], level);
    }
    const int drawPrice = StampFactory::getInstance()->createGacha(GACHA_NORMAL)->getCostMonety();
    for (const auto& stamp : gm->getStampList()) {
        const int owned = gm->isGetStamp(*stamp);
        s.stamps[stamp->getStampId()] = owned;
        s.value += int64_t(drawPrice) * owned;
    }
    GameManager::destroyInstance();
    Services::reset();
    return s;
}

// A draw of a stamp held nine times keeps it at nine, which the value cannot tell from a lost
// draw: between launches, copies near the limit are put back to one.
void keepBelowTheLimit(const std::string& file, const Save& s) {
    auto store = SqlitePreferenceStore::open(file);
    for (const auto& [id, owned] : s.stamps) {
        if (owned >= GameManager::kStampNumMax - kPasses) store->setInt("stamp_" + id + "_num", 1);
    }
}

// bearbrawl in dir with the arguments, output appended to log; returns its pid.
pid_t launch(const std::string& dir, const std::vector<std::string>& args, const std::string& log) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || in < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    const std::string binary = std::string(BB_BINARY_DIR) + "/bearbrawl";
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
}

int killCount() {
    const char* text = std::getenv("BB_KILL_ROUNDS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : kDefaultKills;
}

unsigned killSeed() {
    const char* text = std::getenv("BB_KILL_SEED");
    return text && *text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : kDefaultSeed;
}

// The script lines that act (taps and keys), by their line numbers as the game reports them.
std::vector<int> actingLines(const std::string& script) {
    std::vector<int> lines;
    int number = 0;
    for (size_t pos = 0; pos < script.size();) {
        const size_t end = script.find('\n', pos);
        const std::string line = script.substr(pos, end - pos);
        ++number;
        if (line.rfind("tap ", 0) == 0 || line.rfind("key ", 0) == 0) lines.push_back(number);
        pos = end == std::string::npos ? script.size() : end + 1;
    }
    return lines;
}

enum class Progress { Reached, Ended, Stuck };

// Waits until the child has logged playing that script line. Ended: it exited first (status set).
Progress waitForLine(pid_t child, const std::string& log, size_t from, int line, int& status) {
    const std::string mark = "input script: line " + std::to_string(line) + ":";
    const auto deadline = Clock::now() + std::chrono::minutes(2);
    while (Clock::now() < deadline) {
        const std::string text = test::readFile(log);
        if (text.size() > from && text.find(mark, from) != std::string::npos) return Progress::Reached;
        if (waitpid(child, &status, WNOHANG) == child) return Progress::Ended;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Progress::Stuck;
}

TEST(KilledGame, EveryRestartFindsTheSaveWholeAndStartsNormally) {
    test::ScratchDir dir;
    const std::string save = dir.file("data/preferences.db");
    test::writeOpeningClearedSave(dir.file("data"));
    {
        auto store = SqlitePreferenceStore::open(save);
        store->setBool("mission_mission_gacha_opening_stage_01_clear", true);
        store->setBool(GameManager::SHOW_HELP_BEAR, true);
    }
    // A first, unkilled launch makes the bear.
    test::writeFile(dir.file("session.txt"), sessionScript());
    const std::vector<std::string> common = {"--headless", "--data-dir",     "data",       "--config",
                                             "none.json",  "--input-script", "session.txt"};
    auto args = [&](int round) {
        auto a = common;
        for (const std::string& extra : {std::string("--clock"), std::to_string(kEpoch + kRoundGap * round),
                                         std::string("--seed"), std::to_string(round)})
            a.push_back(extra);
        return a;
    };
    {
        auto store = SqlitePreferenceStore::open(save);
        store->setInt(GameManager::GAME_STATUS_MONEY, kStartMoney);
        store->setInt(GameManager::APP_SAVE_TIME, static_cast<int>(kEpoch));
    }
    const std::string log = dir.file("game.log");
    int status = 0;
    waitpid(launch(dir.path(), args(1), log), &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::readFile(log);
    Save last = readSave(save);
    ASSERT_GT(last.levels["HP "], 30) << "the session bought nothing: " << test::readFile(log);

    const unsigned seed = killSeed();
    SCOPED_TRACE("BB_KILL_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    const std::vector<int> acts = actingLines(sessionScript());
    std::uniform_int_distribution<size_t> which(0, acts.size() - 1);
    std::uniform_int_distribution<int> lateMs(0, 8);  // the trade a tap starts lands a frame or two later
    // With the opening cleared the tree holds the first mission's money, and a bonus coin may fall.
    const int harvestBound =
        kPasses * (MissionFactory::getInstance()->createMission("mission01")->getTreeMoney() + 1);
    int kills = 0, finished = 0;
    const int rounds = killCount();
    for (int round = 2; round < rounds + 2; ++round) {
        SCOPED_TRACE("launch " + std::to_string(round));
        keepBelowTheLimit(save, last);
        last = readSave(save);
        const size_t logStart = test::readFile(log).size();
        const int line = acts[which(rng)];
        const int late = lateMs(rng);
        SCOPED_TRACE("killed after line " + std::to_string(line) + " + " + std::to_string(late) + " ms");
        const pid_t child = launch(dir.path(), args(round), log);
        const Progress progress = waitForLine(child, log, logStart, line, status);
        if (progress != Progress::Ended) {
            if (progress == Progress::Reached) std::this_thread::sleep_for(std::chrono::milliseconds(late));
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        ASSERT_NE(progress, Progress::Stuck) << "line " << line << " never played:\n"
                                             << test::readFile(log).substr(logStart);
        if (WIFSIGNALED(status)) {
            ++kills;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::readFile(log);
            ++finished;
        }

        const Save now = readSave(save);
        ASSERT_FALSE(::testing::Test::HasFailure()) << test::readFile(log);
        for (const auto& [label, level] : last.levels) EXPECT_GE(now.levels.at(label), level) << label;
        for (const auto& [id, owned] : last.stamps) EXPECT_GE(now.stamps.at(id), owned) << id;
        EXPECT_GE(now.value, last.value)
            << "money paid for nothing (money " << last.money << " -> " << now.money << ")";
        EXPECT_LE(now.value, last.value + harvestBound)
            << "goods given for nothing (money " << last.money << " -> " << now.money << ")";
        if (::testing::Test::HasFailure()) break;
        last = now;
    }
    const std::string output = test::readFile(log);
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
    if (::testing::Test::HasFailure()) return;

    // A plain start after the last kill: exits normally and keeps what it found.
    const test::ProgramRun plain =
        test::runBearbrawl(dir.path(), "--headless --frames 30 --data-dir data --config none.json");
    EXPECT_EQ(plain.status, 0) << plain.output;
    const Save after = readSave(save);
    EXPECT_EQ(after.money, last.money);
    EXPECT_EQ(after.stamps, last.stamps);
    EXPECT_EQ(after.levels, last.levels);
    EXPECT_GE(kills, rounds / 2) << "most launches should have been killed, not finished";
    RecordProperty("kills", kills);
    RecordProperty("finished", finished);
    logInfo("kill test: %d kills, %d sessions finished before the kill", kills, finished);
}

}  // namespace
}  // namespace bb
