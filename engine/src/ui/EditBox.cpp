/*
 * A text field drawn from a label, an optional background and a blinking caret. A tap arrives
 * through Widget as onClicked and leads to beginEditing, which takes the focus from any other box,
 * asks the dispatcher for text input and starts watching for touches outside. Typed text passes
 * accepted before it is appended, and keys shorten or finish it. endEditing and onExit both lead
 * to stopEditing, which undoes what beginEditing set up. text_ holds the content and the label
 * only shows it, so a change to text_ must be followed by refreshLabel.
 */
#include "engine/ui/EditBox.h"

#include <cmath>

#include "engine/core/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

namespace bb {
namespace {

constexpr const char* kCaretKey = "editbox caret";

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

// The box being edited, if any.
WeakPtr<EditBox>& focusedBox() {
    static WeakPtr<EditBox> box;
    return box;
}

// In UTF-8 every byte of a character after its first has the form 10xxxxxx. Counting the other
// bytes therefore counts code points, and a letter followed by a combining accent is two.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t countCharacters(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += !isContinuationByte(c);
    return n;
}

// The first `count` characters of s.
std::string firstCharacters(const std::string& s, size_t count) {
    // The cut falls on the first byte of the character after the last one wanted, so none is
    // split. For "aéb" and a count of 2, b is met at index 3 with seen at 2, and the first 3 bytes
    // are returned. A shorter string comes back whole.
    size_t seen = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (isContinuationByte(s[i])) continue;
        if (seen++ == count) return s.substr(0, i);
    }
    return s;
}

// Removes the trailing continuation bytes, then the lead byte they belong to: "aé" loses one byte
// in the loop and one after it, leaving "a".
void dropLastCharacter(std::string& s) {
    while (!s.empty() && isContinuationByte(s.back())) s.pop_back();
    if (!s.empty()) s.pop_back();
}

}  // namespace

template <class Fn, class... Args>
void EditBox::call(const Fn& fn, const Args&... args) {
    if (!fn) return;
    RefPtr<EditBox> keep(this);  // the handler may remove and free this box
    // The handler may assign a new function to the same member while it runs, which would destroy
    // the one being executed; the copy outlives that.
    const auto copy = fn;
    copy(this, args...);
}

RefPtr<EditBox> EditBox::create(Size size, const std::string& backgroundFile, const Rect& capInsets) {
    return createWithInit<EditBox>(size, backgroundFile, capInsets);
}

bool EditBox::init(Size size, const std::string& backgroundFile, const Rect& capInsets) {
    if (!Widget::init()) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // A missing background leaves a bare box that still edits.
    if (auto background = Scale9Sprite::create(backgroundFile, capInsets)) {
        background_ = background.get();
        background_->setAnchorPoint({0, 0});
        addChild(background);
    }
    auto label = Label::createWithTTF("", kDefaultFont, kDefaultFontSize);
    if (!label) return false;
    label_ = label.get();
    label_->setAnchorPoint({0, 0.5f});
    addChild(label, 1);
    auto caret = DrawNode::create();
    caret_ = caret.get();
    caret_->setVisible(false);
    addChild(caret, 2);

    // The box owns its listeners, so the callbacks may use it raw.
    textListener_ = EventListenerTextInput::create();
    textListener_->onText = [this](const std::string& s) { typeText(s); };
    dispatcher()->addEventListenerWithSceneGraphPriority(textListener_, this);
    keyListener_ = EventListenerKeyboard::create();
    keyListener_->onKeyPressed = [this](const std::string& key) { onKey(key); };
    dispatcher()->addEventListenerWithSceneGraphPriority(keyListener_, this);
    // Created here but not registered: it is added in beginEditing and removed in stopEditing, so
    // it listens only during an edit.
    outsideListener_ = EventListenerTouchOneByOne::create();
    outsideListener_->onTouchBegan = [this](Touch* t) {
        if (!hitTest(t->getLocation())) endEditing();
        return false;  // only watching: the touch goes on to whatever it is for
    };

    setTouchEnabled(true);
    // Comes last because the override lays out the label and the caret, and refreshLabel uses both
    // without a check.
    setContentSize(size);
    return true;
}

EditBox::~EditBox() {
    // The outside watcher is not tied to this node, so it must go with it.
    if (outsideListener_ && outsideListener_->isRegistered())
        dispatcher()->removeEventListener(outsideListener_.get());
    if (editing_) dispatcher()->setTextInputWanted(false);
}

Node* EditBox::getCaret() const { return caret_; }

void EditBox::setContentSize(Size s) {
    Widget::setContentSize(s);
    layoutContent();
}

void EditBox::layoutContent() {
    if (!label_) return;  // during construction
    const Size box = getContentSize();
    if (background_) background_->setContentSize(box);
    label_->setPosition(kPadding, box.height * 0.5f);
    refreshLabel();
}

// --- properties -------------------------------------------------------------------------

void EditBox::setText(const std::string& text) {
    // The limit counts characters, not bytes, and 0 means no limit. onTextChanged is not called
    // here, only for typed input, so a handler may call setText without being entered again.
    text_ = maxLength_ > 0 ? firstCharacters(text, static_cast<size_t>(maxLength_)) : text;
    refreshLabel();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refreshLabel();
}

void EditBox::setFontName(const std::string& fontFile) {
    label_->setFontFile(fontFile);
    refreshLabel();
}

void EditBox::setFontSize(float size) {
    label_->setFontSize(size);
    refreshLabel();
}

void EditBox::setFontColor(Color4B color) {
    fontColor_ = color;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(Color4B color) {
    placeholderColor_ = color;
    refreshLabel();
}

void EditBox::setMaxLength(int characters) {
    // A negative limit becomes 0, which is no limit. Setting the text again applies the new limit
    // at once: 3 turns "hello" into "hel".
    maxLength_ = std::max(0, characters);
    setText(text_);
}

void EditBox::refreshLabel() {
    // The placeholder goes away as soon as editing starts, even with no text yet, so the caret
    // stands in an empty field.
    const bool showPlaceholder = text_.empty() && !editing_ && !placeholder_.empty();
    label_->setString(showPlaceholder ? placeholder_ : text_);
    label_->setTextColor(showPlaceholder ? placeholderColor_ : fontColor_);

    // The caret stands right after the text, as tall as the font.
    const float h = label_->getFontSize();
    // With no text the label's width is ignored, as the label may be holding the placeholder. A
    // label at x 10 with text 80 wide puts the caret at 92.
    const float x = label_->getPositionX() + (text_.empty() ? 0 : label_->getContentSize().width) + 2;
    caret_->clear();
    caret_->drawSolidRect({0, -h * 0.5f}, {3, h * 0.5f}, Color4F(fontColor_));
    caret_->setPosition(x, getContentSize().height * 0.5f);
}

// --- editing ------------------------------------------------------------------------------

void EditBox::onClicked() { beginEditing(); }

void EditBox::beginEditing() {
    if (editing_) return;
    // Only one box has the focus. The other one ends first, so its onEditingEnded runs before this
    // box takes over, and the text input it switches off is requested again below.
    if (EditBox* other = focusedBox().get()) other->endEditing();
    editing_ = true;
    focusedBox() = this;
    dispatcher()->setTextInputWanted(true);
    dispatcher()->addEventListenerWithFixedPriority(outsideListener_, -1);
    caretClock_ = 0;
    caret_->setVisible(true);
    schedule(
        [this](float dt) {
            // The clock wraps within one period and the caret shows during the first half. With a
            // period of 1, 0.9 plus 0.2 wraps to 0.1 and the caret is visible again.
            caretClock_ = std::fmod(caretClock_ + dt, kCaretPeriod);
            caret_->setVisible(caretClock_ < kCaretPeriod * 0.5f);
        },
        0, kCaretKey);
    refreshLabel();
    call(onEditingBegan);
}

void EditBox::endEditing() { stopEditing(true); }

void EditBox::onExit() {
    stopEditing(false);  // the box is leaving the screen: no callbacks into a scene being torn down
    Widget::onExit();
}

void EditBox::stopEditing(bool notify) {
    if (!editing_) return;
    // Cleared before the handler runs, so a handler that calls endEditing again stops at the check
    // above.
    editing_ = false;
    if (focusedBox().get() == this) focusedBox() = nullptr;
    if (!focusedBox()) dispatcher()->setTextInputWanted(false);
    dispatcher()->removeEventListener(outsideListener_.get());
    unschedule(kCaretKey);
    caret_->setVisible(false);
    refreshLabel();
    if (notify) call(onEditingEnded);
}

std::string EditBox::accepted(const std::string& utf8) const {
    std::string add;
    if (mode_ == InputMode::Numeric) {
        for (char c : utf8)
            if (c >= '0' && c <= '9') add += c;
    } else {
        add = utf8;
    }
    if (maxLength_ <= 0) return add;
    const size_t have = countCharacters(text_);
    // The comparison comes first because the subtraction is unsigned and would wrap if the text
    // were over the limit. With a limit of 5 and 3 characters present there is room for 2, so
    // "abcd" yields "ab".
    const size_t room = have >= size_t(maxLength_) ? 0 : size_t(maxLength_) - have;
    return firstCharacters(add, room);
}

void EditBox::typeText(const std::string& utf8) {
    if (!editing_) return;
    const std::string add = accepted(utf8);
    // Input that is filtered out completely changes nothing, so no onTextChanged is sent.
    // Backspace on an empty text is treated the same way.
    if (add.empty()) return;
    text_ += add;
    refreshLabel();
    call(onTextChanged, text_);
}

void EditBox::onKey(const std::string& key) {
    if (!editing_) return;
    if (key == "Backspace") {
        if (text_.empty()) return;
        dropLastCharacter(text_);
        refreshLabel();
        call(onTextChanged, text_);
    } else if (key == "Return" || key == "Keypad Enter") {
        call(onReturn);
        endEditing();
    } else if (key == "Escape") {
        endEditing();
    }
}

}  // namespace bb
