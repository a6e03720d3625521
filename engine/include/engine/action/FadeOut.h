#pragma once

#include "engine/action/FadeTo.h"

namespace bb {

// Fades the target to fully transparent.
class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    RefPtr<Action> clone() const override;
};

}  // namespace bb
