#pragma once

#include <cmath>
#include <string>

#include "GameManagerFixture.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/battle/StampLineView.h"
#include "game/data/MissionFactory.h"
#include "game/stamps/RefStamp.h"

namespace bb::test {

// A running scene and a fresh game manager; the line view is built for the current mission
// and stage chosen with play().
class LineViewTest : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        Director::getInstance()->step(0);
    }

    // Makes missionId / stageId the current ones (the stage from the catalogue's mission when
    // it has one by that id, else a stage outside the mission).
    void play(const std::string& missionId, const std::string& stageId) {
        auto mission = MissionFactory::getInstance()->createMission(missionId);
        RefPtr<RefStage> stage;
        for (const auto& s : mission->getStageList())
            if (s->getId() == stageId) stage = s;
        if (!stage) stage = MissionFactory::getInstance()->createStage(stageId, "", "", "", 1, 180, 0);
        gm().setMission(mission);
        gm().setStage(stage);
    }

    StampLineView& view() {
        if (!view_) {
            view_ = StampLineView::create();
            scene_->addChild(view_);
        }
        return *view_;
    }

    static RefPtr<RefStamp> stamp(const std::string& picture = "stamp_kuma_kee.png") {
        auto s = makeStamp<RefStamp>();
        s->setImgId(picture);
        return s;
    }

    // Full path of the picture a sprite shows, empty for none.
    static std::string pictureOf(const Node* node) {
        const auto* sprite = dynamic_cast<const Sprite*>(node);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getSourcePath() : "";
    }
    // True when node is a sprite showing the picture file.
    static bool shows(const Node* node, const std::string& file) {
        const std::string path = pictureOf(node);
        return !file.empty() && path.ends_with("/" + file);
    }

    // Runs frames of dt for `seconds` in all.
    static void run(float seconds, float dt = 1.0f / 60.0f) {
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) Director::getInstance()->step(dt);
    }

    RefPtr<Scene> scene_;
    RefPtr<StampLineView> view_;
};

}  // namespace bb::test
