// The policemen's rushes, played by the enemy and, mirrored, from the bear's side.
#include <gtest/gtest.h>

#include <vector>

#include "MaSkillBattle.h"
#include "engine/scene/Sprite.h"
#include "game/stamps/RefStampMadMappo.h"
#include "game/stamps/RefStampMappo.h"

namespace bb::test {
namespace {

constexpr Maker kMappo = makeStamp<RefStampMappoAttack>;
constexpr Maker kMadMappo = makeStamp<RefStampMadMappoAttack>;

constexpr GO_STATE N = GO_STATE_NORMAL;
constexpr GO_STATE A = GO_STATE_ATTACK;

// Where the rusher is (from home, x towards the opponent), what it is doing and how it is turned.
Pose at(float t, Vec2 offset, GO_STATE state = N, int ap = 0, float rotation = 0) {
    // State, attack point and rotation are filled in every time, so a call with only a time and an
    // offset stands for an unturned rusher in the normal state with point 0.
    return {.t = t, .offset = offset, .rotation = rotation, .state = state, .ap = ap};
}

// One row describes a whole rush for either side. Offsets point towards the opponent, so a
// mirrored row can reuse the same poses and differs only in byMa.
struct RushCase {
    const char* name;
    Maker make;
    bool byMa;
    int atk;  // the rusher's attack value
    std::vector<Pose> poses;
    std::vector<std::string> lines;
    int hits;              // separate hp losses of the opponent
    int minLoss, maxLoss;  // each loss, through defence 10 and hp 100: spread, critical, bonus
    // The expected total is this number plus the hits: 0 + 3 = 3 for the patrol and 1 + 1 = 2 for
    // the mad rush.
    int skillSounds;       // "se_sonorail_battle02.mp3" of the skill itself; every hit adds one
    float end;
};

// The three patrol rushes carry attack point 1 whatever the attack value; the mad rush
// AP(10, 10.0, 1.2) = 22 with attack 10.
const std::vector<Pose> kPatrol = {
    at(0.15f, {0, 100}),       at(0.45f, {0, 0}),         at(0.65f, {200, 0}, A, 1),
    at(0.95f, {200, 0}, A, 1), at(1.2f, {0, 0}, A, 0),    at(1.45f, {200, 0}, A, 1),
    at(2.0f, {0, 0}, A, 0),    at(2.25f, {200, 0}, A, 1), at(2.55f, {200, 0}, A, 1),
};
// The point stays at 22 from the start of the rush until it is home again, yet the table below
// expects a single hit. The patrol instead drops to 0 between its rushes and hits three times.
const std::vector<Pose> kMadRush = {
    at(0.45f, {0, 100}),
    at(0.75f, {0, 0}, A, 22),
    at(1.05f, {175, 0}, A, 22),
    at(1.25f, {350, 0}, A, 22, -22.5f),
    at(1.35f, {350, 0}, A, 22, 0),
    at(1.5f, {175, 0}, A, 22, 45),
    at(1.65f, {0, 0}, A, 22, 22.5f),
};

// clang-format off
const RushCase kRushes[] = {
    {"patrol",                     kMappo,    true,  50, kPatrol,  {"このクマ野郎！！！", "駆逐ダァ！！"}, 3, 2,  5,  0, 2.7f},
    {"patrol from the bear's side", kMappo,    false, 50, kPatrol,  {"このクマ野郎！！！", "駆逐ダァ！！"}, 3, 2,  5,  0, 2.7f},
    {"mad rush",                   kMadMappo, true,  10, kMadRush, {"ムショイキダァ！！"},                1, 14, 24, 1, 1.7f},
    {"mad rush from the bear's side", kMadMappo, false, 10, kMadRush, {"ムショイキダァ！！"},             1, 14, 24, 1, 1.7f},
};
// clang-format on

class MappoRush : public MaSkill, public ::testing::WithParamInterface<RushCase> {};

TEST_P(MappoRush, RushesAtTheOpponentWithItsPointAndTalks) {
    const RushCase& c = GetParam();
    GO_Chara* actor = actorOf(c.byMa);
    GO_Chara* opponent = opponentOf(c.byMa);
    // The patrol rows use 50 here, so their point of 1 cannot come from the attack value.
    actor->getRefChara()->getAtk()->setValue(c.atk);
    actor->setAttackPoint(0);
    opponent->getRefChara()->getHp()->setMax(100);
    opponent->getRefChara()->getHp()->setValue(100);
    const size_t before = lines().size();
    RefStamp& rushing = launch(c.make, 0, c.byMa);

    // Ordered by time, the pose checks and the check on playing share one forward run of the
    // battle. A multimap keeps checks that fall on the same moment. They hold references to locals
    // and must run inside this test.
    std::multimap<float, std::function<void()>> checks;
    addPoseChecks(checks, actor, c.poses);
    checks.emplace(c.end - kJustAfter, [&] { EXPECT_TRUE(rushing.getPlaying()); });
    const int hpBefore = hp(opponent);
    std::vector<int> losses;
    float last = 0;
    for (auto& [t, check] : checks) {
        // lossesUntil moves the battle on to the check's moment and returns the hp losses on the
        // way, so no stretch between two checks goes uncounted.
        const std::vector<int> more = lossesUntil(opponent, t);
        losses.insert(losses.end(), more.begin(), more.end());
        last = t;
        check();
    }
    // The larger of the two times is taken so that the battle is never asked to run back when a
    // pose is checked after the end.
    const std::vector<int> more = lossesUntil(opponent, std::max(last, c.end + kJustAfter));
    losses.insert(losses.end(), more.begin(), more.end());

    EXPECT_FALSE(rushing.getPlaying());
    EXPECT_EQ(actor->getState(), GO_STATE_NORMAL);
    EXPECT_EQ(actor->getAttackPoint(), 0);
    EXPECT_EQ(linesOf(actor, before), c.lines);
    ASSERT_EQ(int(losses.size()), c.hits) << "hp " << hpBefore << " -> " << hp(opponent);
    // Each loss is judged alone, since a sum could hide one hit that is too strong beside one too
    // weak. In the mad rush 22 against defence 10 gives 12 before the additions, which have to
    // bring it to 14 to 24.
    for (int loss : losses) {
        EXPECT_GE(loss, c.minLoss);
        EXPECT_LE(loss, c.maxLoss);
    }
    EXPECT_EQ(played("se_sonorail_battle02.mp3"), c.skillSounds + c.hits);
}

INSTANTIATE_TEST_SUITE_P(Rushes, MappoRush, ::testing::ValuesIn(kRushes),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(MaSkill, MadRushWearsItsFuryOnItsBackForHalfASecond) {
    Sprite* back = ma()->getSpBack();
    launch(kMadMappo, 0, true);
    runTo(0.55f);
    EXPECT_EQ(countNamed(back, "particle_mad.plist"), 0);
    runTo(0.65f);
    ASSERT_EQ(countNamed(back, "particle_mad.plist"), 1);
    const Node* fury = back->getChildren().back().get();
    EXPECT_EQ(fury->getPosition(), (Vec2{185, 160}));
    // The fury grows from 0.5 to 1.5 within 0.2 s, starting at 0.6 s. After 0.05 s it has done a
    // quarter of that: 0.5 + 0.25 = 0.75.
    EXPECT_NEAR(fury->getScale(), 0.5f + 1.0f * (0.05f / 0.2f), 0.05f);
    runTo(0.85f);
    EXPECT_FLOAT_EQ(back->getChildren().back()->getScale(), 1.5f);
    runTo(1.35f);
    EXPECT_EQ(countNamed(back, "particle_mad.plist"), 0);
}

}  // namespace
}  // namespace bb::test
