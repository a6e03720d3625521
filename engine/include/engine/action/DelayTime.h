#pragma once

#include "engine/action/Action.h"

namespace bb {

// Waits: does nothing for its duration.
class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    RefPtr<Action> clone() const override;
};

}  // namespace bb
