#pragma once

#include "engine/base/Math.h"
#include "game/battle/GameObject.h"
#include "game/data/RefChara.h"

namespace bb {

class SC_Main;

// What an actor is doing, as the battle's hit rules see it.
enum GO_STATE : int {
    GO_STATE_NORMAL = 0,  // idle: can start a stamp and can be hit
    GO_STATE_ATTACK = 1,  // its body counts as an attack when it meets the opponent
    GO_STATE_DAMAGE = 2,  // blinking after a hit: cannot be hit again, starts no stamp
};

// The actor of one character in a battle: its picture, hp bar, state, idle bobbing and the
// standard reactions to a hit and to an ally's exit.
class GO_Chara : public GameObject {
public:
    // Action tags on an actor: the idle bobbing and a stamp's motion. A stamp may attach
    // an effect child with kEffectTag.
    static constexpr int kIdleTag = 0;
    static constexpr int kStampTag = 1;
    static constexpr int kEffectTag = 99;
    static constexpr float kPowerWidth = 200.0f;
    static constexpr float kPowerHeight = 18.0f;

    static RefPtr<GO_Chara> create();

    virtual RefChara* getRefChara() const { return refChara_.get(); }
    virtual void setRefChara(RefChara* chara) { refChara_ = RefPtr<RefChara>(chara); }
    virtual Vec2 getFirstPosi() const { return firstPosi_; }
    virtual void setFirstPosi(Vec2 position) { firstPosi_ = position; }
    virtual bool getFirstFlipX() const { return firstFlipX_; }
    virtual void setFirstFlipX(bool flip) { firstFlipX_ = flip; }
    virtual Sprite* getSpBack() const { return spBack_.get(); }
    virtual void setSpBack(Sprite* sprite) { spBack_ = sprite; }
    virtual Sprite* getSpChara() const { return spChara_.get(); }
    virtual void setSpChara(Sprite* sprite) { spChara_ = sprite; }
    virtual Sprite* getSpPower() const { return spPower_.get(); }
    virtual void setSpPower(Sprite* sprite) { spPower_ = sprite; }
    virtual Sprite* getSpPowerMax() const { return spPowerMax_.get(); }
    virtual void setSpPowerMax(Sprite* sprite) { spPowerMax_ = sprite; }
    virtual GO_STATE getState() const { return state_; }
    virtual void setState(GO_STATE state) { state_ = state; }
    // The base actor does not think; the character record does.
    virtual RefPtr<RefStamp> think(SC_Main* main, float dt);
    // Row of the line view showing the stamp this actor plays; -1 for none.
    virtual int getStampIndex() const { return stampIndex_; }
    virtual void setStampIndex(int index) { stampIndex_ = index; }
    virtual bool getGuardBreak() const { return guardBreak_; }
    virtual void setGuardBreak(bool guardBreak) { guardBreak_ = guardBreak; }

    // Builds the picture, the backing sprite and the hp bar for chara.
    void setupChara(RefChara* chara);
    // Redraws the hp bar from the character's hp.
    void updateStatus(float dt);
    // hp := clamp(hp + delta, 0, max); returns the new hp.
    int addPower(int delta);
    bool isDead() const;
    // The reaction to a hit: blinking in state 2; with knock the running stamp is cut short.
    void effectDamage(bool knock);
    // The idle bobbing, for ever.
    void goNormalMove();
    // Back to rest at home: scale, facing, rotation, no carried buff or effect. Keeps the state.
    void initState();
    // An actor whose actions have all ended goes home and bobs again.
    void ifNoStampToNormal();
    void showHp(bool show);
    // An ally leaves: blink, fade out, then marked for removal.
    void effectNakamaEnd();
    // Call-back steps of a stamp's motion that set the state to attacking or normal.
    RefPtr<FiniteTimeAction> stateAttack();
    RefPtr<FiniteTimeAction> stateNormal();

private:
    RefPtr<FiniteTimeAction> setStateAction(GO_STATE state);

    RefPtr<RefChara> refChara_;
    Vec2 firstPosi_;
    bool firstFlipX_ = false;
    // Children of this actor, owned through the node tree.
    WeakPtr<Sprite> spBack_;
    WeakPtr<Sprite> spChara_;
    WeakPtr<Sprite> spPower_;
    WeakPtr<Sprite> spPowerMax_;
    GO_STATE state_ = GO_STATE_NORMAL;
    int stampIndex_ = -1;
    bool guardBreak_ = false;
};

}  // namespace bb
