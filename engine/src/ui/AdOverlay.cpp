/*
 * Draws a simulated ad over the game and turns taps and Escape into the close and click
 * call-backs. AdOverlay::init builds two child widgets, the card and the close button, whose
 * actions look up onClick_ and onClose_ in the overlay at the moment of the tap. The card keeps no
 * state: at each draw it reads the ad kind and the reward time from its parent overlay. Everything
 * is painted as untextured quads through fillQuad, so the ad needs no picture or font files.
 */
#include "ui/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Renderer.h"
#include "engine/ui/Widget.h"

namespace bb {
namespace {

constexpr Color4B kDim{0, 0, 0, 190};
constexpr Color4B kCard{250, 244, 228, 255};
constexpr Color4B kStripes[] = {{255, 183, 77, 255}, {129, 199, 132, 255}, {100, 181, 246, 255}};
constexpr Color4B kInk{60, 48, 40, 255};
constexpr Color4B kBarBack{60, 48, 40, 90};
constexpr Color4B kBarFill{255, 143, 0, 255};
constexpr Color4B kButton{40, 40, 40, 230};
constexpr Color4B kButtonPressed{110, 110, 110, 230};
constexpr Color4B kWhite{255, 255, 255, 255};

// Corners come in zigzag order, not around the edge: first one side's two ends, then the opposite
// side's two ends in the same direction. fillRect and fillSegment both keep to this order.
void fillQuad(Renderer& r, const Affine& world, const Vec2 (&corners)[4], Color4B c) {
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {world.apply(corners[i]), c, {0, 0}};
    r.drawQuad(nullptr, v, BlendMode::Alpha);
}

void fillRect(Renderer& r, const Affine& world, const Rect& rect, Color4B c) {
    const float x0 = rect.origin.x, y0 = rect.origin.y;
    const float x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
    fillQuad(r, world, {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}, c);
}

// A bar of the given width from a to b.
void fillSegment(Renderer& r, const Affine& world, Vec2 a, Vec2 b, float width, Color4B c) {
    // n is the normal of the line, scaled to half the width. From (0,0) to (10,0) with width 4, n
    // is (0,2) and the corners are (0,-2), (10,-2), (0,2) and (10,2).
    const Vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Equal end points have no direction, and the division by len below would fail.
    if (len <= 0) return;
    const Vec2 n{-d.y / len * width / 2, d.x / len * width / 2};
    fillQuad(r, world, {a - n, b - n, a + n, b + n}, c);
}

// A seven-segment digit in a box one unit wide and two high (segments a..g).
void drawDigit(Renderer& r, const Affine& world, int digit, Vec2 origin, float unit, Color4B c) {
    // Bit s of a digit's mask switches on row s of kEnds, which holds that segment's two end
    // points as x, y, x, y in units of the box.
    static constexpr uint8_t kMasks[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    static constexpr float kEnds[7][4] = {{0, 2, 1, 2}, {1, 2, 1, 1}, {1, 1, 1, 0}, {0, 0, 1, 0},
                                          {0, 0, 0, 1}, {0, 1, 0, 2}, {0, 1, 1, 1}};
    // Only one digit can be shown: 12 is drawn as 9, and a negative number as 0.
    const uint8_t mask = kMasks[std::clamp(digit, 0, 9)];
    for (int s = 0; s < 7; ++s) {
        if (!(mask & (1 << s))) continue;
        const float* e = kEnds[s];
        fillSegment(r, world, origin + Vec2{e[0], e[1]} * unit, origin + Vec2{e[2], e[3]} * unit,
                    unit * 0.22f, c);
    }
}

// The ad itself: stripes for a creative and, for a rewarded video, the countdown.
class AdCard : public Widget {
public:
    static RefPtr<AdCard> create() { return createWithInit<AdCard>(); }

    void draw(Renderer& r, const Affine& world) override {
        const Size s = getContentSize();
        fillRect(r, world, {0, 0, s.width, s.height}, kCard);
        // On the 520 wide card the stripes are 440 wide and start at heights 430, 340 and 250.
        for (int i = 0; i < 3; ++i) fillRect(r, world, {40, 430 - i * 90.0f, s.width - 80, 60}, kStripes[i]);
        // The countdown needs an AdOverlay as direct parent; under another parent, or for another
        // kind of ad, the card stops at the stripes.
        const auto* overlay = dynamic_cast<const AdOverlay*>(getParent());
        if (!overlay || overlay->getKind() != AdKind::Rewarded) return;
        const float left = overlay->getRewardLeft();
        // Rounded up, so 4.2 seconds left shows 5, and 0 appears only when the time has run out.
        drawDigit(r, world, static_cast<int>(std::ceil(left)), {40, s.height - 110}, 36, kInk);
        const Rect bar{40, 40, s.width - 80, 18};
        fillRect(r, world, bar, kBarBack);
        // With 2 of 5 seconds left, done is 0.6 and the fill covers 264 of the bar's 440. The
        // clamp keeps the fill inside the bar when left is negative or above the length.
        const float done = 1 - std::clamp(left / overlay->getRewardLength(), 0.0f, 1.0f);
        fillRect(r, world, {bar.origin.x, bar.origin.y, bar.size.width * done, bar.size.height}, kBarFill);
    }
};

class AdCloseButton : public Widget {
public:
    static RefPtr<AdCloseButton> create() { return createWithInit<AdCloseButton>(); }

    void draw(Renderer& r, const Affine& world) override {
        const Size s = getContentSize();
        fillRect(r, world, {0, 0, s.width, s.height}, isHighlighted() ? kButtonPressed : kButton);
        // The cross keeps a margin of 28 percent: on the 64 wide button its strokes run from 17.92
        // to 46.08.
        const float m = s.width * 0.28f;
        fillSegment(r, world, {m, m}, {s.width - m, s.height - m}, 6, kWhite);
        fillSegment(r, world, {m, s.height - m}, {s.width - m, m}, 6, kWhite);
    }
};

// Creates a W that fills rect in the parent's coordinates and runs action when a touch ends on it.
// The anchor at (0,0) makes rect.origin the corner of the widget and not its centre.
template <class W>
RefPtr<W> placeWidget(Node* parent, const Rect& rect, int z, std::function<void()> action) {
    RefPtr<W> w = W::create();
    w->setAnchorPoint({0, 0});
    w->setContentSize(rect.size);
    w->setPosition(rect.origin);
    w->setTouchEnabled(true);
    w->addTouchEventListener([action = std::move(action)](Widget*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::Ended && action) action();
    });
    parent->addChild(w, z);
    return w;
}

}  // namespace

Rect AdOverlay::cardRect() { return {60, 218, 520, 700}; }

// Follows the card: with the card at (60, 218) sized 520 by 700, the button sits at (504, 842), 12
// units in from the card's two nearest edges.
Rect AdOverlay::closeButtonRect() {
    const Rect card = cardRect();
    return {card.origin.x + card.size.width - 76, card.origin.y + card.size.height - 76, 64, 64};
}

RefPtr<AdOverlay> AdOverlay::create(AdKind kind, std::function<void()> onClose,
                                    std::function<void()> onClick) {
    return createWithInit<AdOverlay>(kind, std::move(onClose), std::move(onClick));
}

bool AdOverlay::init(AdKind kind, std::function<void()> onClose, std::function<void()> onClick) {
    if (!Node::init()) return false;
    setName(AdPlugin::kOverlayName);
    kind_ = kind;
    onClose_ = std::move(onClose);
    onClick_ = std::move(onClick);
    setContentSize(Director::getInstance()->getWinSize());

    // The call-backs go through this node, so detach() silences the widgets too.
    placeWidget<AdCard>(this, cardRect(), 0, [this] {
        if (onClick_) onClick_();
    });
    // Placed at z 1, above the card at 0, because the two overlap and a tap on the button must not
    // count as a click on the ad.
    placeWidget<AdCloseButton>(this, closeButtonRect(), 1, [this] {
        if (onClose_) onClose_();
    });

    // Behind the widgets: everything else on screen is covered, so every touch stops here.
    auto blocker = EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    // Returning true claims the touch; swallowing applies only to claimed touches.
    blocker->onTouchBegan = [](Touch*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker, this);

    // Escape (the phone's back key) closes the ad like its close button.
    auto keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](const std::string& key) {
        if (key == kCloseKey && onClose_) onClose_();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

// The overlay stays on screen and goes on blocking touches, but taps and Escape no longer call
// anything.
void AdOverlay::detach() {
    onClose_ = nullptr;
    onClick_ = nullptr;
}

void AdOverlay::draw(Renderer& renderer, const Affine& nodeToWorld) {
    const Size s = getContentSize();
    fillRect(renderer, nodeToWorld, {0, 0, s.width, s.height}, kDim);
}

}  // namespace bb
