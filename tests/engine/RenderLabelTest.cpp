#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/TextRasterizer.h"
#include "engine/scene/Label.h"
#include "support/LogCapture.h"

using namespace bb;

namespace {
constexpr const char* kFont = "fonts/JKG-M_3.ttf";
}

TEST(Label, ContentSizeGrowsWithTheText) {
    auto label = Label::createWithTTF("", kFont, 32);
    EXPECT_EQ(label->getContentSize(), Size());
    float lastWidth = 0, height = 0;
    for (const char* text : {"ク", "クマ", "クマのたたかい", "クマのたたかい！ブルノ"}) {
        label->setString(text);
        const Size s = label->getContentSize();
        EXPECT_GT(s.width, lastWidth) << text;
        if (height == 0) height = s.height;
        EXPECT_EQ(s.height, height) << text;
        lastWidth = s.width;
    }
    EXPECT_GT(height, 30);
    EXPECT_LT(height, 60);
}

TEST(Label, LinesBreakAtNewlinesAndWrapAtTheMaximumWidth) {
    auto one = Label::createWithTTF("ブルノのたたかい", kFont, 30);
    const Size single = one->getContentSize();

    auto twoLines = Label::createWithTTF("ブルノの\nたたかい", kFont, 30);
    EXPECT_EQ(twoLines->getStringNumLines(), 2);
    EXPECT_NEAR(twoLines->getContentSize().height, 2 * single.height, 2);

    // Japanese wraps between any two characters, keeping within the width.
    auto wrapped = Label::createWithTTF("ブルノのたたかいがはじまるよ。みんなでがんばろう", kFont, 30);
    wrapped->setMaxLineWidth(200);
    EXPECT_GE(wrapped->getStringNumLines(), 3);
    EXPECT_LE(wrapped->getContentSize().width, 200);

    // Spaced text wraps between words.
    auto words = Label::createWithTTF("stamp charge ready", kFont, 30);
    const float wide = words->getContentSize().width;
    words->setMaxLineWidth(wide * 0.8f);
    EXPECT_EQ(words->getStringNumLines(), 2);

    // A fixed box sets the size whatever the text.
    auto boxed = Label::createWithTTF("ク", kFont, 30, Size(300, 120), TextHAlignment::Center);
    EXPECT_EQ(boxed->getContentSize(), Size(300, 120));
}

TEST(Label, FullWidthFormsTheFontLacksAreDrawnAsTheirAsciiTwins) {
    const auto width = [](const char* text) {
        return Label::createWithTTF(text, kFont, 35)->getContentSize().width;
    };
    // The game font has no full-width dollar sign: the shop's prices must not show a missing-glyph box.
    EXPECT_EQ(width("＄＄＄300"), width("$$$300"));
    // Full-width forms the font does have are kept.
    EXPECT_GT(width("（（（300"), width("(((300"));
    EXPECT_EQ(Label::createWithTTF("＄300", kFont, 35)->getString(), "＄300");
}

TEST(Label, OutlineAndShadowAddToTheSize) {
    auto plain = Label::createWithTTF("123", kFont, 40);
    const Size base = plain->getContentSize();
    auto outlined = Label::createWithTTF("123", kFont, 40);
    outlined->enableOutline({0, 0, 0, 255}, 3);
    EXPECT_EQ(outlined->getContentSize(), Size(base.width + 6, base.height + 6));
    auto shadowed = Label::createWithTTF("123", kFont, 40);
    shadowed->enableShadow({0, 0, 0, 128}, Size(4, -2));
    EXPECT_EQ(shadowed->getContentSize(), Size(base.width + 4, base.height + 2));
}

TEST(Label, PictureIsKeptUntilTheTextChanges) {
    auto label = Label::createWithSystemFont("999", "HiraKakuProN-W6", 36);
    const RefPtr<Texture> first(label->getTexture());  // held, so its address cannot be reused
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getContentSize(), label->getContentSize());
    EXPECT_EQ(label->getTexture(), first.get());
    label->setString("999");
    EXPECT_EQ(label->getTexture(), first.get());
    label->setString("1000");
    EXPECT_NE(label->getTexture(), first.get());
}

TEST(Label, MissingFontGivesAnEmptyLabel) {
    test::LogCapture log;
    auto label = Label::createWithTTF("クマ", "fonts/none.ttf", 30);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getContentSize(), Size());
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(log.count("fonts/none.ttf"), 1u);
}

namespace {

struct FitCase {
    const char* text;
    float fontSize;
    int outline;
    float wrapWidth;  // 0: one line per paragraph
    Size box;
};

// Fitting is the size a label would have at the fitted font size, never larger than the box and
// never smaller than it has to be.
const FitCase kFitCases[] = {
    {"クマ VS マ", 40, 0, 0, Size(600, 0)},                        // short: untouched
    {"クマ VS マダガスカルメンフクロウ", 40, 0, 0, Size(400, 0)},  // a long name
    {"クマ VS マダガスカルメンフクロウ", 40, 4, 0, Size(300, 0)},  // the outline counts too
    {"Madagascar barn owl joins you!", 36, 0, 0, Size(250, 0)},    // spaced text
    {"一行目\nずっとながいにぎょうめ", 30, 0, 0, Size(200, 0)},    // the widest line decides
    {"ブルノのたたかいがはじまるよ。みんなでがんばろう", 30, 0, 200, Size(200, 70)},  // wrapped, too tall
};

RefPtr<Label> fitLabel(const FitCase& c, float fontSize) {
    auto label = Label::createWithTTF(c.text, kFont, fontSize);
    if (c.outline > 0) label->enableOutline({0, 0, 0, 255}, c.outline);
    if (c.wrapWidth > 0) label->setMaxLineWidth(c.wrapWidth);
    return label;
}

bool fits(Size s, Size box) {
    return (box.width <= 0 || s.width <= box.width) && (box.height <= 0 || s.height <= box.height);
}

}  // namespace

TEST(Label, TextThatMustFitABoxShrinksJustEnough) {
    for (const FitCase& c : kFitCases) {
        SCOPED_TRACE(c.text);
        const Size natural = fitLabel(c, c.fontSize)->getContentSize();
        auto label = fitLabel(c, c.fontSize);
        label->setFitSize(c.box);
        const Size fitted = label->getContentSize();
        const float size = label->getFittedFontSize();
        EXPECT_EQ(label->getFontSize(), c.fontSize);  // the asked-for size is kept
        EXPECT_TRUE(fits(fitted, c.box)) << fitted.width << " x " << fitted.height;
        if (fits(natural, c.box)) {
            EXPECT_EQ(size, c.fontSize);
            EXPECT_EQ(fitted, natural);
        } else {
            EXPECT_LT(size, c.fontSize);
            EXPECT_FALSE(fits(fitLabel(c, size + 1)->getContentSize(), c.box)) << "shrunk more than needed";
        }
        EXPECT_EQ(fitted, fitLabel(c, size)->getContentSize());
        ASSERT_NE(label->getTexture(), nullptr);
        EXPECT_EQ(label->getTexture()->getContentSize(), fitted);  // what is drawn is what was measured
    }
}

TEST(Label, FittingFollowsTheTextAndStopsAtAReadableSize) {
    auto label = Label::createWithTTF("クマ", kFont, 40);
    const Size shortSize = label->getContentSize();
    label->setFitSize(Size(200, 0));
    EXPECT_EQ(label->getContentSize(), shortSize);

    label->setString("クマ VS マダガスカルメンフクロウ");
    EXPECT_LE(label->getContentSize().width, 200);
    label->setString("クマ");  // a short text again gets its whole size back
    EXPECT_EQ(label->getContentSize(), shortSize);

    label->setString("クマ VS マダガスカルメンフクロウ");
    label->setFitSize(Size(5, 0));  // cannot fit: the smallest readable size, not nothing
    EXPECT_EQ(label->getFittedFontSize(), Label::kMinFitFontSize);
    EXPECT_GT(label->getContentSize().width, 5);
    label->setFitSize(Size());  // off again
    EXPECT_EQ(label->getFittedFontSize(), 40);

    // A size found before is taken again only for the same style: an outline needs a smaller one.
    label->setFitSize(Size(200, 0));
    const float plainSize = label->getFittedFontSize();
    label->enableOutline({0, 0, 0, 255}, 6);
    auto fresh = Label::createWithTTF("クマ VS マダガスカルメンフクロウ", kFont, 40);
    fresh->enableOutline({0, 0, 0, 255}, 6);
    fresh->setFitSize(Size(200, 0));
    EXPECT_LT(label->getFittedFontSize(), plainSize);
    EXPECT_EQ(label->getFittedFontSize(), fresh->getFittedFontSize());
}

// Each font open at a size costs half a megabyte for the run: the sizes a fit only tries open none.
TEST(Label, FittingKeepsNoFontOpenAtTheSizesItOnlyTried) {
    const size_t before = TextRasterizer::totals().fonts;
    auto label =
        Label::createWithTTF("クマ VS マダガスカルメンフクロウ", kFont, 77);  // a size nothing else uses
    label->setFitSize(Size(230, 0));
    ASSERT_LT(label->getFittedFontSize(), 76);  // several sizes were tried
    label->getTexture();                        // drawn at the size found
    // The size asked for, the size found, and at most one font kept for measuring.
    EXPECT_LE(TextRasterizer::totals().fonts, before + 3);
}

TEST(Label, FittedBoxedTextStaysInItsBox) {
    // In a fixed box the box is the content size; fitting measures the text inside it.
    const char* text = "ブルノのたたかいがはじまるよ。みんなでがんばろう、まけないぞ";
    auto label = Label::createWithTTF(text, kFont, 30, Size(240, 80));
    const int linesBefore = label->getStringNumLines();
    label->setFitSize(Size(240, 80));
    EXPECT_EQ(label->getContentSize(), Size(240, 80));
    EXPECT_LT(label->getFittedFontSize(), 30);
    EXPECT_LE(label->getStringNumLines(), linesBefore);
    auto plain = Label::createWithTTF(text, kFont, label->getFittedFontSize());
    plain->setMaxLineWidth(240);
    EXPECT_LE(plain->getContentSize().height, 80);
}

namespace {

// One look of a text: what a label is asked for after it is made.
struct LookCase {
    const char* what;
    Color4B color;
    int outline;
    float wrapWidth;
};

const LookCase kLooks[] = {
    {"as prepared", {0, 0, 0, 255}, 0, 0},
    {"another colour", {255, 0, 0, 255}, 0, 0},
    {"outlined", {0, 0, 0, 255}, 3, 0},
    {"wrapped", {0, 0, 0, 255}, 0, 70},
};

RefPtr<Label> lookLabel(const LookCase& c) {
    auto label = Label::createWithTTF("クマのたたかい", kFont, 28);
    label->setTextColor(c.color);
    if (c.outline > 0) label->enableOutline({255, 255, 255, 255}, c.outline);
    if (c.wrapWidth > 0) label->setMaxLineWidth(c.wrapWidth);
    return label;
}

std::vector<uint8_t> pixelsOf(Label& label) {
    const Image* image = label.getTexture() ? label.getTexture()->getPixels() : nullptr;
    return image ? std::vector<uint8_t>(image->data(), image->data() + image->byteSize())
                 : std::vector<uint8_t>{};
}

}  // namespace

TEST(Label, APreparedTextServesOnlyLabelsOfItsOwnTextAndLook) {
    std::vector<std::pair<Size, std::vector<uint8_t>>> fresh;
    for (const LookCase& c : kLooks) {
        auto label = lookLabel(c);
        fresh.emplace_back(label->getContentSize(), pixelsOf(*label));
    }
    const RefPtr<TextRasterizer::Prepared> held = lookLabel(kLooks[0])->prepare();
    // One whose picture is made when first asked for.
    const RefPtr<TextRasterizer::Prepared> later =
        lookLabel(kLooks[1])->prepare(TextRasterizer::Picture::OnFirstRender);
    for (size_t i = 0; i < std::size(kLooks); ++i) {
        SCOPED_TRACE(kLooks[i].what);
        auto label = lookLabel(kLooks[i]);
        EXPECT_EQ(label->getContentSize(), fresh[i].first);
        EXPECT_EQ(pixelsOf(*label), fresh[i].second);
    }
    auto other = Label::createWithTTF("クマのたたかい！", kFont, 28);
    other->setTextColor({0, 0, 0, 255});
    EXPECT_GT(other->getContentSize().width, fresh[0].first.width);  // another text is laid out anew
}

TEST(TextRasterizer, LoadingGlyphsGoesACountOfCharactersAtATimeOverBlanks) {
    TextStyle style;
    style.fontPath = FileUtils::getInstance()->fullPathForFilename(kFont);
    style.fontSize = 24;
    const std::string text = "クマ V\nS";  // 3-byte characters, a space and a line break
    struct Case {
        size_t from;
        int count;
        size_t stop;
    };
    const Case kCases[] = {{0, 1, 3},  {0, 2, 6},           {6, 1, 8},
                           {8, 1, 10}, {3, 9, text.size()}, {99, 1, text.size()}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.from << " + " << c.count);
        EXPECT_EQ(TextRasterizer::loadGlyphs(style, text, c.from, c.count), c.stop);
    }
    // Loading ahead leaves the font as it was: the text draws the same.
    style.fontSize = 26;
    auto before = Label::createWithTTF(text, kFont, 26);
    const std::vector<uint8_t> drawn = pixelsOf(*before);
    TextRasterizer::loadGlyphs(style, text, 0, 9);
    auto after = Label::createWithTTF(text, kFont, 26);
    EXPECT_EQ(pixelsOf(*after), drawn);
}
