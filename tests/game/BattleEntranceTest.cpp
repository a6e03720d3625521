#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/LayerManager.h"
#include "game/battle/StampLineView.h"
#include "game/core/GameManager.h"
#include "game/data/StampFactory.h"
#include "game/scenes/GameHeader.h"
#include "support/BattleFixture.h"
#include "support/TouchDriver.h"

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

struct Boss {
    const char* id;
    float length;
    const char* header;
    const char* music;  // after the unlock
    const char* firstLine;
};
const Boss kBosses[] = {
    {"matagi", 13.8f, "クマ VS ???", "", "うぅ・・・\n国家権力めクマ\nクマの力を思い知ったかクマ・・・"},
    {"malion", 13.3f, "クマ VS マーライオン", "game_sonorail_1_battle18.mp3", "ま、マーライオン！？"},
    {"marimo", 13.3f, "クマ VS まりも", "game_sonorail_1_battle18.mp3", "ま、まりも！！"},
    {"madagascar", 24.3f, "クマ VS マダガスカル島(模型)", "game_sonorail_1_battle18.mp3",
     "えぇっ！？\nマ、マダガスカル島！？"},
    {"manjusaka", 26.8f, "クマ VS 曼珠沙華", "game_sonorail_1_battle21.mp3", "お、女の子・・・？"},
    {"marcchagall", 22.5f, "クマ VS マルクシャガール", "game_sonorail_7_rock44.mp3",
     "うふふ・・・ついに\nクマの肖像が描けたクマ！"},
};

// Each boss talks first; the battle starts when its script ends.
TEST_F(BattleEntranceTest, BossScriptsLockTheBattleForTheirLength) {
    for (const Boss& c : kBosses) {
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

// The first meeting plays in full whatever is tapped; from the second on, a tap goes straight
// to where the script ends.
TEST_F(BattleEntranceTest, ATapSkipsTheEntranceOfABossMetBefore) {
    const Vec2 screen{320, 700};
    for (const Boss& c : kBosses) {
        SCOPED_TRACE(c.id);
        startBattle({c.id});
        run(1.0f);
        tap(screen);
        run(kFrame);
        EXPECT_TRUE(battle()->getLockFlag()) << "a first meeting is not skipped";

        startBattle({c.id});
        Node* ui = battle()->getLayerManager()->getChildByTag(SC_Main::kLayerUi);
        EXPECT_TRUE(ui->getChildByName("entranceSkipHint"));
        run(1.0f);
        tap(screen);
        EXPECT_FALSE(battle()->getLockFlag());
        EXPECT_FALSE(ui->getChildByName("entranceSkipHint"));
        EXPECT_FALSE(ui->getChildByName(SC_Main::kWarningName));
        EXPECT_EQ(headerTitle(), c.header);
        if (*c.music) {
            EXPECT_EQ(audio->music(), c.music);
            EXPECT_FALSE(audio->isMusicPaused());
        }
        EXPECT_NEAR(ma()->getPositionX(), 530, 0.01);
        EXPECT_TRUE(ma()->isVisible());
        EXPECT_EQ(ma()->getOpacity(), 255);
        EXPECT_EQ(battle()->getStampLineView()->getChildByTag(1), nullptr) << "no fire left behind";
        const size_t posts = countLabels(battle()->getStampLineView(), c.firstLine);
        run(c.length);
        EXPECT_EQ(countLabels(battle()->getStampLineView(), c.firstLine), posts) << "the script is gone";
    }
}

// After a lost battle the bear's hp is 0 until the new battle heals it; its bar shows the healed
// hp from the first frame, also through a boss's locked entrance.
TEST_F(BattleEntranceTest, TheBearsBarShowsItsTrueHpFromTheFirstFrameOfEveryBattle) {
    std::vector<std::string> ids{"magamo"};
    for (const Boss& c : kBosses) ids.push_back(c.id);
    for (const std::string& id : ids) {
        GameManager::getInstance()->getRefPlayerChara()->getHp()->setValue(0);
        startBattle({id});
        EXPECT_FLOAT_EQ(bear()->getSpPower()->getTextureRect().size.width, GO_Chara::kPowerWidth) << id;
    }
}

// The building starts the battle music after the first entrance's opening cues, so a boss that
// opens the stage talks over it; a boss met later silences the battle as it arrives.
TEST_F(BattleEntranceTest, ABossOpeningTheStageTalksOverTheBattleMusic) {
    startBattle({"madagascar"});
    run(3.0f);
    EXPECT_EQ(audio->music(), "game_sonorail_1_battle08.mp3");
    EXPECT_FALSE(audio->isMusicPaused());

    clearOpening();
    startBattle({"magamo", "malion"});
    run(1.0f);
    quietEnemy();
    ma()->getRefChara()->getHp()->setValue(0);
    run(4.0f);
    ASSERT_EQ(ma()->getRefChara()->getCharaId(), "malion");
    EXPECT_TRUE(audio->isMusicPaused());
}

TEST_F(BattleEntranceTest, MatagiKeepsTheSilenceAndTheUnknownName) {
    clearOpening();
    startBattle({"magamo", "matagi"});
    run(1.0f);
    quietEnemy();
    ma()->getRefChara()->getHp()->setValue(0);
    run(4.0f);
    ASSERT_EQ(ma()->getRefChara()->getCharaId(), "matagi");
    ASSERT_TRUE(runUntilUnlocked(15.0f));
    EXPECT_TRUE(audio->isMusicPaused());
    EXPECT_EQ(headerTitle(), "クマ VS ???");
}

// The opening's hunter cannot be beaten; a player who only dodges hears, every 20 s, that the
// battle is there to be lost. Other Ma keep quiet however long it lasts.
TEST_F(BattleEntranceTest, AMaThatCanOnlyBeOutlastedSpeaksUpAsTheStalemateDrags) {
    const char* const kLines[] = {"・・・・・・\n（逃がしはしない）",
                                  "だ、だめクマ・・・\n国家権力には\nとても勝てないクマ！",
                                  "ここはいさぎよく\nやられて出直すクマ・・・"};
    startBattle({"matagi"});
    ASSERT_TRUE(runUntilUnlocked());
    quietEnemy();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(countLabels(battle()->getStampLineView(), kLines[i]), 0) << i;
        run(20.1f);
        EXPECT_EQ(countLabels(battle()->getStampLineView(), kLines[i]), 1) << i;
    }

    startBattle({"magamo"});
    quietEnemy();
    run(61.0f);
    for (const char* line : kLines) EXPECT_EQ(countLabels(battle()->getStampLineView(), line), 0);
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
