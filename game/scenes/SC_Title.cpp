/*
 * Builds the title picture, animates it in and then waits for a touch. The pictures hang on one
 * window-sized root node, directly or through another picture, and each build method starts its
 * own motion, so they are kept in step by the delays below and not by calls to one another. The
 * button's motion leads on: once it has landed, its last step starts the music and calls
 * listenForTouch, and touches before that have no effect. The touch handler then swaps the scene
 * for home.
 */
#include "game/scenes/SC_Title.h"

#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/core/Motion.h"
#include "game/core/SceneNames.h"
#include "game/core/SceneRegistry.h"
#include "game/core/SoundUtil.h"

namespace bb {
namespace {

// Counted from the start of the motions, the bear lands at 0.3 s, title_ma.png has shrunk into
// place at 0.8 s, title_tx_vs.png fades in from 0.5 to 0.7 s, the rays appear at 1.0 s and the
// button lands at 1.2 s. Changing one delay shifts that picture alone.
constexpr Vec2 kRaysPosition{250, 500};
constexpr float kRaysDelay = 1.0f;
constexpr float kRaysTurn = 0.3f;  // one full turn

constexpr Vec2 kMaPosition{320, 568};
constexpr float kMaStartScale = 5;
constexpr float kMaDelay = 0.3f;
constexpr float kMaShrink = 0.5f;

constexpr Vec2 kKumaStart{-200, -200};
constexpr Vec2 kKumaEnd{250, 650};
constexpr float kKumaStartScale = 3;
constexpr float kKumaJump = 0.3f;
constexpr float kKumaJumpHeight = 100;
constexpr Vec2 kKumaTextPosition{200, 170};
constexpr float kKumaTextScale = 0.7f;
constexpr float kKumaTextDelay = 0.2f;
constexpr float kKumaTextFade = 0.2f;

constexpr Vec2 kVsPosition{330, 450};
constexpr float kVsDelay = 0.5f;
constexpr float kVsFade = 0.2f;

constexpr Vec2 kButtonPosition{500, 280};
constexpr float kButtonStartScale = 5;

// A picture anchored in the middle, added to parent.
Sprite* addPicture(Node* parent, const char* file, Vec2 position, float scale = 1, uint8_t opacity = 255) {
    auto sprite = Sprite::create(file);
    sprite->setPosition(position);
    sprite->setScale(scale);
    sprite->setOpacity(opacity);
    parent->addChild(sprite);
    // The parent holds the sprite from addChild on, so the plain pointer stays good after the
    // local reference ends, for as long as the sprite stays in the tree.
    return sprite.get();
}

}  // namespace

RefPtr<Scene> SC_Title::createScene(const std::string&) { return Scene::createWith(create()); }

void SC_Title::registerScene() {
    SceneRegistry::add(scenenames::kTitle, [](const SceneArgs&) { return createScene(""); });
}

RefPtr<SC_Title> SC_Title::create() { return createWithInit<SC_Title>(); }

bool SC_Title::init() {
    if (!Layer::init()) return false;
    setName(scenenames::kTitle);
    // Ends whatever the screen before was playing; this screen's music waits until the button has
    // landed.
    SoundUtil::getInstance()->stopAll();
    // Has to come before the other build methods, which add their pictures to root_.
    buildRoot();
    buildBackground();
    buildRays();
    buildMa();
    buildKuma();
    buildVs();
    buildStartButton();
    return true;
}

void SC_Title::buildRoot() {
    auto root = Node::create();
    root->setContentSize(Director::getInstance()->getWinSize());
    addChild(root);
    root_ = root;
}

void SC_Title::buildBackground() {
    const Size win = Director::getInstance()->getWinSize();
    Sprite* bg = addPicture(root_.get(), "title_bg.png", {win.width * 0.5f, win.height * 0.5f});
    bg->setContentSize(win);
}

void SC_Title::buildRays() {
    Sprite* rays = addPicture(root_.get(), "title_kouka.png", kRaysPosition, 1, 0);
    Motion().wait(kRaysDelay).fadeIn(0).runOn(rays);
    // A second motion beside the first: the rays already turn while invisible, and after 1 s they
    // show at once in mid-turn.
    Motion().turn(360, kRaysTurn).runForeverOn(rays);
}

void SC_Title::buildMa() {
    Sprite* ma = addPicture(root_.get(), "title_ma.png", kMaPosition, kMaStartScale);
    Motion().wait(kMaDelay).scaleTo(1, kMaShrink).runOn(ma);
}

void SC_Title::buildKuma() {
    Sprite* kuma = addPicture(root_.get(), "title_kuma.png", kKumaStart, kKumaStartScale);
    // Jump and shrink both take 0.3 s, so the bear reaches its normal size just as it lands.
    Motion()
        .together(Motion().jumpTo(kKumaEnd, kKumaJumpHeight, 1, kKumaJump), Motion().scaleTo(1, kKumaJump))
        .runOn(kuma);
    // A child of the bear, so it moves and scales along: its 0.7 counts as 2.1 while the bear is
    // at 3 and as 0.7 once it has landed. The fade begins at 0.2 s, shortly before the landing.
    Sprite* text = addPicture(kuma, "title_tx_kuma.png", kKumaTextPosition, kKumaTextScale, 0);
    Motion().wait(kKumaTextDelay).fadeIn(kKumaTextFade).runOn(text);
}

void SC_Title::buildVs() {
    Sprite* vs = addPicture(root_.get(), "title_tx_vs.png", kVsPosition, 1, 0);
    Motion().wait(kVsDelay).fadeIn(kVsFade).runOn(vs);
}

void SC_Title::buildStartButton() {
    Sprite* button = addPicture(root_.get(), "title_ma_btn2.png", kButtonPosition, kButtonStartScale, 0);
    // The sound plays as the drop begins; shrinking and fading in then share the same 0.2 s.
    Motion()
        .wait(kButtonDelay)
        .sound(kButtonSound)
        .together(Motion().scaleTo(1, kButtonDrop), Motion().fadeIn(kButtonDrop))
        .call([this] {
            SoundUtil::getInstance()->playBGM(kBgm);
            listenForTouch();
        })
        .runOn(button);
}

// Any touch on the screen (the root covers it) goes home.
void SC_Title::listenForTouch() {
    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Held weakly, so the handler can tell that the root is gone and decline the touch.
    WeakPtr<Node> root(root_);
    listener->onTouchBegan = [root, this](Touch* touch) {
        Node* node = root.get();
        if (!node) return false;
        // Compared in the root's own coordinates, with the edges counted as inside.
        const Vec2 local = node->convertToNodeSpace(touch->getLocation());
        const Size size = node->getContentSize();
        if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) return false;
        // A second touch before the scene is swapped would build home twice.
        if (!leaving_) {
            // Set before the swap, so it is in place when home is built.
            GameManager::getInstance()->setFromTitle(true);
            // If the swap is refused, leaving_ stays false and a later touch tries again.
            leaving_ = SceneRegistry::replaceRunning(kNextScene);
        }
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          root_.get());
    listening_ = true;
}

}  // namespace bb
