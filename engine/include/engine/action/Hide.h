#pragma once

#include "engine/action/Action.h"

namespace bb {

// Makes the target invisible.
class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    bool init() { return true; }
    void update(float t) override;
    RefPtr<Action> clone() const override;
};

}  // namespace bb
