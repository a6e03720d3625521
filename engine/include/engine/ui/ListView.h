#pragma once

#include <functional>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/scene/Node.h"

namespace bb {

// A vertical list: items of any size stacked top to bottom inside a clipped area of
// the list's content size. It scrolls by dragging (with inertia, and a bounce past
// either end), and by the mouse wheel. A tap on an item selects it; a drag does not,
// and a drag that starts on a button inside the list takes the touch from the button.
class DrawNode;

class ListView : public Node {
public:
    enum class EventType { SelectedItemStart, SelectedItemEnd };
    enum class Gravity { Left, Center, Right };
    using EventCallback = std::function<void(ListView*, EventType)>;

    static RefPtr<ListView> create();
    bool init() override;

    // The visible area.
    void setContentSize(Size s) override;

    void pushBackCustomItem(const RefPtr<Node>& item);
    void insertCustomItem(const RefPtr<Node>& item, size_t index);
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    Node* getItem(size_t index) const;
    const std::vector<RefPtr<Node>>& getItems() const { return items_; }
    // -1 when the node is not an item of this list.
    long getIndex(const Node* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setGravity(Gravity g);
    // Lays the items out again (after an item changed its size).
    void refreshView();

    // Scroll offset: 0 shows the top, getMaxScrollOffset() the bottom.
    float getScrollOffset() const { return offset_; }
    float getMaxScrollOffset() const;
    void jumpToTop();
    void jumpToBottom();
    // Puts the item's top edge at the top of the view, as far as the list can scroll.
    void jumpToItem(size_t index);
    bool isScrolling() const { return dragging_ || velocity_ != 0 || outOfBounds(); }

    void setBounceEnabled(bool b) { bounce_ = b; }
    void setInertiaEnabled(bool i) { inertia_ = i; }

    void addEventListener(EventCallback callback) { callback_ = std::move(callback); }
    // The item of the last selection event, or -1.
    long getCurSelectedIndex() const { return selected_; }

    // The node that holds the items and moves as the list scrolls.
    Node* getInnerContainer() const { return inner_; }

    void update(float dt) override;

    // Distance a touch travels before it counts as a drag, in design units.
    static constexpr float kDragThreshold = 10.0f;
    // Scroll distance of one wheel notch.
    static constexpr float kWheelStep = 60.0f;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    void onWheel(Vec2 location, float dy);
    bool viewContains(Vec2 worldPoint) const;
    long itemAt(Vec2 worldPoint) const;
    void setOffset(float offset);
    bool outOfBounds() const;
    void settle(float dt);
    void notify(EventType type);
    void pruneDetachedItems();

    Node* clip_ = nullptr;  // clips to the view
    DrawNode* stencil_ = nullptr;
    Node* inner_ = nullptr;  // holds the items, moves with the scroll offset
    std::vector<RefPtr<Node>> items_;
    RefPtr<EventListenerTouchOneByOne> touchListener_;
    RefPtr<EventListenerMouseWheel> wheelListener_;
    EventCallback callback_;
    float margin_ = 0;
    Gravity gravity_ = Gravity::Left;
    float offset_ = 0;
    float velocity_ = 0;        // offset units per second
    float movedThisFrame_ = 0;  // drag distance since the last update, for the velocity
    bool dragging_ = false, dragged_ = false;
    bool bounce_ = true, inertia_ = true;
    long selected_ = -1;
    long pressed_ = -1;  // the item the current touch began on
};

}  // namespace bb
