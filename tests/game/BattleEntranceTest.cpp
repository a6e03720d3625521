#include <gtest/gtest.h>

#include "support/BattleFixture.h"
#include "game/scenes/GameHeader.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/StampLineView.h"
#include "game/data/StampFactory.h"

namespace bb::test {
namespace {

class BattleEntranceTest : public BattleFixture {
protected:
    std::string headerTitle() { return battle()->getSpHeader()->getTxTitle()->getString(); }
};

TEST_F(BattleEntranceTest, PlainEntranceRunsTheBattleWhileTheMaWalksIn) {
    startBattle({"magamo"});
    EXPECT_FALSE(battle()->getLockFlag());
    EXPECT_EQ(headerTitle(), "クマ VS ???");
    EXPECT_NEAR(ma()->getPositionX(), 1030, 1);
    run(0.9f);
    EXPECT_NEAR(ma()->getPositionX(), 530, 1);
    EXPECT_EQ(headerTitle(), "クマ VS マガモ");
}

// Each boss talks first; the battle starts when its script ends.
TEST_F(BattleEntranceTest, BossScriptsLockTheBattleForTheirLength) {
    struct Case {
        const char* id;
        float length;
        const char* header;
        const char* music;  // after the unlock
        const char* firstLine;
    };
    const Case cases[] = {
        {"matagi", 13.8f, "クマ VS ???", "", "うぅ・・・\n国家権力めクマ\nクマの力を思い知ったかクマ・・・"},
        {"malion", 13.3f, "クマ VS マーライオン", "game_sonorail_1_battle18.mp3", "ま、マーライオン！？"},
        {"marimo", 13.3f, "クマ VS まりも", "game_sonorail_1_battle18.mp3", "ま、まりも！！"},
        {"madagascar", 24.3f, "クマ VS マダガスカル島(模型)", "game_sonorail_1_battle18.mp3",
         "えぇっ！？\nマ、マダガスカル島！？"},
        {"manjusaka", 26.8f, "クマ VS 曼珠沙華", "game_sonorail_1_battle21.mp3", "お、女の子・・・？"},
        {"marcchagall", 22.5f, "クマ VS マルクシャガール", "game_sonorail_7_rock44.mp3",
         "うふふ・・・ついに\nクマの肖像が描けたクマ！"},
    };
    for (const Case& c : cases) {
        startBattle({c.id});
        EXPECT_TRUE(battle()->getLockFlag()) << c.id;
        run(c.length - 0.2f);
        EXPECT_TRUE(battle()->getLockFlag()) << c.id;
        EXPECT_EQ(countLabels(battle()->getStampLineView(), c.firstLine), 1) << c.id;
        run(0.4f);
        EXPECT_FALSE(battle()->getLockFlag()) << c.id;
        EXPECT_EQ(headerTitle(), c.header) << c.id;
        if (*c.music) {
            EXPECT_EQ(audio->music(), c.music) << c.id;
        }
        EXPECT_NEAR(ma()->getFirstPosi().x, 530, 0.01) << c.id;
    }
}

TEST_F(BattleEntranceTest, MatagiKeepsTheSilenceAndTheUnknownName) {
    startBattle({"matagi"});
    run(14.0f);
    EXPECT_FALSE(battle()->getLockFlag());
    EXPECT_TRUE(audio->isMusicPaused());
    EXPECT_EQ(headerTitle(), "クマ VS ???");
}

TEST_F(BattleEntranceTest, BossesAreAnnouncedWithThreeWarningFlashes) {
    startBattle({"malion"});
    run(4.0f);
    EXPECT_EQ(effectCount("se_sonorail_magical26.mp3"), 3);
}

TEST_F(BattleEntranceTest, UnknownMaIsSkipped) {
    clearOpening();
    startBattle({"nobody", "magamo"});
    run(1.0f);
    ASSERT_TRUE(ma());
    EXPECT_EQ(ma()->getRefChara()->getCharaId(), "magamo");
}

// Every Ma of the catalogue, the levelled Madani too, has its whole name inside the header bar at
// a readable size.
TEST_F(BattleEntranceTest, EveryMaNameFitsTheHeader) {
    startBattle({"magamo"});
    ASSERT_TRUE(runUntilUnlocked());
    std::vector<std::string> ids = StampFactory::charaIds();
    for (int level = 1; level <= 10; ++level) ids.push_back("madani_diff-" + std::to_string(level));
    Label* title = battle()->getSpHeader()->getTxTitle();
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        const RefPtr<RefChara> chara = StampFactory::getInstance()->createChara(id);
        ASSERT_TRUE(chara);
        battle()->updateHeaderVs(chara.get());
        EXPECT_EQ(title->getString(), "クマ VS " + chara->getName());
        const Vec2 left = title->convertToWorldSpace({0, 0});
        const Vec2 right = title->convertToWorldSpace({title->getContentSize().width, 0});
        EXPECT_GE(left.x, 10);
        EXPECT_LE(right.x, 630);
        EXPECT_GE(title->getFittedFontSize(), 28);
    }
}

}  // namespace
}  // namespace bb::test
