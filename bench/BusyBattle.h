#pragma once
// The busy battle the benchmarks measure: both fighters in the middle of a motion, an ally on the
// field, buffs on both sides and N projectiles flying, none of which ever ends the fight.
#include <memory>

#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/services/SeededUniformSource.h"
#include "engine/services/Services.h"
#include "game/battle/BattleSimulator.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/LayerManager.h"
#include "game/battle/SC_Main.h"
#include "game/core/GameManager.h"
#include "game/core/SoundUtil.h"
#include "game/data/StampFactory.h"

namespace bb::bench {

constexpr float kFrame = 1.0f / 60.0f;

class StoppedClock : public Clock {
public:
    int64_t now() const override { return 1'700'000'000; }
};

// A back-and-forth motion with the stamp tag, as a skill would run.
inline void act(Node* node, Vec2 swing) {
    auto motion =
        RepeatForever::create(Sequence::create(MoveBy::create(0.5f, swing), MoveBy::create(0.5f, -swing)));
    motion->setTag(GO_Chara::kStampTag);
    node->runAction(motion);
}

inline void addBuffs(RefChara* chara, std::initializer_list<BuffType> types) {
    for (const BuffType type : types) {
        auto b = RefBuff::create();
        b->setup(1000.0f, 100, type);
        chara->addBuff(b);
    }
}

// A battle against the first Ma of mission 2, set up busy, with `projectiles` shots in the air.
class BusyBattle {
public:
    explicit BusyBattle(int projectiles) {
        Services::setPreferences(std::make_shared<MemoryPreferenceStore>());
        Services::setClock(std::make_shared<StoppedClock>());
        Services::setUniform(std::make_shared<SeededUniformSource>(1));
        GameManager::getInstance()->load();
        BattleSimulator::selectStage("mission02", "stage01");
        scene_ = SC_Main::createScene("");
        for (const auto& child : scene_->getChildren()) {
            if (auto* m = dynamic_cast<SC_Main*>(child.get())) main_ = m;
        }
        Director* director = Director::getInstance();
        director->runWithScene(scene_);
        for (int i = 0; i < 60; ++i) director->step(kFrame);  // the Ma walks in
        makeBusy(projectiles);
        for (int i = 0; i < 10; ++i) director->step(kFrame);
    }
    ~BusyBattle() {
        scene_ = nullptr;
        Director::destroyInstance();
        GameManager::destroyInstance();
        SoundUtil::destroyInstance();
        Services::reset();
    }

private:
    void makeBusy(int projectiles) {
        GO_Chara* bear = main_->getPlayerGo();
        GO_Chara* ma = main_->getEnemyGo();
        // Millions of frames are measured: the stage clock must not end the battle.
        main_->setTimeLimitFlag(false);
        // Nothing charges into a launch: the frame stays the same frame after frame.
        for (RefChara* c : {bear->getRefChara(), ma->getRefChara()}) {
            c->getHp()->setMax(1'000'000);
            c->getHp()->setValue(1'000'000);
            for (auto& s : c->getCmdStampList()) s->getTimer()->setLimitTimer(1e9f);
            for (auto& s : c->getAutoStampList()) s->getTimer()->setLimitTimer(1e9f);
        }
        for (GO_Chara* go : {bear, ma}) {
            go->setState(GO_STATE_ATTACK);
            act(go, {40, 0});
        }
        addBuffs(bear->getRefChara(), {BUFF_ATK_UP, BUFF_DEF_UP, BUFF_POISON});
        addBuffs(ma->getRefChara(), {BUFF_ATK_DOWN, BUFF_SHIELD});

        auto allyChara = StampFactory::getInstance()->createChara("madani");
        allyChara->setSummonOwnerChara(bear->getRefChara());
        allyChara->setNakamaState(NAKAMA_ACTION);
        // Its stamp keeps playing, so it stays on the field instead of leaving.
        allyChara->getCmdStampList().front()->setPlaying(true);
        RefPtr<GO_Chara> ally = main_->createChara(allyChara.get(), true);
        ally->setName(SC_Main::kNakamaPlayer);
        ally->setHitWidth(150);
        ally->setHitHeight(150);
        ally->setDestChara(ma);
        ally->setOwnChara(bear);
        ally->showHp(false);
        ally->setPositionY(700);
        act(ally.get(), {0, 60});
        main_->getLayerManager()->getChildByTag(SC_Main::kLayerNakama)->addChild(ally);

        // Shots circle high above the fighters, half aimed at each side: tested every frame,
        // never hitting.
        Node* layer = main_->getLayerManager()->getChildByTag(SC_Main::kLayerProjectile);
        for (int i = 0; i < projectiles; ++i) {
            auto shot = GameObject::create();
            shot->setPosition(float(20 + (i * 37) % 600), 900.0f + float(i % 7) * 20);
            shot->setHitWidth(60);
            shot->setHitHeight(60);
            shot->setAttackPoint(10);
            shot->setDestChara(i % 2 ? bear : ma);
            shot->setOwnChara(i % 2 ? ma : bear);
            auto fly = RepeatForever::create(
                Sequence::create(MoveBy::create(0.8f, {30, 10}), MoveBy::create(0.8f, {-30, -10})));
            shot->runAction(fly);
            layer->addChild(shot);
        }
    }

    RefPtr<Scene> scene_;
    SC_Main* main_ = nullptr;
};

}  // namespace bb::bench
