#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "MaSkillScript.h"
#include "engine/core/Director.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/LayerManager.h"
#include "game/battle/SC_Main.h"
#include "game/battle/StampLineView.h"
#include "game/data/StampFactory.h"
#include "support/BattleFixture.h"

namespace bb::test {

// Positions on the field are checked to half a point: that covers the frame steps and nothing more.
inline constexpr float kAt = 0.5f;

// The Ma-skill battle with what the scripts do not cover: a Ma summoned as the bear's ally, and
// heals. The madani stands at (530, 300), the bear at (106, 300).
class MaSkillField : public MaSkill {
protected:
    static constexpr Vec2 kMaHome{530, 300};
    static constexpr Vec2 kBearHome{106, 300};

    RefStamp& launchOnMa(Maker make) { return launch(make, 0, true); }

    // Calls the Ma `id` as the bear's ally, its attack and defence both `maValue` (the bear's
    // ma), and runs until it has walked in and started its first stamp. None when it never comes.
    GO_Chara* summonAlly(const std::string& id, int maValue) {
        RefChara* chara = bear()->getRefChara();
        chara->getMa()->setMax(maValue);
        chara->getMa()->setValue(maValue);
        RefPtr<RefChara> ally = StampFactory::getInstance()->createChara(id);
        if (!ally) return nullptr;
        ally->setTimerSummons(std::make_unique<GameTimer>(30));
        chara->setNakamaCharaList({ally});
        chara->getSummonPower()->setTime(31);
        battle()->pressNakamaButton();
        for (float t = 0; t < 3; t += kFrame) {
            GO_Chara* go = battle()->getNakamaGo(SC_Main::kNakamaPlayer);
            if (go && go->getRefChara()->getNakamaState() == NAKAMA_ACTION) return go;
            Director::getInstance()->step(kFrame);
        }
        return nullptr;
    }

    // The ally drops the stamp it came with and plays a new one of that class instead, from its
    // home (the bear's); it stays on the field while that one plays.
    RefStamp& launchOnAlly(GO_Chara* ally, Maker make) {
        RefChara* chara = ally->getRefChara();
        ally->stopActionByTag(GO_Chara::kStampTag);
        for (auto& own : chara->getCmdStampList()) own->setPlaying(false);
        stamp = make();
        stamp->setStampId("stamp_under_test");
        chara->getCmdStampList().push_back(stamp);
        play(*stamp, ally);
        return *stamp;
    }

    // The projectiles on the field now, oldest first.
    std::vector<GameObject*> projectiles() const {
        std::vector<GameObject*> out;
        Node* layer = battle()->getLayerManager()->getChildByTag(SC_Main::kLayerProjectile);
        for (const auto& child : layer->getChildren())
            if (auto* object = dynamic_cast<GameObject*>(child.get())) out.push_back(object);
        return out;
    }

    // A heal of a launched skill: its particle on the actor (and its sound, if any) at one moment,
    // `amount` more hp for `healed` at another. `healed` starts at 100 of 200.
    void checkCure(GO_Chara* actor, GO_Chara* healed, float effectAt, const char* sound, float healAt,
                   int amount) {
        RefChara* chara = healed->getRefChara();
        chara->getHp()->setMax(200);
        chara->getHp()->setValue(100);
        const auto particles = [actor] { return countNamed(actor, "particle_girl_cure.plist"); };
        if (effectAt > 0) {
            runTo(effectAt - kJustAfter);
            EXPECT_EQ(particles(), 0);
        }
        runTo(effectAt + kJustAfter / 2);
        EXPECT_EQ(particles(), 1);
        if (sound) {
            EXPECT_EQ(played(sound), 1);
        }
        runTo(healAt - kJustAfter / 2);
        EXPECT_EQ(hp(healed), 100) << "the heal comes later";
        runTo(healAt + kJustAfter / 2);
        EXPECT_EQ(hp(healed), 100 + amount);
    }
};

// A battle against one Ma as the catalogue makes it, for the stamps that fire by themselves.
class MaBattle : public BattleFixture {
protected:
    // Starts a battle against `id`; returns once its entrance has ended and the battle runs.
    void fight(const std::string& id) {
        startBattle({id});
        ASSERT_TRUE(runUntilUnlocked());
        for (GO_Chara* fighter : {bear(), ma()}) {
            fighter->getRefChara()->getHp()->setMax(9999);
            fighter->getRefChara()->getHp()->setValue(9999);
        }
    }

    // The Ma's first auto stamp changes the line view's scenery (layers firstTag..lastTag) 0.3 s
    // after it fires on the first frame of the battle, and never again in that battle.
    template <class Stamp>
    void checkSceneryOnce(const std::string& id, int firstTag, int lastTag) {
        fight(id);
        const RefPtr<RefStamp> once = ma()->getRefChara()->getAutoStampList().at(0);
        ASSERT_NE(dynamic_cast<Stamp*>(once.get()), nullptr);
        run(kFrame);
        EXPECT_EQ(posted(once.get()), 1) << "fires on the first frame, whatever its timer";
        run(0.25f);
        EXPECT_EQ(scenery(lastTag), 0);
        run(0.1f);
        for (int tag = firstTag; tag <= lastTag; ++tag) {
            EXPECT_EQ(scenery(tag), 1) << tag;
        }
        run(10);
        EXPECT_EQ(posted(once.get()), 1);
        EXPECT_EQ(scenery(lastTag), 1) << "never again in this battle";
    }

    // How many scenery layers with that tag the line view has.
    int scenery(int tag) const {
        int n = 0;
        for (const auto& child : battle()->getStampLineView()->getBgBase()->getChildren())
            n += child->getTag() == tag;
        return n;
    }

    // How often the stamp was posted to the line view.
    int posted(const RefStamp* stamp) const {
        const auto list = battle()->getStampLineView()->getStampList();
        return int(std::count_if(list.begin(), list.end(), [&](const auto& s) { return s.get() == stamp; }));
    }
};

}  // namespace bb::test
