#pragma once

#include "engine/action/ActionEase.h"

namespace bb {

// Ends slowly along a quarter sine.
class EaseSineOut : public ActionEase {
public:
    // Empty when action is null.
    static RefPtr<EaseSineOut> create(const RefPtr<FiniteTimeAction>& action);
    bool init(const RefPtr<FiniteTimeAction>& action) { return initWithAction(action); }
    RefPtr<Action> clone() const override;

protected:
    float ease(float t) const override;
};

}  // namespace bb
