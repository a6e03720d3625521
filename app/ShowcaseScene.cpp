/*
 * Builds one layer that shows sprites, text, clipping, a nine-slice panel and repeating actions,
 * using pictures drawn in code. init() adds the parts in turn, and the z values given to
 * addChild() settle the layering between parts. Two of the nodes are remembered in bear_ and
 * clicks_, which the touch listener uses later: a touch on the bear flips it, makes it hop and
 * updates the counter in the panel.
 */
#include "ShowcaseScene.h"

#include <cmath>

#include "ShowcaseArt.h"
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scale9Sprite.h"

namespace bb {
namespace {

constexpr const char* kGameFont = "fonts/JKG-M_3.ttf";
constexpr Vec2 kBearHome{320, 560};
constexpr Vec2 kDamageStart{470, 700};
constexpr int kIdleTag = 0;

RefPtr<Texture> art(const char* key, Image (*draw)(int), int size) {
    TextureCache* cache = TextureCache::getInstance();
    // A picture is drawn only on the first request for its key. Later requests get the cached
    // texture whatever draw and size say, so a key must stand for one picture at one size.
    if (RefPtr<Texture> t = cache->getTextureForKey(key)) return t;
    return cache->addImage(draw(size), key);
}

Label* addText(Node* parent, const std::string& text, float size, Color4B color, Vec2 at, int z = 0) {
    auto label = Label::createWithTTF(text, kGameFont, size);
    label->setTextColor(color);
    label->setPosition(at);
    parent->addChild(label, z);
    // The parent keeps the label alive once the local reference is gone, so the returned pointer
    // is good only while the label stays in the tree.
    return label.get();
}

}  // namespace

RefPtr<Scene> ShowcaseScene::createScene() {
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(ShowcaseScene::create());
    return scene;
}

RefPtr<ShowcaseScene> ShowcaseScene::create() { return createWithInit<ShowcaseScene>(); }

bool ShowcaseScene::init() {
    if (!Layer::init()) return false;
    setName("ShowcaseScene");
    buildBackground();
    buildTitle();
    buildClippedPicture();
    buildFlowers();
    buildBear();
    buildPanel();
    buildDamageNumber();
    // Must come after buildBear(), because the listener is registered on bear_. A click also
    // writes to clicks_, which buildPanel() sets.
    listenForClicks();
    return true;
}

void ShowcaseScene::buildBackground() {
    auto sky = Sprite::create();
    sky->setTextureRect(Rect(0, 0, 640, 1136));
    sky->setColor({170, 220, 245});
    sky->setPosition(320, 568);
    addChild(sky, -10);

    auto ground = DrawNode::create();
    ground->drawSolidRect({0, 0}, {640, 300}, Color4F(0.45f, 0.75f, 0.35f, 1));
    ground->drawDot({120, 300}, 90, Color4F(0.40f, 0.70f, 0.32f, 1));
    ground->drawDot({520, 290}, 120, Color4F(0.40f, 0.70f, 0.32f, 1));
    ground->drawDot({560, 1020}, 60, Color4F(1, 1, 1, 0.8f));
    // In front of the sky at -10 and behind the other parts, whose z is 0 or more.
    addChild(ground, -5);
}

void ShowcaseScene::buildTitle() {
    Label* title = addText(this, "ブルノのたたかい", 64, {255, 255, 255, 255}, {320, 1010});
    title->enableOutline({110, 60, 20, 255}, 4);
    title->enableShadow({0, 0, 0, 110}, Size(3, -4));
    addText(this, "エンジン ショーケース", 30, {60, 60, 90, 255}, {320, 930});
}

void ShowcaseScene::buildBear() {
    auto bear = Sprite::createWithTexture(art("showcase_bear", ShowcaseArt::bearFace, 256));
    bear->setPosition(kBearHome);
    // The two moves cancel out, so the bear is back where it began after 1.2 seconds and does not
    // drift as the sequence repeats.
    auto bob = Sequence::create(EaseSineInOut::create(MoveBy::create(0.6f, {0, 10})),
                                EaseSineInOut::create(MoveBy::create(0.6f, {0, -10})));
    bear->runAction(RepeatForever::create(bob))->setTag(kIdleTag);
    bear_ = bear.get();
    addChild(bear, 5);
}

void ShowcaseScene::buildFlowers() {
    auto ring = Node::create();
    ring->setPosition(kBearHome);
    const RefPtr<Texture> flower = art("showcase_flower", ShowcaseArt::flower, 48);
    // Eight flowers stand 45 degrees apart on a circle of radius 200 around the ring's centre,
    // with the odd ones smaller. For i = 2 the angle is a quarter turn, which puts the flower at
    // (0, 200).
    for (int i = 0; i < 8; ++i) {
        auto s = Sprite::createWithTexture(flower);
        const float a = float(i) * kPi / 4;
        s->setPosition(200 * std::cos(a), 200 * std::sin(a));
        s->setScale(i % 2 ? 0.7f : 1.0f);
        // The ring's turn adds to the flower's own: -120 degrees a second here and +40 from the
        // ring leave -80 on the screen.
        s->runAction(RepeatForever::create(RotateBy::create(3, -360)));
        ring->addChild(s);
    }
    ring->runAction(RepeatForever::create(RotateBy::create(9, 360)));
    addChild(ring, 4);
}

// A striped picture seen through a round mask picture.
void ShowcaseScene::buildClippedPicture() {
    auto mask = Sprite::createWithTexture(art("showcase_mask", ShowcaseArt::roundMask, 160));
    auto clip = ClippingNode::create(mask);
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(110, 820);
    // At 200 pixels the stripes are wider than the 160-pixel mask, so they fill the disc to its
    // rim with 20 to spare on each side.
    clip->addChild(Sprite::createWithTexture(art("showcase_stripes", ShowcaseArt::stripes, 200)));
    addChild(clip);

    addText(this, "クリップ", 22, {40, 40, 40, 255}, {110, 720});
}

void ShowcaseScene::buildPanel() {
    // art() takes a plain function of the size alone, so the border of 6 is fixed inside a lambda;
    // it captures nothing and therefore converts to a function pointer. The stretched centre below
    // starts at 12, clear of that border, and leaves 48 - 12 - 24 = 12 on the far side.
    auto panelArt = [](int size) { return ShowcaseArt::panel(size, 6); };
    auto panel = Scale9Sprite::createWithTexture(art("showcase_panel", panelArt, 48), Rect(12, 12, 24, 24));
    panel->setContentSize({560, 190});
    panel->setPosition(320, 150);
    addChild(panel, 6);

    // The texts are children of the panel, so their positions are in its space: x = 280 is the
    // middle of its width of 560.
    Label* text = addText(panel.get(), "クマをクリックしてね！ スタンプがたまったら、タップでこうげき。", 30,
                          {70, 45, 30, 255}, {280, 115});
    text->setMaxLineWidth(500);
    text->setHorizontalAlignment(TextHAlignment::Center);
    clicks_ = addText(panel.get(), "クリック: 0", 26, {200, 80, 40, 255}, {280, 35});
}

void ShowcaseScene::buildDamageNumber() {
    auto damage = Label::createWithSystemFont("1234", "HiraKakuProN-W6", 54);
    damage->setTextColor({255, 70, 50, 255});
    damage->enableOutline({255, 255, 255, 255}, 3);
    damage->setPosition(kDamageStart);
    // Floats up and fades, over and over.
    auto rise = Spawn::create(MoveBy::create(1.2f, {0, 90}), FadeOut::create(1.2f));
    // Place and the zero-length FadeTo undo the rise and the fade. Without them, each round would
    // start 90 higher than the last and still be invisible.
    damage->runAction(RepeatForever::create(Sequence::create(
        rise, DelayTime::create(0.3f), Place::create(kDamageStart), FadeTo::create(0, 255))));
    addChild(damage, 8);  // the damage numbers' own face
}

void ShowcaseScene::listenForClicks() {
    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch) {
        // The bounding box is in the coordinates of the bear's parent, this layer, so the touch is
        // converted to them first. A touch outside the box returns false and is not claimed.
        if (!bear_->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) return false;
        onBearClicked();
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, bear_);
}

void ShowcaseScene::onBearClicked() {
    bear_->setFlippedX(!bear_->isFlippedX());
    // The endless bob counts as one running action, and a click adds two more. Further clicks
    // therefore start no second hop until both have ended, after 0.45 seconds, though they still
    // flip the bear and count.
    if (bear_->getNumberOfRunningActions() < 2) {
        bear_->runAction(JumpBy::create(0.45f, {0, 0}, 120, 1));
        bear_->runAction(Sequence::create(ScaleTo::create(0.1f, 1.15f, 0.85f), ScaleTo::create(0.15f, 1)));
    }
    clicks_->setString("クリック: " + std::to_string(++clickCount_));
}

}  // namespace bb
