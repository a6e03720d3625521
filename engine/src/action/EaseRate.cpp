/*
 * Stores an easing rate, logging zero or less and replacing it with 1, which eases linearly.
 */
#include "engine/action/EaseRate.h"

#include "engine/base/Log.h"

namespace bb {

bool EaseRate::init(const RefPtr<FiniteTimeAction>& action, float rate) {
    rate_ = rate;
    if (rate <= 0) {
        logWarn("ease: rate %g is not positive, easing linearly", static_cast<double>(rate));
        rate_ = 1;
    }
    return initWithAction(action);
}

}  // namespace bb
