#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "engine/scene/Label.h"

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
    const auto width = [](const char* text) { return Label::createWithTTF(text, kFont, 35)->getContentSize().width; };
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
