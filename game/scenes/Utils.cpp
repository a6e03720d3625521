/*
 * Builds the shared pieces of the game's screens: buttons, labels, plain boxes and backdrops, and
 * from these the toasts and modal dialogs. A dialog starts in setupDialogRoot, which sizes a node
 * to the window, lays a veil over it and blocks the touches below; showConfirmDialog then puts the
 * panel, the message and two buttons on that root. Nothing is remembered between calls: a toast is
 * found again by its node name, and a dialog is held by the parent it was added to.
 */
#include "game/scenes/Utils.h"

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/core/Motion.h"
#include "game/scenes/BackKey.h"

namespace bb {
namespace {

constexpr const char* kConfirmPanel = "ui_confirm_dialog.png";
constexpr const char* kNoImage = "btn_no.png";
constexpr const char* kOkImage = "btn_ok.png";
constexpr float kConfirmButtonTitleSize = 40;
// Both positions count from the dialog root's lower-left corner. The root is window-sized and
// centred, so that corner is the window's: in a 640 by 1000 window the root sits at (320, 500) and
// its corner at (0, 0).
constexpr Vec2 kNoPosition{200, 400};
constexpr Vec2 kOkPosition{440, 400};

Vec2 windowCentre() {
    const Size win = Director::getInstance()->getWinSize();
    return {win.width * 0.5f, win.height * 0.5f};
}

// Closes the dialog before the callback runs.
std::function<void()> closingThen(Node* dialog, std::function<void()> callback) {
    // The closure ends up on a button inside this very dialog, so a counted reference would let
    // the dialog keep itself alive. If the dialog is already gone, the removal is skipped.
    WeakPtr<Node> weakDialog(dialog);
    return [weakDialog, callback = std::move(callback)] {
        if (Node* d = weakDialog.get()) d->removeFromParent();
        if (callback) callback();
    };
}

void addConfirmButton(Node* dialog, const char* image, Vec2 position, std::function<void()> action) {
    auto button = Utils::createButton(image, "", "", kConfirmButtonTitleSize, position);
    // The action is called unchecked, so it must not be empty. Both callers pass a result of
    // closingThen, which itself copes with an empty callback.
    button->addClickEventListener([action = std::move(action)](Button*) { action(); });
    dialog->addChild(button);
}

}  // namespace

Utils* Utils::getInstance() {
    static Utils instance;
    return &instance;
}

void Utils::modalNode(Node* node) {
    if (!node) return;
    auto listener = EventListenerTouchOneByOne::create();
    // Returning true from onTouchBegan claims the touch, and swallowing keeps it from the
    // listeners below; blocking needs both. The listener takes its priority from node's place in
    // the scene graph, so buttons drawn above node still get their touches first.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

RefPtr<Button> Utils::createButton(const std::string& normal, const std::string& pressed,
                                   const std::string& title, float titleSize, Vec2 position) {
    auto button = Button::create(normal, pressed);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(position);
    button->setTitleFontName(kFontName);
    button->setTitleFontSize(titleSize);
    button->setTitleText(title);
    return button;
}

// The engine has no particle system yet: callers get an empty node in the effect's place that
// goes away on its first frame, as a finished effect would.
RefPtr<Node> Utils::createParticle(const std::string& file, Vec2 position, float scale) {
    // A missing or broken file still yields a system: it logs once and finishes at once.
    RefPtr<ParticleSystem> particle = ParticleSystem::create(file);
    particle->setAnchorPoint({0.5f, 0.5f});
    particle->setPosition(position);
    particle->setScale(scale);
    particle->setAutoRemoveOnFinish(true);
    return particle;
}

std::string Utils::replaceMsg(const std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;  // an empty pattern would match everywhere, for ever
    std::string out = text;
    // The search resumes behind the inserted text, so a replacement that contains the pattern
    // still ends: "a.a" with "a" to "aa" becomes "aa.a", the search goes on at 2, and the result
    // is "aa.aa".
    for (size_t pos = out.find(from); pos != std::string::npos; pos = out.find(from, pos + to.size())) {
        out.replace(pos, from.size(), to);
    }
    return out;
}

// The centre is worked out once from the parent's current size, so the parent must have its size
// before this call; a later resize does not move the child.
void Utils::addNodePositionCenter(Node* parent, const RefPtr<Node>& child) {
    if (!parent || !child) return;
    const Size size = parent->getContentSize();
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(size.width * 0.5f, size.height * 0.5f);
    parent->addChild(child);
}

RefPtr<Sprite> Utils::createBackdrop(const std::string& image) {
    auto backdrop = Sprite::create(image);
    backdrop->setAnchorPoint({0, 0});
    backdrop->setPosition(0, 0);
    // Replaces the picture's own size, so its proportions are lost where they differ from the
    // window's.
    backdrop->setContentSize(Director::getInstance()->getWinSize());
    return backdrop;
}

RefPtr<Label> Utils::createTextNormalFont(const std::string& text, float size, Vec2 position, Vec2 anchor) {
    auto label = Label::createWithTTF(text, kFontName, size);
    label->setTextColor({0, 0, 0, 255});
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return label;
}

RefPtr<Sprite> Utils::createWhiteBox(Size size) {
    auto box = Sprite::create();
    // With no image the sprite has no size of its own; the rectangle gives it one.
    box->setTextureRect(Rect(Vec2(), size));
    box->setColor(Color3B::white());
    return box;
}

RefPtr<Node> Utils::createDialogRoot() {
    auto root = Node::create();
    setupDialogRoot(root.get());
    return root;
}

// Classes that set themselves up with this should call it before adding their own content: the
// veil is added here, and siblings of equal z order are drawn in the order they were added.
void Utils::setupDialogRoot(Node* root) {
    if (!root) return;
    const Size win = Director::getInstance()->getWinSize();
    root->setContentSize(win);
    root->setAnchorPoint({0.5f, 0.5f});
    root->setPosition(windowCentre());
    root->setLocalZOrder(kDialogZOrder);

    auto veil = createWhiteBox(win);
    veil->setOpacity(kVeilOpacity);
    addNodePositionCenter(root, veil);

    modalNode(root);
}

RefPtr<Sprite> Utils::createNote(const std::string& text, float fontSize) {
    auto label = createTextNormalFont(text, fontSize, {}, {0.5f, 0.5f});
    label->setTextColor({255, 255, 255, 255});
    const Size textSize = label->getContentSize();
    // The padding grows with the font: at size 28 the plate is 44.8 wider and 28 higher than the
    // text, so 22.4 at either side and 14 above and below.
    auto box = createWhiteBox({textSize.width + fontSize * 1.6f, textSize.height + fontSize});
    box->setColor(Color3B{50, 36, 24});
    box->setOpacity(225);
    // Lets the label fade together with the plate when showToast fades the box.
    box->setCascadeOpacityEnabled(true);
    label->setPosition(box->getContentSize().width / 2, box->getContentSize().height / 2);
    box->addChild(label);
    return box;
}

void Utils::showToast(Node* parent, const std::string& text, Vec2 position) {
    if (!parent) return;
    parent->removeChildByName(kToastName);
    auto box = createNote(text, 28);
    box->setPosition(position);
    box->setName(kToastName);
    box->setLocalZOrder(kDialogZOrder + 1);
    // The fade is part of the total time: of 1.6 seconds the toast stands for 1.2 and fades for
    // 0.4, so kToastSeconds must not drop below 0.4.
    Motion().wait(kToastSeconds - 0.4f).fadeOut(0.4f).removeSelf().runOn(box.get());
    parent->addChild(box);
}

void Utils::showConfirmDialog(Node* parent, const std::string& message, std::function<void()> onOk,
                              std::function<void()> onNo, float fontSize) {
    if (!parent) {
        logError("showConfirmDialog: no parent for \"%s\"", message.c_str());
        return;
    }
    auto dialog = createDialogRoot();
    const Vec2 centre = windowCentre();
    auto panel = Sprite::create(kConfirmPanel);
    panel->setPosition(centre);
    dialog->addChild(panel);
    dialog->addChild(createTextNormalFont(message, fontSize, centre, {0.5f, 0.5f}));
    // The back key and the No button share this answer, so it is moved only at its last use.
    auto no = closingThen(dialog.get(), std::move(onNo));
    BackKey::setAction(dialog.get(), no);  // Escape answers no
    addConfirmButton(dialog.get(), kNoImage, kNoPosition, std::move(no));
    addConfirmButton(dialog.get(), kOkImage, kOkPosition, closingThen(dialog.get(), std::move(onOk)));
    parent->addChild(dialog);
}

}  // namespace bb
