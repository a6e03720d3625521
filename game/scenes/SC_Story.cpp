/*
 * Plays a story scene by scene and then moves on to another screen. init builds an empty picture,
 * label and button, and chooseStory picks the story from the mission state and stage held by the
 * game manager. onEnter shows the first scene and each tap of the button the next, both through
 * showScene. When no scene is left, finish reads the mission state again to choose the exit.
 * Mission, stage and state therefore have to be set in the game manager before this screen is
 * created.
 */
#include "game/scenes/SC_Story.h"

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/services/Clock.h"
#include "engine/services/Random.h"
#include "engine/services/Services.h"
#include "game/core/GameManager.h"
#include "game/core/Motion.h"
#include "game/core/SceneNames.h"
#include "game/core/SceneRegistry.h"
#include "game/core/SoundUtil.h"
#include "game/data/StampFactory.h"
#include "game/data/StoryFactory.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

constexpr Size kPictureSize{600, 600};
constexpr Vec2 kPicturePosition{320, 768};
constexpr float kTextSize = 40;
constexpr Vec2 kTextPosition{320, 418};
constexpr const char* kNextImage = "btn_story_next.png";
constexpr Vec2 kNextPosition{550, 140};
constexpr const char* kBgmStop = "stop";

// The prologue ends on the title; every other ending story goes home.
constexpr const char* kPrologueMission = "mission01";
constexpr const char* kPrologueStage = "stage02";
constexpr const char* kGachaOpeningMission = "mission_gacha_opening";

// Both ids must match. With no mission or no stage set the answer is false, and finish then takes
// the way home.
bool isCurrent(const char* missionId, const char* stageId) {
    const GameManager& gm = *GameManager::getInstance();
    const RefMission* mission = gm.getMission();
    const RefStage* stage = gm.getStage();
    return mission && stage && mission->getId() == missionId && stage->getId() == stageId;
}

}  // namespace

RefPtr<Scene> SC_Story::createScene(const std::string&) { return Scene::createWith(create()); }

void SC_Story::registerScene() {
    SceneRegistry::add(scenenames::kStory, [](const SceneArgs&) { return createScene(""); });
}

RefPtr<SC_Story> SC_Story::create() { return createWithInit<SC_Story>(); }

bool SC_Story::init() {
    if (!Layer::init()) return false;
    setName(scenenames::kStory);
    Services::rand48().seed(Services::clock().now());
    // The battle zoom scales the whole screen about its centre.
    const Size win = getContentSize();
    setAnchorPoint({0.5f, 0.5f});
    setPosition(win.width * 0.5f, win.height * 0.5f);
    buildPicture();
    buildText();
    buildNextButton();
    index_ = 0;
    // Has to be done before onEnter, whose call to showScene counts the scenes of the chosen
    // story.
    chooseStory();
    return true;
}

void SC_Story::onEnter() {
    Layer::onEnter();
    showScene();  // the first scene shows without a tap
}

void SC_Story::buildPicture() {
    auto picture = Sprite::create();
    picture->setContentSize(kPictureSize);
    picture->setPosition(kPicturePosition);
    addChild(picture);
    spImg_ = picture;
}

void SC_Story::buildText() {
    auto text = Label::createWithTTF("", Utils::kFontName, kTextSize);
    text->setTextColor({255, 255, 255, 255});
    text->setHorizontalAlignment(TextHAlignment::Left);
    text->setAnchorPoint({0.5f, 1.0f});
    text->setPosition(kTextPosition);
    addChild(text);
    text_ = text;
}

void SC_Story::buildNextButton() {
    auto next = Utils::createButton(kNextImage, "", "", Button::kDefaultTitleSize, kNextPosition);
    next->addClickEventListener([this](Button*) { showScene(); });
    addChild(next);
    btnNext_ = next;
}

// Opening story before a stage and on a story-only visit, ending story after a win, and
// nothing after a loss.
void SC_Story::chooseStory() {
    const GameManager& gm = *GameManager::getInstance();
    const RefStage* stage = gm.getStage();
    std::string id;
    switch (gm.getMissionState()) {
        case MissionStatus::Opening:
        case MissionStatus::StoryOnly: id = stage ? stage->getStoryOp() : ""; break;
        case MissionStatus::Cleared: id = stage ? stage->getStoryEnd() : ""; break;
        case MissionStatus::Lost: break;
    }
    // Without a stage the id is empty, as it is after a loss. A null story is allowed here:
    // showScene treats it as one with no scenes.
    setRefStory(StoryFactory::getInstance()->createStory(id));
}

void SC_Story::showScene() {
    // index_ is the scene to show next, not the one on screen. With three scenes, onEnter shows 0,
    // two taps show 1 and 2, and the third tap finds index_ at 3 and finishes. With no story the
    // count is 0, so onEnter goes straight on to finish.
    const int count = refStory_ ? static_cast<int>(refStory_->getSceneList().size()) : 0;
    if (index_ < count) {
        showSceneAt(index_);
        ++index_;
        return;
    }
    finish();
}

// Needs a story and an index below its scene count; showScene checks both before calling.
void SC_Story::showSceneAt(int index) {
    const RefPtr<RefScene> scene = refStory_->getSceneList()[index];
    Sprite* picture = spImg_.get();
    Label* text = text_.get();
    // A tap during the zoom-in of the scene before starts this one settled.
    picture->stopAllActions();
    picture->setScale(1.0f);
    picture->setTexture(scene->getImg());
    // Set again after the texture, so the picture keeps its 600 by 600 whatever the size of the
    // new image.
    picture->setContentSize(kPictureSize);
    text->stopAllActions();
    // An interrupted zoom-in leaves the text at opacity 0, and the fade that would have shown it
    // has just been stopped.
    text->setOpacity(255);
    text->setString(scene->getText());

    const std::string bgm = scene->getBgm();
    // An empty name leaves the current music playing. The scene's sound effect starts after this
    // block, so a stop does not cut it off.
    if (bgm == kBgmStop) {
        SoundUtil::getInstance()->stopAll();
    } else if (!bgm.empty()) {
        SoundUtil::getInstance()->playBGM(bgm);
    }
    if (!scene->getSe().empty()) SoundUtil::getInstance()->playSE(scene->getSe());

    // The picture shrinks from 2.0 to 1.0 in 0.3 s while the text stays hidden; fadeIn(0) then
    // shows the text at once.
    if (scene->getEffect() == kEffectOverIn) {
        picture->setScale(kOverInScale);
        picture->runAction(ScaleTo::create(kOverInTime, 1.0f));
        text->setOpacity(0);
        Motion().wait(kOverInTime).fadeIn(0).runOn(text);
    }
}

// The button goes first, so the continuation runs once.
void SC_Story::finish() {
    if (Button* next = btnNext_.get()) next->setVisible(false);
    switch (GameManager::getInstance()->getMissionState()) {
        case MissionStatus::Opening: zoomIntoBattle(); break;
        case MissionStatus::StoryOnly: goOther(); break;
        // Cleared and Lost both arrive here.
        default:
            if (isCurrent(kPrologueMission, kPrologueStage)) {
                goTitle();
            } else {
                goHome();
            }
            break;
    }
}

void SC_Story::zoomIntoBattle() {
    auto bang = [] { SoundUtil::getInstance()->playSE(kBattleSound); };
    bang();
    // Five steps of 0.1 s each: the second bang comes at 0.3 s, with the screen at scale 3.0, and
    // the battle takes over at 0.5 s. The call to goBattle must stay last, as it replaces this
    // screen.
    Motion()
        .scaleTo(2.0f, kZoomStep)
        .scaleTo(0.6f, kZoomStep)
        .scaleTo(3.0f, kZoomStep)
        .call(bang)
        .scaleTo(0.8f, kZoomStep)
        .scaleTo(5.0f, kZoomStep)
        .call([this] { goBattle(); })
        .runOn(this);
}

void SC_Story::goBattle() { SceneRegistry::replaceRunning(scenenames::kMain); }
void SC_Story::goHome() { SceneRegistry::replaceRunning(scenenames::kHome); }
void SC_Story::goTitle() { SceneRegistry::replaceRunning(scenenames::kTitle); }

// The gacha introduction ends in a free normal draw and counts as seen; the coming-soon
// notice goes home.
void SC_Story::goOther() {
    GameManager& gm = *GameManager::getInstance();
    const RefMission* mission = gm.getMission();
    // Besides sorting out the other story-only visits, this keeps mission and stage from being
    // null where they are dereferenced below.
    if (!mission || mission->getId() != kGachaOpeningMission || !gm.getStage()) {
        goHome();
        return;
    }
    // Recorded before the swap, so the stage already counts as cleared when the next screen is
    // built.
    gm.setStageClear(*mission, *gm.getStage(), true);
    const RefPtr<RefGacha> gacha = StampFactory::getInstance()->createGacha(GACHA_NORMAL);
    // The arguments are filled from a plain pointer; the local RefPtr holds the gacha until
    // replaceRunning returns.
    SceneRegistry::replaceRunning(scenenames::kGacha, {.gacha = gacha.get()});
}

}  // namespace bb
