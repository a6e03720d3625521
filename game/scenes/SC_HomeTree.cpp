// The money tree: idle income hangs on it as coins, and the bear's charge brings them down.
#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/services/Random.h"
#include "engine/services/Services.h"
#include "game/core/GameManager.h"
#include "game/core/Motion.h"
#include "game/core/SoundUtil.h"
#include "game/scenes/GameHeader.h"
#include "game/scenes/SC_Home.h"

namespace bb {
namespace {

constexpr const char* kCoin = "ui_money_doll.png";
constexpr float kCoinScale = 0.3f;
// Coins hang over the crown of the tree.
constexpr float kHangX = 300, kHangWidth = 300;
constexpr float kHangY = 800, kHangHeight = 100;
// Many coins in that small area would merge into one golden patch: each hangs a little turned
// and sized its own way, the lower ones in front, and the higher, farther ones in shade, so
// the crop reads as a heap of coins. The variations come from the same draws as the place.
constexpr int kTurnSteps = 41;  // -20 to 20 degrees
constexpr int kSizeSteps = 7;   // 0.91 to 1.09 of the coin's scale
constexpr float kSizeStep = 0.03f;
constexpr uint8_t kFarShade = 190;  // the top row's tint; the bottom row is untinted

constexpr const char* kSeCharge = "se_sonorail_battle02.mp3";
constexpr const char* kSeCoin = "se_sonorail_onepoint12.mp3";
constexpr const char* kSeBonus = "se_sonorail_system47.mp3";
constexpr Vec2 kCharge{300, 0};
constexpr float kChargeTime = 0.2f;

constexpr int kShakes = 5;
constexpr float kShakeTime = 0.1f;

// A falling coin lands somewhere on the lawn, hops, rests and flies to the header's money icon.
constexpr float kLandX = 150;
constexpr int kLandWidth = 400;
constexpr float kLandY = 250;
constexpr float kCoinStagger = 0.01f;
constexpr float kFallTime = 0.5f;
constexpr Vec2 kHop{-50, 0};
constexpr float kHopHeight = 100;
constexpr float kHopTime = 0.3f;
constexpr float kRestTime = 0.2f;
constexpr Vec2 kMoneyIcon{100, 1000};
constexpr float kFlyTime = 0.1f;
constexpr Vec2 kBonusStart{500, 900};

RefPtr<Sprite> createCoin(Vec2 position) {
    auto coin = Sprite::create(kCoin);
    coin->setScale(kCoinScale);
    coin->setPosition(position);
    return coin;
}

Motion shake(float dx) {
    return Motion().repeat(kShakes, Motion().move({dx, 0}, kShakeTime).move({-dx, 0}, kShakeTime));
}

// Fall to a random spot of the lawn, hop once and rest.
Motion fallToLawn() {
    const float x = kLandX + static_cast<float>(Services::rand48().next() % kLandWidth);
    return Motion().moveTo({x, kLandY}, kFallTime).jump(kHop, kHopHeight, 1, kHopTime).wait(kRestTime);
}

}  // namespace

int SC_Home::getTreeCapacity() const {
    GameManager* gm = GameManager::getInstance();
    int capacity = kBaseCapacity;
    for (const auto& mission : gm->getMissionList()) {
        const StageList stages = mission->getStageList();
        if (stages.empty() || !gm->isStageClear(*mission, *stages.back())) break;
        capacity = mission->getTreeMoney();
    }
    return capacity;
}

int SC_Home::getHangingCoinCount() const {
    const auto& coins = spTreeCoin_->getChildren();
    return static_cast<int>(std::count_if(coins.begin(), coins.end(), [](const RefPtr<Node>& coin) {
        return coin->getTag() != kTagFallingCoin;
    }));
}

void SC_Home::updateMoneyTree(int money) {
    const int capacity = getTreeCapacity();
    const int due = std::clamp(money, std::min(0, capacity), std::max(0, capacity));
    for (int i = getHangingCoinCount(); i < due; ++i) hangCoin();
}

void SC_Home::hangCoin() {
    const uint32_t r1 = Services::uniform().next();
    const uint32_t r2 = Services::uniform().next();
    const Vec2 at(kHangX + static_cast<float>(r1 % static_cast<uint32_t>(kHangWidth)),
                  kHangY + static_cast<float>(r2 % static_cast<uint32_t>(kHangHeight)));
    auto coin = createCoin(at);
    const auto turn = static_cast<int>((r1 / static_cast<uint32_t>(kHangWidth)) % kTurnSteps);
    const auto size = static_cast<int>((r2 / static_cast<uint32_t>(kHangHeight)) % kSizeSteps);
    coin->setRotation(static_cast<float>(turn - kTurnSteps / 2));
    coin->setScale(kCoinScale * (1 + kSizeStep * static_cast<float>(size - kSizeSteps / 2)));
    const float depth = (at.y - kHangY) / kHangHeight;  // 0 at the front row, 1 at the back
    const auto shade = static_cast<uint8_t>(255 - (255 - kFarShade) * depth);
    coin->setColor({shade, shade, shade});
    coin->setLocalZOrder(-static_cast<int>(at.y));
    spTreeCoin_->addChild(coin);
}

void SC_Home::attackBear() {
    Motion()
        .move(kCharge, kChargeTime)
        .sound(kSeCharge)
        .call([this] { downMoney(); })
        .move(-kCharge, kChargeTime)
        .runOn(spKuma_.get());
}

void SC_Home::downMoney() {
    shake(20).runOn(spTreeLeaf01_.get());
    shake(-10).runOn(spTreeLeaf02_.get());
    shake(50).call([this] { dropCoins(); }).runOn(spTree_.get());
}

// Every coin that is not already falling falls once; its flight pays one money on arrival.
void SC_Home::dropCoins() {
    int i = 0;
    const auto coins = spTreeCoin_->getChildren();
    for (const auto& coin : coins) {
        if (coin->getTag() == kTagFallingCoin) continue;
        Motion()
            .wait(static_cast<float>(i) * kCoinStagger)
            .then(fallToLawn())
            .moveTo(kMoneyIcon, kFlyTime)
            .call([this] { payCoin(kSeCoin); })
            .removeSelf()
            .runOn(coin.get());
        coin->setTag(kTagFallingCoin);
        coin->setColor(Color3B::white());  // out of the crown's shade
        ++i;
    }
    const bool bonus = (Services::uniform().next() & 1u) == 0;
    if (bonus) dropBonusCoin();
    GameManager::getInstance()->harvest(i + (bonus ? 1 : 0));
}

// Half the harvests, even on a bare tree, one more coin falls and visits the bear on its way.
void SC_Home::dropBonusCoin() {
    auto coin = createCoin(kBonusStart);
    spBase_->addChild(coin);
    fallToLawn()
        .moveTo(spKuma_->getPosition(), kFlyTime)
        .moveTo(kMoneyIcon, kFlyTime)
        .call([this] { payCoin(kSeBonus); })
        .removeSelf()
        .runOn(coin.get());
}

void SC_Home::payCoin(const char* sound) {
    SoundUtil::getInstance()->playSE(sound);
    GameManager::getInstance()->landCoin(spHeader_.get());
    updateMoney();
}

void SC_Home::updateMoney() {
    auto* money = dynamic_cast<Label*>(spHeader_->getChildByTag(GameHeader::kTagMoney));
    if (money) money->setString(formatString("%d", GameManager::getInstance()->getMoney()));
}

}  // namespace bb
