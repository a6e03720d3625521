#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/TextRasterizer.h"
#include "engine/core/Texture.h"
#include "engine/scene/Scene.h"
#include "game/core/SceneNames.h"
#include "game/data/RefChara.h"
#include "game/data/RefGacha.h"

namespace bb {

class Button;
class GameHeader;
class Label;
class LayerManager;
class Sprite;

// One gacha draw: a weighted pick from a ticket list, one copy saved at once, then the capsule
// bear reveals it. Retry charges again and opens a new draw; back leaves. The price is taken
// by whoever opens the scene (the shop, retry); the free draws open it without charge.
class SC_Gacha : public Layer {
public:
    static constexpr const char* kName = scenenames::kGacha;
    static constexpr const char* kBgm = "game_sonorail_1_battle32.mp3";
    static constexpr const char* kRevealSound = "se_sonorail_explosion05.mp3";
    static constexpr const char* kNumFormat = "%d枚目！";
    // Every stamp rank, in the order the ticket list is filled.
    static constexpr int kRanks[] = {10, 20, 30, 40, 50};

    // A null gacha falls back to the normal one.
    static RefPtr<Scene> createScene(RefGacha* gacha);
    // Registers createScene as "SC_Gacha"; the registry argument is the gacha.
    static void registerScene();
    static RefPtr<SC_Gacha> create(RefGacha* gacha);
    // The gacha's tickets per stamp of that rank; 0 for an unknown rank.
    static int weightOf(const RefGacha& gacha, int rank);

    SC_Gacha();
    ~SC_Gacha() override;
    using Layer::init;
    bool init(RefGacha* gacha);

    // --- members ----------------------------------------------------------------------
    virtual RefGacha* getRefGacha() const { return refGacha_.get(); }
    virtual void setRefGacha(RefGacha* gacha);
    virtual LayerManager* getLayerManager() const { return layerManager_.get(); }
    virtual void setLayerManager(LayerManager* manager);
    virtual GameHeader* getSpHeader() const { return spHeader_.get(); }
    virtual void setSpHeader(GameHeader* header);
    virtual Sprite* getSpkuma() const { return spkuma_.get(); }
    virtual void setSpkuma(Sprite* kuma);
    virtual Sprite* getSpFace() const { return spFace_.get(); }
    virtual void setSpFace(Sprite* face);
    virtual Label* getTxName() const { return txName_.get(); }
    virtual void setTxName(Label* label);
    virtual Label* getTxRank() const { return txRank_.get(); }
    virtual void setTxRank(Label* label);
    virtual Label* getTxNum() const { return txNum_.get(); }
    virtual void setTxNum(Label* label);
    virtual Button* getBtnGo() const { return btnGo_.get(); }
    virtual void setBtnGo(Button* button);
    virtual Button* getBtnBack() const { return btnBack_.get(); }
    virtual void setBtnBack(Button* button);
    virtual Button* getBtnRetry() const { return btnRetry_.get(); }
    virtual void setBtnRetry(Button* button);
    virtual Sprite* getGirl() const { return girl_.get(); }
    virtual void setGirl(Sprite* girl);
    virtual StampList getStampGachaList() const { return stampGachaList_; }
    virtual void setStampGachaList(StampList list) { stampGachaList_ = std::move(list); }

    // Appends weight tickets for every catalogue stamp of the rank, in catalogue order.
    void addGachaListByRank(int rank, int weight);
    // Fills the ticket list, draws one, saves the copy and starts the reveal.
    void selectStamp();
    // The stamp this scene drew, or null before the draw (or when nothing could be drawn).
    RefStamp* getDrawnStamp() const { return drawn_.get(); }

    void goBack();
    void retry();

private:
    void buildLayerManager();
    void buildKuma();
    void buildTexts();
    void buildGirl();
    void buildBackButton();
    void buildRetryButton();
    void buildHeader();
    void revealGirl();
    void revealKuma();
    void showStamp();
    void showResult();
    void celebrate();
    void prepareReveal();

    RefPtr<RefGacha> refGacha_;
    RefPtr<LayerManager> layerManager_;
    RefPtr<GameHeader> spHeader_;
    RefPtr<Sprite> spkuma_;
    RefPtr<Sprite> spFace_;
    RefPtr<Label> txName_;
    RefPtr<Label> txRank_;
    RefPtr<Label> txNum_;
    RefPtr<Button> btnGo_;
    RefPtr<Button> btnBack_;
    RefPtr<Button> btnRetry_;
    RefPtr<Sprite> girl_;
    StampList stampGachaList_;
    RefPtr<RefStamp> drawn_;
    // What the reveal shows, made while the scene is built so the reveal's frame only draws.
    std::deque<std::function<void()>> revealSteps_;
    std::vector<RefPtr<Texture>> preloaded_;
    std::vector<RefPtr<TextRasterizer::Prepared>> preparedTexts_;
    RefPtr<Sprite> spStamp_;
};

}  // namespace bb
