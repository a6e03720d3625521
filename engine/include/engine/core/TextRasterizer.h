#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Image.h"

namespace bb {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TextStyle {
    std::string fontPath;  // full path of a TrueType / OpenType file
    float fontSize = 24;
    Color4B color{255, 255, 255, 255};
    int outlineWidth = 0;  // 0: no outline
    Color4B outlineColor{0, 0, 0, 255};
    bool shadow = false;
    Color4B shadowColor{0, 0, 0, 128};
    Vec2 shadowOffset{2, -2};  // design units, y up
    TextHAlignment hAlign = TextHAlignment::Left;
    TextVAlignment vAlign = TextVAlignment::Top;
    float maxLineWidth = 0;  // wrap longer lines; 0: only explicit line breaks
    Size dimensions;         // fixed box when non-zero (width wraps, height clips)

    bool operator==(const TextStyle&) const = default;
};

// Text to pixels. Layout breaks lines at '\n' and, with a width limit, between
// words of spaced scripts or between any two characters of Japanese (keeping closing
// punctuation off the start of a line).
class TextRasterizer {
public:
    struct Layout {
        std::vector<std::string> lines;
        Size size;        // the rendered picture
        Size textSize;    // the text itself (widest line, all lines), whatever the fixed box
        bool ok = false;  // false when the font cannot be opened
    };

    // For the memory report: fonts open (one per file and size, kept for the run) with the heap
    // their opening took, and the pictures of prepared texts held.
    struct Totals {
        size_t fonts = 0, fontFiles = 0, fontBytes = 0;
        size_t preparedTexts = 0, preparedBytes = 0;
    };
    static Totals totals();

    static Layout layout(const TextStyle& style, const std::string& text);
    // The same layout, for a size that is only tried (searching the size that fits a box): no font
    // stays open at that size for it.
    static Layout tryLayout(const TextStyle& style, const std::string& text);
    static Image render(const TextStyle& style, const Layout& layout);
    // Loads the glyphs of up to `count` characters of text, from byte `from` on, into the font at the
    // style's size (their measures and pixels), so that laying out and rendering the text later
    // finds them loaded. Returns where it stopped: text.size() once every character is done. A few
    // a frame spread the cost of a text that will be shown soon. Outlined styles are left alone
    // (an outline change empties the font's glyph cache).
    static size_t loadGlyphs(const TextStyle& style, const std::string& text, size_t from, int count);

    // A text laid out (and rendered) ahead of time. While one is held, layout() and render() of the
    // same text in the same style hand out its results: a glyph the font has not loaded at that
    // size yet costs tens of thousands of instructions, and a line of new ones can stall a frame.
    // Its picture is rendered now, or by the first render() that asks for it (a text kept for
    // showing again, which draws in the frame that shows it anyway).
    enum class Picture { Now, OnFirstRender };
    class Prepared : public Ref {
    public:
        Prepared(const TextStyle& style, std::string text, Layout layout, Picture picture);
        ~Prepared() override;

        const TextStyle& style() const { return style_; }
        const std::string& text() const { return text_; }
        const Layout& layoutResult() const { return layout_; }
        const Image& image() const;
        size_t pictureBytes() const { return image_.byteSize(); }  // 0 until rendered

    private:
        TextStyle style_;
        std::string text_;
        Layout layout_;
        mutable Image image_;
        mutable bool rendered_ = false;
    };
    // `layout` is what layout(style, text) gives (a caller that has it saves laying out again).
    static RefPtr<Prepared> prepare(const TextStyle& style, const std::string& text, const Layout& layout,
                                    Picture picture = Picture::Now);
    static RefPtr<Prepared> prepare(const TextStyle& style, const std::string& text);
};

}  // namespace bb
