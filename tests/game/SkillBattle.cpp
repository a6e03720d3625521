/*
 * Drives one battle frame by frame so that tests can look at it at exact times after a skill is
 * launched. SetUp brings the battle to its unlocked state, quiets the enemy and parks the madani
 * at home. A launch through play restarts the clock, the projectile list and the sound mark
 * together; runTo then steps the Director, counts frames and records new projectiles after each
 * one. The query helpers read what the battle and the recording audio engine hold at that moment,
 * so they belong after the runTo whose instant they test.
 */
#include "SkillBattle.h"

#include <algorithm>
#include <filesystem>

#include "engine/action/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/Texture.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"
#include "engine/services/Services.h"
#include "game/battle/LayerManager.h"
#include "support/LineViewLog.h"

namespace bb::test {
namespace {

constexpr int kHoldTag = 77;
// Written over a projectile's own name once it is recorded, so that later frames skip it.
constexpr const char* kSeen = "seen";

// Looks at the first child only. A name wins over the texture's file name, and an object without
// children gives an empty string.
std::string pictureOf(const Node& object) {
    if (object.getChildren().empty()) return "";
    const Node* picture = object.getChildren().front().get();
    if (!picture->getName().empty()) return picture->getName();
    if (const auto* sprite = dynamic_cast<const Sprite*>(picture)) {
        const Texture* texture = sprite->getTexture();
        return texture ? std::filesystem::path(texture->getSourcePath()).filename().string() : "sprite";
    }
    if (dynamic_cast<const DrawNode*>(picture)) return "shape";
    return "node";
}

}  // namespace

void SkillBattle::SetUp() {
    BattleFixture::SetUp();
    Services::setAudio(audio);
    startBattle({"madani"});
    ASSERT_TRUE(runUntilUnlocked());
    // The madani walks in, bobbing, after the unlock; let it arrive.
    for (int i = 0; i < 600 && ma()->getNumberOfRunningActions() > 1; ++i) run(kFrame);
    // The loop gives up after 600 frames, so a madani that never arrives fails here and not in a
    // test.
    ASSERT_EQ(ma()->getNumberOfRunningActions(), 1u);
    quietEnemy();
    for (GO_Chara* fighter : {bear(), ma()}) {
        fighter->getRefChara()->getHp()->setMax(9999);
        fighter->getRefChara()->getHp()->setValue(9999);
    }
    hold(ma());
}

void SkillBattle::hold(GO_Chara* actor) {
    actor->stopActionByTag(GO_Chara::kIdleTag);
    actor->setPosition(actor->getFirstPosi());
    RefPtr<Action> still = DelayTime::create(1e6f);
    still->setTag(kHoldTag);
    actor->runAction(still);
}

void SkillBattle::play(RefStamp& stamp, GO_Chara* actor) {
    actor->stopActionByTag(GO_Chara::kIdleTag);
    actor->stopActionByTag(kHoldTag);
    actor->setPosition(actor->getFirstPosi());
    frames_ = 0;
    seen.clear();
    // Taken before the stamp runs, so that sounds made during the launch itself are counted.
    soundsBefore_ = audio->effects().size();
    stamp.setPlaying(true);
    stamp.playCmdStamp(battle(), actor);
}

void SkillBattle::runTo(float t) {
    // The target is absolute, so a time already passed runs nothing. The margin absorbs rounding
    // in now(), which could otherwise add a frame when t falls on a frame boundary.
    while (now() < t - 1e-4f) {
        Director::getInstance()->step(kFrame);
        ++frames_;
        noteProjectiles();
    }
}

void SkillBattle::noteProjectiles() {
    Node* layer = battle()->getLayerManager()->getChildByTag(SC_Main::kLayerProjectile);
    for (const auto& child : layer->getChildren()) {
        auto* object = dynamic_cast<GameObject*>(child.get());
        if (!object || object->getName() == kSeen) continue;
        object->setName(kSeen);
        seen.push_back({now(), object->getPosition(), object->getHitWidth(), object->getHitHeight(),
                        object->getAttackPoint(), object->getStampId(), object->getScaleX(),
                        object->getScaleY(), object->getRotation(), object->getAnchorPoint(),
                        object->getOwnChara(), object->getDestChara(), object->getBuff() != nullptr,
                        pictureOf(*object), WeakPtr<GameObject>(object)});
    }
}

void SkillBattle::setBear(int atk, int def) {
    RefChara* chara = bear()->getRefChara();
    chara->getAtk()->setMax(atk);
    chara->getAtk()->setValue(atk);
    chara->getDef()->setMax(def);
    chara->getDef()->setValue(def);
}

// Tries seeds 1, 2, 3 and so on with a generator of its own, then gives the first match to the
// service. r must lie between 0 and n - 1 or the search never ends, and a draw made before the one
// under test uses the prepared value up.
void SkillBattle::seedNextDraw(int n, int r) {
    for (int64_t seed = 1;; ++seed) {
        Rand48 probe;
        probe.seed(seed);
        if (probe.next() % n == r) {
            Services::rand48().seed(seed);
            return;
        }
    }
}

std::vector<std::string> SkillBattle::lines() const {
    std::vector<std::string> out;
    for (const PostedLine& line : postedLines(battle())) out.push_back(line.text);
    return out;
}

std::vector<std::string> SkillBattle::sounds() const {
    std::vector<std::string> out;
    const auto& effects = audio->effects();
    for (size_t i = soundsBefore_; i < effects.size(); ++i) out.push_back(effects[i].file);
    return out;
}

int SkillBattle::played(const std::string& file) const {
    const std::vector<std::string> all = sounds();
    return static_cast<int>(std::count(all.begin(), all.end(), file));
}

int SkillBattle::countNamed(const Node* node, const std::string& name) {
    int n = 0;
    for (const auto& child : node->getChildren()) n += child->getName() == name ? 1 : 0;
    return n;
}

int SkillBattle::hp(GO_Chara* actor) const { return actor->getRefChara()->getHp()->getValue(); }

}  // namespace bb::test
