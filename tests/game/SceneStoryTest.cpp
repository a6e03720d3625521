#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFlowFixture.h"
#include "engine/core/Texture.h"
#include "engine/services/Random.h"
#include "game/data/RefGacha.h"
#include "game/data/StoryFactory.h"
#include "game/scenes/SC_Story.h"

namespace bb {
namespace {

class StoryPlayer : public test::SceneFlowTest {
protected:
    void SetUp() override {
        SceneFlowTest::SetUp();
        // These are the four scenes named as next in kContinuations, so a row with a new target
        // needs its name added here.
        standIn({"SC_Main", "SC_Home", "SC_Title", "SC_Gacha"});
    }

    // Callers check this for null, since a continuation may replace the story scene while they are
    // still looping.
    SC_Story* story() const { return layer<SC_Story>(); }

    // A story player for a story made up here, instead of the stage's.
    SC_Story* showStory(std::vector<RefPtr<RefScene>> scenes) {
        auto player = SC_Story::create();
        auto made = RefStory::create();
        made->setSceneList(std::move(scenes));
        // The story has to be set before show(), which makes the player enter and display its
        // first scene.
        player->setRefStory(made);
        auto scene = Scene::create();
        scene->addChild(player);
        show(scene);
        // The raw pointer outlives the local RefPtr because the scene holds the player as a child.
        // It is good only while that scene lives.
        return player.get();
    }
    static RefPtr<RefScene> scene(const std::string& bgm, const std::string& se,
                                  const std::string& effect = "") {
        return StoryFactory::getInstance()->createScene("text", "st_black.jpg", bgm, se, effect);
    }

    // Taps the next button until it hides; the text shown before each tap, the last one included.
    std::vector<std::string> readThrough() {
        std::vector<std::string> texts;
        // story() is asked again on each pass because the tap may have swapped the scene. The
        // limit of 50 taps turns a player that never finishes into a failed comparison instead of
        // a hang, and it also caps the length of story this can read.
        for (int guard = 0; guard < 50 && story() && story()->getBtnNext()->isVisible(); ++guard) {
            texts.push_back(story()->getText()->getString());
            tapNode(story()->getBtnNext());
            run(kFrame);
        }
        return texts;
    }
    int builtCount(const std::string& name) const {
        int n = 0;
        for (const auto& b : built) n += b.name == name;
        return n;
    }
};

// The expected texts come from the same factory the game uses, so the comparison checks order and
// completeness and survives a rewording of the stories.
std::vector<std::string> textsOf(const std::string& storyId) {
    std::vector<std::string> texts;
    for (const auto& s : StoryFactory::getInstance()->createStory(storyId)->getSceneList())
        texts.push_back(s->getText());
    return texts;
}

// Where each mission state leads once the story (if any) is read to its end.
struct Continuation {
    const char* what;
    const char* mission;
    // Unused, like state, when storyOnlyId is set: selectStoryOnly takes just the mission and the
    // story.
    const char* stage;
    MissionStatus state;
    const char* storyOnlyId;  // a story-only visit to a throw-away stage with this story
    const char* expectedStory;
    const char* next;
};
// Mission and state together decide the way out. Cleared leads to the title for mission01 stage02
// but home for mission02 stage01, and Lost leaves by the same door as Cleared without playing the
// ending.
const Continuation kContinuations[] = {
    {"an opening story, then the battle", "mission01", "stage02", MissionStatus::Opening, nullptr,
     "ms01_st02_op", "SC_Main"},
    {"no opening story: straight into the battle", "mission02", "stage02", MissionStatus::Opening, nullptr,
     "", "SC_Main"},
    {"the prologue's ending leads to the title", "mission01", "stage02", MissionStatus::Cleared, nullptr,
     "ms01_st02_end", "SC_Title"},
    {"another stage's ending leads home", "mission02", "stage01", MissionStatus::Cleared, nullptr, "",
     "SC_Home"},
    {"a lost stage plays nothing and goes home", "mission02", "stage01", MissionStatus::Lost, nullptr, "",
     "SC_Home"},
    {"leaving the prologue's stage lost also ends on the title", "mission01", "stage02", MissionStatus::Lost,
     nullptr, "", "SC_Title"},
    {"the gacha introduction ends in the free draw", "mission_gacha_opening", "01", MissionStatus::StoryOnly,
     "gacha_first", "gacha_first", "SC_Gacha"},
    {"the coming-soon notice goes home", "mission_commingsoon", "01", MissionStatus::StoryOnly, "commingsoon",
     "commingsoon", "SC_Home"},
};

TEST_F(StoryPlayer, PlaysTheStoryOfTheMissionStateSceneBySceneAndContinuesOnce) {
    for (const Continuation& c : kContinuations) {
        SCOPED_TRACE(c.what);
        // The record of built scenes grows across rows. Without this the second row, which also
        // ends in SC_Main, would count two builds instead of one.
        built.clear();
        if (c.storyOnlyId) {
            selectStoryOnly(c.mission, c.storyOnlyId);
        } else {
            select(c.mission, c.stage, c.state);
        }
        show(SC_Story::createScene(""));
        ASSERT_TRUE(story());

        EXPECT_EQ(readThrough(), textsOf(c.expectedStory))
            << "the first scene shows on entering, one per tap";
        // Only the rows that end in SC_Main have a zoom to wait for, about half a second long. For
        // the others the extra time gives a repeated continuation the chance to show up in the
        // count below.
        run(1.0f);  // past the battle zoom
        EXPECT_EQ(showing(), c.next);
        EXPECT_EQ(builtCount(c.next), 1);
    }
}

TEST_F(StoryPlayer, TheGachaIntroductionCountsAsSeenAndDrawsTheNormalGachaForFree) {
    gm().setMoney(100);
    selectStoryOnly("mission_gacha_opening", "gacha_first");
    show(SC_Story::createScene(""));
    // Checked before any tap, so the flag found set later must come from reading the story and not
    // from entering the scene.
    ASSERT_FALSE(gm().isGachaOpening());
    while (story() && story()->getBtnNext()->isVisible()) {
        tapNode(story()->getBtnNext());
        run(kFrame);
    }
    // One more frame lets a scene swap requested by the last tap take place.
    run(kFrame);
    ASSERT_EQ(showing(), "SC_Gacha");
    EXPECT_TRUE(gm().isGachaOpening());
    // Borrowed from the record of the last scene built, so built must not be cleared while this is
    // in use.
    RefGacha* gacha = built.back().gacha.get();
    ASSERT_TRUE(gacha);
    EXPECT_EQ(gacha->getGacha(), GACHA_NORMAL);
    EXPECT_EQ(gm().getMoney(), 100) << "the first draw is free";
}

TEST_F(StoryPlayer, TapsAfterTheLastSceneDoNotContinueAgain) {
    select("mission02", "stage01", MissionStatus::Cleared);  // no ending story: home at once
    show(SC_Story::createScene(""));
    SC_Story* player = story();
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->getBtnNext()->isVisible());
    // The scene is swapped at the next frame; taps in between must not build home twice.
    tapNode(player->getBtnNext());
    tapNode(player->getBtnNext());
    run(kFrame);
    EXPECT_EQ(builtCount("SC_Home"), 1);
}

TEST_F(StoryPlayer, MusicCuesStopResumeAndLeaveTheMusicAlone) {
    SC_Story* player = showStory(
        {scene("game_a.mp3", ""), scene("", ""), scene("stop", "se_bang.mp3"), scene("game_b.mp3", "")});
    struct Expect {
        std::string music;
        bool paused;
        std::vector<std::string> effects;
    };
    // Effects add up over the scenes, so the bang of scene 3 is still listed in scene 4. A stop
    // cue only pauses: the music keeps its name, game_a.mp3, until another file is cued.
    const Expect kAfterScene[] = {
        {"game_a.mp3", false, {}},
        {"game_a.mp3", false, {}},  // an empty cue leaves the music playing
        {"game_a.mp3", true, {"se_bang.mp3"}},
        {"game_b.mp3", false, {"se_bang.mp3"}},
    };
    // showStory has already displayed the first scene, so each pass checks first and taps
    // afterwards.
    for (size_t i = 0; i < std::size(kAfterScene); ++i) {
        SCOPED_TRACE("scene " + std::to_string(i + 1));
        EXPECT_EQ(audio->music(), kAfterScene[i].music);
        EXPECT_EQ(audio->isMusicPaused(), kAfterScene[i].paused);
        EXPECT_EQ(audio->effectFiles(), kAfterScene[i].effects);
        tapNode(player->getBtnNext());
        run(kFrame);
    }
}

TEST_F(StoryPlayer, OverInZoomsThePictureInAndBringsTheTextBackAfterAThirdOfASecond) {
    SC_Story* player = showStory({scene("", "", "overin"), scene("", "")});
    Sprite* picture = player->getSpImg();
    Label* text = player->getText();
    // A lower bound, because the frame run by show() has already moved the zoom a little.
    EXPECT_GT(picture->getScale(), 1.9f);
    EXPECT_EQ(text->getOpacity(), 0);
    EXPECT_NE(picture->getTexture(), nullptr);
    EXPECT_NE(picture->getTexture()->getSourcePath().find("st_black.jpg"), std::string::npos);
    EXPECT_EQ(picture->getContentSize(), Size(600, 600));

    // The zoom lasts a third of a second. At 0.25 s it is still under way, and the next 0.1 s
    // takes it to 0.35 s, just past the end.
    run(0.25f);
    EXPECT_EQ(text->getOpacity(), 0);
    EXPECT_GT(picture->getScale(), 1.0f);
    run(0.1f);
    EXPECT_FLOAT_EQ(picture->getScale(), 1.0f);
    EXPECT_EQ(text->getOpacity(), 255);

    // A tap in the middle of a zoom starts the next scene settled.
    player->setIndex(0);
    tapNode(player->getBtnNext());
    run(kFrame);
    // One frame lies between the two taps, far less than a zoom takes, so a zoom left running
    // would still hide the text in the checks below.
    tapNode(player->getBtnNext());
    run(kFrame);
    EXPECT_FLOAT_EQ(picture->getScale(), 1.0f);
    EXPECT_EQ(text->getOpacity(), 255);
}

TEST_F(StoryPlayer, TheBattleZoomPulsesTheWholeScreenAboutItsCentreWithTwoBangs) {
    select("mission02", "stage02", MissionStatus::Opening);  // no opening story
    show(SC_Story::createScene(""));
    SC_Story* player = story();
    ASSERT_TRUE(player);
    const Vec2 centre{320, 568};
    std::vector<float> scales;
    run(0.1f - kFrame);  // the zoom started as the scene entered, in the frame show() ran
    for (int step = 0; step < 5; ++step) {
        // The first sample's time was already run above, so samples fall at 0.1, 0.2, 0.3, 0.4 and
        // 0.5 s.
        if (step > 0) run(0.1f);
        scales.push_back(player->getScale());
        // Scaling about the lower left corner would fail here: at scale 2 the centre would land at
        // (640, 1136).
        EXPECT_NEAR(player->convertToWorldSpace(centre).x, centre.x, 0.01f);
        EXPECT_NEAR(player->convertToWorldSpace(centre).y, centre.y, 0.01f);
    }
    const float kExpected[] = {2.0f, 0.6f, 3.0f, 0.8f, 5.0f};
    for (size_t i = 0; i < scales.size(); ++i) EXPECT_NEAR(scales[i], kExpected[i], 0.05f) << "step " << i;
    EXPECT_EQ(audio->effectFiles(),
              (std::vector<std::string>{"se_sonorail_explosion05.mp3", "se_sonorail_explosion05.mp3"}));
    run(2 * kFrame);
    EXPECT_EQ(showing(), "SC_Main");
}

TEST_F(StoryPlayer, BuildingReseedsTheGeneratorFromTheClock) {
    // A known, different seed first, so that a state left over from elsewhere cannot pass for a
    // reseed. The scene is only built, never shown, and nothing may draw a number before the
    // comparison.
    Services::rand48().seed(1);
    const auto scene = SC_Story::createScene("");
    Rand48 expected;
    expected.seed(kNow);
    EXPECT_EQ(Services::rand48().next(), expected.next());
}

}  // namespace
}  // namespace bb
