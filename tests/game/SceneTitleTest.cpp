/*
 * Follows the title from its opening animation to the touch that leads home. The fixture starts
 * some music and then shows the title, so the tests can see it pause, change track and resume.
 * Time is advanced in chosen steps, which places each check before or after the pictures have
 * landed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFlowFixture.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/SC_Title.h"

namespace bb {
namespace {

class Title : public test::SceneFlowTest {
protected:
    void SetUp() override {
        SceneFlowTest::SetUp();
        standIn({"SC_Home"});
        // Without music already playing, the check that the title pauses it would prove nothing.
        audio->playBackgroundMusic("game_sonorail_5_village10.mp3", true);  // whatever played before
        show(SC_Title::createScene(""));
        title = layer<SC_Title>();
        ASSERT_TRUE(title);
    }
    // The title's pictures in the order they are built.
    Node* part(size_t i) const { return title->getRoot()->getChildren().at(i).get(); }
    // The values are child indexes under the root, 0 to 5, so they must follow the order in which
    // the scene adds its pictures.
    enum Part { kBackground, kRays, kMa, kKuma, kVs, kButton };

    SC_Title* title = nullptr;
};

TEST_F(Title, TouchesDuringTheFirstSecondDoNothingThenAnyTouchGoesHome) {
    EXPECT_TRUE(audio->isMusicPaused()) << "the title pauses the music first";
    // Taps at 0, 0.25, 0.5, 0.75 and 1.0 s, five in all, and the loop leaves the clock at about
    // 1.25 s.
    for (float t = 0; t < 1.1f; t += 0.25f) {
        test::tap({100, 1000});
        run(0.25f);
        ASSERT_EQ(showing(), "SC_Title") << "at " << t << " s";
    }
    run(0.2f);  // the start button has landed
    EXPECT_TRUE(title->isWaitingForTouch());
    EXPECT_EQ(audio->music(), SC_Title::kBgm);
    EXPECT_FALSE(audio->isMusicPaused());
    EXPECT_EQ(audio->effectFiles(), std::vector<std::string>{SC_Title::kButtonSound});
    EXPECT_FALSE(gm().getFromTitle());

    test::tap({600, 20});  // a corner is as good as the button
    run(kFrame);
    EXPECT_EQ(showing(), "SC_Home");
    EXPECT_TRUE(gm().getFromTitle());
    // A single build shows that none of the five early taps was saved up and acted on later.
    EXPECT_EQ(built.size(), 1u);
}

TEST_F(Title, ThePicturesSettleWhereTheTitleIsLaidOut) {
    EXPECT_EQ(part(kRays)->getOpacity(), 0);
    EXPECT_FLOAT_EQ(part(kMa)->getScale(), 5);
    EXPECT_FLOAT_EQ(part(kButton)->getScale(), 5);
    run(1.5f);
    const struct {
        Part part;
        Vec2 position;
        float scale;
    } kSettled[] = {
        {kRays, {250, 500}, 1}, {kMa, {320, 568}, 1},     {kKuma, {250, 650}, 1},
        {kVs, {330, 450}, 1},   {kButton, {500, 280}, 1},
    };
    for (const auto& s : kSettled) {
        SCOPED_TRACE(s.part);
        EXPECT_NEAR(part(s.part)->getPosition().x, s.position.x, 0.01f);
        EXPECT_NEAR(part(s.part)->getPosition().y, s.position.y, 0.01f);
        EXPECT_FLOAT_EQ(part(s.part)->getScale(), s.scale);
        EXPECT_EQ(part(s.part)->getOpacity(), 255);
    }
    Node* kumaText = part(kKuma)->getChildren().at(0).get();
    EXPECT_EQ(kumaText->getOpacity(), 255);
    // The lettering is a child of the bear, so this scale is relative to the bear's own.
    EXPECT_FLOAT_EQ(kumaText->getScale(), 0.7f);
    // The rays keep turning.
    const float before = part(kRays)->getRotation();
    run(0.1f);
    EXPECT_NE(part(kRays)->getRotation(), before);
    EXPECT_EQ(part(kBackground)->getContentSize(), Size(640, 1136));
}

}  // namespace
}  // namespace bb
