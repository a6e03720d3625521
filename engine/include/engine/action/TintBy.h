#pragma once

#include <cstdint>

#include "engine/action/Action.h"
#include "engine/base/Color.h"

namespace bb {

// Shifts the target's colour by per-channel amounts from its colour at the start;
// channels stop at 0 and 255.
class TintBy : public ActionInterval {
public:
    static RefPtr<TintBy> create(float duration, int16_t red, int16_t green, int16_t blue);
    bool init(float duration, int16_t red, int16_t green, int16_t blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

protected:
    int16_t delta_[3] = {0, 0, 0};
    Color3B start_;
};

}  // namespace bb
