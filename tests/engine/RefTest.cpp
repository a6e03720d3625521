/*
 * Checks object lifetime through strong and weak handles, then two things nodes build on it:
 * ownership and order of children, and the transform to world space. Inner blocks end the strong
 * handles early, so the checks after them see only what is still owned elsewhere.
 */
#include <gtest/gtest.h>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Node.h"

using namespace bb;

namespace {
struct Probe : Ref {
    explicit Probe(int* deaths) : deaths_(deaths) {}
    // Counting instead of setting a flag would also reveal a second destruction.
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};
}  // namespace

TEST(RefPtr, LastHandleFreesTheObjectOnce) {
    int deaths = 0;
    {
        RefPtr<Probe> a = makeRef<Probe>(&deaths);
        RefPtr<Probe> b = a;
        // One count per handle: the creation itself leaves no extra reference behind.
        EXPECT_EQ(a->getReferenceCount(), 2);
        a.reset();
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(WeakPtr, ReadsEmptyOnceTheObjectIsGone) {
    int deaths = 0;
    WeakPtr<Probe> weak;
    {
        RefPtr<Probe> strong = makeRef<Probe>(&deaths);
        weak = strong;
        WeakPtr<Probe> copy = weak;
        EXPECT_EQ(copy.get(), strong.get());
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(weak);
    EXPECT_EQ(weak.lock(), nullptr);
}

TEST(Node, ParentOwnsChildrenAndDrawOrderIsZThenInsertion) {
    auto parent = Node::create();
    WeakPtr<Node> watch;
    {
        auto a = Node::create(), b = Node::create(), c = Node::create();
        a->setName("a");
        b->setName("b");
        c->setName("c");
        parent->addChild(a, 1);
        parent->addChild(b, 0);
        parent->addChild(c, 1);
        // When the block ends the local handles are gone, so only the parent keeps the child that
        // is being watched.
        watch = c;
    }
    const auto& kids = parent->getChildren();
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0]->getName(), "b");
    EXPECT_EQ(kids[1]->getName(), "a");
    EXPECT_EQ(kids[2]->getName(), "c");
    parent->getChildByName("c")->removeFromParent();
    EXPECT_FALSE(watch);
}

TEST(Node, WorldTransformComposesAnchorScaleAndRotation) {
    auto parent = Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90);  // clockwise: +x turns into -y
    auto child = Node::create();
    child->setContentSize({20, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    child->setScale(2);
    parent->addChild(child);
    // (10, 5) is the child's anchor, so scale does not move it: it sits at (10, 0) in the parent,
    // turns to (0, -10) and lands on (100, 90).
    const Vec2 centre = child->convertToWorldSpace({10, 5});
    EXPECT_TRUE(centre.fuzzyEquals({100, 90}, 1e-3f)) << centre.x << "," << centre.y;
    const Vec2 back = child->convertToNodeSpace(centre);
    EXPECT_TRUE(back.fuzzyEquals({10, 5}, 1e-3f));
}
