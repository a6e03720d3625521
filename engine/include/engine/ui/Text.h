#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/core/TextRasterizer.h"
#include "engine/ui/Widget.h"

namespace bb {

class Label;

// A text widget: a label in a font file whose content size follows the text. It takes
// no touches unless touch is enabled (then it acts like any widget).
class Text : public Widget {
public:
    static constexpr const char* kDefaultFont = "fonts/JKG-M_3.ttf";

    static RefPtr<Text> create(const std::string& text = "", const std::string& fontFile = kDefaultFont,
                               float fontSize = 24);
    using Widget::init;
    bool init(const std::string& text, const std::string& fontFile, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setTextColor(Color4B color);
    Color4B getTextColor() const;
    void setTextHorizontalAlignment(TextHAlignment a);
    void setTextVerticalAlignment(TextVAlignment a);
    // A fixed text area: the text wraps inside it; zero returns to the text's own size.
    void setTextAreaSize(Size size);
    // The text shrinks to fit the box (see Label::setFitSize).
    void setFitSize(Size box);
    void enableOutline(Color4B color, int width);
    void enableShadow(Color4B color = {0, 0, 0, 128}, Size offset = Size(2, -2));

    Label* getLabel() const { return label_; }

private:
    void fitToLabel();

    Label* label_ = nullptr;
};

}  // namespace bb
