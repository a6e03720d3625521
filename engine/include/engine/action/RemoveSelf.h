#pragma once

#include "engine/action/Action.h"

namespace bb {

// Removes the target from its parent with cleanup, which stops the target's actions
// (the sequence holding this one included).
class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create();
    bool init() { return true; }
    void update(float t) override;
    RefPtr<Action> clone() const override;
};

}  // namespace bb
