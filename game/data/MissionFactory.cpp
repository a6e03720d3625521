/*
 * Turns a constant table of missions into RefMission, RefStage and RefBattle objects.
 * createMission() finds the row by id, builds each stage with createStage() and each listed
 * opponent with createBattle(), then lets the stage's optional generator append more battles.
 * Finished lists are handed upwards, battles to their stage and stages to their mission, in the
 * order of the table. The factory keeps none of the objects it builds, and the table is only read.
 */
#include "game/data/MissionFactory.h"

#include <initializer_list>
#include <string_view>

namespace bb {
namespace {

constexpr int kNoLimit = RefStage::kNoTimeLimit;
// The levelled Madani of the character catalogue: this prefix followed by the level.
constexpr const char* kMadaniDiffPrefix = "madani_diff-";
// Also the highest level asked for, so raising it needs a matching levelled Madani for each added
// floor.
constexpr int kMadaniTowerFloors = 10;

using BattleGenerator = void (*)(const MissionFactory&, BattleList&);

// Rows are filled by position, so the order of these fields must match the table below; swapping
// two neighbours of the same type would still compile.
struct StageRow {
    const char* id;
    const char* icon;
    int level;
    // Either kNoLimit or a limit; both are passed to the stage unchanged.
    int timeLimit;
    int bonus;
    const char* storyOp;
    const char* storyEnd;
    // An initializer_list does not own its elements. Here they live as long as the constant table;
    // a list kept from a temporary row would point at dead storage.
    std::initializer_list<const char*> battles;
    BattleGenerator generated = nullptr;  // battles built by rule, after the listed ones
};

// Mission ids must be unique in the table, while stage ids such as "stage01" repeat and identify a
// stage only within its mission.
struct MissionRow {
    const char* id;
    const char* name;
    int treeMoney;
    std::initializer_list<StageRow> stages;
};

// The ten floors of the tower: the levelled Madani of levels 1 … 10.
void appendMadaniTower(const MissionFactory& factory, BattleList& battles) {
    // Counting starts at 1 because the level is part of the id: the first battle is
    // "madani_diff-1", the last "madani_diff-10".
    for (int level = 1; level <= kMadaniTowerFloors; ++level) {
        battles.push_back(factory.createBattle(kMadaniDiffPrefix + std::to_string(level)));
    }
}

// clang-format off
const MissionRow kMissionTable[] = {
    {"mission01", "クマ　ミーツ　マ", 20, {
        {"stage01", "chara_mappo.png",  2, kNoLimit, 0,  "op_op2_story", "", {"mappo", "mappo", "matagi"}},
        {"stage02", "chara_malion.png", 3, kNoLimit, 30, "ms01_st02_op", "ms01_st02_end",
         {"madani", "madani", "madani", "malion"}},
    }},
    {"mission02", "水辺のマたち", 30, {
        {"stage01", "chara_magamo.png",    1, 180, 20, "ms02_op", "", {"magamo", "madani", "madani", "magamo"}},
        {"stage02", "chara_mashroom.png",  2, 180, 30, "", "", {"magamo", "mash", "magamo", "mash"}},
        {"stage03", "chara_mash.png",      2, 180, 40, "", "", {"mash", "magicmash", "mash", "magicmash", "mash"}},
        {"stage04", "chara_mandrake.png",  2, 180, 50, "", "",
         {"magicmash", "mandrake", "mash", "magicmash", "mandrake"}},
        {"stage05", "chara_marimo.png",    3, 300, 60, "", "", {"magicmash", "mandrake", "marimo"}},
    }},
    {"mission03", "南の国のマ", 50, {
        {"stage01", "chara_madahoshigame.png",   1, 180, 50, "ms03_op", "",
         {"madahoshigame", "magicmash", "mandrake", "madahoshigame"}},
        {"stage02", "chara_madamenfukurou.png",  2, 180, 60, "", "",
         {"madamenfukurou", "madahoshigame", "magicmash", "madamenfukurou"}},
        {"stage03", "chara_madazaru.png",        2, 180, 70, "", "", {"madazaru", "madazaru", "madazaru"}},
        {"stage04", "chara_madamitume.png",      2, 240, 80, "", "",
         {"madalizard", "madahoshigame", "madamenfukurou", "madazaru", "madalizard"}},
        {"stage05", "chara_madagascar.png",      3, 300, 90, "", "", {"madagascar"}},
    }},
    {"mission04", "花言葉はマXXXXXxX", 70, {
        {"stage01", "chara_mamushi.png",          1, 180, 100, "ms04_op", "", {"mamushi", "mandrake", "mamushi"}},
        {"stage02", "chara_mamushigusa.png",      2, 180, 120, "", "",
         {"mamushigusa", "mamushi", "mamushigusa", "mamushi"}},
        {"stage03", "chara_mantikan.png",         2, 180, 130, "", "",
         {"mantikan", "mantikan", "mamushigusa", "mantikan"}},
        {"stage04", "chara_matatabi.png",         2, 180, 150, "", "",
         {"matatabi", "mamushi", "mamushigusa", "mantikan", "matatabi"}},
        {"stage05", "chara_mayoerutamashi.png",   2, 180, 150, "", "",
         {"mayoerutamashi", "mayoerutamashi", "mayoerutamashi"}},
        {"stage06", "chara_manjusage_before.png", 3, 300, 170, "", "", {"manjusaka"}},
    }},
    {"mission05", "アーティスティックマ", 90, {
        {"stage01", "chara_maskingtape.png",    1, 180, 100, "ms05_op", "",
         {"maskingtape", "maskingtape", "maskingtape"}},
        {"stage02", "chara_mannenhitsu.png",    2, 180, 120, "", "", {"mannenhitsu", "maskingtape", "mannenhitsu"}},
        {"stage03", "chara_mars.png",           3, 180, 100, "", "", {"mars"}},
        {"stage04", "chara_malachitegreen.png", 2, 180, 120, "", "",
         {"malachitegreen", "mannenhitsu", "malachitegreen", "mars"}},
        {"stage05", "chara_marigold.png",       2, 180, 130, "", "", {"marigold", "malachitegreen", "marigold"}},
        {"stage06", "chara_magenta.png",        2, 180, 150, "", "",
         {"magenta", "marigold", "malachitegreen", "mars", "magenta"}},
        {"stage07", "chara_marcchagall.png",    3, 420, 200, "", "", {"marcchagall"}},
    }},
    {"event01", "マダニの塔", 0, {
        {"stage01", "event_madani_f.png", 1, 360, 500, "", "", {}, appendMadaniTower},
    }},
};
// clang-format on

const MissionRow* findRow(std::string_view id) {
    // Compares the text of the ids, not pointers, and the first match wins: a second row with the
    // same id would never be reached.
    for (const auto& row : kMissionTable) {
        if (id == row.id) return &row;
    }
    return nullptr;
}

}  // namespace

MissionFactory* MissionFactory::getInstance() {
    // The factory has no data members, so the one shared object carries nothing from call to call.
    static MissionFactory instance;
    return &instance;
}

RefPtr<RefMission> MissionFactory::createMission(const std::string& id) const {
    auto mission = RefMission::create();
    // Set before the lookup, so an unknown id still yields an object that carries it. The result
    // does not show by being null that the id was unknown.
    mission->setId(id);
    const MissionRow* row = findRow(id);
    if (!row) return mission;

    mission->setName(row->name);
    mission->setTreeMoney(row->treeMoney);
    StageList stages;
    for (const StageRow& s : row->stages) {
        // The arguments are not in the order of StageRow: both story ids come before the icon. All
        // three are strings, so the compiler would not notice a mix-up.
        auto stage = createStage(s.id, s.storyOp, s.storyEnd, s.icon, s.level, s.timeLimit, s.bonus);
        BattleList battles;
        // Repeated ids are kept as separate battles: "mappo", "mappo", "matagi" gives three
        // objects, two of them with the same id.
        for (const char* charaId : s.battles) battles.push_back(createBattle(charaId));
        // For event01 the listed part is empty, so its ten battles all come from
        // appendMadaniTower(). A stage with both would have the listed ones first.
        if (s.generated) s.generated(*this, battles);
        stage->setBattleList(std::move(battles));
        // The stage pointer is moved into the list and must not be used after this; its battles
        // have to be set before.
        stages.push_back(std::move(stage));
    }
    mission->setStageList(std::move(stages));
    return mission;
}

RefPtr<RefStage> MissionFactory::createStage(const std::string& id, const std::string& storyOp,
                                             const std::string& storyEnd, const std::string& iconId,
                                             int level, int timeLimit, int bonus) const {
    // Copies the values in without checking them and sets no battle list; createMission() adds
    // that afterwards.
    auto stage = RefStage::create();
    stage->setId(id);
    stage->setStoryOp(storyOp);
    stage->setStoryEnd(storyEnd);
    stage->setIconId(iconId);
    stage->setLevel(level);
    stage->setTimeLimit(timeLimit);
    stage->setBounas(bonus);
    return stage;
}

RefPtr<RefBattle> MissionFactory::createBattle(const std::string& charaId) const {
    auto battle = RefBattle::create();
    // Only the opponent is set: ex stays 0 and the drop stamp id stays empty. The id is not
    // checked here, so a misspelt one in the table passes unnoticed.
    battle->setCharaId(charaId);
    return battle;
}

}  // namespace bb
