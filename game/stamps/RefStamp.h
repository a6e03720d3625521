#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"
#include "game/battle/GameTimer.h"
#include "game/core/Lang.h"

namespace bb {

class GO_Chara;
class SC_Main;

enum StampState : int32_t {
    STAMP_READY = 1,
    STAMP_ASLEEP = 2,  // owner sleeps: keeps charging, cannot be played
    STAMP_SEALED = 3,  // sealed: no charge, cannot be played
};

enum StampRank : int32_t {
    STAMP_RANK_NORMAL = 10,
    STAMP_RANK_MAMA_RARE = 20,
    STAMP_RANK_MAJI_RARE = 30,
    STAMP_RANK_MAJI_HANAPANEE_RARE = 40,
    STAMP_RANK_MARVELOUS = 50,
};

// One skill of a fighter: name, picture and charge timer, plus the code that plays it in
// battle (the subclasses). The battle decides when a stamp launches; the record says
// whether it may and how strong it hits.
class RefStamp : public Ref {
public:
    static constexpr float kDefaultCharge = 100.0f;

    ~RefStamp() override;
    bool init();

    // What the catalogue gives every stamp; the stamp id is set on its own.
    void setup(std::string name, std::string detail, std::string imgId, int32_t rank, int32_t money,
               float limitTime);

    virtual std::string getName() const { return tr(name_); }
    virtual void setName(std::string name) { name_ = std::move(name); }
    virtual std::string getDetail() const { return tr(detail_); }
    virtual void setDetail(std::string detail) { detail_ = std::move(detail); }
    virtual std::string getImgId() const { return imgId_; }
    virtual void setImgId(std::string imgId) { imgId_ = std::move(imgId); }
    virtual std::string getStampId() const { return stampId_; }
    virtual void setStampId(std::string id) { stampId_ = std::move(id); }
    virtual int32_t getRank() const { return rank_; }
    virtual void setRank(int32_t rank) { rank_ = rank; }
    virtual int32_t getMoney() const { return money_; }
    virtual void setMoney(int32_t money) { money_ = money; }
    // The charge timer; a stamp always has one after init.
    virtual GameTimer* getTimer() const { return timer_.get(); }
    virtual void setTimer(std::unique_ptr<GameTimer> timer);
    virtual bool getPlaying() const { return playing_; }
    virtual void setPlaying(bool playing) { playing_ = playing; }
    // Copies of this stamp the player owns (0..9); 0 for everyone else's stamps.
    virtual int32_t getBattleNum() const { return battleNum_; }
    virtual void setBattleNum(int32_t count) { battleNum_ = count; }

    // The command skill, run on the actor. A stamp without one does nothing.
    virtual void playCmdStamp(SC_Main* main, GO_Chara* actor);
    // Asked every frame for auto stamps; true fires the stamp now. Without an override a
    // stamp never fires by itself.
    virtual bool doAutoStampPlay(SC_Main* main, GO_Chara* actor);
    virtual void playAutoStamp(SC_Main* main, GO_Chara* actor);

    virtual StampState getState() const { return state_; }
    virtual void setState(StampState state) { state_ = state; }

    // The stamp's own part of the launch test: charged and neither asleep nor sealed.
    bool doCmdStampPlay() const;
    // The last step of every skill sequence: the stamp is no longer playing. The step does not
    // keep the stamp alive; if the stamp is gone by then it does nothing.
    RefPtr<FiniteTimeAction> playEndAction();

    // Size of a hit or a heal from the actor's attack (or defence) value; more owned copies
    // make it grow from x1 up to x(1 + rate). Any actor whose getRefChara() leads to the
    // character record will do.
    template <class Actor>
    int32_t calcAttackPoint(int32_t base, float rate, const Actor* actor, float coef) const {
        const auto* chara = actor ? rawPointer(actor->getRefChara()) : nullptr;
        return scalePoint(base, rate, chara ? chara->getAtk()->getValue() : 0, coef);
    }
    template <class Actor>
    int32_t calcCurePoint(int32_t base, float rate, const Actor* actor, float coef) const {
        const auto* chara = actor ? rawPointer(actor->getRefChara()) : nullptr;
        return scalePoint(base, rate, chara ? chara->getDef()->getValue() : 0, coef);
    }
    // The shared formula on a given stat value; the truncation to int happens before the
    // owned-copies factor, so base 10 + 1 x 1.2 counts as 11.
    int32_t scalePoint(int32_t base, float rate, int32_t stat, float coef) const;

private:
    template <class P>
    static auto* rawPointer(const P& p) {
        if constexpr (std::is_pointer_v<P>) {
            return p;
        } else {
            return p.get();
        }
    }

    std::string name_;
    std::string detail_;
    std::string imgId_;
    std::string stampId_;
    int32_t rank_ = 0;
    int32_t money_ = 0;
    std::unique_ptr<GameTimer> timer_ = std::make_unique<GameTimer>(kDefaultCharge);
    bool playing_ = false;
    int32_t battleNum_ = 0;
    StampState state_ = STAMP_READY;
};

// Builds any stamp class: construct, init, empty when init fails.
template <class T>
RefPtr<RefStamp> makeStamp() {
    return createWithInit<T>();
}

// Auto stamps that fire once, on the first frame of a battle, whatever their timer says.
// The battle builds its enemy anew for every battle, so a fresh record means a fresh chance.
class RefStampOncePerBattle : public RefStamp {
public:
    bool doAutoStampPlay(SC_Main* main, GO_Chara* actor) override;
    virtual bool getPlayed() const { return played_; }
    virtual void setPlayed(bool played) { played_ = played; }

private:
    bool played_ = false;
};

}  // namespace bb
