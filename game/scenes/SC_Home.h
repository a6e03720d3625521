#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"
#include "engine/scene/Scene.h"
#include "engine/services/AdListener.h"
#include "game/battle/GameTimer.h"
#include "game/core/SceneNames.h"
#include "game/core/SceneRegistry.h"
#include "game/services/HttpUtils.h"

namespace bb {

class Button;
class GameHeader;
class LayerManager;
class Sprite;

// The hub scene: the park, the money tree with its coins, the bear, the header, four
// navigation buttons, a rotating banner, the news button with its unread badge and, now and
// then, the offer of a rewarded video for a free gacha draw. Its members are spread over
// several sources by topic:
//   SC_Home.cpp        building, the frame update, the bear, the banner, navigation
//   SC_HomeTree.cpp    the money tree: hanging coins, the harvest, the bonus coin
//   SC_HomeAds.cpp     the ad listener, the reward offer and the reward jump
//   SC_HomeTopics.cpp  the unread badge and the news dialog
class SC_Home : public Layer, public AdListener {
public:
    static constexpr const char* kName = scenenames::kHome;
    // A coin that has started to fall; it pays when it lands and never again.
    static constexpr int kTagFallingCoin = 100;
    // The unread badge on the news button.
    static constexpr int kTagBadge = 1;
    // The tree holds this many coins until a whole mission is cleared.
    static constexpr int kBaseCapacity = 10;
    static constexpr float kBannerInterval = 10.0f;
    static constexpr float kFirstKumaIdle = 5.0f;
    // The reward offer returns only when more than this many seconds passed since it was taken.
    static constexpr int kRewardWaitSeconds = 179;
    static constexpr const char* kAdHome = "home";
    static constexpr const char* kAdRewarded = "rewarded";
    static constexpr const char* kAdNextLevel = "next_level";
    static constexpr const char* kBannerBlog = "banner_blog.jpg";
    static constexpr const char* kBannerStore = "banner_onegai.jpg";
    static constexpr const char* kRewardMessage =
        "へへへ旦那、\n動画広告をみてくれたら\nノーマルガチャ１回プレゼント！";
    static constexpr const char* kNoTopicMessage = "お知らせを受信\nできませんでしたクマ・・・";

    // Where the news topics come from (the news service plugs in here); without a source the
    // list is empty and the dialog says that nothing was received.
    using TopicSource = std::function<std::vector<HomeTopic>()>;
    static void setTopicSource(TopicSource source);
    static std::vector<HomeTopic> currentTopics();

    // A new scene holding a new home layer; the text is not used.
    static RefPtr<Scene> createScene(const std::string& unused = "");
    // Registers createScene as "SC_Home" in the scene registry.
    static void registerScene();
    // The foreground catch-up (AppDelegate::setMoneyTreeUpdate): homeLayer is the running
    // scene's layer.
    static void catchUpMoneyTree(Node* homeLayer, int money);
    static RefPtr<SC_Home> create();

    SC_Home();
    ~SC_Home() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // --- members ----------------------------------------------------------------------
    virtual LayerManager* getLayerManager() const { return layerManager_.get(); }
    virtual void setLayerManager(LayerManager* manager);
    virtual Sprite* getSpBase() const { return spBase_.get(); }
    virtual void setSpBase(Sprite* base);
    virtual GameHeader* getSpHeader() const { return spHeader_.get(); }
    virtual void setSpHeader(GameHeader* header);
    virtual Sprite* getSpKuma() const { return spKuma_.get(); }
    // The stamp card the bear holds up after a hop; null before the first.
    Sprite* getKumaStamp() const { return kumaStamp_.get(); }
    virtual void setSpKuma(Sprite* kuma);
    virtual Sprite* getSpTree() const { return spTree_.get(); }
    virtual void setSpTree(Sprite* tree);
    virtual Sprite* getSpTreeLeaf01() const { return spTreeLeaf01_.get(); }
    virtual void setSpTreeLeaf01(Sprite* leaf);
    virtual Sprite* getSpTreeLeaf02() const { return spTreeLeaf02_.get(); }
    virtual void setSpTreeLeaf02(Sprite* leaf);
    virtual Sprite* getSpTreeCoin() const { return spTreeCoin_.get(); }
    virtual void setSpTreeCoin(Sprite* coins);
    // Seconds since the reward offer was last taken, fixed when the scene is built.
    virtual int getAdRewardTime() const { return adRewardTime_; }
    virtual void setAdRewardTime(int seconds) { adRewardTime_ = seconds; }
    virtual GameTimer* getKumaTimer() const { return kumaTimer_.get(); }
    virtual void setKumaTimer(std::unique_ptr<GameTimer> timer) { kumaTimer_ = std::move(timer); }
    virtual std::vector<std::string> getKumaList() const { return kumaList_; }
    virtual void setKumaList(std::vector<std::string> list) { kumaList_ = std::move(list); }
    virtual std::vector<std::string> getBannerList() const { return bannerList_; }
    virtual void setBannerList(std::vector<std::string> list) { bannerList_ = std::move(list); }
    virtual GameTimer* getBannerTimer() const { return bannerTimer_.get(); }
    virtual void setBannerTimer(std::unique_ptr<GameTimer> timer) { bannerTimer_ = std::move(timer); }
    virtual Button* getBtnBanner() const { return btnBanner_.get(); }
    virtual void setBtnBanner(Button* banner);
    virtual Button* getBtnTopic() const { return btnTopic_.get(); }
    // The unread badge is on the news button.
    bool hasTopicBadge() const;
    // The button over the tree that starts a harvest.
    Button* getBtnTree() const { return btnTree_.get(); }
    // The button to the bear's screen.
    Button* getBtnKuma() const { return btnKuma_.get(); }
    virtual void setBtnTopic(Button* button);
    bool isRewardOfferShown() const { return rewardOfferShown_; }
    bool isRewardEarned() const { return rewardEarned_; }

    // --- the money tree ---------------------------------------------------------------------
    // Hangs coins for money units of idle income, up to the tree's capacity. Coins already
    // hanging stay and count toward it, so a catch-up for the same hours never hangs them twice.
    void updateMoneyTree(int money);
    // 10, or the tree money of the last mission in an unbroken run of cleared missions.
    int getTreeCapacity() const;
    // Coins on the tree that have not started to fall.
    int getHangingCoinCount() const;
    // The bear charges the tree, which drops its coins.
    void attackBear();
    // Shakes the tree and drops the coins.
    void downMoney();
    // Writes the current money into the header.
    void updateMoney();

    // --- dialogs and offers ---------------------------------------------------------------
    // The shop assistant flies in with the rewarded-video offer.
    void showReward();
    // The news dialog; showing it marks every listed topic read.
    void showInfoList();
    void showTopic() { showInfoList(); }

    // --- navigation -----------------------------------------------------------------------
    void goMenu();
    void goKuma();
    // The gacha shop once the gacha introduction was seen, else that introduction story.
    void goGacha();
    // Hides the "home" ad and stops listening to ad events.
    void removeAd();

    // --- ad listener ------------------------------------------------------------------------
    void adViewDidReceiveAd(const std::string& name) override;
    void adViewDidFailToReceiveAdWithError(const std::string& name, const std::string& message) override;
    void adViewWillPresentScreen(const std::string& name) override;
    void adViewDidDismissScreen(const std::string& name) override;
    void adViewWillDismissScreen(const std::string& name) override;
    void adViewWillLeaveApplication(const std::string& name) override;
    void reward(const std::string& name, const std::string& currency, double amount) override;

private:
    // Building, in screen order.
    void buildBackground();
    void buildTree();
    void buildTreeButton();
    void buildNavigation();
    void buildHeader();
    void listenForAds();
    void buildBearIdle();
    void buildBanner();
    void buildTopicBadge();

    // Frame update steps.
    void updateRewardOffer();
    void updateBanner(float dt);
    void updateKumaIdle(float dt);
    void putUpBanner(const std::string& file);
    void onBanner(const std::string& name);

    // The tree.
    void hangCoin();
    void dropCoins();
    void dropBonusCoin();
    void payCoin(const char* sound);

    // Ads, behind small functions the ad glue can take over.
    bool isRewardedAdReady() const;
    void showRewardedAd();
    void onAssistantTapped(Sprite* assistant);
    void afterRewardedAd();

    // Replaces the running scene; stays (and keeps listening to ads) when nothing is registered.
    void leaveTo(const std::string& scene, const SceneArgs& args = {}, bool hideAds = true);

    RefPtr<LayerManager> layerManager_;
    RefPtr<Sprite> spBase_;
    RefPtr<GameHeader> spHeader_;
    RefPtr<Sprite> spKuma_;
    // The stamp card the bear holds up (a child of the bear; none until the first hop).
    WeakPtr<Sprite> kumaStamp_;
    void showKumaStamp(const std::string& picture);
    RefPtr<Sprite> spTree_;
    RefPtr<Sprite> spTreeLeaf01_;
    RefPtr<Sprite> spTreeLeaf02_;
    RefPtr<Sprite> spTreeCoin_;
    int adRewardTime_ = 0;
    std::unique_ptr<GameTimer> kumaTimer_;
    std::vector<std::string> kumaList_;
    std::vector<std::string> bannerList_;
    std::unique_ptr<GameTimer> bannerTimer_;
    RefPtr<Button> btnBanner_;
    RefPtr<Button> btnTree_;
    RefPtr<Button> btnTopic_;
    WeakPtr<Button> btnKuma_;
    bool rewardOfferShown_ = false;
    bool rewardEarned_ = false;
};

}  // namespace bb
