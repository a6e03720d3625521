#pragma once

#include "engine/action/ActionEase.h"

namespace bb {

// Slow at both ends along half a cosine.
class EaseSineInOut : public ActionEase {
public:
    // Empty when action is null.
    static RefPtr<EaseSineInOut> create(const RefPtr<FiniteTimeAction>& action);
    bool init(const RefPtr<FiniteTimeAction>& action) { return initWithAction(action); }
    RefPtr<Action> clone() const override;

protected:
    float ease(float t) const override;
};

}  // namespace bb
