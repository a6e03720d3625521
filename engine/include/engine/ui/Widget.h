#pragma once

#include <functional>

#include "engine/core/EventDispatcher.h"
#include "engine/scene/Node.h"

namespace bb {

// Base of the touchable widgets. A touch that begins on the widget is claimed (and,
// by default, swallowed); the widget is highlighted while the touch is over it, and
// it is clicked when the touch ends over it. A touch that began on it and ends
// elsewhere does nothing. A disabled widget lets touches pass to what is behind it.
class Widget : public Node {
public:
    enum class TouchEventType { Began, Moved, Ended, Canceled };
    using TouchEventCallback = std::function<void(Widget*, TouchEventType)>;

    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    // A touch that began on the widget is down over it now.
    bool isHighlighted() const { return highlighted_; }

    // Every phase of a touch the widget claimed; Ended only when it ends over the widget,
    // Canceled when it ends elsewhere or is taken away.
    void addTouchEventListener(TouchEventCallback callback) { touchCallback_ = std::move(callback); }

    // Whether a point in world (design) coordinates lies on the widget's content rectangle.
    virtual bool hitTest(Vec2 worldPoint) const;

protected:
    // Hooks for subclasses, called before the touch callback.
    virtual void onHighlightChanged() {}
    virtual void onClicked() {}

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    void setHighlighted(bool h);
    void notify(TouchEventType type);
    void updateListener();

    RefPtr<EventListenerTouchOneByOne> listener_;
    TouchEventCallback touchCallback_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool tracking_ = false;  // a touch that began on the widget is still going
};

}  // namespace bb
