// The bear's stamp panel: its buttons and summon gauge, the per-frame charge of the bear's
// command stamps, the press that launches one, and the enemy's auto stamps.
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/battle/StampButton.h"
#include "game/battle/StampCharge.h"
#include "game/battle/StampLineView.h"
#include "game/core/Motion.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

constexpr Color3B kPanelColor{27, 64, 108};
constexpr Size kPanelSize{640, 200};
constexpr Vec2 kPanelPosition{320, 100};
constexpr float kFirstButtonX = 80;
// Button centres fall at 80, 240, 400 and 560, so four buttons fill the 640 wide panel; a fifth
// would be centred at 720, outside it.
constexpr float kButtonStepX = 160;
constexpr float kButtonY = 75;
constexpr float kButtonScale = 0.35f;

constexpr const char* kGaugeImage = "ui_summon_power_bg.png";
constexpr Vec2 kGaugePosition{320, 170};
constexpr Vec2 kBarPosition{10, 12.5f};
constexpr float kBarHeight = 19;
struct GaugeBar {
    int tag;
    Color3B color;
};
constexpr GaugeBar kGaugeBars[] = {{1, {46, 210, 255}}, {2, {255, 240, 111}}, {3, {255, 105, 180}}};

// The same number as the first gauge bar's tag, without a clash: the label is a child of the
// panel, the bars are children of the gauge.
constexpr int kLevelTag = 1;
constexpr Vec2 kLevelPosition{35, 170};
constexpr float kLevelFontSize = 28;

// The sprite has no picture, so the rectangle gives it its size and the colour its look.
RefPtr<Sprite> plainRect(Color3B color, const Rect& rect) {
    auto sprite = Sprite::create();
    sprite->setColor(color);
    sprite->setTextureRect(rect);
    return sprite;
}

// The press: a touch beginning inside the button is taken (and swallowed) whether or not the
// stamp can play, so nothing behind the panel reacts to it.
void listenForStampPress(SC_Main* main, StampButton* button, int index) {
    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Raw links: the listener lives in the dispatcher only while its button does, and the
    // button lives inside this battle's scene.
    listener->onTouchBegan = [main, button, index](Touch* touch) {
        // Node space undoes the button's scale, so the unscaled content size is the right one to
        // test against: at scale 0.35, a touch 35 units from the left edge becomes local x 100.
        const Vec2 local = button->convertToNodeSpace(touch->getLocation());
        const Size size = button->getContentSize();
        if (!Rect(0, 0, size.width, size.height).containsPoint(local)) return false;
        main->pressStamp(index);
        return true;
    };
    listener->onTouchMoved = [](Touch*) {};
    listener->onTouchEnded = [](Touch*) {};
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
}

// The panel's first children are the buttons, one per command stamp in list order.
StampButton* stampButtonAt(Sprite* panel, size_t index) {
    // An index past the buttons can still hit the gauge or the level label; the cast turns those
    // into null as well.
    if (!panel || index >= panel->getChildrenCount()) return nullptr;
    return dynamic_cast<StampButton*>(panel->getChildren()[index].get());
}

}  // namespace

RefPtr<Sprite> SC_Main::createPlayerStampUi(RefChara* chara) {
    auto panel = plainRect(kPanelColor, Rect(Vec2(), kPanelSize));
    panel->setContentSize(kPanelSize);
    panel->setPosition(kPanelPosition);

    if (chara) {
        float x = kFirstButtonX;
        int index = 0;
        // The buttons go in before the gauge and the label, which keeps a stamp's list position,
        // its child position and the index its listener passes to pressStamp equal. stampButtonAt
        // relies on that.
        for (const auto& stamp : chara->getCmdStampList()) {
            auto button = StampButton::create();
            button->setup(stamp.get());
            button->setAnchorPoint({0.5f, 0.5f});
            button->setPosition(x, kButtonY);
            button->setScale(kButtonScale);
            panel->addChild(button);
            listenForStampPress(this, button.get(), index++);
            x += kButtonStepX;
        }
    }

    auto gauge = Sprite::create(kGaugeImage);
    gauge->setAnchorPoint({0.5f, 0.5f});
    gauge->setPosition(kGaugePosition);
    gauge->setScaleX(0.8f);
    gauge->setScaleY(0.9f);
    for (const GaugeBar& bar : kGaugeBars) {
        // Starts with no width and is anchored at its left edge, so a widening bar grows to the
        // right.
        auto sprite = plainRect(bar.color, Rect(0, 0, 0, kBarHeight));
        sprite->setPosition(kBarPosition);
        sprite->setAnchorPoint({0.0f, 0.5f});
        sprite->setTag(bar.tag);
        gauge->addChild(sprite);
    }
    panel->addChild(gauge);
    setSpSummonPowerBg(gauge.get());

    auto level = Label::createWithTTF("Lv0", Utils::kFontName, kLevelFontSize);
    level->setPosition(kLevelPosition);
    level->setAnchorPoint({0.5f, 0.5f});
    level->setColor(Color3B::white());
    level->setTag(kLevelTag);
    panel->addChild(level);
    return panel;
}

bool SC_Main::pressStamp(int index) {
    RefChara* bear = getRefPlayerChara();
    GO_Chara* actor = getPlayerGo();
    // The negative index is refused before the cast to size_t below, which would turn it into a
    // huge number.
    if (!bear || !actor || index < 0) return false;
    const auto& stamps = bear->getCmdStampList();
    if (static_cast<size_t>(index) >= stamps.size()) return false;
    if (getLockFlag() || actor->isDead() || bear->isPlayingStamp()) return false;
    // A counted copy, not a reference into the list, so the stamp outlives the delay until the
    // motion's callback.
    const RefPtr<RefStamp> stamp = stamps[static_cast<size_t>(index)];
    if (!stamp->doCmdStampPlay()) return false;

    // Marked at once although the skill starts later from the motion; from here on
    // chargePlayerStamps shows this stamp as empty and stops charging it.
    stamp->setPlaying(true);
    const WeakPtr<GO_Chara> go(actor);
    Motion()
        .wait(0)
        .call([this, go, stamp] {
            GO_Chara* player = go.get();
            if (!player) return;
            // Ends the idle motion first so it doesn't move the bear against the skill's own
            // motions.
            player->stopActionByTag(GO_Chara::kIdleTag);
            stamp->playCmdStamp(this, player);
        })
        .runOn(this);
    if (StampLineView* view = getStampLineView()) actor->setStampIndex(view->addStampPlayer(stamp.get()));
    // Charging starts over from zero once the stamp is no longer playing.
    stamp->getTimer()->setTime(0);
    countPlayerStamp(*stamp);
    return true;
}

void SC_Main::chargePlayerStamps(float dt) {
    RefChara* bear = getRefPlayerChara();
    if (!bear) return;
    // Read once before the loop, so all stamps of this frame charge under the same condition.
    const bool busy = bear->isPlayingStamp();
    const auto& stamps = bear->getCmdStampList();
    for (size_t i = 0; i < stamps.size(); ++i) {
        RefStamp& stamp = *stamps[i];
        StampButton* button = stampButtonAt(getSpStampMenu(), i);
        if (stamp.getPlaying()) {
            if (button) button->setChargeState(0);
            continue;
        }
        // Has to look at the charge before advance adds this frame's time, or an empty stamp would
        // no longer be seen as empty.
        if (button && StampCharge::fraction(stamp) <= 0) button->setChargeInit(0);
        StampCharge::advance(stamp, dt, busy);
        // The stamp has already been charged by now; a missing button costs the display and
        // nothing else.
        if (!button) continue;
        button->updateMeter(dt, busy, getLockFlag());
        button->setFullCharge();
    }
}

void SC_Main::doAutoStamp(GO_Chara* actor, float dt) {
    if (!actor || !actor->getRefChara()) return;
    // A copy: a firing skill may change its owner's lists.
    const StampList stamps = actor->getRefChara()->getAutoStampList();
    // All timers advance in a loop of their own, because the loop below returns at the first stamp
    // that fires and would leave the later ones without this frame's time.
    for (const auto& stamp : stamps) stamp->getTimer()->update(dt);
    for (const auto& stamp : stamps) {
        // At most one stamp fires per call, in list order: if two are ready, the first plays now
        // and the second keeps its time and gets its chance in a later call.
        if (!stamp->doAutoStampPlay(this, actor)) continue;
        stamp->getTimer()->setTime(0);
        stamp->playAutoStamp(this, actor);
        if (StampLineView* view = getStampLineView()) view->addStamp(stamp.get(), isPlayer(actor));
        return;
    }
}

}  // namespace bb
