// The skill builder on a real battle: each verb's effect at chosen times after the launch.
#include <gtest/gtest.h>

#include "SkillBattle.h"
#include "engine/scene/Sprite.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/stamps/RefBuff.h"
#include "game/stamps/Skill.h"

namespace bb::test {
namespace {

// Allowed error, for positions as well as for rotations in degrees.
constexpr float kNear = 0.05f;

// A stamp whose skill is whatever the test builds.
class ScriptedStamp : public RefStamp {
public:
    std::function<void(Skill&)> steps;
    // The Skill is local: run() leaves a sequence on the actor, which keeps going after this
    // method has returned and the builder is gone.
    void playCmdStamp(SC_Main* main, GO_Chara* actor) override {
        Skill skill(main, actor, this);
        if (steps) steps(skill);
        skill.run();
    }
};

class SkillBuilder : public SkillBattle {
protected:
    void SetUp() override {
        SkillBattle::SetUp();
        stamp = createWithInit<ScriptedStamp>();
        home = bear()->getFirstPosi();
        baseScale = bear()->getRefChara()->getBaseScale();
    }
    // Replaces the script of the one shared stamp, so a test may launch several times; each launch
    // restarts the clock of runTo.
    void playOnBear(std::function<void(Skill&)> steps) {
        stamp->steps = std::move(steps);
        play(*stamp, bear());
    }

    RefPtr<ScriptedStamp> stamp;
    Vec2 home;
    float baseScale = 1;
};

// The trailing wait keeps the sequence running past the last sample at 2.3 s, since the battle
// resets an actor whose sequence is over.
TEST_F(SkillBuilder, MotionStepsRunOneAfterAnotherAtTheirTimes) {
    playOnBear([](Skill& s) {
        s.wait(0.2f)
            .move({100, 0}, 0.4f)                                // 0.2 - 0.6
            .moveTo({300, 500}, 0.2f)                            // 0.6 - 0.8
            .jump({0, 0}, 100, 1, 0.4f)                          // 0.8 - 1.2
            .jumpTo({200, 500}, 50, 2, 0.4f)                     // 1.2 - 1.6
            .bezierTo({400, 500}, {200, 700}, {400, 700}, 0.2f)  // 1.6 - 1.8
            .moveHome(0.2f)                                      // 1.8 - 2.0
            .hop()                                               // 2.0 - 2.3
            .wait(0.2f);
    });
    struct Point {
        float t;
        Vec2 offset;  // from home, or absolute when home is false
        bool fromHome;
    };
    // At 0.7 s the bear is halfway from home + (100, 0) to (300, 500). At 1.3 s it is a quarter
    // through two jumps from x 300 to 200, so x is 275 and the first jump is at its top, 50 up. At
    // 1.7 s the curve from (200, 500) gives x = (200 + 3 x 200 + 3 x 400 + 400) / 8 = 300 and y =
    // (500 + 3 x 700 + 3 x 700 + 500) / 8 = 650.
    const Point points[] = {
        {0.1f, {0, 0}, true},      {0.4f, {50, 0}, true},     {0.6f, {100, 0}, true},
        {0.7f, {253, 400}, false}, {1.0f, {300, 600}, false}, {1.3f, {275, 550}, false},
        {1.6f, {200, 500}, false}, {1.7f, {300, 650}, false}, {2.0f, {0, 0}, true},
        {2.15f, {0, 100}, true},   {2.3f, {0, 0}, true},
    };
    for (const Point& p : points) {
        runTo(p.t);
        const Vec2 want = p.fromHome ? home + p.offset : p.offset;
        EXPECT_NEAR(bear()->getPositionX(), want.x, kNear) << "t=" << p.t;
        EXPECT_NEAR(bear()->getPositionY(), want.y, kNear) << "t=" << p.t;
    }
}

TEST_F(SkillBuilder, TurnsScalesAndFadesReachTheActorOrOnlyItsPicture) {
    playOnBear([](Skill& s) {
        s.turn(90, 0.2f)              // 0.0 - 0.2
            .turnTo(30, 0.2f)         // 0.2 - 0.4, back by 60
            .spriteTurn(180, 0.2f)    // 0.4 - 0.6
            .spriteTurnTo(120, 0.2f)  // 0.6 - 0.8, back by 60
            .scaleBy(2, 0.5f, 0.2f)   // 0.8 - 1.0
            .scaleTo(1, 0.2f)         // 1.0 - 1.2
            .spriteFadeTo(55, 0.2f)   // 1.2 - 1.4
            .spriteFadeIn(0.2f)       // 1.4 - 1.6
            .spriteFlip(true)
            .wait(0.2f);  // the battle resets a finished actor at once
    });
    Sprite* picture = bear()->getSpChara();
    struct Look {
        float t, rotation, spriteRotation;
        int opacity;
    };
    // Each sample falls halfway through a step. At 0.3 s the actor has come from 90 to 60 on its
    // way to 30, and at 0.7 s the picture from 180 to 150 on its way to 120. Both fades pass 155,
    // first from 255 down to 55 and then back up.
    const Look looks[] = {
        {0.1f, 45, 0, 255},   {0.3f, 60, 0, 255},   {0.5f, 30, 90, 255},  {0.7f, 30, 150, 255},
        {0.9f, 30, 120, 255}, {1.3f, 30, 120, 155}, {1.5f, 30, 120, 155},
    };
    for (const Look& l : looks) {
        runTo(l.t);
        EXPECT_NEAR(bear()->getRotation(), l.rotation, kNear) << "t=" << l.t;
        EXPECT_NEAR(picture->getRotation(), l.spriteRotation, kNear) << "t=" << l.t;
        EXPECT_NEAR(picture->getOpacity(), l.opacity, 1) << "t=" << l.t;
        EXPECT_EQ(bear()->getOpacity(), 255) << "only the picture fades, t=" << l.t;
        // Halfway through scaling by 2 and 0.5 the factors are 1.5 and 0.75, on top of the base
        // scale. The exact comparison works because both sides come from the same literal.
        if (l.t == 0.9f) {
            EXPECT_NEAR(bear()->getScaleX(), 1.5f * baseScale, 1e-3f);
            EXPECT_NEAR(bear()->getScaleY(), 0.75f * baseScale, 1e-3f);
        }
    }
    EXPECT_NEAR(bear()->getScaleX(), 1, 1e-3f) << "scale to is absolute";
    EXPECT_NEAR(bear()->getScaleY(), 1, 1e-3f);
    // The flip has no duration and is reached at 1.6 s, so it is still off at 1.5 s and on at 1.61
    // s.
    EXPECT_FALSE(picture->isFlippedX());
    runTo(1.61f);
    EXPECT_TRUE(picture->isFlippedX());
}

TEST_F(SkillBuilder, AttackStateAndPointChangeWhenTheirStepsAreReached) {
    setBear(5, 4);
    stamp->setBattleNum(9);  // factor 2
    playOnBear([](Skill& s) {
        s.wait(0.2f)
            .apCalc(8, 1.0f, 1.0f)
            .attackOn()  // (int)(8 + 5) x 2
            .wait(0.3f)
            .ap(0)
            .attackOff()
            .wait(0.2f)
            .apCure(10, 1.0f, 1.1f)  // (int)(10 + 4 x 1.1) x 2
            .wait(0.2f)
            .ap(-3);
    });
    struct State {
        float t;
        GO_STATE state;
        int ap;
    };
    // The steps fall at 0.2, 0.5, 0.7 and 0.9 s, and the samples lie before, between and after
    // them. The curing value arrives without the attack state, and a negative attack point is kept
    // as given.
    const State states[] = {
        {0.1f, GO_STATE_NORMAL, 0}, {0.3f, GO_STATE_ATTACK, 26}, {0.45f, GO_STATE_ATTACK, 26},
        {0.6f, GO_STATE_NORMAL, 0}, {0.8f, GO_STATE_NORMAL, 28}, {0.95f, GO_STATE_NORMAL, -3},
    };
    for (const State& s : states) {
        runTo(s.t);
        EXPECT_EQ(bear()->getState(), s.state) << "t=" << s.t;
        EXPECT_EQ(bear()->getAttackPoint(), s.ap) << "t=" << s.t;
    }
}

TEST_F(SkillBuilder, RepeatRunsItsStepsAgainAndTogetherLastsAsItsLongestBranch) {
    playOnBear([](Skill& s) {
        // s.sub() starts a separate chain, whose steps run only through the repeat or together
        // that takes it.
        s.repeat(3, s.sub().move({20, 0}, 0.1f).wait(0.1f))                        // 0.0 - 0.6
            .repeat(0, s.sub().move({500, 0}, 1.0f))                               // nothing
            .together(s.sub().move({100, 0}, 0.2f), s.sub().spriteTurn(90, 0.4f))  // 0.6 - 1.0
            .move({0, 100}, 0.2f)                                                  // 1.0 - 1.2
            .wait(0.2f);
    });
    struct Point {
        float t, dx, dy, spriteRotation;
    };
    // A round lasts 0.2 s, so at 0.25 s the second is halfway through its move: 20 + 10. The
    // repeat of zero takes no time, or the pair would not begin at 0.6 s. At 0.9 s the move of the
    // pair has ended at 160, but the turn, three quarters done at 67.5, holds back the next step
    // until 1.0 s.
    const Point points[] = {
        {0.05f, 10, 0, 0},     {0.15f, 20, 0, 0},     {0.25f, 30, 0, 0},   {0.55f, 60, 0, 0},
        {0.7f, 110, 0, 22.5f}, {0.9f, 160, 0, 67.5f}, {1.1f, 160, 50, 90}, {1.2f, 160, 100, 90},
    };
    for (const Point& p : points) {
        runTo(p.t);
        EXPECT_NEAR(bear()->getPositionX(), home.x + p.dx, kNear) << "t=" << p.t;
        EXPECT_NEAR(bear()->getPositionY(), home.y + p.dy, kNear) << "t=" << p.t;
        EXPECT_NEAR(bear()->getSpChara()->getRotation(), p.spriteRotation, kNear) << "t=" << p.t;
    }
}

TEST_F(SkillBuilder, RunTagsTheSequenceAndItsLastStepEndsThePlay) {
    playOnBear([](Skill& s) { s.wait(0.5f).end(); });  // run() does not add a second end
    // The sequence is on the actor as soon as the launch returns, before any frame has run.
    ASSERT_NE(bear()->getActionByTag(GO_Chara::kStampTag), nullptr);
    runTo(0.45f);
    EXPECT_TRUE(stamp->getPlaying());
    runTo(0.55f);
    EXPECT_FALSE(stamp->getPlaying());
    EXPECT_EQ(bear()->getActionByTag(GO_Chara::kStampTag), nullptr);

    // A sequence cut short (as a hit with reaction does) never reaches its end step.
    playOnBear([](Skill& s) { s.wait(0.5f); });
    runTo(0.2f);
    // The end step is what clears the playing flag, so stopping the sequence at 0.2 s leaves the
    // flag set long after 0.5 s, when the end would have come.
    bear()->stopActionByTag(GO_Chara::kStampTag);
    runTo(1.0f);
    EXPECT_TRUE(stamp->getPlaying());
}

// The chain accepts steps without an actor, but run() has nothing to run them on, so not even the
// end step happens and the stamp stays playing. With an actor but no scene the direction is still
// known, while the opponent is null.
TEST_F(SkillBuilder, ASkillWithoutActorOrScenePlaysNothing) {
    RefPtr<RefStamp> lone = makeStamp<RefStamp>();
    lone->setPlaying(true);
    Skill(nullptr, nullptr, lone.get()).wait(0.1f).say("x").heal(3).attackOn().spriteTurn(90, 0.1f).run();
    Skill orphan(nullptr, bear(), lone.get());
    EXPECT_EQ(orphan.dir(), 1.0f);
    EXPECT_EQ(orphan.opponent(), nullptr);
    run(0.2f);
    EXPECT_TRUE(lone->getPlaying());
}

TEST_F(SkillBuilder, ActStepsRunOnTheLivingSceneAndActorWhileHoldingTheStamp) {
    // Within this test the name hides the fixture's list of projectiles.
    struct Seen {
        SC_Main* main = nullptr;
        GO_Chara* actor = nullptr;
        bool stampAlive = false;
        int calls = 0;
    } seen;
    RefPtr<ScriptedStamp> oneOff = createWithInit<ScriptedStamp>();
    // The lambda below is stored in the stamp itself, so a counted reference inside it would form
    // a cycle and the stamp would never be released. The weak one lets the test watch the stamp's
    // lifetime without prolonging it.
    const WeakPtr<ScriptedStamp> weak(oneOff.get());
    oneOff->steps = [&seen, weak](Skill& s) {
        s.wait(0.2f).act([&seen, weak](SC_Main* main, GO_Chara* actor) {
            // The old count is read before the whole record is overwritten, so calls goes from 0
            // to 1.
            seen = {main, actor, weak.get() != nullptr, seen.calls + 1};
        });
    };
    play(*oneOff, bear());
    oneOff = nullptr;  // only the running sequence holds it now
    runTo(0.25f);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.main, battle());
    EXPECT_EQ(seen.actor, bear());
    EXPECT_TRUE(seen.stampAlive);
    runTo(0.5f);
    EXPECT_EQ(weak.get(), nullptr) << "released with the finished sequence";

    // Without a scene the step does nothing.
    Skill(nullptr, bear(), stamp.get()).act([&seen](SC_Main*, GO_Chara*) { ++seen.calls; }).run();
    run(0.2f);
    EXPECT_EQ(seen.calls, 1);
}

TEST_F(SkillBuilder, DirectionAndOpponentFollowTheActorsSide) {
    // Built only to be asked: without run() nothing is put on the actors.
    const Skill bearSide(battle(), bear(), stamp.get());
    const Skill maSide(battle(), ma(), stamp.get());
    EXPECT_EQ(bearSide.dir(), 1.0f);
    EXPECT_EQ(maSide.dir(), -1.0f);
    EXPECT_EQ(bearSide.opponent(), ma());
    EXPECT_EQ(maSide.opponent(), bear());
    EXPECT_EQ(maSide.home(), ma()->getFirstPosi());
}

TEST_F(SkillBuilder, TheOpponentsPlacesAreItsOwnOrTheActorsWithoutOne) {
    // Moved off its home so that the two answers differ; no frame runs in this test, so nothing
    // moves it back.
    ma()->setPosition({400, 700});
    const Skill bearSide(battle(), bear(), stamp.get());
    EXPECT_EQ(bearSide.opponentPosition(), (Vec2{400, 700}));
    EXPECT_EQ(bearSide.opponentHome(), ma()->getFirstPosi());
    bear()->setPosition({150, 320});
    // Without a scene there is no opponent to find, and both questions fall back on the actor: its
    // present place (150, 320) and its own home.
    const Skill orphan(nullptr, bear(), stamp.get());
    EXPECT_EQ(orphan.opponentPosition(), (Vec2{150, 320}));
    EXPECT_EQ(orphan.opponentHome(), bear()->getFirstPosi());
}

TEST_F(SkillBuilder, AbsorbAndCarriedBuffChangeWhenTheirStepsAreReached) {
    RefPtr<RefBuff> poison = makeBuff(5.0f, 10, BUFF_POISON);
    playOnBear(
        [poison](Skill& s) { s.wait(0.2f).absorb(true).carry(poison).wait(0.2f).absorb(false).wait(0.2f); });
    runTo(0.15f);
    EXPECT_FALSE(bear()->getAbsorb());
    EXPECT_EQ(bear()->getBuff(), nullptr);
    runTo(0.25f);
    EXPECT_TRUE(bear()->getAbsorb());
    EXPECT_EQ(bear()->getBuff(), poison.get());
    // Absorbing ended at 0.4 s, but the last wait carries the sequence on to 0.6 s, so this sample
    // comes before the reset that would take the buff away.
    runTo(0.45f);
    EXPECT_FALSE(bear()->getAbsorb());
    EXPECT_EQ(bear()->getBuff(), poison.get()) << "carried until the reset or a clean-up";
}

TEST_F(SkillBuilder, CallBackStepsActAtTheirInstant) {
    setBear(5, 10);
    RefChara* chara = bear()->getRefChara();
    chara->getHp()->setMax(100);
    // Half of the maximum leaves room for both heals: 50 + 5 = 55 at 0.4 s, then 10 + 10 = 20 more
    // for 75 at 0.6 s.
    chara->getHp()->setValue(50);
    const int start = hp(bear());
    // An effect node and a buff for the cleanup step at 1.0 s to take away; both must still be
    // present just before it.
    bear()->addChild(Node::create(), 0, GO_Chara::kEffectTag);
    bear()->setBuff(makeBuff(1.0f, 5, BUFF_SLEEP).get());

    playOnBear([](Skill& s) {
        s.wait(0.2f)
            .say("やあ")
            .say("")
            .say("赤", Color4B(255, 0, 0, 255))
            .sound("a.mp3")  // 0.2
            .wait(0.2f)
            .heal(5)  // 0.4
            .wait(0.2f)
            .healCalc(10, 1.0f, 1.0f)  // 0.6: 10 + def 10
            .wait(0.2f)
            .cureEffect()  // 0.8
            .wait(0.2f)
            .cleanup()  // 1.0
            .particle({.file = "particle_fire.plist",
                       .at = {1, 2},
                       .scale = 0,
                       .on = SkillPart::Back,
                       .tag = 5,
                       .motion = Motion().scaleTo(2, 0.2f)})
            .wait(0.4f);
    });
    runTo(0.15f);
    // Only the difference from this count is tested, so lines posted before the skill speaks do
    // not matter.
    const size_t linesBefore = lines().size();
    EXPECT_EQ(played("a.mp3"), 0);
    runTo(0.25f);
    // From here on the name hides the fixture's now().
    const std::vector<std::string> now = lines();
    ASSERT_EQ(now.size(), linesBefore + 2) << "an empty text posts nothing";
    EXPECT_EQ(now[now.size() - 2], "やあ");
    EXPECT_EQ(now.back(), "赤");
    EXPECT_EQ(played("a.mp3"), 1);

    EXPECT_EQ(hp(bear()), start);
    runTo(0.45f);
    EXPECT_EQ(hp(bear()), start + 5);
    runTo(0.65f);
    EXPECT_EQ(hp(bear()), start + 25);

    EXPECT_EQ(countNamed(bear(), "particle_girl_cure.plist"), 0);
    runTo(0.85f);
    EXPECT_EQ(countNamed(bear(), "particle_girl_cure.plist"), 1);
    EXPECT_EQ(played("se_sonorail_onepoint09.mp3"), 1);

    ASSERT_NE(bear()->getChildByTag(GO_Chara::kEffectTag), nullptr);
    ASSERT_NE(bear()->getBuff(), nullptr);
    runTo(1.05f);
    EXPECT_EQ(bear()->getChildByTag(GO_Chara::kEffectTag), nullptr);
    EXPECT_EQ(bear()->getBuff(), nullptr);
    // SkillPart::Back puts the particle under getSpBack() and not under the bear itself. It
    // follows cleanup in the chain at the same instant, so it is added after the sweep and
    // survives it.
    Node* glow = bear()->getSpBack()->getChildByTag(5);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->getName(), "particle_fire.plist");
    EXPECT_EQ(glow->getPosition(), (Vec2{1, 2}));
    // Halfway through the 0.2 s that take its scale from 0 to 2.
    runTo(1.1f);
    EXPECT_NEAR(glow->getScale(), 1.0f, 1e-3f) << "its own motion runs";
}

}  // namespace
}  // namespace bb::test
