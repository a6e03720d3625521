/*
 * Turns styled UTF-8 text into images with SDL_ttf in two stages: a layout breaks the text into
 * lines and sizes the picture, then rendering draws those lines. Fonts come from one process-wide
 * cache, which keeps a handle per file and size and lends trial layouts a resizable handle per
 * file. Prepared texts enter a shared list while they live, and both stages search it first, so a
 * match gives back its stored lines or picture instead of working them out again. Neither the
 * cache nor the list takes a lock, so calls must not overlap.
 */
#include "engine/core/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "engine/base/Log.h"
#include "platform/SdlImageUtil.h"

namespace bb {
namespace {

// Bytes the process has allocated from the heap now (0 where the C library cannot say).
size_t heapInUse() {
#ifdef __GLIBC__
    return mallinfo2().uordblks;
#else
    return 0;
#endif
}

// Fonts stay open for the life of the process: opening one costs milliseconds.
class FontCache {
public:
    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    // The fonts have to be closed while the library is still running, so TTF_Quit comes last, and
    // only if TTF_Init succeeded.
    ~FontCache() {
        for (auto& [key, font] : fonts_) TTF_CloseFont(font);
        for (auto& [path, m] : measuring_) TTF_CloseFont(m.font);
        if (started_) TTF_Quit();
    }

    // The cache keeps ownership of the returned font, so callers must not close it. A failed open
    // is not remembered: the next call tries the file again.
    TTF_Font* open(const std::string& path, int pointSize) {
        if (path.empty()) return nullptr;
        const auto key = std::make_pair(path, pointSize);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
        TTF_Font* font = openNew(path, pointSize);
        if (font) fonts_[key] = font;
        return font;
    }

    // A font for measuring at a size: the one open at that size, or else one handle per file that
    // changes size as asked (its glyph cache empties then). Sizes only tried while fitting a text to
    // a box would otherwise each keep a font open for the run, about half a megabyte apiece.
    TTF_Font* forMeasuring(const std::string& path, int pointSize) {
        if (auto it = fonts_.find({path, pointSize}); it != fonts_.end()) return it->second;
        auto it = measuring_.find(path);
        if (it == measuring_.end()) {
            TTF_Font* font = openNew(path, pointSize);
            if (!font) return nullptr;
            it = measuring_.emplace(path, SizedFont{font, pointSize}).first;
        }
        // This handle is shared by all sizes of the file. The next call for the same file may
        // resize it, so a caller has to finish measuring before asking again.
        SizedFont& m = it->second;
        if (m.pointSize != pointSize) {
            if (TTF_SetFontSize(m.font, pointSize) != 0) return nullptr;
            // Recorded only once the font has taken the new size; after a failed change, asking
            // for that size again makes another attempt.
            m.pointSize = pointSize;
        }
        return m.font;
    }

    // A file open at several sizes counts once among the files but once per handle among the
    // fonts: one file open at 20 and 30 points and also for measuring gives 3 fonts and 1 file.
    void addTotals(TextRasterizer::Totals& totals) const {
        totals.fonts = fonts_.size() + measuring_.size();
        std::set<std::string> files;
        for (const auto& entry : fonts_) files.insert(entry.first.first);
        for (const auto& entry : measuring_) files.insert(entry.first);
        totals.fontFiles = files.size();
        totals.fontBytes = openedBytes_;
    }

private:
    struct SizedFont {
        TTF_Font* font;
        int pointSize;
    };

    // Estimates a font's cost as the growth of the heap across the open call. What the font
    // allocates later, such as cached glyphs, is not in the figure.
    TTF_Font* openNew(const std::string& path, int pointSize) {
        if (!start()) return nullptr;
        const size_t heapBefore = heapInUse();
        TTF_Font* font = TTF_OpenFont(path.c_str(), pointSize);
        if (!font) {
            // insert reports true only for a path not seen before, so a bad file is logged once
            // however many sizes and calls ask for it.
            if (reported_.insert(path).second)
                logWarn("cannot open font %s: %s", path.c_str(), TTF_GetError());
            return nullptr;
        }
        const size_t heapAfter = heapInUse();
        // The sizes are unsigned: if the heap shrank meanwhile, a plain subtraction would wrap to
        // a huge number, so that case adds 0.
        openedBytes_ += heapAfter > heapBefore ? heapAfter - heapBefore : 0;
        return font;
    }

    // Starts the library at the first font that is needed. A failure is logged once, but each
    // later call tries again.
    bool start() {
        if (started_) return true;
        started_ = TTF_Init() == 0;
        if (!started_ && reported_.insert("").second)
            logError("cannot start the font library: %s", TTF_GetError());
        return started_;
    }

    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    // Keyed by path alone; the value records the size its handle has at the moment.
    std::map<std::string, SizedFont> measuring_;
    std::set<std::string> reported_;
    size_t openedBytes_ = 0;
    bool started_ = false;
};

// Built on first use and destroyed at normal process exit, which is when the fonts are closed.
FontCache& fontCache() {
    static FontCache cache;
    return cache;
}

TTF_Font* openFont(const std::string& path, int pointSize) { return fontCache().open(path, pointSize); }

// Rounds to the nearest whole size and never goes below 1: 17.5 gives 18, and 0.3 gives 1. Styles
// whose sizes round alike share one font.
int pointSizeOf(const TextStyle& style) { return std::max(1, static_cast<int>(std::lround(style.fontSize))); }

TTF_Font* fontFor(const TextStyle& style) { return openFont(style.fontPath, pointSizeOf(style)); }

// Reads the character's length from the high bits of its first byte: 0xe3 >> 4 is 0xe, so 3 bytes.
// A stray continuation byte or an invalid lead counts as 1, so a scan moves forward whatever the
// input.
size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xe) return 3;
    if ((lead >> 3) == 0x1e) return 4;
    return 1;
}

// Byte offset just after the first `count` characters of s (from byte `from`).
size_t advanceChars(const std::string& s, size_t from, int count) {
    size_t i = from;
    for (int n = 0; n < count && i < s.size(); ++n) i += utf8Length(static_cast<unsigned char>(s[i]));
    // A character cut off at the end of the string claims more bytes than there are, which would
    // carry the offset past the end.
    return std::min(i, s.size());
}

// Steps back over continuation bytes (binary 10xxxxxx) to the lead byte, so a cut at the result
// does not split a character.
size_t previousCharStart(const std::string& s, size_t pos) {
    if (pos == 0) return 0;
    size_t i = pos - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xc0) == 0x80) --i;
    return i;
}

bool isSpace(char c) { return c == ' ' || c == '\t'; }
// Digits and ASCII punctuation count as word characters too. Bytes of multi-byte characters do
// not, which lets Japanese text break between characters without a space.
bool isWordChar(char c) { return static_cast<unsigned char>(c) < 0x80 && !isSpace(c); }

// Characters that may not start a line in Japanese text.
bool isNoStartChar(const std::string& s, size_t pos) {
    static const char* const kNoStart[] = {"、", "。", "，", "．", "」", "』", "）", "！",
                                           "？", "ー", "っ", "ゃ", "ゅ", "ょ", "ッ", "ャ",
                                           "ュ", "ョ", "…",  ",",  ".",  "!",  "?",  ")"};
    for (const char* p : kNoStart) {
        const size_t n = std::strlen(p);
        // compare looks at no more bytes than the string has left, so a mark longer than the rest
        // simply differs. It throws if pos is past the end; chooseBreak calls this only with an
        // offset inside the text.
        if (s.compare(pos, n, p) == 0) return true;
    }
    return false;
}

// Where to end the line that starts at `from` when only `fit` bytes fit.
size_t chooseBreak(const std::string& s, size_t from, size_t fit) {
    if (fit <= from) fit = advanceChars(s, from, 1);  // at least one character per line
    if (fit >= s.size() || isSpace(s[fit])) return fit;
    // Here fit is greater than from, so reading the byte before it is within the line. For "hello
    // world" with 8 bytes fitting, the cut falls between "o" and "r"; the search goes back to the
    // space at 5, and the line is "hello". A space at the very start of the line is passed over,
    // since breaking there would give an empty line.
    if (isWordChar(s[fit]) && isWordChar(s[fit - 1])) {
        // Inside a spaced-script word: go back to the last space, if the line has one.
        for (size_t i = fit; i > from; --i)
            if (isSpace(s[i - 1]) && i - 1 > from) return i - 1;
        // A word longer than the whole line is cut where it stops fitting.
        return fit;
    }
    // Moves the break one character back, so that the mark takes its predecessor along to the next
    // line: "あい。" with two characters fitting becomes "あ" and "い。". If the line holds only that
    // one character, the break stays, as the line would otherwise be empty.
    if (isNoStartChar(s, fit)) {
        const size_t back = previousCharStart(s, fit);
        if (back > from) return back;
    }
    return fit;
}

// Appends the lines of one paragraph to out. Spaces at a break belong to neither line, and if only
// spaces remain after it, no further line is made. Spaces at the start of the paragraph are kept.
void wrapParagraph(TTF_Font* font, const std::string& text, int width, std::vector<std::string>& out) {
    size_t from = 0;
    do {
        const std::string rest = text.substr(from);
        int extent = 0, count = 0;
        // A failed measurement counts as nothing fitting; chooseBreak still takes at least one
        // character, so the loop ends.
        if (TTF_MeasureUTF8(font, rest.c_str(), width, &extent, &count) != 0) count = 0;
        const size_t fit = advanceChars(text, from, count);
        if (fit >= text.size()) {
            out.push_back(rest);
            return;
        }
        const size_t end = chooseBreak(text, from, fit);
        out.push_back(text.substr(from, end - from));
        from = end;
        while (from < text.size() && isSpace(text[from])) ++from;
    } while (from < text.size());
}

// A full-width form the font lacks (the game font has no "＄", for one) is drawn with its ASCII
// twin when the font has that, rather than as a missing-glyph box.
std::string withFallbackGlyphs(TTF_Font* font, const std::string& text) {
    // The range maps to 0x21 to 0x7e, the visible ASCII characters. "＄" is the bytes ef bc 84,
    // which decode to 0xff04; less 0xfee0 that is 0x24, "$". The result can be shorter in bytes
    // than the input, so offsets in one do not fit the other.
    constexpr uint32_t kFirstWide = 0xff01, kLastWide = 0xff5e, kWideToAscii = 0xfee0;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = utf8Length(static_cast<unsigned char>(text[i]));
        if (n == 3 && i + 3 <= text.size()) {
            const uint32_t cp = (uint32_t(text[i] & 0x0f) << 12) | (uint32_t(text[i + 1] & 0x3f) << 6) |
                                uint32_t(text[i + 2] & 0x3f);
            if (cp >= kFirstWide && cp <= kLastWide && !TTF_GlyphIsProvided(font, Uint16(cp)) &&
                TTF_GlyphIsProvided(font, Uint16(cp - kWideToAscii))) {
                out.push_back(static_cast<char>(cp - kWideToAscii));
                i += n;
                continue;
            }
        }
        // append stops at the end of the text, so a cut-off last character is copied as far as it
        // goes.
        out.append(text, i, n);
        i += n;
    }
    return out;
}

// The width without any outline, which callers add themselves. An empty line or a failed
// measurement gives 0.
int lineWidth(TTF_Font* font, const std::string& line) {
    int w = 0, h = 0;
    if (line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
    return w;
}

// A fixed box width takes precedence over the maximum line width. A result of 0 or less means that
// lines are not wrapped.
float wrapWidth(const TextStyle& style) {
    return style.dimensions.width > 0 ? style.dimensions.width : style.maxLineWidth;
}

struct Metrics {
    int blockW = 0, blockH = 0;    // text with outline, without shadow
    int textW = 0;                 // the widest line with outline, before a fixed box widens it
    int shadowX = 0, shadowY = 0;  // image offset of the shadow (y down)
};

Metrics measure(TTF_Font* font, const TextStyle& style, const std::vector<std::string>& lines) {
    Metrics m;
    const int pad = 2 * std::max(0, style.outlineWidth);
    for (const std::string& line : lines) m.blockW = std::max(m.blockW, lineWidth(font, line) + pad);
    m.blockH = static_cast<int>(lines.size()) * TTF_FontLineSkip(font) + pad;
    m.textW = m.blockW;
    if (style.dimensions.width > 0) m.blockW = static_cast<int>(std::ceil(style.dimensions.width));
    if (style.shadow) {
        m.shadowX = static_cast<int>(std::lround(style.shadowOffset.x));
        // Style offsets point up and image rows run down, hence the sign: an offset of -2 puts the
        // shadow 2 pixels lower.
        m.shadowY = static_cast<int>(std::lround(-style.shadowOffset.y));
    }
    return m;
}

SDL_Color toSdl(Color4B c) { return {c.r, c.g, c.b, c.a}; }

Image renderRun(TTF_Font* font, const std::string& line, Color4B color) {
    return takeSurfaceAsImage(TTF_RenderUTF8_Blended(font, line.c_str(), toSdl(color)));
}

Image renderBlock(TTF_Font* font, const TextStyle& style, const std::vector<std::string>& lines,
                  const Metrics& m) {
    Image block(m.blockW, m.blockH);
    const int outline = std::max(0, style.outlineWidth);
    const int skip = TTF_FontLineSkip(font);
    for (size_t i = 0; i < lines.size(); ++i) {
        // An empty line draws nothing but keeps its height, because y comes from the line's index.
        if (lines[i].empty()) continue;
        const int w = lineWidth(font, lines[i]) + 2 * outline;
        int x = 0;
        if (style.hAlign == TextHAlignment::Center) x = (m.blockW - w) / 2;
        if (style.hAlign == TextHAlignment::Right) x = m.blockW - w;
        const int y = static_cast<int>(i) * skip;
        if (outline > 0) {
            // The outline goes down first and the text over it, inset by the outline width because
            // the outlined run is larger by that much on each side. The font is shared through the
            // cache, so its outline has to go back to 0, or later measuring and drawing with it
            // would be off.
            TTF_SetFontOutline(font, outline);
            block.blendFrom(renderRun(font, lines[i], style.outlineColor), x, y);
            TTF_SetFontOutline(font, 0);
        }
        block.blendFrom(renderRun(font, lines[i], style.color), x + outline, y + outline);
    }
    return block;
}

// Keeps only the shape: the colour is replaced and the two alphas multiplied, so 128 under a
// colour alpha of 128 gives 64. The shadow is made from the finished block and so includes the
// outline.
Image tinted(const Image& src, Color4B color) {
    Image out = src;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const uint8_t a = src.getPixel(x, y).a;
            out.setPixel(x, y, {color.r, color.g, color.b, static_cast<uint8_t>(a * color.a / 255)});
        }
    return out;
}

Image renderFresh(const TextStyle& style, const TextRasterizer::Layout& layout) {
    TTF_Font* font = fontFor(style);
    const int w = static_cast<int>(std::ceil(layout.size.width));
    const int h = static_cast<int>(std::ceil(layout.size.height));
    // Without a font, lines or a positive size, the result is a default-constructed image.
    if (!font || layout.lines.empty() || w <= 0 || h <= 0) return {};

    const Metrics m = measure(font, style, layout.lines);
    const Image block = renderBlock(font, style, layout.lines, m);
    // Text and shadow are aligned together as one content: in a height of 100, a content of 64
    // starts at 18 when centred and at 36 at the bottom.
    const int contentH = m.blockH + std::abs(m.shadowY);
    int top = 0;
    if (style.vAlign == TextVAlignment::Center) top = (h - contentH) / 2;
    if (style.vAlign == TextVAlignment::Bottom) top = h - contentH;

    Image out(w, h);
    // A shadow to the left or above pushes the text the other way, so that both start inside the
    // image: a shadowX of -3 puts the text at 3 and the shadow at 0, a shadowX of 3 the text at 0
    // and the shadow at 3. The shadow is drawn first so that the text covers it.
    const int textX = std::max(0, -m.shadowX), textY = top + std::max(0, -m.shadowY);
    if (style.shadow) out.blendFrom(tinted(block, style.shadowColor), textX + m.shadowX, textY + m.shadowY);
    out.blendFrom(block, textX, textY);
    return out;
}

// What decides the lines and the size: colours do not.
bool sameLayoutStyle(const TextStyle& a, const TextStyle& b) {
    // Alignment is left out as well, since it only moves the lines within the size. The shadow's
    // offset counts only if there is a shadow.
    return a.fontPath == b.fontPath && a.fontSize == b.fontSize && a.outlineWidth == b.outlineWidth &&
           a.shadow == b.shadow && (!a.shadow || a.shadowOffset == b.shadowOffset) &&
           a.maxLineWidth == b.maxLineWidth && a.dimensions == b.dimensions;
}

// For reusing a picture everything drawn has to match, but the colour of an outline or shadow that
// is not drawn may differ.
bool sameRenderStyle(const TextStyle& a, const TextStyle& b) {
    return sameLayoutStyle(a, b) && a.color == b.color && a.hAlign == b.hAlign && a.vAlign == b.vAlign &&
           (a.outlineWidth <= 0 || a.outlineColor == b.outlineColor) &&
           (!a.shadow || a.shadowColor == b.shadowColor);
}

// The prepared texts alive now; few at a time (one battle's lines), so a scan is enough.
std::vector<const TextRasterizer::Prepared*>& preparedTexts() {
    // Plain pointers that own nothing: the constructor of Prepared adds its object and the
    // destructor takes it out.
    static std::vector<const TextRasterizer::Prepared*> live;
    return live;
}

// Finds a layout by the original text. Colours and alignment are not compared, so the same text in
// another colour still reuses the lines.
const TextRasterizer::Prepared* findPrepared(const TextStyle& style, const std::string& text) {
    for (const TextRasterizer::Prepared* p : preparedTexts())
        if (p->text() == text && sameLayoutStyle(p->style(), style)) return p;
    return nullptr;
}

const TextRasterizer::Prepared* findPrepared(const TextStyle& style, const TextRasterizer::Layout& layout) {
    for (const TextRasterizer::Prepared* p : preparedTexts())
        if (p->layoutResult().lines == layout.lines && p->layoutResult().size == layout.size &&
            sameRenderStyle(p->style(), style))
            return p;
    return nullptr;
}

}  // namespace

// The object joins the list last. If drawing throws, the destructor does not run, and an entry
// made earlier would be left pointing at a dead object.
TextRasterizer::Prepared::Prepared(const TextStyle& style, std::string text, Layout layout, Picture picture)
    : style_(style), text_(std::move(text)), layout_(std::move(layout)) {
    if (picture == Picture::Now) image();
    preparedTexts().push_back(this);
}

// Draws at the first request and keeps the picture for the object's life. An empty result is kept
// too and not tried again. The reference is valid only as long as the object.
const Image& TextRasterizer::Prepared::image() const {
    if (!rendered_) {
        image_ = renderFresh(style_, layout_);
        rendered_ = true;
    }
    return image_;
}

TextRasterizer::Prepared::~Prepared() {
    auto& live = preparedTexts();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

TextRasterizer::Totals TextRasterizer::totals() {
    Totals totals;
    fontCache().addTotals(totals);
    for (const Prepared* p : preparedTexts()) {
        ++totals.preparedTexts;
        totals.preparedBytes += p->pictureBytes();
    }
    return totals;
}

// The layout is taken as given, without a check that it belongs to the style and text. Later
// layout calls for the same text will return it, so it has to be the right one.
RefPtr<TextRasterizer::Prepared> TextRasterizer::prepare(const TextStyle& style, const std::string& text,
                                                         const Layout& layout, Picture picture) {
    return RefPtr<Prepared>(new Prepared(style, text, layout, picture));
}

RefPtr<TextRasterizer::Prepared> TextRasterizer::prepare(const TextStyle& style, const std::string& text) {
    return prepare(style, text, layout(style, text));
}

namespace {

// A missing font leaves ok unset, while an empty text is a success without lines.
TextRasterizer::Layout layoutWith(TTF_Font* font, const TextStyle& style, const std::string& original) {
    TextRasterizer::Layout result;
    if (!font) return result;
    result.ok = true;
    if (original.empty()) return result;

    // The outline takes room on both sides: a wrap width of 200 with an outline of 2 leaves 196
    // for the glyphs, and measure adds the 4 back.
    const int limit = static_cast<int>(wrapWidth(style)) - 2 * std::max(0, style.outlineWidth);
    // Replaced before measuring, so that the widths are those of the glyphs that will be drawn.
    const std::string text = withFallbackGlyphs(font, original);
    size_t start = 0;
    // The comparison includes the end, so a final newline yields a last empty line: "a\n" becomes
    // "a" and "".
    while (start <= text.size()) {
        const size_t nl = std::min(text.find('\n', start), text.size());
        const std::string paragraph = text.substr(start, nl - start);
        if (limit > 0 && !paragraph.empty())
            wrapParagraph(font, paragraph, limit, result.lines);
        else
            result.lines.push_back(paragraph);
        start = nl + 1;
    }

    const Metrics m = measure(font, style, result.lines);
    result.size = Size(float(m.blockW + std::abs(m.shadowX)), float(m.blockH + std::abs(m.shadowY)));
    if (style.dimensions.height > 0) result.size.height = style.dimensions.height;
    // textSize is what the text itself takes up, size what the image gets. A text of 104 by 64
    // without a shadow in a box of 200 by 100 has size 200 by 100 and textSize 104 by 64.
    result.textSize = Size(float(m.textW + std::abs(m.shadowX)), result.size.height);
    if (style.dimensions.height > 0) result.textSize.height = float(m.blockH + std::abs(m.shadowY));
    return result;
}

}  // namespace

TextRasterizer::Layout TextRasterizer::layout(const TextStyle& style, const std::string& text) {
    if (const Prepared* prepared = findPrepared(style, text)) return prepared->layoutResult();
    return layoutWith(fontFor(style), style, text);
}

// Like layout, but with the measuring handle, so trying many sizes does not leave a font open for
// each.
TextRasterizer::Layout TextRasterizer::tryLayout(const TextStyle& style, const std::string& text) {
    if (const Prepared* prepared = findPrepared(style, text)) return prepared->layoutResult();
    return layoutWith(fontCache().forMeasuring(style.fontPath, pointSizeOf(style)), style, text);
}

// Fills the font's glyph cache ahead of drawing, at most count characters a call, and returns the
// offset to go on from; the text's size means done. Spaces and newlines are passed over uncounted:
// "ab cd" with a count of 2 returns 2, then 5. Outlined styles are reported as done at once.
size_t TextRasterizer::loadGlyphs(const TextStyle& style, const std::string& text, size_t from, int count) {
    TTF_Font* font = style.outlineWidth > 0 ? nullptr : fontFor(style);
    if (!font) return text.size();
    size_t i = std::min(from, text.size());
    for (int done = 0; i < text.size() && done < count;) {
        const size_t n = std::min(utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        const std::string character = withFallbackGlyphs(font, text.substr(i, n));
        i += n;
        if (character == "\n" || isSpace(character[0])) continue;
        lineWidth(font, character);
        // Only what the calls leave in the glyph cache matters here; the results are dropped.
        // SDL_FreeSurface accepts null, so a failed render needs no check.
        SDL_FreeSurface(TTF_RenderUTF8_Blended(font, character.c_str(), SDL_Color{0, 0, 0, 255}));
        ++done;
    }
    return i;
}

// Reuses a prepared picture when lines, size and drawn style all match, drawing it now if that has
// not happened yet.
Image TextRasterizer::render(const TextStyle& style, const Layout& layout) {
    if (const Prepared* prepared = findPrepared(style, layout)) return prepared->image();
    return renderFresh(style, layout);
}

}  // namespace bb
