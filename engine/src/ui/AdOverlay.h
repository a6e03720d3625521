#pragma once

#include <functional>

#include "engine/scene/Node.h"
#include "engine/services/AdPlugin.h"

namespace bb {

class Widget;

// The simulated ad as the player sees it: the game dimmed behind a card, a close
// button in the card's corner and, for a rewarded video, the seconds left and a bar
// that fills. It covers the whole design area and swallows every touch; tapping the
// card itself counts as a click on the ad. Escape closes it like the close button; whatever
// else listens for Escape should leave it alone while an overlay is on screen.
class AdOverlay : public Node {
public:
    static constexpr int kZOrder = 0x7fffffff;
    static constexpr const char* kCloseKey = "Escape";
    static Rect cardRect();
    static Rect closeButtonRect();

    static RefPtr<AdOverlay> create(AdKind kind, std::function<void()> onClose,
                                    std::function<void()> onClick);
    using Node::init;
    bool init(AdKind kind, std::function<void()> onClose, std::function<void()> onClick);

    AdKind getKind() const { return kind_; }
    // The rewarded video's seconds left of its whole length (the bar shows the part watched).
    void setRewardLeft(float seconds, float length) {
        rewardLeft_ = seconds;
        rewardLength_ = length;
    }
    float getRewardLeft() const { return rewardLeft_; }
    float getRewardLength() const { return rewardLength_; }
    // Drops the call-backs (the plug-in that set them is going away).
    void detach();

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

private:
    AdKind kind_ = AdKind::Interstitial;
    float rewardLeft_ = 0;
    float rewardLength_ = 1;
    std::function<void()> onClose_, onClick_;
};

}  // namespace bb
