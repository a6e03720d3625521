#pragma once

#include "engine/action/Action.h"

namespace bb {

// Flips the target's visibility.
class ToggleVisibility : public ActionInstant {
public:
    static RefPtr<ToggleVisibility> create();
    bool init() { return true; }
    void update(float t) override;
    RefPtr<Action> clone() const override;
};

}  // namespace bb
