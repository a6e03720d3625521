/*
 * Shows a clickable button with up to three pictures and an optional title, and picks the look
 * that fits its state. Pictures and title hang under one inner node, content_, so the pressed zoom
 * scales them together and leaves the button's own scale and size alone. Changes of picture, size
 * or title pass through layoutContent, which centres everything and ends in updateLook; changes of
 * highlight or enabled state go straight to updateLook. The sprite and label members are plain
 * pointers to nodes that content_ owns.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace bb {
namespace {

bool hasPicture(const Sprite* s) { return s && s->getTexture(); }

// Stretches a picture over the box, centred.
void fit(Sprite* s, Size box) {
    if (!s) return;
    const Size own = s->getContentSize();
    s->setAnchorPoint({0.5f, 0.5f});
    s->setPosition(box.width * 0.5f, box.height * 0.5f);
    // Each axis scales by itself, so proportions may change: a 100 by 50 picture in a 200 by 50
    // box gets scales 2 and 1. A side of zero length keeps scale 1 to avoid dividing by zero.
    s->setScaleX(own.width > 0 ? box.width / own.width : 1);
    s->setScaleY(own.height > 0 ? box.height / own.height : 1);
}

}  // namespace

RefPtr<Button> Button::create(const std::string& normal, const std::string& pressed,
                              const std::string& disabled) {
    return createWithInit<Button>(normal, pressed, disabled);
}

bool Button::init() {
    if (!Widget::init()) return false;
    // Fades, blinks and tints of the button reach its pictures and title.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    auto content = Node::create();
    content->setCascadeOpacityEnabled(true);
    content->setCascadeColorEnabled(true);
    content->setAnchorPoint({0.5f, 0.5f});
    content_ = content.get();
    addChild(content);
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    // Must come first: the pictures are added to content_, which init() creates.
    if (!init()) return false;
    loadTextures(normal, pressed, disabled);
    return true;
}

// Removes the old sprite even when the new file name is empty or fails to load. The caller must
// store the result, null included, since the old pointer is no longer valid.
Sprite* Button::replaceSprite(Sprite* old, const std::string& file) {
    if (old) content_->removeChild(old);
    if (file.empty()) return nullptr;
    auto sprite = Sprite::create(file);
    if (!sprite) return nullptr;
    content_->addChild(sprite);
    return sprite.get();
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    normal_ = replaceSprite(normal_, normal);
    pressed_ = replaceSprite(pressed_, pressed);
    disabled_ = replaceSprite(disabled_, disabled);
    // Until a size is set from outside, the button takes the normal picture's size. Calling Node's
    // version leaves sizeSet_ false, so a later load can resize it again.
    if (!sizeSet_) Node::setContentSize(normal_ ? normal_->getContentSize() : Size());
    layoutContent();
}

void Button::setContentSize(Size s) {
    // From here on new pictures are stretched to this size and no longer change it.
    sizeSet_ = true;
    Node::setContentSize(s);
    layoutContent();
}

void Button::layoutContent() {
    if (!content_) return;  // during construction
    const Size box = getContentSize();
    content_->setContentSize(box);
    content_->setPosition(box.width * 0.5f, box.height * 0.5f);
    for (Sprite* s : {normal_, pressed_, disabled_}) fit(s, box);
    if (title_) title_->setPosition(box.width * 0.5f, box.height * 0.5f);
    updateLook();
}

// Each title setter stores its value before applying it, so font, size and colour set before there
// is any text are used once the label is made.
void Button::setTitleText(const std::string& text) {
    titleText_ = text;
    updateTitle();
}

void Button::setTitleFontName(const std::string& fontFile) {
    titleFont_ = fontFile;
    updateTitle();
}

void Button::setTitleFontSize(float size) {
    titleSize_ = size;
    updateTitle();
}

void Button::setTitleColor(Color3B color) {
    titleColor_ = color;
    updateTitle();
}

void Button::updateTitle() {
    if (titleText_.empty() && !title_) return;  // most buttons have no title: no label at all
    if (!title_) {
        auto label = Label::createWithTTF(titleText_, titleFont_, titleSize_);
        // The title stays null after a failure, and the next setter call tries again.
        if (!label) return;
        label->setAnchorPoint({0.5f, 0.5f});
        title_ = label.get();
        content_->addChild(label, 1);
    }
    title_->setString(titleText_);
    title_->setFontFile(titleFont_);
    title_->setFontSize(titleSize_);
    title_->setTextColor(Color4B(titleColor_));
    layoutContent();
}

void Button::setEnabled(bool enabled) {
    Widget::setEnabled(enabled);
    updateLook();
}

void Button::onHighlightChanged() { updateLook(); }

// Disabled wins over pressed, and a look whose picture is missing or has no texture falls back to
// the normal one. A pressed button without a pressed picture is zoomed by kPressedZoom instead.
void Button::updateLook() {
    if (!content_) return;
    const bool pressedLook = isHighlighted() && isEnabled();
    const bool showDisabled = !isEnabled() && hasPicture(disabled_);
    const bool showPressed = pressedLook && hasPicture(pressed_);
    if (normal_) normal_->setVisible(!showDisabled && !showPressed);
    if (pressed_) pressed_->setVisible(showPressed);
    if (disabled_) disabled_->setVisible(showDisabled);
    content_->setScale(pressedLook && !showPressed ? kPressedZoom : 1.0f);
}

void Button::onClicked() {
    if (!click_) return;
    const ClickCallback callback = click_;  // the handler may replace itself
    callback(this);
}

}  // namespace bb
