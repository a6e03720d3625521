// Projectiles and the shared patterns built on them, thrown on a real battle.
#include <gtest/gtest.h>

#include "SkillBattle.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/LayerManager.h"
#include "game/battle/SC_Main.h"
#include "game/stamps/Projectile.h"
#include "game/stamps/SkillPatterns.h"

namespace bb::test {
namespace {

constexpr float kNear = 0.05f;

class SkillProjectile : public SkillBattle {
protected:
    // The bear is held too, as launches here go straight to Projectile and the patterns without a
    // skill running on it. An idle bear would bob, and the starting points compared in the tests
    // would shift with it.
    void SetUp() override {
        SkillBattle::SetUp();
        hold(bear());
        stamp = makeStamp<RefStamp>();
        stamp->setStampId("stamp_test");
    }
    Node* projectiles() const {
        return battle()->getLayerManager()->getChildByTag(SC_Main::kLayerProjectile);
    }
    size_t flying() const { return projectiles()->getChildrenCount(); }

    RefPtr<RefStamp> stamp;
};

TEST_F(SkillProjectile, LaunchFollowsTheContractAndTheBattleRemovesItAfterItsActions) {
    setBear(5, 0);
    RefPtr<RefBuff> seal = makeBuff(1.0f, 5, BUFF_SEAL);
    // The layer may already hold something, so the end of the test compares with this count and
    // not with zero.
    const size_t before = flying();
    RefPtr<Sprite> picture = Sprite::create("ef_wave.png");
    // Nothing was launched through play, so the clock still stands at zero and sounds() covers
    // everything recorded since the battle was set up.
    GameObject* shot = Projectile(battle(), bear(), stamp.get())
                           .hitBox(30, 40)
                           .ap(10, 1.0f, 1.2f)  // (int)(10 + 5 x 1.2)
                           .stampId()
                           .buff(seal.get())
                           .picture(picture)
                           .rotation(-45)
                           .scale(0.5f)
                           .sound("se_test.mp3")
                           .actions(Motion().together(Motion().move({100, 0}, 0.2f),
                                                      Motion().on(picture.get(), Motion().fadeTo(55, 0.2f))))
                           .launch();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getParent(), projectiles());
    EXPECT_EQ(shot->getPosition(), bear()->getPosition());
    EXPECT_EQ(shot->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(shot->getOwnChara(), bear());
    EXPECT_EQ(shot->getDestChara(), ma());
    EXPECT_EQ(shot->getHitWidth(), 30);
    EXPECT_EQ(shot->getHitHeight(), 40);
    EXPECT_EQ(shot->getAttackPoint(), 16);
    EXPECT_EQ(shot->getStampId(), "stamp_test");
    EXPECT_EQ(shot->getBuff(), seal.get());
    EXPECT_EQ(shot->getRotation(), -45);
    EXPECT_EQ(shot->getScale(), 0.5f);
    ASSERT_EQ(shot->getChildrenCount(), 1u);
    EXPECT_EQ(picture->getParent(), shot);
    EXPECT_EQ(picture->getPosition(), (Vec2{0, 0}));
    EXPECT_EQ(sounds(), std::vector<std::string>{"se_test.mp3"});

    // Taken before any frame runs: the battle drops the projectile when its actions end, and the
    // raw pointer must not be used after that. The picture outlives it through the test's own
    // RefPtr.
    const WeakPtr<GameObject> watch(shot);
    runTo(0.1f);
    ASSERT_TRUE(watch);
    // Halfway through the 0.2 s: 50 of 100 along, and the opacity at 155 on its way from 255 to
    // 55.
    EXPECT_NEAR(watch->getPositionX(), bear()->getPositionX() + 50, kNear);
    EXPECT_NEAR(picture->getOpacity(), 155, 1) << "the picture's own steps run alongside";
    runTo(0.25f);
    EXPECT_FALSE(watch) << "marked at the end of its actions and removed with the frame";
    EXPECT_EQ(flying(), before);
}

TEST_F(SkillProjectile, ABattleWithoutProjectileLayerLaunchesNothing) {
    // With no scene there is no layer to put the object on, and both ways of throwing answer with
    // null.
    EXPECT_EQ(Projectile(nullptr, bear(), stamp.get()).hitBox(10, 10).launch(), nullptr);
    EXPECT_EQ(blast(nullptr, bear(), "particle_magenta.plist", 5, 0.1f), nullptr);
}

TEST_F(SkillProjectile, BlastFliesThroughTheOpponentToTwiceTheDistance) {
    struct Case {
        Vec2 offset;
        bool withBuff;
    };
    // The second case starts 30 behind the bear and shows that the offset shifts the whole path:
    // at 0.5 s the shot is 30 short of the madani, not on it.
    for (const Case c : {Case{{0, 0}, true}, Case{{-30, 0}, false}}) {
        RefPtr<RefBuff> sleep = makeBuff(1.0f, 5, BUFF_SLEEP);
        const Vec2 from = bear()->getPosition();
        const Vec2 gap = ma()->getPosition() - from;
        play(*stamp, bear());  // only to start the clock and the sound log
        // play took the hold off, so it has to go back on for the bear to stand still.
        hold(bear());
        GameObject* shot = blast(battle(), bear(), "particle_magenta.plist", 12, 0.1f,
                                 c.withBuff ? sleep.get() : nullptr, c.offset);
        ASSERT_NE(shot, nullptr);
        const WeakPtr<GameObject> watch(shot);
        EXPECT_EQ(shot->getPosition(), from + c.offset);
        EXPECT_EQ(shot->getHitWidth(), 150);
        EXPECT_EQ(shot->getHitHeight(), 150);
        EXPECT_EQ(shot->getAttackPoint(), 12);
        EXPECT_EQ(shot->getScale(), 0.1f);
        EXPECT_EQ(shot->getBuff(), c.withBuff ? sleep.get() : nullptr);
        EXPECT_EQ(shot->getStampId(), "");
        ASSERT_EQ(shot->getChildrenCount(), 1u);
        EXPECT_EQ(shot->getChildren().front()->getName(), "particle_magenta.plist");
        EXPECT_TRUE(sounds().empty()) << "made without a sound";
        constexpr const char* kBoom = "se_sonorail_battle02.mp3";

        // Half of the flight: the shot has covered the gap once and grown from 0.1 to full size.
        // It goes on past the opponent, and the sound comes with its removal, after 0.95 s and by
        // 1.02 s.
        runTo(0.5f);
        ASSERT_TRUE(watch) << c.offset.x;
        EXPECT_NEAR(watch->getScale(), 1.0f, 1e-3f);
        EXPECT_NEAR(watch->getPositionX(), from.x + c.offset.x + gap.x, kNear);
        runTo(0.95f);
        ASSERT_TRUE(watch);
        EXPECT_EQ(played(kBoom), 0);
        runTo(1.02f);
        EXPECT_FALSE(watch);
        EXPECT_EQ(played(kBoom), 1);
        runTo(1.6f);
    }
}

TEST_F(SkillProjectile, FanSprayFansTenPelletsForwardAndDownOnePerTenthOfASecond) {
    for (GO_Chara* thrower : {bear(), ma()}) {
        // The fan is mirrored for the madani: pellets start 50 in front of the thrower on either
        // side, and 50 above it in both cases.
        const float dir = thrower == bear() ? 1.0f : -1.0f;
        const Vec2 from = thrower->getPosition() + Vec2{dir * 50, 50};
        GO_Chara* target = thrower == bear() ? ma() : bear();
        play(*stamp, thrower);
        hold(thrower);
        int made = 0;
        fanSpray(
            battle(), thrower, stamp.get(),
            [&made] {
                ++made;
                return filledCircle(25, Color4F(1, 0, 0, 1));
            },
            7);
        // All ten pictures are made inside the call, one for each pellet; the delays that space
        // the pellets out belong to their motion.
        EXPECT_EQ(made, 10);
        EXPECT_EQ(sounds(), std::vector<std::string>{"se_sonorail_magical26.mp3"});
        // Looked at before the first frame, so the records hold the pellets as launched: all at
        // one point and at scale 0. play emptied the list and recorded pellets keep their mark, so
        // the ten belong to this throw alone.
        noteProjectiles();
        ASSERT_EQ(seen.size(), 10u);
        for (const Seen& pellet : seen) {
            EXPECT_EQ(pellet.position, from);
            EXPECT_EQ(pellet.hitWidth, 100);
            EXPECT_EQ(pellet.attackPoint, 7);
            EXPECT_EQ(pellet.stampId, "stamp_test");
            EXPECT_EQ(pellet.scaleX, 0.0f);
            EXPECT_EQ(pellet.dest, target);
            EXPECT_EQ(pellet.picture, "shape");
        }
        // Pellet i waits i x 0.1 s, then travels (dir x 1000, i x 100 - 1000) in 1.5 s.
        for (int i : {0, 4, 9}) {
            // The middle of the flight of pellet i, 0.75 s after its wait. Pellet 4 is seen at
            // 1.15 s, 500 across and (400 - 1000) / 2 = -300 in height. The indices must rise,
            // because runTo cannot go back.
            runTo(0.1f * i + 0.75f);
            GameObject* pellet = seen[size_t(i)].object.get();
            ASSERT_NE(pellet, nullptr) << i;
            EXPECT_NEAR(pellet->getPositionX(), from.x + dir * 500, 0.5f) << i;
            EXPECT_NEAR(pellet->getPositionY(), from.y + (i * 100 - 1000) / 2.0f, 0.5f) << i;
            EXPECT_NEAR(pellet->getScale(), 0.5f, 1e-2f) << i;
        }
        // The last pellet ends at 0.9 + 1.5 = 2.4 s, so the throw is over before the other side
        // takes its turn. Ten pellets still make one sound.
        runTo(2.5f);
        EXPECT_EQ(played("se_sonorail_magical26.mp3"), 1);
    }
}

TEST_F(SkillProjectile, ParticlesSitOnTheNamedPartWithTheirOwnMotion) {
    struct Case {
        SkillPart part;
        Node* (*parent)(GO_Chara*);
    };
    // Pairs each part with the node expected to be the particle's parent.
    const Case cases[] = {
        {SkillPart::Actor, [](GO_Chara* a) -> Node* { return a; }},
        {SkillPart::Sprite, [](GO_Chara* a) -> Node* { return a->getSpChara(); }},
        {SkillPart::Back, [](GO_Chara* a) -> Node* { return a->getSpBack(); }},
    };
    for (const Case& c : cases) {
        Node* glow = attachParticle(bear(), {.file = "particle_mad.plist",
                                             .at = {185, 160},
                                             .scale = 0.5f,
                                             .on = c.part,
                                             .tag = GO_Chara::kEffectTag,
                                             .motion = Motion().scaleTo(1.5f, 0.2f).removeSelf()});
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->getParent(), c.parent(bear()));
        EXPECT_EQ(glow->getName(), "particle_mad.plist");
        EXPECT_EQ(glow->getTag(), GO_Chara::kEffectTag);
        EXPECT_EQ(glow->getPosition(), (Vec2{185, 160}));
        EXPECT_EQ(glow->getScale(), 0.5f);
        const WeakPtr<Node> watch(glow);
        // Halfway through the 0.2 s the scale has gone from 0.5 to 1.0; after 0.25 s in all, the
        // removal that closes the motion has happened. No skill was launched here to count from,
        // so plain run is used.
        run(0.1f);
        ASSERT_TRUE(watch);
        EXPECT_NEAR(watch->getScale(), 1.0f, 0.05f);
        run(0.15f);
        EXPECT_FALSE(watch) << "its motion removed it";
    }
    // Without a motion it stays while it burns and goes once the effect has finished.
    const WeakPtr<Node> plain(attachParticle(bear(), {.file = "particle_fire.plist"}));
    ASSERT_TRUE(plain);
    ASSERT_NE(dynamic_cast<ParticleSystem*>(plain.get()), nullptr);
    // 0.5 s falls within the burn, and 3.5 s in all lies after its end.
    run(0.5f);
    EXPECT_TRUE(plain) << "still burning";
    run(3.0f);
    EXPECT_FALSE(plain);
    EXPECT_EQ(attachParticle(nullptr, {.file = "particle_fire.plist"}), nullptr);
}

}  // namespace
}  // namespace bb::test
