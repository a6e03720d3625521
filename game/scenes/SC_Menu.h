#pragma once

#include <functional>
#include <string>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/core/GameManager.h"
#include "game/core/SceneNames.h"
#include "game/data/RefMission.h"
#include "game/data/RefStage.h"
#include "game/scenes/GameHeader.h"

namespace bb {

// The mission menu: a story window with the chapters and their stage grids, unlocked one stage
// at a time, and an event window with the challenge cards. Choosing a stage or an event hands it
// to the story player; the back button (or Escape) returns home.
class SC_Menu : public Layer {
public:
    static constexpr const char* kName = scenenames::kMenu;
    static constexpr const char* kStoryScene = scenenames::kStory;
    static constexpr const char* kHomeScene = scenenames::kHome;

    // Where the windows rest: out of sight to the left before their first showing, in the middle
    // while shown, out to the right once another window took their place.
    static constexpr Vec2 kWindowHidden{-320, 568};
    static constexpr Vec2 kWindowShown{320, 568};
    static constexpr Vec2 kWindowGone{960, 568};
    static constexpr float kSlideTime = 0.3f;

    static constexpr const char* kTitleMenu = "メニュー";
    static constexpr const char* kTitleStory = "ストーリー";
    static constexpr const char* kTitleEvent = "チャレンジイベント";

    // The stand-alone notice story behind the coming-soon button.
    static constexpr const char* kComingSoonMission = "mission_commingsoon";
    static constexpr const char* kComingSoonStage = "01";
    static constexpr const char* kComingSoonStory = "commingsoon";

    // A new scene holding the menu; the name is not used.
    static RefPtr<Scene> createScene(const std::string& unused = "");
    // Registers createScene as "SC_Menu" in the scene registry.
    static void registerScene();
    static RefPtr<SC_Menu> create();

    bool init() override;

    // --- members (children of SpBase; these are links to them) -------------------------
    virtual Sprite* getSpBase() const { return spBase_.get(); }
    virtual void setSpBase(Sprite* sprite) { spBase_ = sprite; }
    virtual GameHeader* getSpHeader() const { return spHeader_.get(); }
    virtual void setSpHeader(GameHeader* header) { spHeader_ = header; }
    virtual Sprite* getBaseMa() const { return baseMa_.get(); }
    virtual void setBaseMa(Sprite* bar) { baseMa_ = bar; }
    virtual Button* getBtnMission() const { return btnMission_.get(); }
    virtual void setBtnMission(Button* button) { btnMission_ = button; }
    // The back button.
    virtual Button* getBtnEnemy() const { return btnEnemy_.get(); }
    virtual void setBtnEnemy(Button* button) { btnEnemy_ = button; }
    virtual Button* getBtnEvent() const { return btnEvent_.get(); }
    virtual void setBtnEvent(Button* button) { btnEvent_ = button; }
    virtual Sprite* getWindowMission() const { return windowMission_.get(); }
    virtual void setWindowMission(Sprite* window) { windowMission_ = window; }
    virtual Sprite* getWindowEvent() const { return windowEvent_.get(); }
    virtual void setWindowEvent(Sprite* window) { windowEvent_ = window; }
    virtual ListView* getListViewMission() const { return listViewMission_.get(); }
    virtual void setListViewMission(ListView* list) { listViewMission_ = list; }
    virtual ListView* getListViewEvent() const { return listViewEvent_.get(); }
    virtual void setListViewEvent(ListView* list) { listViewEvent_ = list; }
    // The window now shown, or null before the first one.
    virtual Node* getWindowCurrnet() const { return windowCurrnet_.get(); }
    virtual void setWindowCurrnet(Node* window) { windowCurrnet_ = window; }

    // Slides the window in (and the shown one out to the right); nothing when it is shown already.
    void showWindow(Node* window);
    void createMissionList();
    void createEventList();
    // To the story player for the game manager's current mission and stage.
    void goMission();
    void goBack();

private:
    void buildBase();
    void buildHeader();
    void buildButtonBar();
    // Adds the button to the bar; its release calls onRelease on this menu.
    Button* addToBar(const RefPtr<Button>& button, std::function<void(SC_Menu&)> onRelease);
    void buildWindows();

    // An empty window out of sight to the left, holding a vertical list of that size.
    RefPtr<Sprite> createWindow(Size listSize, WeakPtr<ListView>& list);
    // One chapter: its title and the stages up to the first one not cleared.
    RefPtr<Node> createChapterItem(int index, RefMission* mission);
    RefPtr<Button> createStageButton(RefMission* mission, const StageList& stages, size_t index);
    RefPtr<Node> createComingSoonItem();
    RefPtr<Node> createEventItem(RefMission* event);
    void onEventList(ListView* list, ListView::EventType type);

    // Makes the choice the game manager's current one and opens the story player.
    void choose(const RefPtr<RefMission>& mission, const RefPtr<RefStage>& stage, MissionStatus state);

    WeakPtr<Sprite> spBase_;
    WeakPtr<GameHeader> spHeader_;
    WeakPtr<Sprite> baseMa_;
    WeakPtr<Button> btnMission_;
    WeakPtr<Button> btnEnemy_;
    WeakPtr<Button> btnEvent_;
    WeakPtr<Sprite> windowMission_;
    WeakPtr<Sprite> windowEvent_;
    WeakPtr<ListView> listViewMission_;
    WeakPtr<ListView> listViewEvent_;
    WeakPtr<Node> windowCurrnet_;
};

}  // namespace bb
