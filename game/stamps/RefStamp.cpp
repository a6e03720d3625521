/*
 * Holds a stamp's charge timer, play state and strength formula, with do-nothing skills for
 * subclasses to override. The timer is read without a null check, so setTimer refuses an empty
 * one. A finished skill sequence clears the playing flag through the step from playEndAction.
 */
#include "game/stamps/RefStamp.h"

#include "engine/action/CallFunc.h"
#include "engine/base/Log.h"
#include "engine/base/WeakPtr.h"

namespace bb {

RefStamp::~RefStamp() = default;

bool RefStamp::init() {
    timer_ = std::make_unique<GameTimer>(kDefaultCharge);
    playing_ = false;
    state_ = STAMP_READY;
    battleNum_ = 0;
    return true;
}

void RefStamp::setup(std::string name, std::string detail, std::string imgId, int32_t rank, int32_t money,
                     float limitTime) {
    setName(std::move(name));
    setDetail(std::move(detail));
    setImgId(std::move(imgId));
    setRank(rank);
    setMoney(money);
    timer_->setLimitTimer(limitTime);
}

void RefStamp::setTimer(std::unique_ptr<GameTimer> timer) {
    // Charging, launching and fullCare all read the timer; keep the old one rather than none.
    if (!timer) {
        logWarn("RefStamp %s: refused an empty charge timer", stampId_.c_str());
        return;
    }
    timer_ = std::move(timer);
}

void RefStamp::playCmdStamp(SC_Main*, GO_Chara*) {}

bool RefStamp::doAutoStampPlay(SC_Main*, GO_Chara*) { return false; }

void RefStamp::playAutoStamp(SC_Main*, GO_Chara*) {}

RefPtr<FiniteTimeAction> RefStamp::playEndAction() {
    WeakPtr<RefStamp> self(this);
    return CallFunc::create([self] {
        if (RefStamp* stamp = self.get()) stamp->setPlaying(false);
    });
}

// The playing flag is not part of this test, so a stamp still playing can pass.
bool RefStamp::doCmdStampPlay() const { return timer_->isFull() && state_ == STAMP_READY; }

int32_t RefStamp::scalePoint(int32_t base, float rate, int32_t stat, float coef) const {
    // The cast keeps the division fractional: 3 copies at rate 1.0 give about 1.33, so base 8,
    // stat 20 and coef 1.0 make 28, then 37.
    const float factor = static_cast<float>(battleNum_) / 9.0f * rate + 1.0f;
    const auto inner = static_cast<int32_t>(static_cast<float>(base) + static_cast<float>(stat) * coef);
    return static_cast<int32_t>(static_cast<float>(inner) * factor);
}

bool RefStampOncePerBattle::doAutoStampPlay(SC_Main*, GO_Chara*) {
    if (played_) return false;
    // Spent on the asking, before playAutoStamp runs; later calls get false until
    // setPlayed(false).
    played_ = true;
    return true;
}

}  // namespace bb
