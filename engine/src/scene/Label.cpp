/*
 * Shows a string as a picture: the text is laid out as soon as something that moves its glyphs is
 * set, but turned into a texture only when one is asked for. Such changes end in relayout, which
 * sets the content size and drops the old texture; a new text colour skips the layout. style_
 * holds what was asked for and drawnStyle_ what is drawn, which may have a smaller font so that
 * the text fits the box from setFitSize. draw culls first, then takes the texture from getTexture.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "scene/DrawHelpers.h"

namespace bb {
namespace {

constexpr const char* kDefaultFontFile = "fonts/JKG-M_3.ttf";

struct SystemFontRow {
    const char* name;
    const char* file;
};

// Phone system fonts the game names, and what stands in for them here.
const SystemFontRow kSystemFonts[] = {
    {"HiraKakuProN-W6", "fonts/HiraKakuProN-W6.ttf"},
    {"HiraKakuProN-W3", kDefaultFontFile},
    {"Arial", kDefaultFontFile},
    {"Helvetica", kDefaultFontFile},
};

}  // namespace

// The table is asked first, then the bundled files, then the default, so a name in the table never
// reaches the file search.
std::string Label::fontFileForSystemFont(const std::string& fontName) {
    for (const SystemFontRow& row : kSystemFonts)
        if (fontName == row.name) return row.file;
    // A bundled font of that name wins over the default.
    for (const char* ext : {".ttf", ".otf"}) {
        const std::string candidate = "fonts/" + fontName + ext;
        if (FileUtils::getInstance()->isFileExist(candidate)) return candidate;
    }
    return kDefaultFontFile;
}

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                   Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createWithInit<Label>(text, fontFile, fontSize, dimensions, hAlign, vAlign);
}

RefPtr<Label> Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                          float fontSize, Size dimensions, TextHAlignment hAlign,
                                          TextVAlignment vAlign) {
    return createWithInit<Label>(text, fontFileForSystemFont(fontName), fontSize, dimensions, hAlign, vAlign);
}

Label::Label() { anchor_ = {0.5f, 0.5f}; }

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions,
                 TextHAlignment hAlign, TextVAlignment vAlign) {
    // Written straight to the fields, because the setters would each lay the text out. The font
    // file comes last, when everything its layout needs is in place.
    text_ = text;
    style_.fontSize = fontSize;
    style_.dimensions = dimensions;
    style_.hAlign = hAlign;
    style_.vAlign = vAlign;
    setFontFile(fontFile);  // lays out
    return true;
}

namespace {

// A side of zero or less sets no limit: a box of 200 by 0 bounds only the width.
bool fitsIn(Size text, Size box) {
    return (box.width <= 0 || text.width <= box.width) && (box.height <= 0 || text.height <= box.height);
}

}  // namespace

void Label::relayout() {
    // Starts again from the requested style, so a size reduced for an earlier text or box does not
    // carry over to this one.
    drawnStyle_ = style_;
    layout_ = TextRasterizer::layout(drawnStyle_, text_);
    // Tried at the requested size first, so text that fits is never enlarged and costs no search.
    if (layout_.ok && !fitsIn(layout_.textSize, fitSize_) && style_.fontSize > kMinFitFontSize) fitFontSize();
    textureDirty_ = true;
    texture_.reset();
    setContentSize(layout_.size);
}

// Glyph widths are not proportional to the size (hinting), so search the whole point sizes for
// the largest that fits. The sizes are only tried (no font stays open at each), and measuring at
// a new size loads the text's glyphs again, so a size found is remembered with the style and the
// box it was found for.
void Label::fitFontSize() {
    for (const FittedText& known : fitted_) {
        if (known.text != text_ || known.box != fitSize_ || known.style != style_) continue;
        drawnStyle_.fontSize = known.fontSize;
        // Only the size is remembered, so the layout itself is made again, but just once.
        layout_ = TextRasterizer::layout(drawnStyle_, text_);
        return;
    }
    // A binary search below the requested size, which relayout has just found too large: 24 is
    // searched up to 23, and 24.5 up to 24. A size that fits moves low up, one that does not moves
    // high down.
    int low = static_cast<int>(kMinFitFontSize), high = static_cast<int>(std::ceil(style_.fontSize)) - 1;
    TextRasterizer::Layout best;
    while (low <= high) {
        const int mid = (low + high) / 2;
        drawnStyle_.fontSize = float(mid);
        TextRasterizer::Layout candidate = TextRasterizer::tryLayout(drawnStyle_, text_);
        if (fitsIn(candidate.textSize, fitSize_)) {
            best = std::move(candidate);
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    // The loop ends with high at the last size that fitted, and best holds its layout. With no
    // good layout in best, the minimum size is used even if the text still overflows the box.
    drawnStyle_.fontSize = best.ok ? float(high) : kMinFitFontSize;
    layout_ = best.ok ? std::move(best) : TextRasterizer::layout(drawnStyle_, text_);
    constexpr size_t kRemembered = 16;
    // When the list is full the oldest entry goes; finding an entry again does not renew it.
    if (fitted_.size() == kRemembered) fitted_.erase(fitted_.begin());
    fitted_.push_back({style_, fitSize_, text_, drawnStyle_.fontSize});
}

RefPtr<TextRasterizer::Prepared> Label::prepare(TextRasterizer::Picture picture) {
    return TextRasterizer::prepare(drawnStyle_, text_, layout_, picture);
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontFile(const std::string& fontFile) {
    fontFile_ = fontFile;
    style_.fontPath = FileUtils::getInstance()->fullPathForFilename(fontFile);
    // Shared by all labels, so a missing font is reported once for its name and not again by each
    // label that uses it.
    static std::set<std::string> reported;
    if (style_.fontPath.empty() && reported.insert(fontFile).second)
        logWarn("font not found: %s", fontFile.c_str());
    relayout();
}

// field refers to a member of style_, so the new value is already there when relayout copies the
// style. Setting the same value again costs no layout and keeps the texture.
template <class T>
void Label::changeStyle(T& field, const T& value) {
    if (field == value) return;
    field = value;
    relayout();
}

void Label::setFontSize(float size) { changeStyle(style_.fontSize, size); }
// A colour moves no glyph: only the picture is made again.
void Label::setTextColor(Color4B color) {
    if (style_.color == color) return;
    style_.color = color;
    // drawnStyle_ is otherwise refreshed by relayout, which does not run here, and getTexture
    // renders from it; without this line the old colour would be drawn again.
    drawnStyle_.color = color;
    textureDirty_ = true;
    texture_.reset();
}

void Label::enableOutline(Color4B color, int width) {
    style_.outlineColor = color;
    style_.outlineWidth = width;
    relayout();
}

void Label::enableShadow(Color4B color, Size offset, int blurRadius) {
    (void)blurRadius;  // hard shadows only
    style_.shadow = true;
    style_.shadowColor = color;
    style_.shadowOffset = {offset.width, offset.height};
    relayout();
}

void Label::disableEffect() {
    style_.shadow = false;
    style_.outlineWidth = 0;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment a) { changeStyle(style_.hAlign, a); }
void Label::setVerticalAlignment(TextVAlignment a) { changeStyle(style_.vAlign, a); }
void Label::setMaxLineWidth(float width) { changeStyle(style_.maxLineWidth, width); }
void Label::setDimensions(float width, float height) { changeStyle(style_.dimensions, Size(width, height)); }

void Label::setFitSize(Size box) {
    if (box == fitSize_) return;
    fitSize_ = box;
    relayout();
}

Texture* Label::getTexture() {
    if (textureDirty_) {
        // Cleared before the result is known, so a render that gives no texture is not repeated at
        // each draw but waits for the next change.
        textureDirty_ = false;
        texture_ = Texture::createWithImage(TextRasterizer::render(drawnStyle_, layout_));
    }
    return texture_.get();
}

void Label::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (layout_.lines.empty() || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    Vertex quad[4];
    // Cull before rendering: a label that is never on screen never rasterizes.
    if (!buildQuad(nodeToWorld, Rect(Vec2(), contentSize_), UvRect{}, displayedColor4B(*this),
                   renderer.getVisibleRect(), quad))
        return;
    Texture* texture = getTexture();
    if (!texture) return;
    renderer.drawQuad(texture, quad, BlendMode::Alpha);
}

}  // namespace bb
