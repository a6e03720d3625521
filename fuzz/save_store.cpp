// Save loading over a store filled with arbitrary typed values: every key the game saves may be absent
// or hold a bool, an int (huge, negative) or a string (foreign or unknown ids, junk, very long), whatever
// its proper type. GameManager::load and what the menus derive from the loaded game never crash, and
// what the game shows stays in its ranges.
#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/services/Services.h"
#include "engine/services/SimulatedClock.h"
#include "game/core/GameManager.h"
#include "game/core/SoundUtil.h"
#include "game/scenes/SC_Bear.h"

namespace {

using bb::GameManager;

// abort makes libFuzzer report the input as a crash, and unlike assert it stays active when NDEBUG
// is defined.
void check(bool ok) {
    if (!ok) std::abort();
}

// The format may ask for one string and nothing else, as id is the only argument passed.
std::string fill(const char* format, const std::string& id) { return bb::formatString(format, id.c_str()); }

struct Catalogue {
    // The preference keys that fillStore fills or leaves absent. Their order is fixed for the
    // whole run, so the same input bytes reach the same keys.
    std::vector<std::string> keys;
    std::vector<std::string> ids;  // every stamp, Ma and mission id the game knows
};

// Keys and ids are read from a new game, so the target follows the catalogue as it grows.
Catalogue readCatalogue() {
    Catalogue c;
    // An empty store is installed before load, so that the lists read below come from a game
    // without a save.
    bb::Services::setPreferences(std::make_shared<bb::MemoryPreferenceStore>());
    GameManager& gm = *GameManager::getInstance();
    gm.load();
    for (const auto& stamp : gm.getStampList()) c.ids.push_back(stamp->getStampId());
    for (const auto& chara : gm.getEnemyList()) c.ids.push_back(chara->getCharaId());
    c.ids.push_back(GameManager::kBearId);
    c.ids.push_back("stamp_unknown");
    // An id made of printf directives does harm if it is ever used as a format and not as an
    // argument.
    c.ids.push_back("%s%n%d");

    const std::string bear = GameManager::kBearId;
    c.keys = {GameManager::GAME_STATUS_MONEY,       GameManager::BGM_VOLUME_FLAG, GameManager::SE_VOLUME_FLAG,
              GameManager::APP_SAVE_TIME,           GameManager::APP_REWARD_TIME, GameManager::SHOW_HELP_BEAR,
              fill(GameManager::CHARA_IMG_ID, bear)};
    for (const char* format :
         {GameManager::CHARA_MAX_HP, GameManager::CHARA_MAX_ATK, GameManager::CHARA_MAX_DEF,
          GameManager::CHARA_MAX_SPD, GameManager::CHARA_MAX_MA}) {
        c.keys.push_back(fill(format, bear));
    }
    // One slot past the record's own, as a foreign save might hold.
    for (int slot = 0; slot <= GameManager::kCharaSlots; ++slot) {
        c.keys.push_back(bb::formatString(GameManager::STAMP_ID, bear.c_str(), slot));
        c.keys.push_back(bb::formatString(GameManager::NAKAMA_ID, bear.c_str(), slot));
    }
    for (const auto& stamp : gm.getStampList())
        c.keys.push_back(fill(GameManager::STAMP_NUM_ID, stamp->getStampId()));
    for (const auto& chara : gm.getEnemyList()) {
        for (const char* format :
             {GameManager::ENEMY_NUM_ID, GameManager::ENEMY_SUMMON_NUM_ID, GameManager::ENEMY_MEET_NUM_ID}) {
            c.keys.push_back(fill(format, chara->getCharaId()));
        }
    }
    // A copy, so that adding the events does not lengthen the game's own mission list. Both kinds
    // then get their stage keys from the same loop.
    std::vector<bb::RefPtr<bb::RefMission>> missions = gm.getMissionList();
    for (const auto& event : gm.getEventList()) missions.push_back(event);
    for (const auto& mission : missions) {
        c.ids.push_back(mission->getId());
        for (const auto& stage : mission->getStageList()) {
            c.keys.push_back(bb::formatString(GameManager::MISSION_STAGE_CLEAR, mission->getId().c_str(),
                                              stage->getId().c_str()));
        }
    }
    // Added by hand, so this key is covered whether or not the lists above contain that mission
    // and stage.
    c.keys.push_back(bb::formatString(GameManager::MISSION_STAGE_CLEAR, "mission_gacha_opening", "01"));
    c.keys.push_back(fill(GameManager::TOPIC_SHOWED_ID, "topic"));
    // The same word is passed to isAuthPasscode in useLoadedGame.
    c.keys.push_back(fill(GameManager::PASSCODE_ID, "code"));
    // The ids and keys are copies and outlive the manager. Dropping it here lets the first input
    // start with a manager that loads from its own store.
    GameManager::destroyInstance();
    return c;
}

int anyInt(FuzzedDataProvider& in) {
    static const int edges[] = {0,      1,      -1,      9,       10,      99999,
                                100000, 999999, 1000000, INT_MAX, INT_MIN, INT_MAX - 1};
    // About half the values come from the table, because random bytes would seldom hit a limit
    // such as INT_MAX exactly. Once the input is used up, ConsumeBool gives false and
    // ConsumeIntegral the lowest value, so the result is INT_MIN.
    return in.ConsumeBool() ? in.PickValueInArray(edges) : in.ConsumeIntegral<int>();
}

std::string anyString(FuzzedDataProvider& in, const Catalogue& c) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
        // The subtraction cannot wrap: readCatalogue adds at least the bear and two made-up ids,
        // so the list is never empty.
        case 0: return c.ids[in.ConsumeIntegralInRange<size_t>(0, c.ids.size() - 1)];
        // A string of up to 100000 characters costs only the few input bytes that choose its
        // length, so small inputs can still test very long values.
        case 1: return std::string(in.ConsumeIntegralInRange<size_t>(0, 100000), 'x');
        case 2: return "";
        default: return in.ConsumeRandomLengthString(64);
    }
}

void fillStore(FuzzedDataProvider& in, const Catalogue& c, bb::PreferenceStore& store) {
    for (const std::string& key : c.keys) {
        // The kind of value is drawn without regard to the key, so a number may be stored where
        // the game expects a string. Used-up input draws 0, so the remaining keys stay absent and
        // an empty input gives an empty store.
        switch (in.ConsumeIntegralInRange(0, 3)) {
            case 0: break;  // absent
            case 1: store.setBool(key, in.ConsumeBool()); break;
            case 2: store.setInt(key, anyInt(in)); break;
            default: store.setString(key, anyString(in, c)); break;
        }
    }
}

// What the home, bear, stamp and Ma screens read or change with the loaded game.
void useLoadedGame(FuzzedDataProvider& in, GameManager& gm) {
    bb::RefChara* bear = gm.getRefPlayerChara();
    check(bear != nullptr && !bear->getImgId().empty());
    // The store may hold one slot more than this, so the check shows that loading ignores or
    // limits the extra one.
    check(bear->getCmdStampList().size() <= GameManager::kCharaSlots);
    check(bear->getNakamaCharaList().size() <= GameManager::kCharaSlots);

    size_t rows = 0;
    const bb::BearStatusRow* statusRows = bb::SC_Bear::statusRows(&rows);
    for (size_t i = 0; i < rows; ++i) {
        // Each row carries a pointer to a member function of the character, called here on the
        // bear. The price is then worked out from whatever maximum was loaded and must not come
        // out negative.
        const bb::RefStatus* status = (bear->*statusRows[i].status)();
        check(status != nullptr);
        check(bb::SC_Bear::statusPrice(status->getMax(), statusRows[i]) >= 0);
    }

    // The amount may be negative or close to INT_MAX, so the sum must neither overflow nor leave
    // the range from 0 to kMoneyMax.
    gm.addMoney(anyInt(in));
    check(gm.getMoney() >= 0 && gm.getMoney() <= GameManager::kMoneyMax);
    for (const auto& stamp : gm.getStampList()) {
        // isGetStamp returns a count, which has to stay within its limit after any addition.
        gm.addStampNum(*stamp, anyInt(in));
        check(gm.isGetStamp(*stamp) >= 0 && gm.isGetStamp(*stamp) <= GameManager::kStampNumMax);
    }
    for (const auto& chara : gm.getEnemyList()) {
        // These three have no range check after them; they are run to find crashes and overflows.
        gm.addEnemyInfo(*chara, anyInt(in));
        gm.addEnemySummonCnt(*chara, anyInt(in));
        gm.addEnemyMeetCnt(*chara, anyInt(in));
    }
    // The saved time comes from the fuzzed store and may lie before or after the simulated clock,
    // yet the money earned must not be negative.
    check(gm.calcMoneyOfSave(gm.getSaveAppTime(), anyInt(in)) >= 0);
    check(gm.calcMoneyOfSave(gm.getAdRewardTime(), 1) >= 0);
    (void)gm.isClearOpening();
    (void)gm.isGachaOpening();
    (void)gm.isShowedBearHelp();
    (void)gm.isAuthPasscode("code", "code");
    // Runs after the changes above, so it works with the altered numbers and not just the loaded
    // ones.
    gm.saveKuma();
    (void)gm.loadChara(GameManager::kBearId);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once, on the first call, since it is the same for every input. The log sink is
    // silenced here as well and stays so for the whole run.
    static const Catalogue catalogue = [] {
        bb::setLogSink([](bb::LogLevel, const std::string&) {});
        return readCatalogue();
    }();

    // The order in which values are drawn decides what each input byte means, so changing it gives
    // saved inputs a different meaning.
    FuzzedDataProvider in(data, size);
    auto store = std::make_shared<bb::MemoryPreferenceStore>();
    fillStore(in, catalogue, *store);
    bb::Services::setPreferences(store);
    // A wall clock anywhere from 1970 to well past 2038.
    bb::Services::setClock(
        std::make_shared<bb::SimulatedClock>(in.ConsumeIntegralInRange<int64_t>(0, 1LL << 34)));

    // The store and the clock are both in place before the manager is created and loads.
    GameManager& gm = *GameManager::getInstance();
    gm.load();
    // Checked before useLoadedGame, where addMoney could bring a bad loaded amount back into range
    // and hide it.
    check(gm.getMoney() >= 0 && gm.getMoney() <= GameManager::kMoneyMax);
    useLoadedGame(in, gm);
    // Both singletons are dropped so that nothing carries over to the next input; otherwise a
    // crash might depend on earlier inputs and not repeat from its own.
    GameManager::destroyInstance();
    bb::SoundUtil::destroyInstance();
    return 0;
}
