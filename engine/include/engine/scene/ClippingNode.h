#pragma once

#include "engine/scene/Node.h"

namespace bb {

// Shows its children only where the stencil node draws (or only where it does not,
// when inverted). The stencil is drawn in this node's space but never shown. With an
// alpha threshold below 1 only stencil pixels more opaque than the threshold count, so
// a mask picture clips to its shape; at 1 the stencil's whole footprint counts.
class ClippingNode : public Node {
public:
    static RefPtr<ClippingNode> create();
    static RefPtr<ClippingNode> create(const RefPtr<Node>& stencil);

    bool init() override;
    bool init(const RefPtr<Node>& stencil);

    void setStencil(const RefPtr<Node>& stencil);
    Node* getStencil() const { return stencil_.get(); }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    void visit(Renderer& renderer, const Affine& parentToWorld, bool parentDirty = false) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

}  // namespace bb
