#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"

namespace bb {

class Action;
class Renderer;
class Scene;

// Everything drawn or animated is a Node. A parent owns its children; the parent
// pointer is a plain back link that is cleared when the child is detached.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Construct through create(); constructors are public only so createWithInit can reach them.
    Node();
    static RefPtr<Node> create();
    virtual bool init() { return true; }

    // --- geometry -----------------------------------------------------------
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }

    virtual void setAnchorPoint(Vec2 a);
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s);
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getScale() const { return scaleX_; }  // meaningful when x and y agree
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // Parent space of this node's content (origin at its bottom-left corner).
    Affine getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- identity and look ----------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeOpacityEnabled(bool e);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(Color3B c);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    void setCascadeColorEnabled(bool e);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- children -------------------------------------------------------------
    void addChild(const RefPtr<Node>& child);
    void addChild(const RefPtr<Node>& child, int localZOrder);
    void addChild(const RefPtr<Node>& child, int localZOrder, int tag);
    void addChild(const RefPtr<Node>& child, int localZOrder, const std::string& name);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    // In drawing order (z-order, then order of insertion).
    const std::vector<RefPtr<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    Scene* getScene() const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    // --- life cycle -------------------------------------------------------------
    // Called when the node joins / leaves a running scene.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops this node's actions and scheduled calls, recursively.
    virtual void cleanup();

    // --- actions ------------------------------------------------------------------
    Action* runAction(const RefPtr<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    size_t getNumberOfRunningActionsByTag(int tag) const;

    // --- scheduling -----------------------------------------------------------------
    // update(dt) every frame, in the order nodes were scheduled.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    // A keyed repeating call; interval 0 means every frame.
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    // Pauses / resumes this node's actions and scheduled calls (not its children's).
    void pause();
    void resume();

    // --- drawing --------------------------------------------------------------------
    // Walks the subtree in drawing order; draw() is called for visible nodes that are not wholly
    // transparent (opacity 0 changes no pixel, so it is never drawn; a clipping mask's shape
    // counts whatever its opacity).
    virtual void visit(Renderer& renderer, const Affine& parentToWorld, bool parentDirty = false);
    virtual void draw(Renderer& renderer, const Affine& nodeToWorld) {
        (void)renderer;
        (void)nodeToWorld;
    }

    // User data for game code that tags nodes with a record.
    void setUserObject(const RefPtr<Ref>& o) { userObject_ = o; }
    Ref* getUserObject() const { return userObject_.get(); }

protected:
    ~Node() override;

    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(Color3B parentColor);
    void sortChildrenIfNeeded() const;
    // Above zero while a clipping node's stencil is being visited.
    static int maskVisits_;

    Vec2 position_;
    Vec2 anchor_{0, 0};
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    bool visible_ = true;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_, displayedColor_;
    bool cascadeColor_ = false;

    mutable std::vector<RefPtr<Node>> children_;
    mutable bool childrenDirty_ = false;
    Node* parent_ = nullptr;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    bool running_ = false;
    bool paused_ = false;  // actions and calls added while paused start paused
    RefPtr<Ref> userObject_;

private:
    void attachChild(const RefPtr<Node>& child, int z);
    void detachChild(size_t index, bool cleanup);
};

}  // namespace bb
