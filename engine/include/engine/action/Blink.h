#pragma once

#include "engine/action/Action.h"

namespace bb {

// Hides and shows the target `times` times over duration, each blink starting hidden.
// The target's visibility at the start is restored when the blink ends or is stopped.
class Blink : public ActionInterval {
public:
    static RefPtr<Blink> create(float duration, int times);
    bool init(float duration, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    RefPtr<Action> clone() const override;

private:
    int times_ = 1;
    bool originalVisible_ = true;
};

}  // namespace bb
