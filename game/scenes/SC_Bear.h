#pragma once

#include <cstdint>
#include <string>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/core/SceneNames.h"
#include "game/data/RefChara.h"
#include "game/scenes/GameHeader.h"

namespace bb {

// One status the bear can raise for money: its level is the status's maximum.
struct BearStatusRow {
    const char* label;
    RefStatus* (RefChara::*status)() const;
    int32_t base;
    int32_t step;
    int32_t cap;
    int32_t baseCost;
    float rate;
    const char* picture;
    Vec2 position;
};

// The bear's management screen: statuses bought with money, the command stamps and the allies.
// Every change goes to the save store at once and the windows are rebuilt from it.
class SC_Bear : public Layer {
public:
    static constexpr const char* kName = scenenames::kBear;
    static constexpr const char* kHomeScene = scenenames::kHome;
    static constexpr const char* kHeaderTitle = "クマータス";
    static constexpr const char* kTitleKuma = "くま";
    static constexpr const char* kTitleStamp = "スタンプ";
    static constexpr const char* kTitleEnemy = "なかま";
    static constexpr const char* kHelpImage = "ui_help_status.png";

    static constexpr Vec2 kWindowHidden{-320, 568};
    static constexpr Vec2 kWindowShown{320, 568};
    static constexpr Vec2 kWindowGone{960, 568};
    static constexpr float kSlideTime = 0.1f;
    static constexpr int kTagKumaPicture = 100;
    static constexpr int32_t kStatusLimit = RefStatus::kLimit;

    static constexpr const char* kNoMoneyTitle = "マネー不足";
    static constexpr const char* kNoMoneyText = "%dマネー必要クマ！";
    static constexpr const char* kMaxTitle = "マックス";
    static constexpr const char* kMaxText = "今はこれ以上上がらないクマ！";

    static constexpr const char* kStampBarName = "StampBar";
    static constexpr const char* kNakamaBarName = "NakamaBar";
    static constexpr const char* kEnemyPopupName = "EnemyInfo";
    static constexpr int kEnemyPopupZOrder = 1000;
    static constexpr Color3B kHighlightColor{255, 233, 160};
    static constexpr Color3B kNameAlly{255, 0, 0};
    static constexpr Color3B kNameRecruitable{0, 0, 0};
    static constexpr Color3B kNameMet{128, 128, 128};
    static constexpr const char* kEmptySlotImage = "stamp_notfound2.png";
    // What a stamp not owned yet shows instead of its picture.
    static constexpr const char* kUnownedStampImage = "stamp_unowned.png";
    static constexpr const char* kUnknown = "???";
    static constexpr const char* kDetailNote = "所持枚数が多いほど効果アップ！";
    static constexpr const char* kSellSe = "se_sonorail_system47.mp3";
    static constexpr const char* kSellMessage =
        "スタンプは所持枚数が多いほど\nスタンプの効果を上げてくれるけど\nそれでも質に入れるというなら\n"
        "１枚だけ買い取りましょう！\n(売値 %d マネー)";

    // The name is not used.
    static RefPtr<Scene> createScene(const std::string& name = "");
    // Registers createScene as "SC_Bear".
    static void registerScene();
    static RefPtr<SC_Bear> create();

    // The four rows of the status window, top to bottom.
    static const BearStatusRow* statusRows(size_t* count);
    // The price of the next raise from level: the base cost grown by rate once per step taken.
    static int32_t statusPrice(int32_t level, const BearStatusRow& row);

    bool init() override;
    void onEnter() override;

    // --- members ---------------------------------------------------------------------------
    virtual Sprite* getSpBase() const { return spBase_.get(); }
    virtual void setSpBase(Sprite* sprite) { spBase_ = sprite; }
    virtual GameHeader* getSpHeader() const { return spHeader_.get(); }
    virtual void setSpHeader(GameHeader* header) { spHeader_ = header; }
    virtual Button* getBtnKuma() const { return btnKuma_.get(); }
    virtual void setBtnKuma(Button* button) { btnKuma_ = button; }
    virtual Button* getBtnMa() const { return btnMa_.get(); }
    virtual void setBtnMa(Button* button) { btnMa_ = button; }
    virtual Button* getBtnMission() const { return btnMission_.get(); }
    virtual void setBtnMission(Button* button) { btnMission_ = button; }
    // The back button.
    virtual Button* getBtnEnemy() const { return btnEnemy_.get(); }
    virtual void setBtnEnemy(Button* button) { btnEnemy_ = button; }
    virtual Button* getBtnEvent() const { return btnEvent_.get(); }
    virtual void setBtnEvent(Button* button) { btnEvent_ = button; }
    virtual ListView* getListViewMission() const { return listViewMission_.get(); }
    virtual void setListViewMission(ListView* list) { listViewMission_ = list; }
    virtual Sprite* getBaseMa() const { return baseMa_.get(); }
    virtual void setBaseMa(Sprite* sprite) { baseMa_ = sprite; }
    virtual Sprite* getWindowKuma() const { return windowKuma_.get(); }
    virtual void setWindowKuma(Sprite* window) { windowKuma_ = window; }
    virtual Node* getWindowStamp() const { return windowStamp_.get(); }
    virtual void setWindowStamp(Node* window) { windowStamp_ = window; }
    virtual Node* getWindowEnemy() const { return windowEnemy_.get(); }
    virtual void setWindowEnemy(Node* window) { windowEnemy_ = window; }
    // The window now shown, or null before the first one.
    virtual Node* getWindowCurrnet() const { return windowCurrnet_.get(); }
    virtual void setWindowCurrnet(Node* window) { windowCurrnet_ = window; }

    // Slides the window in; asking for the status window while it is shown leaves for home.
    void showWindow(Node* window);
    void createKumaInfo();
    void createKumaStatusUi(const BearStatusRow& row);
    // The four command-stamp slots; touching one opens the stamp window for it.
    void createPlayerStampUi(RefChara* chara);
    // The stamp window for command slot `slot` with catalogue entry `index` selected.
    void createStampList(int slot, int index);
    void updateStampInfo(int slot, int index);
    // Asks before buying back one copy of the catalogue stamp at index.
    void showStampSalesDialog(int slot, int index);
    // The three ally slots; releasing one opens the bestiary for it.
    void createNakamaUi(RefChara* chara);
    // The bestiary for ally slot `slot`; chara is the ally now in it, or null.
    void createEnemyList(int slot, RefChara* chara);
    // The enemy's card, over the whole screen, with the buttons to take or drop it as an ally.
    void showEnemyInfo(RefChara* enemy, int slot);
    void goBack();

private:
    void buildBase();
    void buildHeader();
    void buildBackButton();
    void buildWindows();
    void showHelp();
    // What releasing a row's level-up button does.
    void raiseStatus(const BearStatusRow& row);
    void popKumaPicture(const char* picture);
    // The white bar the stamp and ally slots sit on, titled above them.
    static RefPtr<Sprite> createSlotBar(const char* name, const std::string& title);
    void addStampSlot(Node* bar, RefChara* chara, int slot);
    RefPtr<Node> createStampRow(int slot, size_t first);
    void equipStamp(const RefPtr<RefStamp>& stamp, int slot);
    void sellStamp(int slot, int index);
    void addNakamaSlot(Node* bar, RefChara* chara, int slot);
    RefPtr<Node> createEnemyItem(RefChara& enemy, RefChara* current);
    // Takes or drops the enemy as an ally, saves, and returns to the status window.
    void changeNakama(RefChara* enemy, int slot, bool take);

    WeakPtr<Sprite> spBase_;
    WeakPtr<GameHeader> spHeader_;
    WeakPtr<Button> btnKuma_;
    WeakPtr<Button> btnMa_;
    WeakPtr<Button> btnMission_;
    WeakPtr<Button> btnEnemy_;
    WeakPtr<Button> btnEvent_;
    WeakPtr<ListView> listViewMission_;
    WeakPtr<Sprite> baseMa_;
    WeakPtr<Sprite> windowKuma_;
    WeakPtr<Node> windowStamp_;
    WeakPtr<Node> windowEnemy_;
    WeakPtr<Node> windowCurrnet_;
};

}  // namespace bb
