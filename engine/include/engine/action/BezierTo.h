#pragma once

#include "engine/action/BezierBy.h"

namespace bb {

// Moves along a cubic Bézier given in the parent's coordinates, from wherever the node
// is when the action starts.
class BezierTo : public BezierBy {
public:
    static RefPtr<BezierTo> create(float duration, const BezierConfig& curve);
    bool init(float duration, const BezierConfig& curve);
    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override;

private:
    BezierConfig absolute_;
};

}  // namespace bb
