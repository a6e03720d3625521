#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/action/CallFunc.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

// A fixture with a scene that has entered, so nodes added to it run their actions
// and scheduled calls; time is driven with Director::step.
class RunningScene : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = bb::Scene::create();
        bb::Director::getInstance()->runWithScene(scene_);
        bb::Director::getInstance()->step(0);  // the scene enters
    }

    bb::RefPtr<bb::Node> addNode(bb::Vec2 at = {}, bb::Node* parent = nullptr) {
        auto node = bb::Node::create();
        node->setPosition(at);
        (parent ? parent : scene_.get())->addChild(node);
        return node;
    }

    // frame_ counts the steps taken here; inside the k-th step it reads k.
    void step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++frame_;
            bb::Director::getInstance()->step(dt);
        }
    }

    bb::RefPtr<bb::Scene> scene_;
    int frame_ = 0;
};

// A running scene with a journal that call-back steps write marks into.
class JournalScene : public RunningScene {
protected:
    bb::RefPtr<bb::CallFunc> mark(char c) {
        return bb::CallFunc::create([this, c] { journal_ += c; });
    }
    std::string journal_;
};
