// The header with the settings dialog open, drawn off screen; the frame is kept as
// renders/header-settings.png in the build directory.
#include <gtest/gtest.h>

#include <memory>

#include "HeaderFixture.h"
#include "engine/core/Image.h"
#include "engine/platform/SdlView.h"
#include "engine/scene/Sprite.h"
#include "support/OffscreenFrame.h"

namespace bb {
namespace {

class HeaderRender : public test::HeaderScene {
protected:
    void SetUp() override {
        view = SdlView::createOffscreen({640, 1136});
        ASSERT_TRUE(view) << "no off-screen renderer";
        Director::getInstance()->setRenderer(&view->getRenderer());
        HeaderScene::SetUp();
    }
    void TearDown() override {
        Director::destroyInstance();  // textures go while their renderer still exists
        view.reset();
        HeaderScene::TearDown();
    }

    Image nextFrame() {
        Image out;
        view->getRenderer().captureNextFrame([&out](const Image& img, const Rect&) { out = img; });
        step(1.0f / 60);
        return out;
    }
    Color4B at(const Image& frame, Vec2 design) const {
        const Rect vp = view->getRenderer().getViewport();
        const float k = vp.size.width / 640.0f;
        return frame.getPixel(int(vp.origin.x + design.x * k), int(vp.origin.y + (1136 - design.y) * k));
    }

    std::unique_ptr<SdlView> view;
};

int brightness(Color4B c) { return (c.r + c.g + c.b) / 3; }

TEST_F(HeaderRender, SettingsDialogVeilsTheSceneUnderItsPanel) {
    auto backdrop = Sprite::create();
    backdrop->setTextureRect(Rect(Vec2(), Size(640, 1136)));
    backdrop->setColor({40, 60, 120});
    backdrop->setPosition(320, 568);
    layer->addChild(backdrop, -1);
    gm().setMoney(4321);
    gm().addMoney(0, header);
    step(0.5f);  // the pulse is over
    header->getBtnPause()->setVisible(true);
    const Image before = nextFrame();

    openSettings();
    const Image frame = nextFrame();
    ASSERT_FALSE(frame.empty());
    test::OffscreenFrame::keep(frame, "header-settings.png");

    // Outside the panel the white veil at opacity 100 lightens the scene and the header alike.
    for (Vec2 p : {Vec2{320, 150}, Vec2{320, 1100}}) {
        EXPECT_GT(brightness(at(frame, p)), brightness(at(before, p)) + 20) << p.x << "," << p.y;
    }
    // The cream panel fills the middle; the BGM box shows its green tick (the switch is on).
    const Color4B panel = at(frame, {320, 700});
    EXPECT_GT(brightness(panel), 180);
    const Color4B tick = at(frame, dialog()->getBgmCheckBox()->convertToWorldSpace({40, 34}));
    EXPECT_GT(tick.g, tick.r);
    EXPECT_GT(tick.g, tick.b);
}

}  // namespace
}  // namespace bb
