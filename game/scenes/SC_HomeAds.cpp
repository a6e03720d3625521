// Home's side of the ads: it is the ad listener while it lives, puts up the rewarded-video offer
// and turns an earned reward into a free draw of the normal gacha.
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AdPlugin.h"
#include "engine/services/Clock.h"
#include "engine/services/Services.h"
#include "game/core/GameManager.h"
#include "game/core/Lang.h"
#include "game/core/Motion.h"
#include "game/core/SceneNames.h"
#include "game/data/StampFactory.h"
#include "game/scenes/SC_Home.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

constexpr const char* kAssistant = "bisukuat_normal.png";
constexpr float kAssistantScale = 0.3f;
constexpr Vec2 kAssistantStart{-500, 800};
constexpr Vec2 kAssistantStop{300, 600};
constexpr float kAssistantFlyTime = 0.5f;
constexpr float kBob = 50;
constexpr float kBobTime = 0.5f;

bool touchesSprite(const Sprite* sprite, const Touch* touch) {
    const Size size = sprite->getContentSize();
    return Rect(0, 0, size.width, size.height)
        .containsPoint(sprite->convertToNodeSpace(touch->getLocation()));
}

}  // namespace

// --- the plug-in, behind small functions ------------------------------------------------------

void SC_Home::listenForAds() {
    AdPlugin& ads = Services::ads();
    ads.setListener(this);
    ads.cache(kAdRewarded);
    ads.cache(kAdNextLevel);
    GameManager* gm = GameManager::getInstance();
    adRewardTime_ = static_cast<int>(Services::clock().now() - gm->getAdRewardTime());
}

bool SC_Home::isRewardedAdReady() const { return Services::ads().isAvailable(kAdRewarded); }

void SC_Home::showRewardedAd() { Services::ads().show(kAdRewarded); }

void SC_Home::removeAd() {
    AdPlugin& ads = Services::ads();
    ads.hide(kAdHome);
    if (ads.getListener() == this) ads.removeListener();
}

// --- the offer -------------------------------------------------------------------------------

// At most once per visit, only after the gacha introduction, and only when the last offer
// taken is more than three minutes old.
void SC_Home::updateRewardOffer() {
    if (rewardOfferShown_ || !isRewardedAdReady()) return;
    if (!GameManager::getInstance()->isGachaOpening() || adRewardTime_ <= kRewardWaitSeconds) return;
    rewardOfferShown_ = true;
    showReward();
}

void SC_Home::showReward() {
    auto assistant = Sprite::create(kAssistant);
    assistant->setScale(kAssistantScale);
    assistant->setPosition(kAssistantStart);
    spBase_->addChild(assistant);
    Sprite* bobbing = assistant.get();
    const Motion bob = Motion().move({0, kBob}, kBobTime).move({0, -kBob}, kBobTime);
    Motion()
        .moveTo(kAssistantStop, kAssistantFlyTime)
        .call([bobbing, bob] { bob.runForeverOn(bobbing); })
        .runOn(bobbing);

    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this, bobbing](Touch* touch) {
        if (!touchesSprite(bobbing, touch)) return false;
        onAssistantTapped(bobbing);
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, bobbing);
}

void SC_Home::onAssistantTapped(Sprite* assistant) {
    GameManager::getInstance()->saveAdReward();  // the three-minute wait starts again
    WeakPtr<Sprite> weak(assistant);
    Utils::showConfirmDialog(
        spBase_.get(), tr(kRewardMessage),
        [this, weak] {
            if (Sprite* a = weak.get()) a->removeFromParent();
            showRewardedAd();
        },
        [weak] {
            if (Sprite* a = weak.get()) a->removeFromParent();
        });
}

// --- listener events -----------------------------------------------------------------------

void SC_Home::adViewDidReceiveAd(const std::string& name) {
    logInfo("admob adViewDidReceiveAd %s", name.c_str());
}

void SC_Home::adViewDidFailToReceiveAdWithError(const std::string& name, const std::string& message) {
    logInfo("admob adViewDidFailToReceiveAdWithError %s %s", name.c_str(), message.c_str());
}

void SC_Home::adViewWillPresentScreen(const std::string&) { logInfo("admob adViewWillPresentScreen"); }

void SC_Home::adViewDidDismissScreen(const std::string&) {
    logInfo("admob adViewDidDismissScreen");
    afterRewardedAd();
}

void SC_Home::adViewWillDismissScreen(const std::string&) {
    logInfo("admob adViewWillDismissScreen");
    afterRewardedAd();
}

void SC_Home::adViewWillLeaveApplication(const std::string&) { logInfo("admob adViewWillLeaveApplication"); }

void SC_Home::reward(const std::string& name, const std::string& currency, double amount) {
    logInfo("admob reward %s %s %f", name.c_str(), currency.c_str(), amount);
    rewardEarned_ = true;
}

// Whichever dismiss event comes first makes the jump; the other finds the flag cleared.
void SC_Home::afterRewardedAd() {
    if (!rewardEarned_) return;
    rewardEarned_ = false;
    // The draw is the reward: nothing is charged for it.
    auto gacha = StampFactory::getInstance()->createGacha(GACHA_NORMAL);
    leaveTo(scenenames::kGacha, {.gacha = gacha.get()});
}

}  // namespace bb
