#include <gtest/gtest.h>

#include "SceneHomeFixture.h"
#include "engine/scene/Label.h"
#include "engine/ui/ListView.h"

namespace bb {
namespace {

using test::HomeScene;
using test::tap;

constexpr Vec2 kCloseButton{320, 268};

template <class T>
std::vector<T*> descendants(const Node* node) {
    std::vector<T*> out;
    for (const auto& child : node->getChildren()) {
        if (auto* t = dynamic_cast<T*>(child.get())) out.push_back(t);
        for (T* below : descendants<T>(child.get())) out.push_back(below);
    }
    return out;
}

class HomeTopics : public HomeScene {
protected:
    static ListView* topicList() {
        const auto lists = descendants<ListView>(home()->getSpBase());
        return lists.empty() ? nullptr : lists.front();
    }
    static Sprite* badge() { return dynamic_cast<Sprite*>(home()->getBtnTopic()->getChildByTag(SC_Home::kTagBadge)); }
};

std::string itemText(const Node* item) {
    const auto labels = descendants<Label>(item);
    return labels.empty() ? "" : labels.front()->getString();
}

TEST_F(HomeTopics, TheBadgeCountsUnreadTopicsAndOpeningTheListMarksThemAllRead) {
    SC_Home::setTopicSource([] {
        return std::vector<HomeTopic>{{"t1", "はじめての[改行]お知らせ", "https://example.org/1"},
                                      {"t2", "二つめ", "http"},
                                      {"t3", "三つめ", "https://example.org/3"}};
    });
    gm().saveTopic("t2");
    enterHome();
    ASSERT_NE(badge(), nullptr);
    EXPECT_TRUE(showsPicture(badge(), "mail_new.png"));
    EXPECT_EQ(badge()->getPosition(), Vec2(110, 110));
    const auto count = descendants<Label>(badge());
    ASSERT_EQ(count.size(), 1u);
    EXPECT_EQ(count[0]->getString(), "2");
    EXPECT_EQ(count[0]->getPosition(), Vec2(30, 30));
    EXPECT_FLOAT_EQ(count[0]->getFontSize(), 30);

    tap(kMailButton);
    ListView* list = topicList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getContentSize(), Size(600, 500));
    ASSERT_EQ(list->getItems().size(), 3u);
    EXPECT_EQ(itemText(list->getItem(0)), "三つめ") << "the last topic comes first";
    EXPECT_EQ(itemText(list->getItem(1)), "二つめ");
    EXPECT_EQ(itemText(list->getItem(2)), "はじめての\nお知らせ");
    EXPECT_EQ(descendants<Button>(list->getItem(0)).size(), 1u);
    EXPECT_EQ(descendants<Button>(list->getItem(1)).size(), 0u) << "a 4-character address is no page";
    EXPECT_EQ(descendants<Button>(list->getItem(2)).size(), 1u);
    for (const char* id : {"t1", "t2", "t3"}) EXPECT_TRUE(gm().isShowedTopic(id)) << id;
    EXPECT_EQ(badge(), nullptr);

    // Only the dialog takes touches: the go button opens its page, the menu button behind does nothing.
    Button* go = descendants<Button>(list->getItem(0)).front();
    tap(go->getParent()->convertToWorldSpace(go->getPosition()));
    EXPECT_EQ(host->openedUrls(), std::vector<std::string>{"https://example.org/3"});
    tap(kMenuButton);
    EXPECT_TRUE(opened.empty());

    tap(kCloseButton);
    EXPECT_EQ(topicList(), nullptr);

    // Escape closes the list too, and only the list.
    tap(kMailButton);
    ASSERT_NE(topicList(), nullptr);
    test::dispatcher()->dispatchKey("Escape", true);
    test::dispatcher()->dispatchKey("Escape", false);
    step(kFrame);
    EXPECT_EQ(topicList(), nullptr);
    EXPECT_NE(home(), nullptr);

    enterHome();
    EXPECT_EQ(badge(), nullptr) << "nothing unread on the next visit";
}

TEST_F(HomeTopics, WithoutTopicsThereIsNoBadgeAndTheListSaysNothingWasReceived) {
    const SC_Home::TopicSource kSources[] = {nullptr, [] { return std::vector<HomeTopic>{}; }};
    for (const auto& source : kSources) {
        SC_Home::setTopicSource(source);
        enterHome();
        EXPECT_EQ(badge(), nullptr);
        tap(kMailButton);
        ListView* list = topicList();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getItems().size(), 1u);
        EXPECT_EQ(itemText(list->getItem(0)), "お知らせを受信\nできませんでしたクマ・・・");
        EXPECT_TRUE(descendants<Button>(list->getItem(0)).empty());
        tap(kCloseButton);
        EXPECT_EQ(topicList(), nullptr);
    }
}

}  // namespace
}  // namespace bb
