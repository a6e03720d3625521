/*
 * A widget that shows a label and takes its size from it. The label holds the string, font and
 * colours, so the getters read from there and no second copy can get out of step. Setters that can
 * alter the label's size call fitToLabel afterwards.
 */
#include "engine/ui/Text.h"

#include "engine/scene/Label.h"

namespace bb {

RefPtr<Text> Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return createWithInit<Text>(text, fontFile, fontSize);
}

bool Text::init(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!Widget::init()) return false;
    // Without a label init fails, which lets the other methods use label_ unchecked.
    auto label = Label::createWithTTF(text, fontFile, fontSize);
    if (!label) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    label_ = label.get();
    label_->setAnchorPoint({0, 0});
    addChild(label);
    fitToLabel();
    return true;
}

// Widget tests touches against the content size, so a missed refit would leave the old touch area.
// A size set from outside lasts only until the next call of this.
void Text::fitToLabel() { setContentSize(label_->getContentSize()); }

void Text::setString(const std::string& text) {
    label_->setString(text);
    fitToLabel();
}
const std::string& Text::getString() const { return label_->getString(); }

void Text::setFontName(const std::string& fontFile) {
    label_->setFontFile(fontFile);
    fitToLabel();
}
const std::string& Text::getFontName() const { return label_->getFontFile(); }

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    fitToLabel();
}
float Text::getFontSize() const { return label_->getFontSize(); }

// Colour does not affect the size, so no refit is needed.
void Text::setTextColor(Color4B color) { label_->setTextColor(color); }
Color4B Text::getTextColor() const { return label_->getTextColor(); }

void Text::setTextHorizontalAlignment(TextHAlignment a) { label_->setHorizontalAlignment(a); }
void Text::setTextVerticalAlignment(TextVAlignment a) { label_->setVerticalAlignment(a); }

void Text::setTextAreaSize(Size size) {
    label_->setDimensions(size.width, size.height);
    fitToLabel();
}

void Text::setFitSize(Size box) {
    label_->setFitSize(box);
    fitToLabel();
}

void Text::enableOutline(Color4B color, int width) {
    label_->enableOutline(color, width);
    fitToLabel();
}

void Text::enableShadow(Color4B color, Size offset) {
    label_->enableShadow(color, offset);
    fitToLabel();
}

}  // namespace bb
