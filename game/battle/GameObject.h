#pragma once

#include <string>

#include "engine/action/Action.h"
#include "engine/base/WeakPtr.h"
#include "engine/scene/Sprite.h"
#include "game/stamps/RefBuff.h"

namespace bb {

class GO_Chara;

// Anything in a battle that can hit or be hit: a sprite with a hit box, the actor it is aimed
// at, the actor that made it, an attack value and a buff to hand over. Skills make plain ones
// for punches, projectiles and fields; the actors are GO_Chara.
class GameObject : public Sprite {
public:
    // Only children with this tag are removed by the battle's end-of-frame clean-up.
    static constexpr int kTag = 99999;

    static RefPtr<GameObject> create();
    bool init() override;

    // Set to have the battle remove the object at the end of the frame.
    virtual bool getFlagDelete() const { return flagDelete_; }
    virtual void setFlagDelete(bool flag) { flagDelete_ = flag; }
    // Half-extents of the hit box; 0 x 0 never hits.
    virtual int getHitWidth() const { return hitWidth_; }
    virtual void setHitWidth(int width) { hitWidth_ = width; }
    virtual int getHitHeight() const { return hitHeight_; }
    virtual void setHitHeight(int height) { hitHeight_ = height; }
    // The actor aimed at: it decides which side the object can hurt. Not owned.
    virtual GO_Chara* getDestChara() const { return destChara_.get(); }
    virtual void setDestChara(GO_Chara* chara) { destChara_ = chara; }
    // The actor that made it. Not owned.
    virtual GO_Chara* getOwnChara() const { return ownChara_.get(); }
    virtual void setOwnChara(GO_Chara* chara) { ownChara_ = chara; }
    virtual int getAttackPoint() const { return attackPoint_; }
    virtual void setAttackPoint(int point) { attackPoint_ = point; }
    virtual std::string getStampId() const { return stampId_; }
    virtual void setStampId(const std::string& id) { stampId_ = id; }
    // Given to whoever it hits; may be none.
    virtual RefBuff* getBuff() const { return buff_.get(); }
    virtual void setBuff(RefBuff* buff) { buff_ = RefPtr<RefBuff>(buff); }
    // The attacker heals half the damage it deals, plus 1.
    virtual bool getAbsorb() const { return absorb_; }
    virtual void setAbsorb(bool absorb) { absorb_ = absorb; }

    // A call-back step that marks the object for removal; effects end their sequences with it.
    RefPtr<FiniteTimeAction> playDeleteCallFunc();

private:
    bool flagDelete_ = false;
    int hitWidth_ = 0;
    int hitHeight_ = 0;
    WeakPtr<GO_Chara> destChara_;
    WeakPtr<GO_Chara> ownChara_;
    int attackPoint_ = 0;
    std::string stampId_;
    RefPtr<RefBuff> buff_;
    bool absorb_ = false;
};

}  // namespace bb
