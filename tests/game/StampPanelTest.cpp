/*
 * Tests the battle's stamp panel from layout to play: buttons and gauge, charging and its meter,
 * the flourish at full charge, touches and keys, auto stamps and the name labels. Most tests give
 * the bear a short list of stamps, start a battle with its loop stopped, and then move time
 * themselves. charge() advances only the stamps, while run() steps the game, including running
 * actions. Stamps are changed directly through the bear's own list, and the buttons are then read
 * to see what the panel shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Services.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/battle/StampButton.h"
#include "game/battle/StampLineView.h"
#include "game/core/GameManager.h"
#include "game/data/StampFactory.h"
#include "support/BattleFixture.h"
#include "support/RecordingAudioEngine.h"
#include "support/TouchDriver.h"

using namespace bb;
using namespace bb::test;

namespace {

// Counting this file among the recorded effects tells how often the full-charge flourish has
// played.
constexpr char kFullSound[] = "se_sonorail_system49.mp3";

// An auto stamp that fires whenever its timer is full, and counts its launches.
class CountingAutoStamp : public RefStamp {
public:
    // The plain timer test leaves the choice of which stamp fires, and when, entirely to the
    // battle code being checked.
    bool doAutoStampPlay(SC_Main*, GO_Chara*) override { return getTimer()->isFull(); }
    void playAutoStamp(SC_Main*, GO_Chara*) override { ++launches; }
    int launches = 0;
};

class StampPanel : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        Services::setAudio(audio);
    }

    // The bear fights with these stamps, each charging in `limit` seconds.
    void giveBearStamps(std::initializer_list<const char*> ids, float limit) {
        // The tests call this before the battle starts, so that the panel builds its buttons from
        // this list. The stamps' own limits are replaced to let the tests reckon in round seconds.
        RefChara* bear = GameManager::getInstance()->getRefPlayerChara();
        StampList stamps;
        for (const char* id : ids) {
            auto stamp = StampFactory::getInstance()->createStamp(id);
            stamp->getTimer()->setLimitTimer(limit);
            stamps.push_back(stamp);
        }
        bear->setCmdStampList(stamps);
    }

    // A battle past its entrance, with the loop stopped so only the test moves the charge.
    SC_Main* stoppedBattle() {
        SC_Main* main = startBattle({"madani"});
        // EXPECT is used because ASSERT returns without a value and so does not compile in a
        // function that returns a pointer.
        EXPECT_TRUE(runUntilUnlocked());
        quietEnemy();
        // The order matters: locking stops the loop but also refuses presses, and clearing the
        // flag afterwards allows presses without starting the loop again.
        main->lockBattle();
        main->setLockFlag(false);  // presses allowed, no loop
        return main;
    }

    StampButton* button(size_t i) const {
        // The buttons come first among the panel's children, so stamp i belongs to child i. A
        // child of another type gives null, and an index past the end throws.
        return dynamic_cast<StampButton*>(battle()->getSpStampMenu()->getChildren().at(i).get());
    }
    // Returns the very stamp the battle uses, so setting its state or timer in a test takes effect
    // in the battle.
    RefStamp& stamp(size_t i) const { return *bear()->getRefChara()->getCmdStampList().at(i); }
    Vec2 buttonCentre(size_t i) const {
        // The centre is taken in the button's own unscaled units; the conversion applies the scale
        // and position it has on the panel.
        const Size size = button(i)->getContentSize();
        return button(i)->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    void charge(float seconds) {
        // Rounds to the nearest whole frame but never below one, so charge(kFrame) is exactly one
        // frame.
        const int frames = std::max(1, static_cast<int>(seconds / kFrame + 0.5f));
        for (int f = 0; f < frames; ++f) battle()->chargePlayerStamps(kFrame);
    }
    int fullSounds() const {
        // The list is kept in a local so that both iterators belong to the same container.
        const auto files = audio->effectFiles();
        return static_cast<int>(std::count(files.begin(), files.end(), kFullSound));
    }

    // The first label under node named `name`.
    static const Label* findLabel(const Node* node, const std::string& name) {
        // Searches depth first: each child is tested, then everything below it, before the next
        // sibling. Null means that no label has the name.
        for (const auto& child : node->getChildren()) {
            if (auto* label = dynamic_cast<const Label*>(child.get()); label && label->getName() == name)
                return label;
            if (const Label* found = findLabel(child.get(), name)) return found;
        }
        return nullptr;
    }
    // The node's box in design coordinates (or its parent's, off the scene).
    static Rect worldBox(const Node* node) {
        const Size s = node->getContentSize();
        // Two opposite corners are converted and then sorted by minimum and absolute difference,
        // so the box has a positive size even if the node is mirrored.
        const Vec2 a = node->convertToWorldSpace({0, 0}), b = node->convertToWorldSpace({s.width, s.height});
        return Rect(Vec2(std::min(a.x, b.x), std::min(a.y, b.y)),
                    Size(std::abs(b.x - a.x), std::abs(b.y - a.y)));
    }

    std::shared_ptr<RecordingAudioEngine> audio = std::make_shared<RecordingAudioEngine>();
};

}  // namespace

TEST_F(StampPanel, ThreeStampsGiveThreeButtonsAndTheSummonGauge) {
    giveBearStamps({kStampKumaPunch, kStampKumaKee, kStampKumaSha}, 4.0f);
    SC_Main* main = stoppedBattle();
    Sprite* panel = main->getSpStampMenu();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getPosition(), Vec2(320, 100));
    EXPECT_EQ(panel->getContentSize(), Size(640, 200));
    EXPECT_EQ(panel->getColor(), (Color3B{27, 64, 108}));

    const float xs[] = {80, 240, 400};
    for (size_t i = 0; i < 3; ++i) {
        StampButton* b = button(i);
        ASSERT_TRUE(b) << i;
        EXPECT_EQ(b->getPosition(), Vec2(xs[i], 75));
        EXPECT_FLOAT_EQ(b->getScale(), 0.35f);
        EXPECT_EQ(b->getStamp(), &stamp(i));
        EXPECT_EQ(b->getContentSize(), Size(370, 320));
        EXPECT_EQ(b->getSpStamp()->getPosition(), Vec2(185, 160));
        EXPECT_FLOAT_EQ(b->getSpStamp()->getScale(), 0.75f);
        EXPECT_FALSE(b->getSpDisabled()->isVisible());
        // Meter behind the picture, the mark over it; the name on the picture.
        EXPECT_EQ(b->getChildren()[0].get(), b->getSpMeter());
        EXPECT_EQ(b->getChildren()[1].get(), b->getSpStamp());
        EXPECT_EQ(b->getChildren()[2].get(), b->getSpDisabled());
        const auto* name = findLabel(b->getSpStamp(), StampButton::kNameLabel);
        ASSERT_TRUE(name) << i;
        EXPECT_EQ(name->getString(), stamp(i).getName());
    }
    // The panel has further children after the buttons, so the check is on the type of the fourth
    // child and not on the number of children.
    EXPECT_FALSE(dynamic_cast<StampButton*>(panel->getChildren()[3].get())) << "only three buttons";

    Sprite* gauge = main->getSpSummonPowerBg();
    ASSERT_TRUE(gauge);
    EXPECT_EQ(gauge->getParent(), panel);
    EXPECT_EQ(gauge->getPosition(), Vec2(320, 170));
    const Color3B barColors[] = {{46, 210, 255}, {255, 240, 111}, {255, 105, 180}};
    // The bars are found by tags 1 to 3, hence the index of tag - 1 into the colours. A texture
    // width of 0 is an empty gauge.
    for (int tag = 1; tag <= 3; ++tag) {
        auto* bar = gauge->getChildByTag<Sprite>(tag);
        ASSERT_TRUE(bar) << tag;
        EXPECT_EQ(bar->getColor(), barColors[tag - 1]);
        EXPECT_EQ(bar->getTextureRect().size.width, 0.0f);
    }
    // Tag 1 is also used by a bar, but that one hangs under the gauge and this label directly
    // under the panel, so the lookups do not clash.
    auto* level = panel->getChildByTag<Label>(1);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->getString(), "Lv0");
    EXPECT_EQ(level->getPosition(), Vec2(35, 170));
}

TEST_F(StampPanel, FourSecondStampFillsInFourSecondsOrSixteenWhileAnotherPlays) {
    giveBearStamps({kStampKumaPunch, kStampKumaKee}, 4.0f);
    stoppedBattle();
    charge(3.9f);
    EXPECT_FALSE(stamp(0).getTimer()->isFull());
    // The meter grows with the charge over the button's height of 320: 3.9 of 4 s is 312.
    EXPECT_NEAR(button(0)->getSpMeter()->getContentSize().height, 3.9f / 4.0f * 320, 2.0f);
    EXPECT_EQ(button(0)->getSpMeter()->getColor(), (Color3B{255, 215, 0}));
    charge(0.15f);
    EXPECT_TRUE(stamp(0).getTimer()->isFull());
    EXPECT_EQ(button(0)->getSpMeter()->getColor(), (Color3B{255, 0, 0})) << "red when full";

    // The second stamp plays the whole time: the first charges at a quarter and looks dimmed.
    stamp(0).getTimer()->setTime(0);
    stamp(1).getTimer()->setTime(0);
    stamp(1).setPlaying(true);
    // At a quarter of the speed 15.9 s add 3.975 s of charge, just short of 4; the further 0.15 s
    // bring it to about 4.01.
    charge(15.9f);
    EXPECT_FALSE(stamp(0).getTimer()->isFull());
    EXPECT_EQ(button(0)->getSpStamp()->getOpacity(), 100);
    EXPECT_EQ(button(1)->getSpMeter()->getColor(), (Color3B{255, 235, 200})) << "the playing stamp's look";
    EXPECT_FLOAT_EQ(stamp(1).getTimer()->getTime(), 0.0f) << "a playing stamp does not charge";
    charge(0.15f);
    EXPECT_TRUE(stamp(0).getTimer()->isFull());
}

TEST_F(StampPanel, SealedStampKeepsItsMeterAndShowsItsMark) {
    giveBearStamps({kStampKumaPunch, kStampKumaKee}, 4.0f);
    stoppedBattle();
    charge(1.0f);
    stamp(0).setState(STAMP_SEALED);
    const float time = stamp(0).getTimer()->getTime();
    charge(3.0f);
    // The sealed stamp holds its time through these 3 s, while its unsealed neighbour goes from 1
    // s to its limit of 4 s.
    EXPECT_FLOAT_EQ(stamp(0).getTimer()->getTime(), time);
    EXPECT_NEAR(button(0)->getSpMeter()->getContentSize().height, time / 4.0f * 320, 0.01f);
    EXPECT_TRUE(button(0)->getSpDisabled()->isVisible());
    EXPECT_FALSE(button(1)->getSpDisabled()->isVisible());
    EXPECT_TRUE(stamp(1).getTimer()->isFull());

    stamp(0).setState(STAMP_READY);
    // One more frame lets the button take up the new state and the timer move on.
    charge(kFrame);
    EXPECT_FALSE(button(0)->getSpDisabled()->isVisible());
    EXPECT_GT(stamp(0).getTimer()->getTime(), time) << "resumes from where it stopped";
}

TEST_F(StampPanel, FullChargeFlourishPlaysOncePerCharge) {
    giveBearStamps({kStampKumaPunch}, 1.0f);
    SC_Main* main = stoppedBattle();
    charge(2.0f);
    // The stamp has been full for about half of the 2 s, yet the sound is heard once and not on
    // every full frame.
    EXPECT_EQ(fullSounds(), 1);
    EXPECT_TRUE(button(0)->getTimeOuted());
    // The growth of the picture is an action, so it needs the game to run and not just the charge
    // to advance.
    run(0.4f);
    EXPECT_FLOAT_EQ(button(0)->getSpStamp()->getScale(), 1.0f) << "the picture grows to full size";

    ASSERT_TRUE(main->pressStamp(0));
    charge(kFrame);  // while it plays: the flourish may show again for the next charge
    // getTimeOuted() remembers that the flourish was shown. It has to drop back to false while the
    // stamp plays, or the next full charge would pass in silence.
    EXPECT_FALSE(button(0)->getTimeOuted());
    stamp(0).setPlaying(false);
    charge(0.5f);
    EXPECT_EQ(fullSounds(), 1) << "not full yet";
    EXPECT_FLOAT_EQ(button(0)->getSpStamp()->getScale(), 0.75f) << "an empty charge rests small";
    // Together with the half second before, this makes 1.5 s against a limit of 1 s, so the stamp
    // fills a second time.
    charge(1.0f);
    EXPECT_EQ(fullSounds(), 2);
}

TEST_F(StampPanel, TouchPlaysAChargedStampAndSwallowsEveryTouchOnAButton) {
    giveBearStamps({kStampKumaPunch, kStampKumaKee}, 1.0f);
    SC_Main* main = stoppedBattle();
    // Something behind the panel that would react to a touch passed on.
    int behind = 0;
    auto catcher = EventListenerTouchOneByOne::create();
    // The comma expression counts the touch and then returns true to claim it.
    catcher->onTouchBegan = [&](Touch*) { return ++behind, true; };
    // The count staying at 0 after taps on buttons shows that this listener is asked after them.
    dispatcher()->addEventListenerWithFixedPriority(catcher, 1);

    charge(1.5f);
    ASSERT_TRUE(stamp(0).getTimer()->isFull());

    // The stamp is already charged, so the lock is the only thing left that can refuse the tap.
    main->setLockFlag(true);
    tap(buttonCentre(0));
    EXPECT_FALSE(stamp(0).getPlaying()) << "a locked battle plays nothing";
    EXPECT_EQ(behind, 0) << "but the touch is still taken";

    main->setLockFlag(false);
    // A play adds one row to the stamp line, and the bear keeps the index of that row, so both are
    // compared with the count from before the tap.
    const int rows = main->getStampLineView()->getIndex();
    tap(buttonCentre(0));
    EXPECT_TRUE(stamp(0).getPlaying());
    EXPECT_FLOAT_EQ(stamp(0).getTimer()->getTime(), 0.0f);
    EXPECT_EQ(main->getStampLineView()->getIndex(), rows + 1);
    EXPECT_EQ(bear()->getStampIndex(), rows + 1);
    EXPECT_EQ(main->getStats().stampsPlayed.at(kStampKumaPunch), 1);
    EXPECT_EQ(behind, 0);

    // Busy: the other charged stamp does nothing, and its touch is swallowed too.
    tap(buttonCentre(1));
    EXPECT_FALSE(stamp(1).getPlaying());
    EXPECT_EQ(behind, 0);

    // Off the buttons the touch goes on.
    tap({620, 20});
    // The tapped point lies on the 640 wide panel but to the right of both buttons, so the panel
    // itself does not take touches.
    EXPECT_EQ(behind, 1);
}

TEST_F(StampPanel, PressNeedsAChargedReadyStampAndALiveIdleBear) {
    giveBearStamps({kStampKumaPunch, kStampKumaKee}, 1.0f);
    SC_Main* main = stoppedBattle();
    EXPECT_FALSE(main->pressStamp(0)) << "not charged";
    charge(1.5f);
    stamp(0).setState(STAMP_ASLEEP);
    EXPECT_FALSE(main->pressStamp(0)) << "asleep";
    // Each refusal is undone before the next one is tried, so that only one condition is missing
    // at a time.
    stamp(0).setState(STAMP_READY);
    // With two stamps the valid indices are 0 and 1; values on either side are refused instead of
    // reaching the list.
    EXPECT_FALSE(main->pressStamp(-1));
    EXPECT_FALSE(main->pressStamp(2)) << "no third stamp";

    const int hp = bear()->getRefChara()->getHp()->getValue();
    bear()->getRefChara()->getHp()->setValue(0);
    EXPECT_FALSE(main->pressStamp(0)) << "dead";
    bear()->getRefChara()->getHp()->setValue(hp);

    EXPECT_TRUE(main->pressStamp(0));
    // The second stamp is charged and ready too, so the refusal can only come from the first one
    // playing.
    EXPECT_FALSE(main->pressStamp(1)) << "another stamp is playing";
    // The skill starts on the next frame, and the bear's bobbing stops for it.
    EXPECT_TRUE(bear()->getActionByTag(GO_Chara::kIdleTag));
    run(kFrame);
    run(kFrame);
    EXPECT_FALSE(bear()->getActionByTag(GO_Chara::kIdleTag));
}

TEST_F(StampPanel, KeysOneToFourPressTheStamps) {
    giveBearStamps({kStampKumaPunch, kStampKumaKee}, 1.0f);
    stoppedBattle();
    charge(1.5f);
    // Keys count from one and stamps from zero, so "2" plays the stamp at index 1.
    dispatcher()->dispatchKey("2", true);
    EXPECT_FALSE(stamp(0).getPlaying());
    EXPECT_TRUE(stamp(1).getPlaying());
}

TEST_F(StampPanel, OneAutoStampFiresPerFrameInListOrder) {
    SC_Main* main = stoppedBattle();
    RefChara* enemy = ma()->getRefChara();
    auto first = createWithInit<CountingAutoStamp>();
    auto second = createWithInit<CountingAutoStamp>();
    first->getTimer()->setLimitTimer(1.0f);
    second->getTimer()->setLimitTimer(1.0f);
    enemy->setAutoStampList({first, second});

    const int rows = main->getStampLineView()->getIndex();
    // Half a second twice reaches the limit of 1 s exactly, since 0.5 has no rounding error in a
    // float; after the first half neither stamp may fire.
    main->doAutoStamp(ma(), 0.5f);
    EXPECT_EQ(first->launches + second->launches, 0);
    main->doAutoStamp(ma(), 0.5f);  // both full now: only the first fires
    EXPECT_EQ(first->launches, 1);
    EXPECT_EQ(second->launches, 0);
    EXPECT_FLOAT_EQ(first->getTimer()->getTime(), 0.0f);
    EXPECT_TRUE(second->getTimer()->isFull());
    // The second stamp stayed full while it waited, and the first has only one frame of new
    // charge, so now it is the second one's turn.
    main->doAutoStamp(ma(), kFrame);
    EXPECT_EQ(second->launches, 1);
    EXPECT_EQ(main->getStampLineView()->getIndex(), rows + 2);
}

// The picture's own caption is a few pixels high in the panel (8 or 9 for the longest names);
// the name drawn over it stays readable and inside its button for every stamp the bear can own.
TEST_F(StampPanel, EveryStampsNameIsReadableOnItsButton) {
    stoppedBattle();
    for (const auto& stamp : GameManager::getInstance()->getStampList()) {
        SCOPED_TRACE(stamp->getName());
        auto b = StampButton::create();
        b->setup(stamp.get());
        b->setScale(0.35f);  // as the panel draws it
        const auto* name = findLabel(b->getSpStamp(), StampButton::kNameLabel);
        ASSERT_TRUE(name);
        // The label is drawn inside the picture, which is inside the button, so both scales apply.
        // With the picture at its resting 0.75 the product is 0.2625, and a fitted font of about
        // 38 units is the smallest that reaches 10 design pixels.
        const float scale = 0.35f * b->getSpStamp()->getScale();
        EXPECT_GE(name->getFittedFontSize() * scale, 10.0f) << "design px";
        // This button is never added to the scene, but both boxes go through the same conversion,
        // so they can be compared with each other.
        const Rect box = worldBox(name), button = worldBox(b.get());
        EXPECT_GE(box.getMinX(), button.getMinX());
        EXPECT_LE(box.getMaxX(), button.getMaxX());
        EXPECT_GE(box.getMinY(), button.getMinY());
        // The upper edge of the name has to stay below the button's middle, which keeps the upper
        // half of the picture free.
        EXPECT_LE(box.getMaxY(), button.getMidY()) << "the name sits on the picture's foot";
    }
}
