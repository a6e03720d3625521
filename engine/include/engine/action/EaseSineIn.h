#pragma once

#include "engine/action/ActionEase.h"

namespace bb {

// Starts slowly along a quarter sine.
class EaseSineIn : public ActionEase {
public:
    // Empty when action is null.
    static RefPtr<EaseSineIn> create(const RefPtr<FiniteTimeAction>& action);
    bool init(const RefPtr<FiniteTimeAction>& action) { return initWithAction(action); }
    RefPtr<Action> clone() const override;

protected:
    float ease(float t) const override;
};

}  // namespace bb
