// A battle backdrop drawn off screen and captured like the result screen's screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "LineViewFixture.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/platform/SdlScreenshot.h"
#include "engine/platform/SdlView.h"
#include "engine/services/Services.h"
#include "support/ScratchDir.h"

using namespace bb;

namespace {

int brightness(Color4B c) { return (c.r + c.g + c.b) / 3; }

class LineViewRender : public test::LineViewTest {
protected:
    void SetUp() override {
        view_out_ = SdlView::createOffscreen({640, 1136});
        ASSERT_TRUE(view_out_) << "no off-screen renderer";
        Director::getInstance()->setRenderer(&view_out_->getRenderer());
        test::LineViewTest::SetUp();
        FileUtils::getInstance()->setWritablePath(dir_.path());
        Services::setScreenshot(std::make_shared<SdlScreenshot>(view_out_->getRenderer()));
    }
    void TearDown() override {
        Services::setScreenshot(nullptr);
        FileUtils::getInstance()->setWritablePath("");
        // Scenes and textures go while their renderer still exists.
        view_ = nullptr;
        scene_ = nullptr;
        Director::destroyInstance();
        view_out_.reset();
        test::LineViewTest::TearDown();
    }

    // Captures the next frame; empty on failure.
    Image capture(const std::string& name) {
        bool ok = false;
        std::string path;
        Services::screenshot().capture(name, [&](bool success, const std::string& full) {
            ok = success;
            path = full;
        });
        run(2.0f / 60);
        return ok ? Image::loadFile(path) : Image();
    }

    test::ScratchDir dir_;
    std::unique_ptr<SdlView> view_out_;
};

}  // namespace

// A fight under way by the pond: rows and bubbles of both sides, one row hit, one cancelled.
TEST_F(LineViewRender, BattleBackdropShowsTheLogOverTheScenery) {
    play("mission02", "stage01");
    view().addStampPlayer(stamp("stamp_kuma_kee.png").get());
    view().addMsgEnemy("ガーガー！");
    const int enemyRow = view().addStampEnemy(stamp("stamp_magamo_negi.png").get());
    view().setStampResult(enemyRow, STAMP_RESULT_CANCEL);
    const int bearRow = view().addStampPlayer(stamp("stamp_kuma_sha.png").get());
    view().setStampResult(bearRow, STAMP_RESULT_HIT);
    view().addMsgPlayer("いくクマ！\nまけないクマ！", Color4B(255, 0, 0, 255));
    run(1.2f);

    const Image shot = capture("line_view.png");
    ASSERT_EQ(shot.width(), 640);
    ASSERT_EQ(shot.height(), 1136);
    // The newest bubble rests at height 500 on the player's side; its inside is pale and the
    // spot the enemy's side of that height shows the scenery, darker than the bubble.
    const Color4B inside = shot.getPixel(200, 1136 - 500);
    const Color4B across = shot.getPixel(560, 1136 - 500);
    EXPECT_GT(brightness(inside), 200) << int(inside.r) << "," << int(inside.g) << "," << int(inside.b);
    EXPECT_LT(brightness(across), brightness(inside));
    // The sky fills the top of the screen: no hole through to the clear colour.
    EXPECT_GT(brightness(shot.getPixel(320, 20)), 60);
    // To look at the picture: BB_KEEP_SHOT=/tmp/line_view.png ctest -R LineViewRender
    if (const char* keep = std::getenv("BB_KEEP_SHOT")) shot.saveToFile(keep);
}
