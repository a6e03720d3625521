#pragma once

#include <cstdint>

#include "engine/action/Action.h"

namespace bb {

// Changes the target's opacity (0–255) to a value, from the one it has at the start.
class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

protected:
    uint8_t end_ = 255;
    uint8_t start_ = 255;
};

}  // namespace bb
