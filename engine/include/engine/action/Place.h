#pragma once

#include "engine/action/Action.h"
#include "engine/base/Math.h"

namespace bb {

// Puts the target at a position at once.
class Place : public ActionInstant {
public:
    static RefPtr<Place> create(Vec2 position);
    bool init(Vec2 position);
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    Vec2 position_;
};

}  // namespace bb
