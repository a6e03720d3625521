/*
 * Checks the built-in story catalogue against tables written out here: shapes() holds the expected
 * titles, pictures and wordless scenes, kCues the sounds and effects. Stories come through
 * story(), which asks the StoryFactory singleton for a new RefStory, and the table tests walk its
 * scene list by index. Further tests cover text layout, exact quotes, unknown ids and the
 * independence of two stories with one id. The last one looks for the pictures in the asset folder
 * on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/data/StoryFactory.h"

using namespace bb;

namespace {

RefPtr<RefStory> story(const std::string& id) { return StoryFactory::getInstance()->createStory(id); }

// A run of scenes on one picture; text false marks pictures shown without words.
struct Run {
    const char* img;
    int count = 1;
    bool text = true;
};

// Flattens the runs into one (picture, has text) pair per scene, so that positions match scene
// indexes: {{"a.jpg", 2}, {"b.jpg", 1, false}} becomes a/true, a/true, b/false.
std::vector<std::pair<std::string, bool>> expand(std::initializer_list<Run> runs) {
    std::vector<std::pair<std::string, bool>> out;
    for (const Run& r : runs) {
        for (int i = 0; i < r.count; ++i) out.emplace_back(r.img, r.text);
    }
    return out;
}

struct StoryShape {
    const char* id;
    const char* title;
    std::vector<std::pair<std::string, bool>> scenes;
};

// The table is built on the first call and then shared. Its order matters, as the catalogue test
// compares the ids by position.
const std::vector<StoryShape>& shapes() {
    // clang-format off
    static const std::vector<StoryShape> kShapes = {
        {"op_op2_story", "クマ　ミーツー　マ",
         expand({{"st_op2_01.jpg", 2}, {"st_op2_02.jpg"}, {"st_op2_03.jpg", 3}})},
        {"ms01_st02_op", "",
         expand({{"st_01_02_op_01.jpg", 2}, {"st_01_02_op_02.jpg"}, {"st_01_02_op_03.jpg"},
                 {"st_01_02_op_04.jpg"}, {"st_01_02_op_05.jpg"}, {"st_01_02_op_06.jpg"}})},
        {"ms01_st02_end", "",
         expand({{"st_01_ed_01.jpg"}, {"st_01_ed_01b.jpg"}, {"st_01_ed_02.jpg"}, {"st_01_ed_03.jpg"},
                 {"st_01_ed_04.jpg"}, {"st_01_ed_05.jpg", 2}, {"st_01_ed_06.jpg", 2}})},
        {"ms02_op", "",
         expand({{"st_02_op_01.jpg", 2}, {"st_02_op_02.jpg"}, {"st_02_op_03.jpg"}, {"st_02_op_04.jpg"},
                 {"st_02_op_05.jpg"}, {"st_02_op_06.jpg"}})},
        {"ms03_op", "",
         expand({{"st_03_op_01.jpg", 3}, {"st_03_op_02.jpg", 3}, {"st_03_op_03.jpg"}, {"st_03_op_04.jpg"},
                 {"st_03_op_05.jpg", 1, false}, {"st_03_op_06.jpg", 1, false}})},
        {"ms04_op", "",
         expand({{"st_04_op_01.jpg"}, {"st_04_op_02.jpg"}, {"st_04_op_03.jpg", 5}, {"st_04_op_04.jpg", 3},
                 {"st_04_op_05.jpg", 1, false}, {"st_04_op_06.jpg", 1, false}})},
        {"ms05_op", "",
         expand({{"st_black.jpg"}, {"st_05_op_01.jpg"}, {"st_05_op_02.jpg", 2}, {"st_05_op_03.jpg"},
                 {"st_05_op_04.jpg", 2}, {"st_05_op_05.jpg", 6}, {"st_05_op_05b.jpg"}, {"st_05_op_06.jpg"},
                 {"st_05_op_07.jpg", 2}, {"st_05_op_08.jpg"}})},
        {"gacha_first", "", expand({{"st_gacha_01.jpg", 2}, {"st_gacha_03.jpg", 8}, {"st_gacha_04.jpg"}})},
        {"commingsoon", "",
         expand({{"st_cm_00.jpg"},
                 {"st_cm_01.jpg", 1, false}, {"st_black.jpg"}, {"st_cm_02.jpg", 1, false}, {"st_black.jpg"},
                 {"st_cm_03.jpg", 1, false}, {"st_black.jpg"}, {"st_cm_04.jpg", 1, false}, {"st_black.jpg"},
                 {"st_cm_05.jpg", 1, false}, {"st_black.jpg"}, {"st_cm_06.jpg", 1, false}, {"st_black.jpg"},
                 {"st_cm_07.jpg", 1, false}, {"st_black.jpg"}, {"st_cm_08.jpg"}})},
    };
    // clang-format on
    return kShapes;
}

// Code points of a UTF-8 string.
size_t codePoints(const std::string& s) {
    size_t n = 0;
    // In UTF-8 the follow-on bytes have the form 10xxxxxx, so counting the other bytes counts
    // characters: マ is E3 83 9E and adds one.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Splits at newlines and keeps empty pieces: "a\nb" gives two lines, "a\n" gives "a" and an empty
// one, and an empty text gives one empty line. A trailing newline therefore counts against the
// four-line limit.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
        out.push_back(text.substr(start, nl - start));
    }
    out.push_back(text.substr(start));
    return out;
}

// A cue set on scene `index` (0-based) of a story; every other scene of every story has none.
struct Cue {
    const char* story;
    size_t index;
    const char* bgm;
    const char* se;
    const char* effect;
};
// An index must lie inside its story, because a cue that matches no scene is never compared.
// ms01_st02_op has 2 + 5 = 7 scenes, so 6 is its last; in ms04_op 11 is the last of 12.
const Cue kCues[] = {
    {"ms01_st02_op", 6, "", "", "overin"}, {"ms02_op", 6, "", "", "overin"},
    {"ms03_op", 6, "stop", "", ""},        {"ms03_op", 9, "", "se_sonorail_explosion06.mp3", ""},
    {"ms04_op", 11, "stop", "", ""},       {"commingsoon", 0, "game_sonorail_1_battle21.mp3", "", ""},
    {"commingsoon", 4, "", "", "overin"},
};

}  // namespace

TEST(StoryFactory, CatalogueHoldsTheNineStoriesInOrder) {
    std::vector<std::string> expected;
    for (const auto& s : shapes()) expected.push_back(s.id);
    EXPECT_EQ(StoryFactory::storyIds(), expected);
}

TEST(StoryFactory, EveryStoryHasItsPicturesTitleAndWordlessScenes) {
    size_t total = 0;
    for (const auto& shape : shapes()) {
        SCOPED_TRACE(shape.id);
        const auto s = story(shape.id);
        EXPECT_EQ(s->getTitle(), shape.title);
        const auto scenes = s->getSceneList();
        // A length mismatch ends the test here, before the loop indexes the table by the story's
        // own count.
        ASSERT_EQ(scenes.size(), shape.scenes.size());
        for (size_t i = 0; i < scenes.size(); ++i) {
            EXPECT_EQ(scenes[i]->getImg(), shape.scenes[i].first) << i;
            EXPECT_EQ(!scenes[i]->getText().empty(), shape.scenes[i].second) << i;
        }
        total += scenes.size();
    }
    // Guards the table as well as the stories: 6 + 7 + 9 + 7 + 10 + 12 + 18 + 11 + 16 = 96.
    EXPECT_EQ(total, 96u);
}

TEST(StoryFactory, CuesSitOnTheirScenesOnly) {
    for (const auto& shape : shapes()) {
        // auto copies the list, so the scenes stay held here after the temporary story is released
        // at the end of this line.
        const auto scenes = story(shape.id)->getSceneList();
        for (size_t i = 0; i < scenes.size(); ++i) {
            const Cue* cue = nullptr;
            for (const auto& c : kCues) {
                // One side has to be a std::string, since comparing two const char* would compare
                // addresses.
                if (shape.id == std::string(c.story) && c.index == i) cue = &c;
            }
            // The trace counts from 1 while Cue::index counts from 0: a failure at index 6 reads
            // "scene 7".
            SCOPED_TRACE(std::string(shape.id) + " scene " + std::to_string(i + 1));
            EXPECT_EQ(scenes[i]->getBgm(), cue ? cue->bgm : "");
            EXPECT_EQ(scenes[i]->getSe(), cue ? cue->se : "");
            EXPECT_EQ(scenes[i]->getEffect(), cue ? cue->effect : "");
        }
    }
}

TEST(StoryFactory, QuotedLinesAreExact) {
    const struct {
        const char* story;
        int index;  // negative counts from the end
        const char* text;
    } kQuotes[] = {
        {"commingsoon", 0, "後半戦のよこっくマ！！"},
        {"commingsoon", -1, "2017年9月\nアップデート予定クマ！"},
        {"ms02_op", 1, "ーMAGAMOー"},
        {"ms02_op", -1, "『まぁあああああああ！！！！』"},
    };
    for (const auto& q : kQuotes) {
        const auto scenes = story(q.story)->getSceneList();
        // The negative index converts to size_t and wraps around, so 16 + -1 comes out as 15, the
        // last scene. at() throws if the result is outside the list.
        const size_t i = q.index < 0 ? scenes.size() + q.index : q.index;
        EXPECT_EQ(scenes.at(i)->getText(), q.text) << q.story;
    }
    const auto ending = story("ms01_st02_end")->getSceneList();
    // Index 6 is the second scene on st_01_ed_05.jpg and 7 the first on st_01_ed_06.jpg: the
    // caption carries over while the picture changes.
    EXPECT_EQ(ending[6]->getText(), ending[7]->getText());
    EXPECT_NE(ending[6]->getImg(), ending[7]->getImg());
}

TEST(StoryFactory, EveryTextFitsUnderThePictureAndClosesItsBrackets) {
    // The player's label shows 40 px glyphs under a 600 px picture: 15 per line, up to four lines.
    std::set<std::string> seen;
    for (const auto& shape : shapes()) {
        for (const auto& scene : story(shape.id)->getSceneList()) {
            const std::string text = scene->getText();
            if (text.empty()) continue;
            const auto ls = lines(text);
            EXPECT_LE(ls.size(), 4u) << text;
            for (const auto& l : ls) EXPECT_LE(codePoints(l), 15u) << shape.id << ": " << l;
            for (const auto& [open, close] : {std::pair{"「", "」"}, std::pair{"『", "』"}}) {
                size_t opens = 0, closes = 0;
                // These brackets take three bytes each in UTF-8, so p += 3 goes on right behind
                // the match. The counts are compared per kind of bracket.
                for (size_t p = 0; (p = text.find(open, p)) != std::string::npos; p += 3) ++opens;
                for (size_t p = 0; (p = text.find(close, p)) != std::string::npos; p += 3) ++closes;
                EXPECT_EQ(opens, closes) << text;
            }
            seen.insert(text);
        }
    }
    // Written texts, not one line pasted everywhere (one caption repeats by design).
    EXPECT_GE(seen.size(), 80u);
}

TEST(StoryFactory, EmptyOrUnknownIdGivesAnEmptyStory) {
    // Ids must match exactly, so another case or a trailing space is already unknown. The result
    // is then an empty story and not null.
    for (const char* id : {"", "ms06_op", "MS02_OP", "ms02_op "}) {
        const auto s = story(id);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->getTitle().empty()) << id;
        EXPECT_TRUE(s->getSceneList().empty()) << id;
    }
}

TEST(StoryFactory, EachCallBuildsAnIndependentStory) {
    const auto a = story("gacha_first");
    const auto b = story("gacha_first");
    ASSERT_EQ(a->getSceneList().size(), 11u);
    ASSERT_EQ(b->getSceneList().size(), 11u);
    EXPECT_NE(a->getSceneList()[0].get(), b->getSceneList()[0].get());
    a->getSceneList()[0]->setText("changed");
    EXPECT_NE(b->getSceneList()[0]->getText(), "changed");

    // Clearing a copy of the list must leave the story's own 11 scenes (2 + 8 + 1) in place.
    auto copy = a->getSceneList();
    copy.clear();
    EXPECT_EQ(a->getSceneList().size(), 11u);
}

TEST(StoryFactory, CreateSceneWithoutEffectLeavesItEmpty) {
    const auto f = StoryFactory::getInstance();
    const auto plain = f->createScene("t", "i.jpg", "b.mp3", "s.mp3");
    EXPECT_EQ(plain->getText(), "t");
    EXPECT_EQ(plain->getImg(), "i.jpg");
    EXPECT_EQ(plain->getBgm(), "b.mp3");
    EXPECT_EQ(plain->getSe(), "s.mp3");
    EXPECT_EQ(plain->getEffect(), "");
    EXPECT_EQ(f->createScene("t", "i.jpg", "", "", "overin")->getEffect(), "overin");
}

TEST(StoryFactory, EveryPictureIsAnAsset) {
    for (const auto& id : StoryFactory::storyIds()) {
        for (const auto& scene : story(id)->getSceneList()) {
            // Pictures are looked up by bare file name directly under the asset folder.
            const std::string path = std::string(BB_SOURCE_ASSET_DIR) + "/" + scene->getImg();
            EXPECT_TRUE(std::filesystem::is_regular_file(path)) << id << ": " << scene->getImg();
        }
    }
}
