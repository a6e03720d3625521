#include "engine/action/CallFunc.h"

namespace bb {

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return createWithInit<CallFunc>(std::move(fn));
}

bool CallFunc::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return true;
}

void CallFunc::update(float) {
    if (!fn_) return;
    // The call may release the last other hold on this action (a stopped sequence
    // dropped by its owner); the function object must outlive the call.
    const RefPtr<CallFunc> self(this);
    fn_();
}

RefPtr<Action> CallFunc::clone() const { return withTagOf(create(fn_)); }

}  // namespace bb
