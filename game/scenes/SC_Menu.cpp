#include "game/scenes/SC_Menu.h"

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/services/Clock.h"
#include "engine/services/Random.h"
#include "engine/services/Services.h"
#include "game/core/Lang.h"
#include "game/core/Motion.h"
#include "game/core/SceneRegistry.h"
#include "game/scenes/BackKey.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

constexpr const char* kBaseImage = "bg_menu.png";

// The bar at the bottom with STORY, back and EVENT. It lies on the bottom edge with the buttons on
// its middle line, so they sit on it and the story list (down to y = 118) ends above it.
constexpr Size kBarSize{640, 100};
constexpr Vec2 kBarPosition{320, 50};
constexpr Color3B kBarColor{40, 110, 210};
// In front of the windows, whose lists reach down onto it.
constexpr int kBarZOrder = 1;
constexpr const char* kBarButtonImage = "btn_red.png";
constexpr float kBarButtonTitleSize = 40;
constexpr Vec2 kStoryButtonPosition{105, 50};
constexpr Vec2 kEventButtonPosition{535, 50};
constexpr float kBackButtonY = 50;

// Both lists hang from the same point of their windows.
constexpr Vec2 kListAnchor{0.5f, 1.0f};
constexpr Vec2 kListPosition{0, 400};
constexpr Size kMissionListSize{600, 850};
constexpr Size kEventListSize{600, 800};
constexpr int kSlideTag = 1;

// A chapter: its title over a grid of four stages a row, rows going down.
constexpr float kChapterWidth = 500;
constexpr float kChapterBaseHeight = 220;
constexpr Color3B kChapterColor{255, 255, 255};
constexpr uint8_t kChapterOpacity = 200;
constexpr float kChapterTitleSize = 32;
constexpr Color4B kChapterTitleColor{100, 100, 100, 255};
constexpr float kChapterTitleX = 25;
constexpr int kStagesPerRow = 4;
constexpr float kRowHeight = 150;
constexpr float kColumnWidth = 140;
constexpr float kFirstColumnX = 100;
constexpr float kRowY = 90;

// A stage button: its picture by level, the number (or "BOSS") and the stage's icon in a round clip.
constexpr const char* kEasyImage = "stage_icon_easy.png";
constexpr const char* kNormalImage = "stage_icon_normal.png";
constexpr const char* kBossImage = "stage_icon_boss.png";
constexpr int kLevelNormal = 2;
constexpr int kLevelBoss = 3;
constexpr const char* kBossTitle = "BOSS";
constexpr float kStageTitleSize = 42;
// The number sits on the stage's picture: a dark rim keeps it readable there.
constexpr Color4B kStageTitleOutline{60, 40, 30, 255};
constexpr int kStageTitleOutlineWidth = 3;
constexpr const char* kClipImage = "stage_icon_clip.png";
constexpr Vec2 kClipPosition{75, 75};
constexpr float kClipScale = 0.75f;
constexpr float kIconScale = 0.5f;
constexpr float kBlinkHalf = 0.3f;

constexpr Size kComingSoonSize{500, 200};
constexpr const char* kComingSoonImage = "btn_commingsoon.png";
constexpr Vec2 kComingSoonPosition{300, 100};

// An event card is its picture with this much room above it; the room is see-through (a white
// strip there read as a blank band over the card).
constexpr float kEventCardMargin = 50;

RefPtr<Sprite> colourBox(Size size, Color3B color, uint8_t opacity = 255) {
    auto box = Sprite::create();
    box->setTextureRect(Rect(Vec2(), size));
    box->setColor(color);
    box->setOpacity(opacity);
    return box;
}

const char* stageImage(int level) {
    if (level == kLevelNormal) return kNormalImage;
    if (level == kLevelBoss) return kBossImage;
    return kEasyImage;
}

// The stage's icon inside the round mask, centred on the button.
RefPtr<ClippingNode> createStageIcon(const RefStage& stage, bool silhouette) {
    auto clip = ClippingNode::create(Sprite::create(kClipImage));
    clip->setInverted(false);
    clip->setAlphaThreshold(0);
    clip->setPosition(kClipPosition);
    clip->setScale(kClipScale);
    clip->setAnchorPoint({0.5f, 0.5f});
    // The button's blinking has to reach the picture.
    clip->setCascadeOpacityEnabled(true);
    auto icon = Sprite::create(stage.getIconId());
    icon->setScale(kIconScale);
    if (silhouette) icon->setColor(Color3B::black());
    clip->addChild(icon);
    return clip;
}

// Run for ever on a stage button not cleared yet.
Motion blink() { return Motion().fadeOut(kBlinkHalf).fadeIn(kBlinkHalf); }

}  // namespace

RefPtr<Scene> SC_Menu::createScene(const std::string&) { return Scene::createWith(create()); }

void SC_Menu::registerScene() {
    SceneRegistry::add(kName, [](const SceneArgs&) { return createScene(""); });
}

RefPtr<SC_Menu> SC_Menu::create() { return createWithInit<SC_Menu>(); }

bool SC_Menu::init() {
    if (!Layer::init()) return false;
    setName(kName);
    Services::rand48().seed(Services::clock().now());
    buildBase();
    buildHeader();
    buildButtonBar();
    buildWindows();
    BackKey::setAction(this, [this] { goBack(); });  // Escape on the desktop
    return true;
}

void SC_Menu::buildBase() {
    auto base = Utils::createBackdrop(kBaseImage);
    addChild(base);
    spBase_ = base.get();
}

void SC_Menu::buildHeader() {
    auto header = GameManager::getInstance()->setupHeader(kTitleMenu);
    spBase_->addChild(header);
    spHeader_ = header.get();
}

void SC_Menu::buildButtonBar() {
    auto bar = colourBox(kBarSize, kBarColor);
    bar->setAnchorPoint({0.5f, 0.5f});
    bar->setPosition(kBarPosition);
    spBase_->addChild(bar, kBarZOrder);
    baseMa_ = bar.get();

    btnMission_ =
        addToBar(Utils::createButton(kBarButtonImage, "", "STORY", kBarButtonTitleSize, kStoryButtonPosition),
                 [](SC_Menu& menu) { menu.showWindow(menu.getWindowMission()); });
    btnEvent_ =
        addToBar(Utils::createButton(kBarButtonImage, "", "EVENT", kBarButtonTitleSize, kEventButtonPosition),
                 [](SC_Menu& menu) { menu.showWindow(menu.getWindowEvent()); });
    auto back = GameManager::getInstance()->createBackButton();
    back->setPositionY(kBackButtonY);
    btnEnemy_ = addToBar(back, [](SC_Menu& menu) { menu.goBack(); });
}

Button* SC_Menu::addToBar(const RefPtr<Button>& button, std::function<void(SC_Menu&)> onRelease) {
    WeakPtr<SC_Menu> self(this);
    button->addClickEventListener([self, onRelease = std::move(onRelease)](Button*) {
        if (SC_Menu* menu = self.get()) onRelease(*menu);
    });
    baseMa_->addChild(button);
    return button.get();
}

void SC_Menu::buildWindows() {
    windowCurrnet_ = nullptr;
    createMissionList();
    createEventList();
    showWindow(windowMission_.get());
}

// --- windows ------------------------------------------------------------------------------

RefPtr<Sprite> SC_Menu::createWindow(Size listSize, WeakPtr<ListView>& list) {
    auto window = Sprite::create();
    window->setPosition(kWindowHidden);
    auto view = ListView::create();
    view->setContentSize(listSize);
    view->setAnchorPoint(kListAnchor);
    view->setPosition(kListPosition);
    window->addChild(view);
    list = view.get();
    spBase_->addChild(window);
    return window;
}

void SC_Menu::showWindow(Node* window) {
    if (!window || window == windowCurrnet_.get()) return;
    // A slide still under way stops where it is: two moves at once would add up.
    if (Node* shown = windowCurrnet_.get()) {
        shown->stopActionByTag(kSlideTag);
        shown->runAction(MoveTo::create(kSlideTime, kWindowGone))->setTag(kSlideTag);
    }
    window->stopActionByTag(kSlideTag);
    window->runAction(MoveTo::create(kSlideTime, kWindowShown))->setTag(kSlideTag);
    windowCurrnet_ = window;
    if (GameHeader* header = spHeader_.get())
        header->getTxTitle()->setString(tr(window == windowEvent_.get() ? kTitleEvent : kTitleStory));
}

// --- story window -------------------------------------------------------------------------

void SC_Menu::createMissionList() {
    windowMission_ = createWindow(kMissionListSize, listViewMission_).get();
    ListView* list = listViewMission_.get();
    GameManager* gm = GameManager::getInstance();
    const MissionList missions = gm->getMissionList();
    for (size_t i = 0; i < missions.size(); ++i) {
        RefMission* mission = missions[i].get();
        list->pushBackCustomItem(createChapterItem(int(i), mission));
        // A chapter whose boss still stands keeps the later ones hidden; the first chapter never
        // does, so the second one's first stage is always on offer.
        const StageList stages = mission->getStageList();
        const bool finished = !stages.empty() && gm->isStageClear(*mission, *stages.back());
        if (i > 0 && !finished) break;
    }
    if (!missions.empty()) {
        RefMission* last = missions.back().get();
        const StageList stages = last->getStageList();
        if (!stages.empty() && gm->isStageClear(*last, *stages.back()))
            list->pushBackCustomItem(createComingSoonItem());
    }
    if (!list->getItems().empty()) list->jumpToItem(list->getItems().size() - 1);
}

RefPtr<Node> SC_Menu::createChapterItem(int index, RefMission* mission) {
    const StageList stages = mission->getStageList();
    const int rows = (int(stages.size()) - 1) / kStagesPerRow;
    const float b = float(rows) * kRowHeight;
    // The list lays the chapter out at its own width, but a full row of four stages reaches past
    // it: the coloured backing spans the whole list so the fourth stage still sits on it. Its
    // opacity stays with it: sprites do not pass theirs on to their children.
    auto item = colourBox({kChapterWidth, b + kChapterBaseHeight}, kChapterColor, 0);
    auto backing =
        colourBox({kMissionListSize.width, b + kChapterBaseHeight}, kChapterColor, kChapterOpacity);
    backing->setAnchorPoint({0, 0});
    item->addChild(backing, -1);

    auto title = Label::createWithTTF(trf("%d章  %s", index + 1, mission->getName().c_str()),
                                      Utils::kFontName, kChapterTitleSize);
    title->setTextColor(kChapterTitleColor);
    title->setAnchorPoint({0, 1});
    title->setPosition(kChapterTitleX, b + kChapterBaseHeight);
    item->addChild(title);

    GameManager* gm = GameManager::getInstance();
    for (size_t j = 0; j < stages.size(); ++j) {
        auto button = createStageButton(mission, stages, j);
        const int column = int(j) % kStagesPerRow;
        const int row = int(j) / kStagesPerRow;
        button->setPosition(float(column) * kColumnWidth + kFirstColumnX,
                            b - float(row) * kRowHeight + kRowY);
        item->addChild(button);
        // The next stage to play is the last one shown.
        if (!gm->isStageClear(*mission, *stages[j])) break;
    }
    return item;
}

RefPtr<Button> SC_Menu::createStageButton(RefMission* mission, const StageList& stages, size_t index) {
    const RefPtr<RefStage>& stage = stages[index];
    const bool last = index + 1 == stages.size();
    const std::string title = last ? kBossTitle : formatString("%d", int(index) + 1);
    auto button = Utils::createButton(stageImage(stage->getLevel()), "", title, kStageTitleSize, {});
    button->setTitleColor(Color3B::white());
    if (Label* label = button->getTitleLabel())
        label->enableOutline(kStageTitleOutline, kStageTitleOutlineWidth);

    const bool cleared = GameManager::getInstance()->isStageClear(*mission, *stage);
    // Between the button's picture and its title, and pressed with it.
    button->getRendererNode()->addChild(createStageIcon(*stage, !cleared));
    if (!cleared) blink().runForeverOn(button.get());

    WeakPtr<SC_Menu> self(this);
    RefPtr<RefMission> chosen(mission);
    button->addClickEventListener([self, chosen, stage](Button*) {
        if (SC_Menu* menu = self.get()) menu->choose(chosen, stage, MissionStatus::Opening);
    });
    return button;
}

RefPtr<Node> SC_Menu::createComingSoonItem() {
    auto item = Node::create();
    item->setContentSize(kComingSoonSize);
    auto button = Utils::createButton(kComingSoonImage, "", "", 0, kComingSoonPosition);
    WeakPtr<SC_Menu> self(this);
    button->addClickEventListener([self](Button*) {
        SC_Menu* menu = self.get();
        if (!menu) return;
        auto mission = RefMission::create();
        mission->setId(kComingSoonMission);
        auto stage = RefStage::create();
        stage->setId(kComingSoonStage);
        stage->setStoryOp(kComingSoonStory);
        menu->choose(mission, stage, MissionStatus::StoryOnly);
    });
    item->addChild(button);
    return item;
}

// --- event window -------------------------------------------------------------------------

void SC_Menu::createEventList() {
    windowEvent_ = createWindow(kEventListSize, listViewEvent_).get();
    ListView* list = listViewEvent_.get();
    for (const auto& event : GameManager::getInstance()->getEventList()) {
        if (auto item = createEventItem(event.get())) list->pushBackCustomItem(item);
    }
    WeakPtr<SC_Menu> self(this);
    list->addEventListener([self](ListView* view, ListView::EventType type) {
        if (SC_Menu* menu = self.get()) menu->onEventList(view, type);
    });
}

RefPtr<Node> SC_Menu::createEventItem(RefMission* event) {
    const StageList stages = event->getStageList();
    if (stages.empty()) {
        logWarn("SC_Menu: event %s has no stage, left out", event->getId().c_str());
        return {};
    }
    auto picture = Sprite::create(stages.front()->getIconId());
    picture->setAnchorPoint({0, 0});
    picture->setPosition(0, 0);
    const Size size = picture->getContentSize();
    auto item = colourBox({size.width, size.height + kEventCardMargin}, Color3B::white(), 0);
    item->addChild(picture);
    item->setUserObject(RefPtr<Ref>(event));
    return item;
}

void SC_Menu::onEventList(ListView* list, ListView::EventType type) {
    if (type != ListView::EventType::SelectedItemEnd) return;
    const Node* item = list->getItem(size_t(list->getCurSelectedIndex()));
    auto* event = item ? dynamic_cast<RefMission*>(item->getUserObject()) : nullptr;
    if (!event) return;
    // Events are never locked: any card opens its first stage.
    choose(RefPtr<RefMission>(event), event->getStageList().front(), MissionStatus::Opening);
}

// --- leaving --------------------------------------------------------------------------------

void SC_Menu::choose(const RefPtr<RefMission>& mission, const RefPtr<RefStage>& stage, MissionStatus state) {
    GameManager* gm = GameManager::getInstance();
    gm->setMission(mission);
    gm->setStage(stage);
    gm->setMissionState(state);
    goMission();
}

void SC_Menu::goMission() { SceneRegistry::replaceRunning(kStoryScene); }

void SC_Menu::goBack() { SceneRegistry::replaceRunning(kHomeScene); }

}  // namespace bb
