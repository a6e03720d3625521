#pragma once

#include "engine/action/FadeTo.h"

namespace bb {

// Fades the target to fully opaque.
class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }
    RefPtr<Action> clone() const override;
};

}  // namespace bb
