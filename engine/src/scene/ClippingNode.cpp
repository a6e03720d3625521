#include "engine/scene/ClippingNode.h"

#include "engine/core/Renderer.h"

namespace bb {

RefPtr<ClippingNode> ClippingNode::create() { return createWithInit<ClippingNode>(); }
RefPtr<ClippingNode> ClippingNode::create(const RefPtr<Node>& stencil) {
    return createWithInit<ClippingNode>(stencil);
}

bool ClippingNode::init() { return true; }

bool ClippingNode::init(const RefPtr<Node>& stencil) {
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(const RefPtr<Node>& stencil) {
    if (stencil_ == stencil) return;
    // The stencil is not a child, but it animates like one while the node runs.
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    stencil_ = stencil;
    if (stencil_ && running_) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const Affine& parentToWorld, bool parentDirty) {
    if (!visible_) return;
    // An absent or hidden stencil covers nothing: only an inverted clip shows its content.
    if (!stencil_ || !stencil_->isVisible()) {
        if (inverted_) Node::visit(renderer, parentToWorld, parentDirty);
        return;
    }
    // A backend that cannot clip draws the content unclipped rather than hiding it.
    if (!renderer.supportsClipping()) {
        Node::visit(renderer, parentToWorld, parentDirty);
        return;
    }
    const Affine world = parentToWorld * getNodeToParentTransform();
    renderer.beginClipping(alphaThreshold_, inverted_);
    ++maskVisits_;
    stencil_->visit(renderer, world, parentDirty);
    --maskVisits_;
    renderer.beginClippedContent();
    Node::visit(renderer, parentToWorld, parentDirty);
    renderer.endClipping();
}

}  // namespace bb
