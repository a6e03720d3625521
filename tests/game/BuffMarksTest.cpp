/*
 * Puts buffs on fighters in a running battle scene and checks what shows: the line posted to the
 * line view, the mark hung on the fighter under the buff type as its tag, and the effect on hit
 * points and stamps. Buffs enter through SC_Main::addBuff and are read back from the fighter's
 * RefChara and its nodes. Most tests start from quietBattle, where buff time passes only in direct
 * calls of main->buff, while run() still moves the icons. The two tests of launching and hitting
 * also let the scene run on to see what follows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"
#include "engine/services/Services.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/LayerManager.h"
#include "game/battle/SC_Main.h"
#include "game/core/GameManager.h"
#include "game/data/StampFactory.h"
#include "support/BattleFixture.h"
#include "support/LineViewLog.h"

using namespace bb;
using namespace bb::test;

namespace {

// The buff lasts tick * count seconds: 5.0 and 10 give ten ticks over 50 s. Callers often pass
// .get() of the returned temporary, which lives only to the end of that statement; afterwards the
// entry in the fighter's buff list is the one to read.
RefPtr<RefBuff> makeBuff(float tick, int count, BuffType type) {
    auto buff = RefBuff::create();
    buff->setup(tick, count, type);
    return buff;
}

class BuffMarks : public BattleFixture {
protected:
    // A battle whose entrance is over and whose loop is stopped: the buff pass runs only when
    // a test calls it.
    SC_Main* quietBattle(const std::string& maId = "madani") {
        SC_Main* main = startBattle({maId});
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(runUntilUnlocked());
        quietEnemy();
        // Locking comes last, since the wait above is for the opposite state.
        main->lockBattle();
        return main;
    }

    // Gives null when the fighter has no mark of that type, which the tests use to check that a
    // mark has gone.
    static Node* markOf(GO_Chara* go, BuffType type) { return go->getSpBack()->getChildByTag(type); }
    // The node's box in design coordinates.
    static Rect worldBox(const Node* node) {
        const Size s = node->getContentSize();
        // Two opposite corners are converted, and the smaller and larger coordinates sorted out
        // afterwards, since a flipped node swaps them. Corners at (300, 200) and (204, 296) give a
        // box at (204, 200) of 96 by 96.
        const Vec2 a = node->convertToWorldSpace({0, 0}), b = node->convertToWorldSpace({s.width, s.height});
        return Rect(Vec2(std::min(a.x, b.x), std::min(a.y, b.y)),
                    Size(std::abs(b.x - a.x), std::abs(b.y - a.y)));
    }
};

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

}  // namespace

TEST_F(BuffMarks, EachTypeIsAnnouncedAndMarkedAsItsTableSays) {
    struct Case {
        BuffType type;
        const char* text;  // nullptr: says nothing
        Color4B color;
        bool onlyForPlayer;
        const char* image;  // nullptr: a particle mark
    };
    // All eight types go onto both fighters in one battle, so the buffs and marks pile up. None
    // may expire before the size checks at the end, which holds because no buff pass is called
    // here.
    const Case kCases[] = {
        {BUFF_POISON, "ど、\n毒ゥううう！？", kBlack, true, nullptr},
        {BUFF_SLEEP, "ね、ねむぅいい！", kBlack, true, nullptr},
        {BUFF_SEAL, "封印されたクマ！？", kBlack, true, "stamp_disable.png"},
        {BUFF_ATK_UP, "攻撃力UP！", kRed, false, "icon_atk_up.png"},
        {BUFF_DEF_UP, nullptr, kBlack, false, "icon_def_up.png"},
        {BUFF_ATK_DOWN, "攻撃力DOWN！", kBlue, false, "icon_atk_down.png"},
        {BUFF_DEF_DOWN, "防御力DOWN！", kBlue, false, "icon_def_down.png"},
        {BUFF_SHIELD, "シールド展開！！", kRed, false, nullptr},
    };
    SC_Main* main = quietBattle();
    for (const Case& c : kCases) {
        for (GO_Chara* target : {bear(), ma()}) {
            const bool player = target == bear();
            // Lines of earlier cases stay posted, so each case compares the count before and after
            // its own addBuff.
            const auto before = postedLines(main).size();
            main->addBuff(target, nullptr, makeBuff(1.0f, 3, c.type).get());
            ASSERT_TRUE(target->getRefChara()->isBuff(c.type)) << c.type;

            const auto lines = postedLines(main);
            // Poison on the Ma has a text but is only for the player, so nothing is posted; attack
            // up is posted for both; defence up has no text and is silent for both.
            const bool says = c.text && (player || !c.onlyForPlayer);
            ASSERT_EQ(lines.size(), before + (says ? 1 : 0)) << "type " << c.type << " player " << player;
            if (says) {
                EXPECT_EQ(lines.back().text, c.text);
                EXPECT_EQ(lines.back().color, c.color) << c.text;
                EXPECT_EQ(lines.back().playerSide, player) << c.text;
            }
            Node* mark = markOf(target, c.type);
            ASSERT_TRUE(mark) << "type " << c.type;
            if (!c.image) {
                // Particle marks sit at one fixed place, whichever fighter carries them.
                EXPECT_EQ(mark->getPosition(), Vec2(185, 160));
            }
        }
    }
    // An icon starts at five times its size and settles after 0.3 s; every icon, the seal's
    // whole stamp card too, settles 96 wide at most.
    const Node* icon = markOf(bear(), BUFF_SEAL);
    // Read before any frame has run since the buffs were added, so this is still the enlarged
    // starting scale.
    const float start = icon->getScale();
    run(0.4f);
    EXPECT_FLOAT_EQ(icon->getScale() * 5, start);
    for (const Case& c : kCases) {
        if (!c.image) continue;
        const Node* settled = markOf(bear(), c.type);
        const Size size = settled->getContentSize();
        // The longer side is the one that must come to 96: a 192 by 96 picture would have to
        // settle at scale 0.5.
        EXPECT_FLOAT_EQ(std::max(size.width, size.height) * settled->getScale(), 96) << c.image;
    }
}

// The newest entries of the line view rest above the fighters: an icon stays in front of its
// fighter, clear of every entry (its own announcement among them) and on the screen, while the
// fighter bobs, for the bear and a Ma of either size.
TEST_F(BuffMarks, AnIconNeverCoversTheLineViewsEntries) {
    const BuffType kIcons[] = {BUFF_SEAL, BUFF_ATK_UP, BUFF_DEF_UP, BUFF_ATK_DOWN, BUFF_DEF_DOWN};
    for (const char* maId : {"madani", "malion"}) {
        SCOPED_TRACE(maId);
        SC_Main* main = quietBattle(maId);
        for (GO_Chara* target : {bear(), ma()}) {
            for (BuffType type : kIcons) {
                // All five icons hang on the fighter together, so they are checked side by side
                // and not one at a time.
                main->addBuff(target, nullptr, makeBuff(1.0f, 50, type).get());
                ASSERT_TRUE(markOf(target, type)) << type;
            }
            for (int frame = 0; frame < 60; ++frame) {
                run(kFrame);
                // Steps 0 to 19 are skipped, so the first check comes after 21 steps, when the
                // icons have their final size.
                if (frame < 20) continue;  // icons grow in for 0.3 s
                for (BuffType type : kIcons) {
                    // Measured anew on each frame, because the fighter's bobbing carries the icon
                    // along with it.
                    const Rect icon = worldBox(markOf(target, type));
                    EXPECT_GE(icon.getMinX(), 0) << type;
                    EXPECT_LE(icon.getMaxX(), 640) << type;
                    for (const auto& entry : main->getStampLineView()->getSpStampBase()->getChildren())
                        ASSERT_FALSE(icon.intersectsRect(worldBox(entry.get())))
                            << "type " << type << " on " << (target == bear() ? "the bear" : maId);
                }
            }
        }
        // Ends this battle so that the next Ma starts with a new Director. The pointers main,
        // bear() and ma() gave in this round must not be used after this.
        Director::destroyInstance();
    }
}

TEST_F(BuffMarks, ASecondBuffOfATypeIsRefusedSilently) {
    SC_Main* main = quietBattle();
    auto first = makeBuff(1.0f, 8, BUFF_ATK_UP);
    main->addBuff(bear(), nullptr, first.get());
    main->buff(bear(), 1.0f);  // one tick gone: 7 left
    // Both counts are taken after the first buff and its tick, so a difference below can only come
    // from the second addBuff.
    const auto lines = postedLines(main).size();
    const auto marks = bear()->getSpBack()->getChildrenCount();

    main->addBuff(bear(), nullptr, makeBuff(1.0f, 20, BUFF_ATK_UP).get());
    EXPECT_EQ(postedLines(main).size(), lines);
    EXPECT_EQ(bear()->getSpBack()->getChildrenCount(), marks);
    ASSERT_EQ(bear()->getRefChara()->getBuffList().size(), 1u);
    // Compares the object itself, so replacing the buff with an equal one would fail too.
    EXPECT_EQ(bear()->getRefChara()->getBuffList()[0], first);
    // Still 7: the refused buff neither resets the count to 20 nor adds to it.
    EXPECT_EQ(first->getCnt(), 7);

    main->addBuff(bear(), nullptr, nullptr);  // a carrier without a buff passes none
    EXPECT_EQ(bear()->getRefChara()->getBuffList().size(), 1u);
}

TEST_F(BuffMarks, PoisonHitsTenTimesFiveSecondsApartThenLeavesWithItsMark) {
    SC_Main* main = quietBattle();
    RefChara* chara = bear()->getRefChara();
    // Has to be set before the starting value is read below, or the change itself would count as a
    // hit.
    chara->setHp(RefStatus::create(9999));  // lives through all ten hits
    main->addBuff(bear(), nullptr, makeBuff(5.0f, 10, BUFF_POISON).get());
    ASSERT_TRUE(markOf(bear(), BUFF_POISON));

    std::vector<float> hits;
    int hp = chara->getHp()->getValue();
    // Ten ticks of 5 s need 50 s; the frame limit only keeps the loop from running forever if the
    // poison never leaves.
    for (int frame = 1; frame <= 60 * 60 && chara->isBuff(BUFF_POISON); ++frame) {
        main->buff(bear(), kFrame);
        // A hit is recognised by the drop in hit points from the frame before, so hp is refreshed
        // after each pass.
        if (chara->getHp()->getValue() < hp) hits.push_back(frame * kFrame);
        hp = chara->getHp()->getValue();
    }
    ASSERT_EQ(hits.size(), 10u);
    // Two frames of slack, since adding up frame lengths in floats can bring a tick slightly early
    // or late.
    EXPECT_NEAR(hits.front(), 5.0f, 2 * kFrame);
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_NEAR(hits[i] - hits[i - 1], 5.0f, 2 * kFrame);
    EXPECT_FALSE(chara->isBuff(BUFF_POISON));
    EXPECT_FALSE(markOf(bear(), BUFF_POISON));
}

TEST_F(BuffMarks, SealHoldsOneDrawnStampAndGivesItBack) {
    // Done before the battle starts, so that the battle's bear has four stamps. resize leaves
    // empty pointers in new slots, and the loop fills just those.
    GameManager::getInstance()->getRefPlayerChara()->getCmdStampList().resize(4);
    for (auto& stamp : GameManager::getInstance()->getRefPlayerChara()->getCmdStampList()) {
        if (!stamp) stamp = StampFactory::getInstance()->createStamp(kStampKumaPunch);
    }
    SC_Main* main = quietBattle();
    RefChara* chara = bear()->getRefChara();
    ASSERT_EQ(chara->getCmdStampList().size(), 4u);

    // Seeded after the battle has started, so that the seal makes the first draw from this seed.
    // The twin repeats that draw and names the slot: a draw of 10 would give 10 % 4 = 2.
    Services::rand48().seed(4242);
    Rand48 twin;
    twin.seed(4242);
    const size_t sealed = static_cast<size_t>(twin.next() % 4);
    main->addBuff(bear(), nullptr, makeBuff(1.0f, 2, BUFF_SEAL).get());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(chara->getCmdStampList()[i]->getState(), i == sealed ? STAMP_SEALED : STAMP_READY) << i;
    }
    ASSERT_TRUE(markOf(bear(), BUFF_SEAL));
    // Three seconds of frames for a seal of two one-second ticks, enough for it to end and release
    // the stamp.
    for (int frame = 0; frame < 3 * 60; ++frame) main->buff(bear(), kFrame);
    for (const auto& stamp : chara->getCmdStampList()) EXPECT_EQ(stamp->getState(), STAMP_READY);
    EXPECT_FALSE(markOf(bear(), BUFF_SEAL));
}

TEST_F(BuffMarks, TheLastBuffToTickSaysTheLineEvenWhenItHasNone) {
    // The bear's sleep line is "Zzz..."; it has none for poison.
    struct Case {
        BuffType first, second;
        int zzz;
    };
    const Case kCases[] = {{BUFF_POISON, BUFF_SLEEP, 1}, {BUFF_SLEEP, BUFF_POISON, 0}};
    SC_Main* main = quietBattle();
    for (const Case& c : kCases) {
        // Emptied by hand, because the types left from the first case would otherwise be refused
        // as duplicates.
        bear()->getRefChara()->getBuffList().clear();
        const int before = countLines(main, "Zzz...");
        main->addBuff(bear(), nullptr, makeBuff(1.0f, 5, c.first).get());
        main->addBuff(bear(), nullptr, makeBuff(1.0f, 5, c.second).get());
        // One second makes both buffs tick in the same pass. With sleep last its line is posted
        // once; with poison last there is no line, and the sleep before it is not heard either.
        main->buff(bear(), 1.0f);
        EXPECT_EQ(countLines(main, "Zzz...") - before, c.zzz)
            << "sleep listed " << (c.zzz ? "last" : "first");
    }
}

TEST_F(BuffMarks, AnAllysBuffOnItselfGoesToItsSummoner) {
    SC_Main* main = quietBattle();
    // An ally on the bear's side, as an entrance leaves it.
    RefPtr<RefChara> chara = StampFactory::getInstance()->createChara("madahoshigame");
    ASSERT_TRUE(chara);
    // The owner set here is where a buff the ally gives itself ends up.
    chara->setSummonOwnerChara(bear()->getRefChara());
    RefPtr<GO_Chara> ally = main->createChara(chara.get(), true);
    ally->setName(SC_Main::kNakamaPlayer);
    main->getLayerManager()->getChildByTag(SC_Main::kLayerNakama)->addChild(ally);

    // Target and giver are the same ally, which is the case that is passed on to the summoner.
    main->addBuff(ally.get(), ally.get(), makeBuff(1.0f, 5, BUFF_SHIELD).get());
    EXPECT_TRUE(bear()->getRefChara()->isBuff(BUFF_SHIELD));
    EXPECT_TRUE(markOf(bear(), BUFF_SHIELD));
    EXPECT_FALSE(chara->isBuff(BUFF_SHIELD));

    // Given by something else, it stays on the ally.
    main->addBuff(ally.get(), nullptr, makeBuff(1.0f, 5, BUFF_ATK_UP).get());
    EXPECT_TRUE(chara->isBuff(BUFF_ATK_UP));
    EXPECT_FALSE(bear()->getRefChara()->isBuff(BUFF_ATK_UP));
}

TEST_F(BuffMarks, ASleepingEnemyLaunchesNothingUntilItWakes) {
    // Uses startBattle and not quietBattle, because the loop must run for the enemy to launch and
    // for its sleep to tick away.
    SC_Main* main = startBattle({"madani"});
    ASSERT_TRUE(runUntilUnlocked());
    quietEnemy();
    RefChara* enemy = ma()->getRefChara();
    // Every stamp is charged to its limit, so that sleep alone is left to hold the enemy back.
    for (auto& stamp : enemy->getCmdStampList())
        stamp->getTimer()->setTime(stamp->getTimer()->getLimitTimer());
    main->addBuff(ma(), nullptr, makeBuff(1.0f, 2, BUFF_SLEEP).get());
    for (const auto& stamp : enemy->getCmdStampList()) EXPECT_EQ(stamp->getState(), STAMP_ASLEEP);

    // The sleep lasts two ticks of 1 s: at 1.9 s it still holds, and at 2.1 s, after the next run,
    // it has ended.
    run(1.9f);
    EXPECT_FALSE(enemy->isPlayingStamp()) << "charged, but asleep";
    EXPECT_TRUE(enemy->isBuff(BUFF_SLEEP));
    run(0.2f);
    EXPECT_FALSE(enemy->isBuff(BUFF_SLEEP));
    for (const auto& stamp : enemy->getCmdStampList()) EXPECT_EQ(stamp->getState(), STAMP_READY);
    run(1.0f);
    EXPECT_TRUE(enemy->isPlayingStamp()) << "awake and charged: it launches";
}

TEST_F(BuffMarks, AShieldTakesTheKnockOutOfAHit) {
    SC_Main* main = quietBattle();
    RefChara* chara = bear()->getRefChara();
    // Set by hand to stand for a stamp in progress; a hit that cut it short would clear the flag.
    chara->getCmdStampList()[0]->setPlaying(true);
    main->addBuff(bear(), nullptr, makeBuff(1.0f, 5, BUFF_SHIELD).get());
    main->damageToChara(bear(), ma(), 30, true);
    // Gives the hit time to play out before the flag is read.
    run(0.6f);
    EXPECT_TRUE(chara->getCmdStampList()[0]->getPlaying()) << "a shielded hit does not cut the stamp short";
}
