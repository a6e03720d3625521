#pragma once

#include "engine/action/Action.h"

namespace bb {

// Makes the target visible.
class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    bool init() { return true; }
    void update(float t) override;
    RefPtr<Action> clone() const override;
};

}  // namespace bb
