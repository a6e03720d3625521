#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/WeakPtr.h"
#include "game/battle/GameTimer.h"
#include "game/core/Lang.h"
#include "game/data/RefDrop.h"
#include "game/data/RefStatus.h"
#include "game/stamps/RefBuff.h"
#include "game/stamps/RefStamp.h"

namespace bb {

class GO_Chara;
class SC_Main;
class RefChara;

// Where a summoned ally is in its appearance; a character that is never summoned stays at 1.
enum NakamaState : int32_t {
    NAKAMA_CREATED = 0,
    NAKAMA_ENTER = 1,
    NAKAMA_ACTION = 2,  // its stamp is running: only now does it hit or get knocked out
    NAKAMA_END = 3,
};

// Summon level; setupSummonType turns it into the summon cost.
enum SummonType : int32_t {
    SUMMON_LV1 = 1,
    SUMMON_LV2 = 2,
    SUMMON_LV3 = 3,
};

// The events on which a character may say a line in the battle chat.
enum ReactionType : int32_t {
    REACTION_DAMAGE = 100,
    REACTION_BIG_DAMAGE = 101,
    REACTION_POISON = 201,
    REACTION_SLEEP = 202,
    REACTION_SUMMON = 901,  // the line may hold one %s for the ally's name
    REACTION_DEFEATED = 999,
};

using StampList = std::vector<RefPtr<RefStamp>>;
using CharaList = std::vector<RefPtr<RefChara>>;
using BuffList = std::vector<RefPtr<RefBuff>>;

// A fighter: the bear, a Ma, or an ally one of them calls in. The concrete classes (one per
// kind of character) only change what it says; choosing stamps is the same rule for all.
class RefChara : public Ref {
public:
    static constexpr float kDefaultSummonCost = 10.0f;
    static constexpr float kSummonPowerLimit = 90.0f;

    ~RefChara() override;
    bool init();

    virtual std::string getCharaId() const { return charaId_; }
    virtual void setCharaId(std::string id) { charaId_ = std::move(id); }
    virtual std::string getName() const { return tr(name_); }
    virtual void setName(std::string name) { name_ = std::move(name); }
    virtual std::string getDetail() const { return tr(detail_); }
    virtual void setDetail(std::string detail) { detail_ = std::move(detail); }
    virtual std::string getImgId() const { return imgId_; }
    virtual void setImgId(std::string imgId) { imgId_ = std::move(imgId); }
    virtual std::string getDetailSummons() const { return tr(detailSummons_); }
    virtual void setDetailSummons(std::string text) { detailSummons_ = std::move(text); }
    // The summon cost: the caller's gauge must reach this timer's limit.
    virtual GameTimer* getTimerSummons() const { return timerSummons_.get(); }
    virtual void setTimerSummons(std::unique_ptr<GameTimer> timer);
    virtual RefStatus* getHp() const { return hp_.get(); }
    virtual void setHp(RefPtr<RefStatus> status) { replaceStatus(hp_, std::move(status)); }
    virtual RefStatus* getAtk() const { return atk_.get(); }
    virtual void setAtk(RefPtr<RefStatus> status) { replaceStatus(atk_, std::move(status)); }
    virtual RefStatus* getDef() const { return def_.get(); }
    virtual void setDef(RefPtr<RefStatus> status) { replaceStatus(def_, std::move(status)); }
    virtual RefStatus* getSpd() const { return spd_.get(); }
    virtual void setSpd(RefPtr<RefStatus> status) { replaceStatus(spd_, std::move(status)); }
    virtual RefStatus* getMa() const { return ma_.get(); }
    virtual void setMa(RefPtr<RefStatus> status) { replaceStatus(ma_, std::move(status)); }
    // None for characters that pay nothing.
    virtual RefDrop* getDrop() const { return drop_.get(); }
    virtual void setDrop(RefPtr<RefDrop> drop) { drop_ = std::move(drop); }
    virtual int32_t getStatusState() const { return statusState_; }
    virtual void setStatusState(int32_t state) { statusState_ = state; }
    virtual NakamaState getNakamaState() const { return nakamaState_; }
    virtual void setNakamaState(NakamaState state) { nakamaState_ = state; }
    // Defeats needed before this Ma can join the bear; -1 for those that never do.
    virtual int32_t getLimitKill() const { return limitKill_; }
    virtual void setLimitKill(int32_t count) { limitKill_ = count; }
    virtual StampList& getCmdStampList() { return cmdStampList_; }
    const StampList& getCmdStampList() const { return cmdStampList_; }
    virtual void setCmdStampList(StampList list) { cmdStampList_ = std::move(list); }
    virtual StampList& getAutoStampList() { return autoStampList_; }
    const StampList& getAutoStampList() const { return autoStampList_; }
    virtual void setAutoStampList(StampList list) { autoStampList_ = std::move(list); }
    virtual CharaList& getNakamaCharaList() { return nakamaCharaList_; }
    const CharaList& getNakamaCharaList() const { return nakamaCharaList_; }
    virtual void setNakamaCharaList(CharaList list) { nakamaCharaList_ = std::move(list); }

    // The command stamp this character wants to play now, or none.
    virtual RefPtr<RefStamp> think(SC_Main* main, GO_Chara* actor, float dt);
    // What a summoned ally plays on entering: its first command stamp, charged or not.
    virtual RefPtr<RefStamp> thinkWithNakama(SC_Main* main, GO_Chara* actor, float dt);

    virtual BuffList& getBuffList() { return buffList_; }
    const BuffList& getBuffList() const { return buffList_; }
    virtual void setBuffList(BuffList list) { buffList_ = std::move(list); }
    virtual bool isSummon(SC_Main* main, GO_Chara* actor);
    // The line said on an event; empty says nothing.
    virtual std::string reActionMsg(ReactionType type);
    virtual int32_t getSummonPriority() const { return summonPriority_; }
    virtual void setSummonPriority(int32_t priority) { summonPriority_ = priority; }
    // For a summoned ally, the fighter that called it. Not owned.
    virtual RefChara* getSummonOwnerChara() const { return summonOwnerChara_.get(); }
    virtual void setSummonOwnerChara(RefChara* owner) { summonOwnerChara_ = owner; }
    virtual float getBaseScale() const { return baseScale_; }
    virtual void setBaseScale(float scale) { baseScale_ = scale; }
    // Only stores the level; setupSummonType also sets the cost.
    virtual SummonType getSummonType() const { return summonType_; }
    virtual void setSummonType(SummonType type) { summonType_ = type; }
    // This character's own summon gauge while it fights.
    virtual GameTimer* getSummonPower() const { return summonPower_.get(); }
    virtual void setSummonPower(std::unique_ptr<GameTimer> timer);

    void addCmdStamp(RefPtr<RefStamp> stamp);
    void addAutoStamp(RefPtr<RefStamp> stamp);
    // Replace the command stamp at index, or append when index is past the end.
    void changeStampList(RefPtr<RefStamp> stamp, int index);
    // The same for allies.
    void changeCharaList(RefPtr<RefChara> chara, int index);
    // Drops every ally with chara's id.
    void removeCharaList(const RefChara* chara);
    // First command stamp with that stamp id; auto stamps are not searched.
    RefPtr<RefStamp> getStampById(const std::string& id) const;
    // True while any command stamp is playing.
    bool isPlayingStamp() const;
    // Ready for a battle: statuses full, no buffs, gauges and command stamps reset, allies too.
    void fullCare();
    // Stores the level and, for levels 1 to 3, a fresh summon cost of 30, 60 or 90.
    void setupSummonType(SummonType type);

    // False (and nothing changes) when a buff of that type is already there.
    bool addBuff(RefPtr<RefBuff> buff);
    // Removes that very buff object.
    void removeBuff(const RefBuff* buff);
    // Ends every buff of the type at the next buff pass: their counts drop to 0.
    void removeBuffType(BuffType type);
    bool isBuff(BuffType type) const;

private:
    void replaceStatus(RefPtr<RefStatus>& slot, RefPtr<RefStatus> status);

    std::string charaId_;
    std::string name_;
    std::string detail_;
    std::string imgId_;
    std::string detailSummons_;
    std::unique_ptr<GameTimer> timerSummons_ = std::make_unique<GameTimer>(kDefaultSummonCost);
    RefPtr<RefStatus> hp_ = RefStatus::create();
    RefPtr<RefStatus> atk_ = RefStatus::create();
    RefPtr<RefStatus> def_ = RefStatus::create();
    RefPtr<RefStatus> spd_ = RefStatus::create();
    RefPtr<RefStatus> ma_ = RefStatus::create();
    RefPtr<RefDrop> drop_;
    int32_t statusState_ = 0;
    NakamaState nakamaState_ = NAKAMA_ENTER;
    int32_t limitKill_ = -1;
    StampList cmdStampList_;
    StampList autoStampList_;
    CharaList nakamaCharaList_;
    BuffList buffList_;
    int32_t summonPriority_ = 0;
    WeakPtr<RefChara> summonOwnerChara_;
    float baseScale_ = 0.5f;
    SummonType summonType_ = SUMMON_LV3;
    std::unique_ptr<GameTimer> summonPower_ = std::make_unique<GameTimer>(kSummonPowerLimit);
};

}  // namespace bb
