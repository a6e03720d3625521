/*
 * Steps the director by hand to check that the splash scene gives way to the scene registered as
 * SC_Ma, and that it stays up when none is registered.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/core/SC_Splash.h"
#include "game/core/SceneRegistry.h"
#include "support/LogCapture.h"

namespace bb {
namespace {

bool splashRunning() {
    const Scene* scene = Director::getInstance()->getRunningScene();
    // The splash node is the scene's second child, so the count is checked before indexing.
    return scene && scene->getChildrenCount() >= 2 && scene->getChildren()[1]->getName() == "SC_Splash";
}

void runFor(float seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.45 s is 27 frames and 0.1 s is 6, which brackets
    // the hand-over between 0.45 and 0.55 s.
    const int frames = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) Director::getInstance()->step(1.0f / 60);
}

TEST(Splash, HandsOverToTheLogoSceneAfterHalfASecond) {
    RefPtr<Scene> logo = Scene::create();
    SceneRegistry::add("SC_Ma", [&logo](const SceneArgs&) { return logo; });
    SC_Splash::registerScene();
    Director::getInstance()->runWithScene(SceneRegistry::create("SC_Splash"));
    // A step of zero length brings the scene up without using any of its half second.
    Director::getInstance()->step(0);
    ASSERT_TRUE(splashRunning());

    runFor(0.45f);
    EXPECT_TRUE(splashRunning());
    runFor(0.1f);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), logo.get());
}

TEST(Splash, StaysWithALogLineWhenThereIsNoLogoScene) {
    test::LogCapture log;
    Director::getInstance()->runWithScene(SC_Splash::createScene());
    runFor(1.0f);
    EXPECT_TRUE(splashRunning());
    // The run lasts twice the splash time, so a single line shows that the hand-over is not tried
    // again every frame.
    EXPECT_EQ(log.count("no scene SC_Ma registered"), 1u);
}

}  // namespace
}  // namespace bb
