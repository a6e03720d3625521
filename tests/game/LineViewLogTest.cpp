// The battle log: stamp rows and speech bubbles rising like a chat, and the marks on rows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LineViewFixture.h"
#include "engine/base/WeakPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

using namespace bb;
using bb::test::LineViewTest;

namespace {

// Drives the battle log through its public calls and checks the resulting node tree, first at the
// moment of posting and then after stepping time with run(). Stamps and bubbles become children of
// one base node in the order they are posted, so the newest entry is the last child, and stamp
// rows are also found by the number addStamp returned. The log scrolls by lifting that base, while
// slides, fades and shakes act on single entries. Table-driven tests that need an empty log drop
// the view and clear the scene between cases.
constexpr Color4B kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255};

// Lists the log's children in posting order, so back() is the newest entry and index i is the i-th
// one posted as long as none has been dropped. The pointers are borrowed from the base and die
// with their entry.
std::vector<Node*> entries(const StampLineView& view) {
    std::vector<Node*> out;
    for (const auto& child : view.getSpStampBase()->getChildren()) out.push_back(child.get());
    return out;
}

// Height on the screen of an entry's anchor point.
float screenY(const StampLineView& view, const Node* entry) {
    // An entry's own y is relative to the base, and the base climbs as entries arrive. A first
    // player stamp lifts the base by 150 and so must sit at 350 inside it to rest at 500 on the
    // screen.
    return view.getSpStampBase()->getPositionY() + entry->getPositionY();
}

// Searches direct children only and yields null when none is a Label.
Label* textOf(const Node* bubble) {
    for (const auto& child : bubble->getChildren())
        if (auto* label = dynamic_cast<Label*>(child.get())) return label;
    return nullptr;
}

// Marks added to a row: its children after the stamp's picture.
std::vector<Sprite*> marksOf(const Node* row) {
    // Starts at index 1 because child 0 is the stamp's picture. A child that is not a Sprite stays
    // in the result as null, so the count remains true and the caller's null check reports it. The
    // row itself must exist.
    std::vector<Sprite*> out;
    const auto& children = row->getChildren();
    for (size_t i = 1; i < children.size(); ++i) out.push_back(dynamic_cast<Sprite*>(children[i].get()));
    return out;
}

}  // namespace

// The number is both the return value and the row's tag, and it advances only for a stamp that was
// really posted. A bubble or a null stamp in between leaves no gap.
TEST_F(LineViewTest, RowsAreNumberedFromOneInPlayOrderAndEveryPlayIsListed) {
    auto kee = stamp("stamp_kuma_kee.png"), sha = stamp("stamp_kuma_sha.png");
    // The charge times start above zero so that the reset on playing can be seen.
    kee->getTimer()->setTime(80);
    sha->getTimer()->setTime(40);

    EXPECT_EQ(view().addStampPlayer(kee.get()), 1);
    EXPECT_FLOAT_EQ(kee->getTimer()->getTime(), 0);  // a played stamp charges again from zero
    EXPECT_EQ(view().addStampEnemy(sha.get()), 2);
    EXPECT_FLOAT_EQ(sha->getTimer()->getTime(), 0);
    view().addMsgPlayer("いくクマ");  // bubbles take no number
    EXPECT_EQ(view().addStamp(kee.get(), true), 3);
    // A null stamp returns -1 and leaves the counter at 3, as the next check shows.
    EXPECT_EQ(view().addStamp(nullptr, false), -1);
    EXPECT_EQ(view().getIndex(), 3);

    // The same stamp object appears twice because the list records plays, not distinct stamps.
    const std::vector<RefPtr<RefStamp>> expected{kee, sha, kee};
    EXPECT_EQ(view().getStampList(), expected);

    Node* base = view().getSpStampBase();
    // Three rows and one bubble; the refused null stamp added no node.
    ASSERT_EQ(base->getChildrenCount(), 4u);
    const struct {
        int row;
        const char* picture;
    } kRows[] = {{1, "stamp_kuma_kee.png"}, {2, "stamp_kuma_sha.png"}, {3, "stamp_kuma_kee.png"}};
    for (const auto& r : kRows) {
        Node* row = base->getChildByTag(r.row);
        ASSERT_NE(row, nullptr) << r.row;
        ASSERT_EQ(row->getChildrenCount(), 1u);
        Node* picture = row->getChildren()[0].get();
        EXPECT_TRUE(shows(picture, r.picture)) << r.row;
        EXPECT_FLOAT_EQ(picture->getScaleX(), 0.45f);
        EXPECT_EQ(picture->getPosition(), Vec2(0, 50));
        EXPECT_EQ(picture->getAnchorPoint(), Vec2(0.5f, 0.5f));
    }
}

// Each entry pushes the log up by its step and settles at screen height 500; every earlier
// entry rises by the new entry's step. The first entry of a scene counts as following the player.
TEST_F(LineViewTest, EntriesRiseByTheirStepAndSettleAtTheSameHeight) {
    enum Kind { Stamp, Msg };
    struct Entry {
        Kind kind;
        bool player;
        const char* text;
    };
    const struct {
        const char* name;
        std::vector<Entry> entries;
        // A stamp steps 150 when it follows its own side and 100 when the side changes; a bubble
        // steps 100 or 50 by the same rule, plus its text height. Bubbles and stamps share one
        // memory of the last side, so an enemy stamp after an enemy bubble takes 150.
        std::vector<float> bases;  // the step without the text height
    } kCases[] = {
        {"first player stamp", {{Stamp, true, ""}}, {150}},
        {"first enemy stamp", {{Stamp, false, ""}}, {100}},
        {"first player bubble", {{Msg, true, "はい"}}, {100}},
        {"first enemy bubble", {{Msg, false, "はい"}}, {50}},
        {"stamps of both sides",
         {{Stamp, true, ""}, {Stamp, true, ""}, {Stamp, false, ""}, {Stamp, false, ""}, {Stamp, true, ""}},
         {150, 150, 100, 150, 100}},
        {"bubbles and stamps share the side",
         {{Msg, false, "ぐぬぬ"},
          {Stamp, false, ""},
          {Msg, true, "二行の\nセリフ"},
          {Stamp, true, ""},
          {Msg, true, "まだまだ"}},
         {50, 150, 50, 150, 100}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Both the fixture's reference and the scene's child have to go, so that the next view()
        // call begins with an empty log and the first-entry rule applies again.
        view_ = nullptr;
        scene_->removeAllChildren();
        float total = 0;
        for (size_t i = 0; i < c.entries.size(); ++i) {
            const Entry& e = c.entries[i];
            float step = c.bases[i];
            if (e.kind == Stamp) {
                view().addStamp(stamp().get(), e.player);
            } else {
                view().addMsg(e.text, e.player);
                // The label's unscaled height is added before the fraction is cut off: a base of
                // 50 and a height of 28.8 would give a step of 78, not 78.8.
                step = std::trunc(step + textOf(entries(view()).back())->getContentSize().height);
            }
            total += step;
            // The position is updated on posting, before any time passes. Steps of 150, 150, 100,
            // 150 and 100 take it to 400, 250, 150, 0 and -100, so negative values are normal.
            EXPECT_FLOAT_EQ(view().getStampPositionY(), 550 - total);
            EXPECT_EQ(view().getPrevStampPlayer(), e.player);

            const std::vector<Node*> log = entries(view());
            ASSERT_EQ(log.size(), i + 1);
            // Read after the new entry is posted but before time runs, when the base has not begun
            // to rise. The difference taken after run() is therefore the new entry's step alone.
            const float before = i > 0 ? screenY(view(), log[i - 1]) : 0;
            run(0.2f);  // the rise takes 0.15 s
            EXPECT_NEAR(view().getSpStampBase()->getPositionY(), total, 0.01f);
            EXPECT_NEAR(screenY(view(), log[i]), StampLineView::kRestHeight, 0.01f) << "entry " << i;
            if (i > 0) {
                EXPECT_NEAR(screenY(view(), log[i - 1]) - before, step, 0.01f) << "entry " << i;
            }
        }
    }
}

// A long battle's log holds what the screen shows: an entry goes only once it has risen past the top.
TEST_F(LineViewTest, EntriesThatRoseOffTheScreenAreDropped) {
    struct Seen {
        // A weak pointer lets the test notice that an entry was destroyed without keeping it alive
        // itself.
        WeakPtr<Node> entry;
        float lastBottom;  // on the screen, the last time it was looked at
    };
    std::vector<Seen> seen;
    for (int i = 0; i < 60; ++i) {
        // Heights are taken just before posting, because posting may drop entries and a dropped
        // one can no longer be measured. Its last value stays in the list and is judged below.
        const float lift = view().getSpStampBase()->getPositionY();
        for (Seen& s : seen)
            if (Node* e = s.entry.get()) s.lastBottom = e->getBoundingBox().getMinY() + lift;
        // One post in three is a bubble, which makes 20 bubbles and 40 stamps out of 60. The size
        // of the play list at the end relies on this split.
        if (i % 3 == 2)
            view().addMsg("ながいたたかい", i % 2 == 0);
        else
            view().addStamp(stamp().get(), i % 2 == 0);
        for (const Seen& s : seen) {
            if (s.entry.expired()) {
                // The lower edge must have passed 1136, the height of the screen; an anchor beyond
                // the top would not do, since part of the entry could still show.
                EXPECT_GT(s.lastBottom, 1136) << "dropped while on the screen";
            }
        }
        // A new entry starts with 0 as its last height, so one that vanished before it was ever
        // measured would fail the check.
        seen.push_back({WeakPtr<Node>(entries(view()).back()), 0});
        run(0.2f);
    }
    const size_t kept = view().getSpStampBase()->getChildrenCount();
    EXPECT_LT(kept, 30u);
    // The final post is a bubble, so this looks up the last stamp row and shows that dropping old
    // entries leaves the numbering and lookup of recent ones intact.
    EXPECT_NE(view().getSpStampBase()->getChildByTag(view().getIndex()), nullptr);
    EXPECT_EQ(view().getStampList().size(), 40u);  // the list of plays keeps every one
}

// The slide and the fade run on separate stretches of time: the row is at rest by 0.35 s, still
// has its first opacity at 1.25 s, and has finished fading by 1.65 s. The two sides mirror each
// other about x = 320, so -200 and 200 become 840 and 440.
TEST_F(LineViewTest, RowSlidesInFromItsSideAndFadesBackAfterASecond) {
    const struct {
        bool player;
        float startX, restX;
    } kSides[] = {{true, -200, 200}, {false, 840, 440}};
    for (const auto& side : kSides) {
        SCOPED_TRACE(side.player ? "player" : "enemy");
        const int number = view().addStamp(stamp().get(), side.player);
        // Both sides are tried on the same log, so the row is fetched by its number.
        Node* row = view().getSpStampBase()->getChildByTag(number);
        ASSERT_NE(row, nullptr);
        Node* picture = row->getChildren()[0].get();
        EXPECT_FLOAT_EQ(row->getPositionX(), side.startX);
        EXPECT_EQ(row->getOpacity(), 225);
        EXPECT_EQ(picture->getDisplayedOpacity(), 225);  // the row's opacity carries to the picture

        run(0.15f);
        // Halfway is x = 0 for the player and 640 for the enemy. The slack of 10 allows for
        // movement in whole frames.
        EXPECT_NEAR(row->getPositionX(), (side.startX + side.restX) / 2, 10);
        run(0.2f);
        EXPECT_FLOAT_EQ(row->getPositionX(), side.restX);
        run(0.9f);  // 1.25 s: still waiting
        EXPECT_EQ(row->getOpacity(), 225);
        run(0.4f);
        EXPECT_EQ(row->getOpacity(), 150);
        EXPECT_EQ(picture->getDisplayedOpacity(), 150);
    }
}

// Four cases reach the default-colour and the explicit-colour call on both sides.
TEST_F(LineViewTest, BubbleHoldsItsTextReadableOnItsSide) {
    const struct {
        bool player;
        bool coloured;
        float x;
    } kCases[] = {{true, false, 200}, {true, true, 200}, {false, false, 440}, {false, true, 440}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.player ? "player" : "enemy") +
                     (c.coloured ? ", red" : ", default colour"));
        const std::string text = "やってやるクマー！！";
        if (c.player) {
            c.coloured ? view().addMsgPlayer(text, kRed) : view().addMsgPlayer(text);
        } else {
            c.coloured ? view().addMsgEnemy(text, kRed) : view().addMsgEnemy(text);
        }
        // The cases share one log, so the bubble under test is the last child.
        auto* bubble = dynamic_cast<Scale9Sprite*>(entries(view()).back());
        ASSERT_NE(bubble, nullptr);
        ASSERT_NE(bubble->getTexture(), nullptr);
        EXPECT_TRUE(bubble->getTexture()->getSourcePath().ends_with("/frame_msg.png"));
        EXPECT_EQ(bubble->getCapInsets(), Rect(20, 20, 160, 60));
        EXPECT_EQ(bubble->getTag(), Node::kInvalidTag);
        EXPECT_FLOAT_EQ(bubble->getPositionX(), c.x);
        // Only the magnitude is compared, since the enemy's bubble is flipped by a negative x
        // scale.
        EXPECT_FLOAT_EQ(std::abs(bubble->getScaleX()), 1);
        EXPECT_FLOAT_EQ(bubble->getScaleY(), 0.8f);
        EXPECT_EQ(bubble->getAnchorPoint(), Vec2(0.5f, 0.5f));

        Label* label = textOf(bubble);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), text);
        EXPECT_EQ(label->getFontFile(), "fonts/JKG-M_3.ttf");
        EXPECT_FLOAT_EQ(label->getFontSize(), 24);
        EXPECT_EQ(label->getTextColor(), c.coloured ? kRed : kBlack);
        EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 1));
        // The label's 1.2 works against the bubble's 0.8: 0.8 * 1.2 = 0.96, so the letters keep
        // almost their natural height although the bubble is squashed.
        EXPECT_FLOAT_EQ(label->getScaleY(), 1.2f);
        const Size t = label->getContentSize();
        ASSERT_GT(t.width, 0);
        // The extra 20 of width leaves 10 on either side of the text. In height, the text starts
        // 20 below the bubble's top: for a text 30 high the bubble is 110 and the text's top is at
        // 90.
        EXPECT_EQ(bubble->getContentSize(), Size(t.width + 20, t.height + 80));

        // On screen the text's top-left corner sits 10 in from the bubble's left edge and
        // reads left to right on both sides, though the enemy's bubble is mirrored.
        const Vec2 textLeft = label->convertToWorldSpace({0, t.height});
        const Vec2 textRight = label->convertToWorldSpace({t.width, t.height});
        // Mirroring swaps the bubble's local edges on the screen, so the left one is whichever has
        // the smaller world x.
        const float bubbleLeft =
            std::min(bubble->convertToWorldSpace({0, 0}).x, bubble->convertToWorldSpace({t.width + 20, 0}).x);
        EXPECT_GT(textRight.x, textLeft.x);
        EXPECT_NEAR(textLeft.x - bubbleLeft, 10, 0.01f);
        EXPECT_NEAR(textLeft.y, bubble->convertToWorldSpace({0, t.height + 60}).y, 0.01f);
        EXPECT_EQ(c.player, bubble->getScaleX() > 0);  // the tail points at the speaker's side

        EXPECT_EQ(bubble->getOpacity(), 225);
        // A bubble stands at its final x from the start, so its fade ends earlier than that of a
        // row, which slides in first.
        run(1.35f);
        EXPECT_EQ(bubble->getOpacity(), 150);
        EXPECT_EQ(label->getDisplayedOpacity(), 150);
    }
}

TEST_F(LineViewTest, EmptyMessagePostsNothingAndKeepsTheSide) {
    // The log begins on the enemy's side and the empty messages are all sent for the player. If
    // one were counted, the remembered side would flip and the closing stamp would step 100
    // instead of 150.
    view().addStampEnemy(stamp().get());
    run(0.2f);
    const size_t count = view().getSpStampBase()->getChildrenCount();
    const float baseY = view().getSpStampBase()->getPositionY();
    const float positionY = view().getStampPositionY();

    view().addMsg("", true);
    view().addMsg("", true, kRed);
    view().addMsgPlayer("");
    view().addMsgPlayer("", kRed);
    // Gives any movement an empty message might have started time to show in the base's position.
    run(0.2f);

    EXPECT_EQ(view().getSpStampBase()->getChildrenCount(), count);
    EXPECT_FLOAT_EQ(view().getSpStampBase()->getPositionY(), baseY);
    EXPECT_FLOAT_EQ(view().getStampPositionY(), positionY);
    EXPECT_FALSE(view().getPrevStampPlayer());
    // The next enemy stamp still follows the enemy: it rises by 150.
    view().addStampEnemy(stamp().get());
    EXPECT_FLOAT_EQ(view().getStampPositionY(), positionY - 150);
}

TEST_F(LineViewTest, ResultMarksLandOnTheirRowOnlyAndLeaveItsNameClear) {
    struct Mark {
        const char* picture;
        float scale;
    };
    const Mark hit{"stamp_result_hit.png", 0.3f}, cancel{"stamp_result_cancel.png", 0.5f};
    const struct {
        const char* name;
        // Results are plain ints cast at the call, so that values without a mark can be passed
        // too. Row -1 is what addStamp returns for a null stamp, which means a caller may hand it
        // straight back and must get no mark and no crash.
        std::vector<std::pair<int, int>> calls;  // row, result
        std::vector<Mark> row1, row2;
    } kCases[] = {
        {"no stamp played yet", {{-1, STAMP_RESULT_HIT}, {-1, STAMP_RESULT_CANCEL}}, {}, {}},
        {"a row never returned", {{0, STAMP_RESULT_HIT}, {99, STAMP_RESULT_CANCEL}}, {}, {}},
        {"an outcome that is not marked", {{1, 1}, {2, 3}, {1, -1}}, {}, {}},
        {"hit on the second row", {{2, STAMP_RESULT_HIT}}, {}, {hit}},
        {"cancel on the first row", {{1, STAMP_RESULT_CANCEL}}, {cancel}, {}},
        {"two hits give two marks", {{1, STAMP_RESULT_HIT}, {1, STAMP_RESULT_HIT}}, {hit, hit}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        view_ = nullptr;
        scene_->removeAllChildren();
        view().addStampPlayer(stamp().get());
        view().addStampEnemy(stamp().get());
        view().addMsgPlayer("セリフ");  // an untagged bubble
        for (const auto& [row, result] : c.calls)
            view().setStampResult(row, static_cast<STAMP_RESULT>(result));

        Node* base = view().getSpStampBase();
        // Marks hang on the rows, so the base still holds two rows and one bubble whatever was
        // marked.
        EXPECT_EQ(base->getChildrenCount(), 3u);
        for (const auto& [row, expected] : {std::pair{1, c.row1}, std::pair{2, c.row2}}) {
            const std::vector<Sprite*> marks = marksOf(base->getChildByTag(row));
            ASSERT_EQ(marks.size(), expected.size()) << "row " << row;
            for (size_t i = 0; i < marks.size(); ++i) {
                ASSERT_NE(marks[i], nullptr);
                EXPECT_TRUE(shows(marks[i], expected[i].picture)) << "row " << row;
                EXPECT_FLOAT_EQ(marks[i]->getScaleX(), expected[i].scale);
                EXPECT_EQ(marks[i]->getAnchorPoint(), Vec2(0.5f, 0.5f));
                // A stamp picture carries its name in its lowest 120 px of 320: a mark lies
                // above that band and inside the picture's width, so the name stays readable.
                const Rect picture = base->getChildByTag(row)->getChildren().front()->getBoundingBox();
                const Rect mark = marks[i]->getBoundingBox();
                // The name band is taken as a share of the scaled height. A picture 320 high at
                // scale 0.45 stands 144 high, centred on y = 50, so it spans -22 to 122 and its
                // band ends at -22 + 54 = 32.
                const float nameTop = picture.getMinY() + picture.size.height * 120 / 320;
                EXPECT_GE(mark.getMinY(), nameTop) << expected[i].picture;
                EXPECT_GE(mark.getMinX(), picture.getMinX()) << expected[i].picture;
                EXPECT_LE(mark.getMaxX(), picture.getMaxX()) << expected[i].picture;
            }
        }
    }
}

// The shake moves the row back and forth for a second while it slides in, and leaves it
// exactly where an unshaken row of the same side ends.
TEST_F(LineViewTest, CancelledRowShakesForASecondAndEndsWhereItWouldHave) {
    // Two player rows posted together slide in alike, so subtracting one position from the other
    // leaves only the shake.
    const int shaken = view().addStampPlayer(stamp().get());
    const int still = view().addStampPlayer(stamp().get());
    view().setStampResult(shaken, STAMP_RESULT_CANCEL);
    Node* a = view().getSpStampBase()->getChildByTag(shaken);
    Node* b = view().getSpStampBase()->getChildByTag(still);

    float widest = 0;
    for (int frame = 0; frame < 58; ++frame) {  // just under a second
        run(1.0f / 60.0f);
        widest = std::max(widest, std::abs(a->getPositionX() - b->getPositionX()));
    }
    // The widest offset is collected from whole frames, which can miss the exact peak, hence the
    // slack of 1.
    EXPECT_NEAR(widest, 30, 1.0f);
    // Brings the total to about 1.07 s, past the end of the shake, where no offset may remain.
    run(0.1f);
    EXPECT_NEAR(a->getPositionX(), 200, 1e-3f);
    EXPECT_NEAR(b->getPositionX(), 200, 1e-3f);
}
