/*
 * Follows a message box down its two paths: with no presenter it goes into a bounded record, with
 * one it is handed to that callback and the record stays empty. Presenter, record and log sink
 * outlive a single test, so the fixture resets them after each one.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/ui/MessageBox.h"

namespace bb {
namespace {

class MessageBoxTest : public testing::Test {
protected:
    void SetUp() override { MessageBox::clearRecorded(); }
    void TearDown() override {
        MessageBox::setPresenter(nullptr);
        MessageBox::clearRecorded();
        setLogSink({});
    }
};

TEST_F(MessageBoxTest, HeadlessBoxesAreRecordedInOrderAndAnsweredAtOnce) {
    ASSERT_FALSE(MessageBox::hasPresenter());
    MessageBox::show("100マネー必要クマ！", "マネー不足");
    MessageBox::show("パスコードが違いますクマ", "通知");
    // show() takes the text first, Shown holds the title first, so the strings are swapped against
    // the calls above.
    const std::vector<MessageBox::Shown> expected = {{"マネー不足", "100マネー必要クマ！"},
                                                     {"通知", "パスコードが違いますクマ"}};
    EXPECT_EQ(MessageBox::getRecorded(), expected);
}

TEST_F(MessageBoxTest, RecordKeepsOnlyTheLatestBoxes) {
    for (size_t i = 0; i < MessageBox::kMaxRecorded + 5; ++i) MessageBox::show(std::to_string(i), "t");
    const auto& shown = MessageBox::getRecorded();
    ASSERT_EQ(shown.size(), MessageBox::kMaxRecorded);
    // Boxes are numbered from 0 and five too many, so 0 to 4 fall out and "5" becomes the oldest.
    EXPECT_EQ(shown.front().text, "5");
    EXPECT_EQ(shown.back().text, std::to_string(MessageBox::kMaxRecorded + 4));
}

TEST_F(MessageBoxTest, PresenterShowsTheBoxInsteadAndAFailureIsLogged) {
    std::vector<MessageBox::Shown> presented;
    bool works = true;
    MessageBox::setPresenter([&](const std::string& title, const std::string& text) {
        presented.push_back({title, text});
        return works;
    });
    std::vector<std::string> warnings;
    setLogSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warn) warnings.push_back(line);
    });
    MessageBox::show("text", "title");
    // Captured by reference, so the second box still reaches the presenter but is answered with
    // false: one warning carrying its text, and no entry in the record.
    works = false;
    MessageBox::show("lost", "broken");
    EXPECT_EQ(presented.size(), 2u);
    EXPECT_TRUE(MessageBox::getRecorded().empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("lost"), std::string::npos);
}

}  // namespace
}  // namespace bb
