#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/WeakPtr.h"
#include "game/battle/GO_Chara.h"
#include "game/stamps/RefStamp.h"
#include "support/BattleFixture.h"
#include "support/RecordingAudioEngine.h"

namespace bb::test {

// A battle of the bear against one madani, the madani standing still at home, in which a test
// plays a skill and looks at the actors at chosen times after the launch. Both fighters have
// hp to spare, so no hit ends the battle.
class SkillBattle : public BattleFixture {
protected:
    // What a projectile looked like on the frame it appeared.
    struct Seen {
        float time;
        Vec2 position;
        int hitWidth, hitHeight, attackPoint;
        std::string stampId;
        float scaleX, scaleY, rotation;
        Vec2 anchor;
        GO_Chara* owner;
        GO_Chara* dest;
        bool hasBuff;
        std::string picture;  // the picture's file, or "shape" for a drawn one
        WeakPtr<GameObject> object;
    };

    void SetUp() override;

    // Keeps an actor still at home: the battle resets and bobs only actors without actions.
    void hold(GO_Chara* actor);
    // Launches the stamp on the actor as a press does: idle bobbing stopped, stamp playing.
    // Times of runTo count from here.
    void play(RefStamp& stamp, GO_Chara* actor);
    // Runs frames until t seconds have passed since the launch, noting new projectiles.
    void runTo(float t);
    float now() const { return static_cast<float>(frames_) * kFrame; }

    // The bear's attack and defence values (maximum and current).
    void setBear(int atk, int def);
    // The seeded generator set so that its next draw modulo n is r.
    static void seedNextDraw(int n, int r);

    // Every line posted to the line view so far, oldest first.
    std::vector<std::string> lines() const;
    // Sound effects played since the launch.
    std::vector<std::string> sounds() const;
    int played(const std::string& file) const;
    // Children of node whose name is `name`.
    static int countNamed(const Node* node, const std::string& name);
    int hp(GO_Chara* actor) const;

    // Notes the projectiles that appeared since the last look (runTo looks after every frame).
    void noteProjectiles();

    std::shared_ptr<RecordingAudioEngine> audio = std::make_shared<RecordingAudioEngine>();
    std::vector<Seen> seen;  // projectiles in order of appearance

private:
    int frames_ = 0;
    size_t soundsBefore_ = 0;
};

}  // namespace bb::test
