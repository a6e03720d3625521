#pragma once

#include <string>
#include <vector>

#include "engine/core/Renderer.h"
#include "engine/core/TextRasterizer.h"
#include "engine/scene/Node.h"

namespace bb {

// Text in a font file ("fonts/JKG-M_3.ttf") or a system font name ("HiraKakuProN-W6",
// mapped to a bundled font). The content size is the size of the rendered text and is
// right as soon as a setter returns; the picture is rendered on first draw and kept
// until the text or its style changes. Node colour and opacity tint the whole label.
class Label : public Node {
public:
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                       Size dimensions = Size(), TextHAlignment hAlign = TextHAlignment::Left,
                                       TextVAlignment vAlign = TextVAlignment::Top);
    static RefPtr<Label> createWithSystemFont(const std::string& text, const std::string& fontName,
                                              float fontSize, Size dimensions = Size(),
                                              TextHAlignment hAlign = TextHAlignment::Left,
                                              TextVAlignment vAlign = TextVAlignment::Top);
    // The bundled font file behind a system font name (the default game font for unknown names).
    static std::string fontFileForSystemFont(const std::string& fontName);

    Label();
    using Node::init;
    bool init(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions,
              TextHAlignment hAlign, TextVAlignment vAlign);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return fontFile_; }
    void setFontSize(float size);
    float getFontSize() const { return style_.fontSize; }

    // Colour of the glyphs themselves (outline and shadow keep theirs).
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return style_.color; }
    void enableOutline(Color4B color, int width);
    void enableShadow(Color4B color = {0, 0, 0, 128}, Size offset = Size(2, -2), int blurRadius = 0);
    void disableEffect();

    void setHorizontalAlignment(TextHAlignment a);
    TextHAlignment getHorizontalAlignment() const { return style_.hAlign; }
    void setVerticalAlignment(TextVAlignment a);
    TextVAlignment getVerticalAlignment() const { return style_.vAlign; }
    // Lines longer than width wrap; 0 turns wrapping off.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return style_.maxLineWidth; }
    // A fixed box: text wraps at its width and is aligned (and clipped) inside it.
    void setDimensions(float width, float height);
    Size getDimensions() const { return style_.dimensions; }
    // Text that must fit a width (and, when height is not 0, a height) is drawn at the font size
    // or as much smaller as it takes, so a long name or a longer translation stays whole instead of
    // running past its frame. Short text keeps the font size; 0 × 0 turns fitting off. Below
    // kMinFitFontSize text stops shrinking (and may then overflow): smaller would be unreadable.
    static constexpr float kMinFitFontSize = 8;
    void setFitSize(Size box);
    Size getFitSize() const { return fitSize_; }
    // The font size the text is drawn at: the font size unless fitting shrank it.
    float getFittedFontSize() const { return drawnStyle_.fontSize; }

    // The text as it is now, laid out and rendered ahead: while the result is held, a label that
    // shows the same text in the same style later costs no glyph loading, and a fitted label that
    // shows this text again skips the search for its size.
    RefPtr<TextRasterizer::Prepared> prepare(TextRasterizer::Picture picture = TextRasterizer::Picture::Now);

    int getStringNumLines() const { return static_cast<int>(layout_.lines.size()); }
    // The rendered picture (renders now if needed); null for empty text or a missing font.
    Texture* getTexture();

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

private:
    void relayout();
    void fitFontSize();
    template <class T>
    void changeStyle(T& field, const T& value);

    std::string text_;
    std::string fontFile_;
    TextStyle style_;
    Size fitSize_;
    TextStyle drawnStyle_;  // style_ with the fitted font size
    struct FittedText {
        TextStyle style;
        Size box;
        std::string text;
        float fontSize;
    };
    std::vector<FittedText> fitted_;  // sizes found, newest last
    TextRasterizer::Layout layout_;
    RefPtr<Texture> texture_;
    bool textureDirty_ = true;
};

}  // namespace bb
