// The ally bar of the status window, the bestiary it opens and the enemy card.
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "game/core/GameManager.h"
#include "game/core/Lang.h"
#include "game/data/StampFactory.h"
#include "game/scenes/BackKey.h"
#include "game/scenes/SC_Bear.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

constexpr const char* kNakamaBarTitle = "なかマ";
// Slot k of the ally bar sits at x = k * 220 + 100, so its three slots fall at 100, 320 and 540.
constexpr float kSlotStride = 220;
constexpr float kSlotFirstX = 100;
constexpr const char* kEasyImage = "stage_icon_easy.png";
constexpr const char* kNormalImage = "stage_icon_normal.png";
constexpr const char* kBossImage = "stage_icon_boss.png";
constexpr const char* kClipImage = "stage_icon_clip.png";
constexpr Vec2 kClipPosition{75, 75};
constexpr float kClipScale = 0.75f;
constexpr float kIconScale = 0.5f;
constexpr const char* kEmptyTitle = "？";
constexpr float kEmptyTitleSize = 70;

constexpr Size kEnemyListSize{600, 800};
constexpr Vec2 kEnemyListPosition{0, 400};
constexpr Size kEnemyItemSize{600, 100};
constexpr Vec2 kHighlightPosition{300, 50};
constexpr float kEnemyNameSize = 40;
constexpr Vec2 kEnemyNamePosition{100, 50};
constexpr Vec2 kEnemyPicturePosition{50, 50};
constexpr float kEnemyPictureScale = 0.25f;

// The enemy card.
constexpr Size kPopupSize{640, 1136};
constexpr Vec2 kPopupPosition{320, 568};
constexpr const char* kPopupBase = "ui_nakama_info_base.png";
constexpr Color4B kRed{255, 0, 0, 255};
constexpr const char* kPopupButtonImage = "btn_menu_red.png";
constexpr float kPopupButtonTitleSize = 50;
constexpr Vec2 kTakePosition{535, 50};
constexpr Vec2 kDropPosition{105, 50};
// The summon count has no place of its own in the card's bottom row (level and kills fill it);
// it sits beside the skill it is about, right of the skill detail.
constexpr Vec2 kSummonCountPosition{495, 245};
// The card picture is taller than the room between the bottom buttons (up to y = 90) and the
// header (from y = 986): it and everything on it are drawn smaller, centred in that room. Points
// on the card are given as on the full-size card centred on the screen.
constexpr float kCardScale = 0.92f;
// Halfway up the free room: (90 + 986) / 2 = 538, against 568 for the middle of the screen.
// onCard() works from the distance between the two centres, so a change to the room's limits has
// to be carried into this value.
constexpr Vec2 kCardCentre{320, 538};
constexpr Vec2 kScreenCentre{320, 568};
// The skill detail keeps left of the counters and above the bottom boxes; a long one shrinks.
constexpr Size kSkillDetailBox{330, 130};
// A long name or skill name stays inside the card's boxes.
constexpr Size kCardLineFit{500, 0};

// The card's colour and the level shown for a summon type.
struct SummonLook {
    SummonType type;
    Color3B color;
    const char* level;
};
const SummonLook kSummonLooks[] = {
    {SUMMON_LV1, {75, 207, 216}, "1"},
    {SUMMON_LV2, {255, 204, 0}, "2"},
    {SUMMON_LV3, {255, 85, 85}, "3"},
};
// A type without a row gets white and level "1", so the card can still be drawn. A new summon type
// needs a row in the table and a case in slotImage(), which otherwise falls back to the easy
// picture.
SummonLook summonLook(SummonType type) {
    for (const SummonLook& look : kSummonLooks)
        if (look.type == type) return look;
    return {type, Color3B::white(), "1"};
}

const char* slotImage(SummonType type) {
    if (type == SUMMON_LV2) return kNormalImage;
    if (type == SUMMON_LV3) return kBossImage;
    return kEasyImage;
}

// Compares character ids, not pointers: changeNakama() normally gives the player a separate copy,
// so the ally and the bestiary entry are two objects with one id. Empty entries are skipped, and a
// player without allies gives false.
bool isAlly(RefChara& player, const RefChara& enemy) {
    const CharaList& allies = player.getNakamaCharaList();
    return std::any_of(allies.begin(), allies.end(),
                       [&](const RefPtr<RefChara>& a) { return a && a->getCharaId() == enemy.getCharaId(); });
}

// Adds the label to the parent and also returns it, so that the caller can go on to colour, fit or
// align it.
RefPtr<Label> text(Node* parent, const std::string& string, float size, Vec2 position, const char* name = "",
                   Vec2 anchor = {0.5f, 0.5f}) {
    auto label = Utils::createTextNormalFont(string, size, position, anchor);
    label->setName(name);
    parent->addChild(label);
    return label;
}

// Takes a point on the full-size card to its place on the smaller one by shrinking its distance
// from the centre. The name at {320, 930} is 362 above the screen centre, so it lands at 538 + 362
// * 0.92, about y = 871, with x unchanged.
Vec2 onCard(Vec2 p) { return kCardCentre + (p - kScreenCentre) * kCardScale; }

// Position and size are both given as on the full-size card. The label is scaled like the card
// picture, so a 40-point name is drawn at about 36.8 points and keeps its place in the printed
// box. The take and drop buttons do not go through here: their positions are used as they stand.
RefPtr<Label> cardText(Node* card, const std::string& string, float size, Vec2 position, const char* name,
                       Vec2 anchor = {0.5f, 0.5f}) {
    auto label = text(card, string, size, onCard(position), name, anchor);
    label->setScale(kCardScale);
    return label;
}

}  // namespace

// --- ally bar -----------------------------------------------------------------------------

void SC_Bear::createNakamaUi(RefChara* chara) {
    Sprite* window = getWindowKuma();
    if (!window || !chara) return;
    auto bar = createSlotBar(kNakamaBarName, tr(kNakamaBarTitle));
    // The bar has three slots however many allies there are; addNakamaSlot() draws the ones past
    // the end of the list as empty.
    for (int k = 0; k < 3; ++k) addNakamaSlot(bar.get(), chara, k);
    window->addChild(bar);
}

void SC_Bear::addNakamaSlot(Node* bar, RefChara* chara, int slot) {
    const CharaList& allies = chara->getNakamaCharaList();
    // A slot past the end of the list and an empty entry inside it both give a null ally, so the
    // code below has one empty case to deal with.
    RefPtr<RefChara> ally = size_t(slot) < allies.size() ? allies[size_t(slot)] : RefPtr<RefChara>();
    const Vec2 position{float(slot) * kSlotStride + kSlotFirstX, 0};
    RefPtr<Button> button;
    if (ally) {
        button = Utils::createButton(slotImage(ally->getSummonType()), "", "", Button::kDefaultTitleSize,
                                     position);
        // The clip image is the stencil for the ally's picture, which is its child. The child's
        // scale multiplies with the clip's, so the picture is drawn at 0.5 * 0.75 = 0.375 of its
        // own size.
        auto clip = ClippingNode::create(Sprite::create(kClipImage));
        clip->setInverted(false);
        clip->setAlphaThreshold(0);
        clip->setPosition(kClipPosition);
        clip->setScale(kClipScale);
        clip->setAnchorPoint({0.5f, 0.5f});
        auto icon = Sprite::create(ally->getImgId());
        icon->setScale(kIconScale);
        clip->addChild(icon);
        button->getRendererNode()->addChild(clip);
    } else {
        button = Utils::createButton(kEasyImage, "", tr(kEmptyTitle), kEmptyTitleSize, position);
        button->setTitleColor(Color3B::white());
    }
    // The listener holds the scene weakly, so a button does not keep the scene alive and a click
    // after the scene has gone does nothing. The ally is held strongly, because the player's list
    // may have changed by the time of the click.
    WeakPtr<SC_Bear> self(this);
    button->addClickEventListener([self, slot, ally](Button*) {
        SC_Bear* bear = self.get();
        if (!bear) return;
        // The list is filled for this slot before the window is shown. For an empty slot the ally
        // is null, which leaves the list without a highlighted row and without a jump.
        bear->createEnemyList(slot, ally.get());
        bear->showWindow(bear->getWindowEnemy());
    });
    bar->addChild(button);
}

// --- bestiary -----------------------------------------------------------------------------

void SC_Bear::createEnemyList(int slot, RefChara* chara) {
    Node* window = getWindowEnemy();
    if (!window) return;
    // Built afresh at each opening: the list's listener carries the slot and the rows carry the
    // highlight, so the old contents would still act for the slot opened before.
    window->removeAllChildren();
    auto list = ListView::create();
    list->setContentSize(kEnemyListSize);
    list->setAnchorPoint({0.5f, 1.0f});
    list->setPosition(kEnemyListPosition);
    // A copy, which the listener below captures as well. A row's index is looked up in the same
    // list the rows were built from, even if the manager's list changes while the window is open.
    const CharaList enemies = GameManager::getInstance()->getEnemyList();
    long current = -1;
    for (size_t i = 0; i < enemies.size(); ++i) {
        // Each enemy gets a row, also one that createEnemyItem() hides. Row i must stay enemy i,
        // because the listener turns the selected index straight into an index of this list.
        list->pushBackCustomItem(createEnemyItem(*enemies[i], chara));
        if (chara && enemies[i]->getCharaId() == chara->getCharaId()) current = long(i);
    }
    WeakPtr<SC_Bear> self(this);
    list->addEventListener([self, enemies, slot](ListView* view, ListView::EventType type) {
        SC_Bear* bear = self.get();
        const long index = view->getCurSelectedIndex();
        // The card opens when the selection ends; the other list events are ignored.
        if (!bear || type != ListView::EventType::SelectedItemEnd) return;
        if (index < 0 || size_t(index) >= enemies.size()) return;
        bear->showEnemyInfo(enemies[size_t(index)].get(), slot);
    });
    window->addChild(list);
    if (current >= 0) {
        // The rows were only just added, so the list is laid out first and jumpToItem() has real
        // row positions to work with. When the slot is empty, or its ally is not in the list,
        // current is still -1 and the list stays at its start.
        list->refreshView();
        list->jumpToItem(size_t(current));
    }
}

// Builds one bestiary row. The name's colour tells the enemy's state, and current, which may be
// null, is the ally in the slot being filled and gets the highlight.
RefPtr<Node> SC_Bear::createEnemyItem(RefChara& enemy, RefChara* current) {
    GameManager* gm = GameManager::getInstance();
    auto item = Utils::createWhiteBox(kEnemyItemSize);
    // Added before the name and the picture, so that the highlight lies behind them.
    if (current && current->getCharaId() == enemy.getCharaId()) {
        auto highlight = Utils::createWhiteBox(kEnemyItemSize);
        highlight->setColor(kHighlightColor);
        highlight->setPosition(kHighlightPosition);
        item->addChild(highlight);
    }
    auto name = text(item.get(), enemy.getName(), kEnemyNameSize, kEnemyNamePosition, "txName", {0, 0.5f});
    auto picture = Sprite::create(enemy.getImgId());
    picture->setScale(kEnemyPictureScale);
    picture->setPosition(kEnemyPicturePosition);
    item->addChild(picture);

    RefChara* player = gm->getRefPlayerChara();
    const int kills = gm->getEnemyInfo(enemy);
    Color3B color = kNameMet;
    // The order of the tests matters. An ally keeps its colour whatever its kill count, and an
    // enemy whose limit is reached is listed even if its meeting count is zero; only an enemy that
    // fails both tests can be hidden. With a limit of 10, 9 kills leave the met colour and 10 give
    // the recruitable one.
    if (player && isAlly(*player, enemy)) {
        color = kNameAlly;
    } else if (kills >= enemy.getLimitKill()) {
        color = kNameRecruitable;
    } else if (gm->getEnemyMeetCnt(enemy) <= 0) {
        // Not met yet: no row at all, not even its gap.
        item->setContentSize({0, 0});
        item->setVisible(false);
    }
    name->setTextColor({color.r, color.g, color.b, 255});
    return item;
}

// --- enemy card ---------------------------------------------------------------------------

void SC_Bear::showEnemyInfo(RefChara* enemy, int slot) {
    Sprite* base = getSpBase();
    GameManager* gm = GameManager::getInstance();
    RefChara* player = gm->getRefPlayerChara();
    if (!base || !enemy || !player) return;
    // Takes away a card that is still open, so that there is one at most. changeNakama() finds the
    // card by the same name.
    base->removeChildByName(kEnemyPopupName);

    const SummonLook look = summonLook(enemy->getSummonType());
    const int kills = gm->getEnemyInfo(*enemy);
    const int limit = enemy->getLimitKill();
    // One test decides both whether the skill is revealed and whether the enemy can be taken. At a
    // limit of 10, 10 kills are enough; a limit of 0 is met from the start. An ally below its
    // limit still shows the unknown texts but can be dropped.
    const bool known = kills >= limit;
    const bool ally = isAlly(*player, *enemy);

    auto popup = Utils::createWhiteBox(kPopupSize);
    popup->setName(kEnemyPopupName);
    popup->setPosition(kPopupPosition);
    popup->setColor(look.color);
    Utils::modalNode(popup.get());
    auto cardBase = Sprite::create(kPopupBase);
    cardBase->setPosition(kCardCentre);
    cardBase->setScale(kCardScale);
    popup->addChild(cardBase);

    Node* card = popup.get();
    cardText(card, enemy->getName(), 40, {320, 930}, "txName")->setFitSize(kCardLineFit);
    auto picture = Sprite::create(enemy->getImgId());
    picture->setName("spImg");
    picture->setAnchorPoint({0.5f, 0.5f});
    picture->setPosition(onCard({320, 700}));
    picture->setScale(kCardScale);
    card->addChild(picture);
    cardText(card, enemy->getDetail(), 30, {320, 450}, "txDetail");
    // The counters are centred line by line.
    for (const auto& [string, position, name, red] :
         {std::tuple{trf("倒した回数 \n%d / %d", kills, limit), Vec2{485, 150}, "txKill", true},
          std::tuple{trf("召喚レベル %s", look.level), Vec2{160, 150}, "txSummon", false},
          std::tuple{trf("召喚した回数\n%d", gm->getEnemySummonCnt(*enemy)), kSummonCountPosition,
                     "txSummonNum", true}}) {
        auto label = cardText(card, string, 30, position, name);
        label->setHorizontalAlignment(TextHAlignment::Center);
        if (red) label->setTextColor(kRed);
    }

    const StampList& stamps = enemy->getCmdStampList();
    // The card shows the first command stamp only. An enemy without stamps leaves this null, and
    // the unknown texts are then used even when the kill limit is reached.
    const RefStamp* skill = stamps.empty() ? nullptr : stamps.front().get();
    const std::string skillName = known && skill ? skill->getName() : kUnknown;
    const std::string skillDetail = known && skill ? skill->getDetail() : kUnknown;
    // Just under the top of its box, clear of the detail below.
    cardText(card, trf("スキル：%s（Lv%s）", skillName.c_str(), look.level), 34, {320, 362}, "txStampName",
             {0.5f, 1.0f})
        ->setFitSize(kCardLineFit);
    // Anchored at its top left corner, so a longer text grows down and to the right from {50, 305}
    // and does not climb into the skill name above.
    auto detail = cardText(card, skillDetail, 30, {50, 305}, "txStampDetail", {0, 1.0f});
    detail->setHorizontalAlignment(TextHAlignment::Left);
    detail->setMaxLineWidth(kSkillDetailBox.width);
    detail->setFitSize(kSkillDetailBox);

    // The buttons act later, when the enemy pointer passed in may no longer be valid, so their
    // listeners share ownership of it.
    RefPtr<RefChara> chosen(enemy);
    WeakPtr<SC_Bear> self(this);
    auto take = Utils::createButton(kPopupButtonImage, "", tr("仲間"), kPopupButtonTitleSize, kTakePosition);
    take->setName("btnTake");
    // At most one of the two buttons shows: take for a known enemy who is not an ally yet, drop
    // for an ally. An unknown enemy who is no ally gets neither.
    take->setVisible(!ally && known);
    take->addClickEventListener([self, chosen, slot](Button*) {
        if (SC_Bear* bear = self.get()) bear->changeNakama(chosen.get(), slot, true);
    });
    card->addChild(take);
    auto drop = Utils::createButton(kPopupButtonImage, "", tr("外す"), kPopupButtonTitleSize, kDropPosition);
    drop->setName("btnDrop");
    drop->setVisible(ally);
    drop->addClickEventListener([self, chosen, slot](Button*) {
        if (SC_Bear* bear = self.get()) bear->changeNakama(chosen.get(), slot, false);
    });
    card->addChild(drop);

    auto back = gm->createBackButton();
    // Weak, because the card owns the back button and the button owns its listener: a strong
    // pointer here would be a loop that keeps the card alive after it is closed.
    WeakPtr<Node> weakPopup(popup.get());
    const auto close = [weakPopup] {
        if (Node* p = weakPopup.get()) p->removeFromParent();
    };
    back->addClickEventListener([close](Button*) { close(); });
    card->addChild(back);
    // Escape closes the card first, not the window behind it.
    BackKey::setAction(popup.get(), close);
    base->addChild(popup, kEnemyPopupZOrder);
}

// Puts the enemy into the slot, or takes it out, then saves, rebuilds the bear's information and
// returns to the status window. The list is changed first, so that the save and the rebuild both
// see the new allies.
void SC_Bear::changeNakama(RefChara* enemy, int slot, bool take) {
    GameManager* gm = GameManager::getInstance();
    RefChara* player = gm->getRefPlayerChara();
    if (!player || !enemy) return;
    if (take) {
        // The bear fights with its own copy: battle state must not end up in the bestiary.
        RefPtr<RefChara> own = StampFactory::getInstance()->createChara(enemy->getCharaId());
        // If the factory gives no copy, the bestiary's own object is put in the slot instead of
        // leaving the choice without effect.
        player->changeCharaList(own ? own : RefPtr<RefChara>(enemy), slot);
    } else {
        // Removal goes by the enemy, not by the slot: the card can be opened from one slot for an
        // ally who stands in another.
        player->removeCharaList(enemy);
    }
    gm->saveKuma();
    createKumaInfo();
    showWindow(getWindowKuma());
    // Last on purpose: this runs from a button on the card, and that button's listener holds the
    // reference to enemy. Nothing after this line uses either.
    if (Sprite* base = getSpBase()) base->removeChildByName(kEnemyPopupName);
}

}  // namespace bb
