#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "game/core/SceneNames.h"
#include "game/data/RefGacha.h"

namespace bb {

class Button;
class GameHeader;
class LayerManager;
class Sprite;

// The stamp shop: the shop girl offers the gacha kinds, refuses a draw the player cannot pay
// or that can only yield stamps already held nine times, asks once and takes the money.
class SC_GachaGirl : public Layer {
public:
    static constexpr const char* kName = scenenames::kGachaGirl;
    static constexpr const char* kTitle = "マ法の良心的スタンプショップ";
    static constexpr const char* kWelcomeMsg = "さあ、じゃぶじゃぶ課金して\nガチャを引きなさい！\n";
    static constexpr const char* kStampMaxMsg =
        "あら…このガチャで出せるスタンプの\n所持枚数は全てMAXね…\n別のガチャにしたらいかが？\n";
    static constexpr const char* kNoMoneyMsg = "マネーが足りてないわよブルーノ野郎！\n";
    static constexpr const char* kThinkMsg = "ふふふ・・・いいのよ\nじっくり考えてね・・・！";
    // Layers of the layer manager, drawn in this order.
    static constexpr int kLayerChara = 1;
    static constexpr int kLayerButton = 10;
    static constexpr int kLayerMsg = 100;
    static constexpr int kLayerConfirm = 1000;
    static constexpr int kLayerHeader = 100000;

    // The name is not used.
    static RefPtr<Scene> createScene(const std::string& name = "");
    // Registers createScene as "SC_GachaGirl".
    static void registerScene();
    static RefPtr<SC_GachaGirl> create();

    SC_GachaGirl();
    ~SC_GachaGirl() override;
    bool init() override;

    // --- members ----------------------------------------------------------------------
    virtual LayerManager* getLayerManager() const { return layerManager_.get(); }
    virtual void setLayerManager(LayerManager* manager);
    virtual GameHeader* getSpHeader() const { return spHeader_.get(); }
    virtual void setSpHeader(GameHeader* header);
    virtual Sprite* getGirl() const { return girl_.get(); }
    virtual void setGirl(Sprite* girl);
    virtual Sprite* getBisukuat() const { return bisukuat_.get(); }
    virtual void setBisukuat(Sprite* bisukuat);
    virtual Button* getBtnGachaA() const { return btnGachaA_.get(); }
    virtual void setBtnGachaA(Button* button);
    virtual Button* getBtnGachaB() const { return btnGachaB_.get(); }
    virtual void setBtnGachaB(Button* button);
    virtual Button* getBtnGachaC() const { return btnGachaC_.get(); }
    virtual void setBtnGachaC(Button* button);

    // The layer of the layer manager with that tag (kLayer…), or null.
    Node* getLayer(int tag) const;
    // Replaces the speech balloon.
    void updateMsg(const std::string& text);
    // The checks, then the confirmation.
    void goGachaConfirm(StampGacha kind);
    // Takes the price and opens the draw.
    void goGacha(RefGacha* gacha);
    // True when every catalogue stamp of the rank is held nine times (a rank without stamps too).
    static bool checkGachaRankMax(int rank);
    // True when no rank the gacha can yield has a stamp below nine copies.
    static bool checkGachaStampMax(const RefGacha& gacha);

private:
    void buildLayers();
    void buildBackdrop();
    void buildHeader();
    void buildCharas();
    void buildButtons();
    void buildBackButton();
    void showConfirm(const RefPtr<RefGacha>& gacha);
    void goHome();

    RefPtr<LayerManager> layerManager_;
    RefPtr<GameHeader> spHeader_;
    RefPtr<Sprite> girl_;
    RefPtr<Sprite> bisukuat_;
    RefPtr<Button> btnGachaA_;
    RefPtr<Button> btnGachaB_;
    RefPtr<Button> btnGachaC_;
};

}  // namespace bb
