// The command-stamp bar of the status window and the stamp window it opens.
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "game/core/GameManager.h"
#include "game/core/Lang.h"
#include "game/core/SoundUtil.h"
#include "game/data/StampFactory.h"
#include "game/scenes/SC_Bear.h"
#include "game/scenes/Utils.h"

namespace bb {
namespace {

constexpr Vec2 kStampBarPosition{320, 450};
constexpr const char* kStampBarTitle = "コマンドスタンプ";
constexpr float kSlotStride = 160;
// Slot k sits at x = k * 160 + 80: the first at 80, the second at 240.
constexpr float kSlotFirstX = 80;
constexpr float kSlotScale = 0.4f;

constexpr Vec2 kSelectedPosition{0, 180};
constexpr float kNoteY = -50;
constexpr float kSelectedScale = 0.7f;
struct StampText {
    const char* name;
    float size;
    Vec2 position;
};
const StampText kStampTexts[] = {
    {"txRare", 30, {0, 320}},        {"txStampName", 46, {0, 360}},
    {"txStampDetail", 30, {0, 0}},   {"txStampDetailNum", 20, {0, kNoteY}},
    {"txStampNum", 34, {-220, 220}},
};
constexpr const char* kStampButtonImage = "home_btn_normal.png";
constexpr float kStampButtonTitleSize = 50;
constexpr float kStampButtonScale = 0.8f;
constexpr Vec2 kSellPosition{-220, 120};
constexpr Vec2 kEquipPosition{220, 120};

// The catalogue, four a row.
constexpr Size kStampListSize{600, 400};
constexpr Vec2 kStampListPosition{0, -70};
constexpr Size kStampRowSize{600, 160};
constexpr size_t kStampsPerRow = 4;
constexpr float kCellStride = 160;
// The four cells of a row have their centres at x = 60, 220, 380 and 540.
constexpr float kCellFirstX = 60;
constexpr float kCellButtonY = 80;
constexpr float kCellCountY = 15;
// The size before scaling. At 0.3 the button is drawn 111 by 96, which fits the 160 stride and
// leaves room for the count below it.
constexpr Size kCellButtonSize{370, 320};
constexpr float kCellButtonScale = 0.3f;
constexpr float kCountSize = 25;

// The catalogue index of the stamp with that id; 0 when there is none.
int catalogueIndexOf(const StampList& catalogue, const RefStamp* stamp) {
    if (!stamp) return 0;
    for (size_t i = 0; i < catalogue.size(); ++i)
        if (catalogue[i]->getStampId() == stamp->getStampId()) return int(i);
    // 0 is also the index of the first stamp, so an empty slot opens the stamp window on the first
    // stamp of the catalogue. The result alone does not tell the two cases apart.
    return 0;
}

// Compares ids, since equipStamp() normally gives the bear a copy and the pointers would differ.
// Empty slots are skipped.
bool hasStamp(RefChara& chara, const RefStamp& stamp) {
    for (const auto& own : chara.getCmdStampList())
        if (own && own->getStampId() == stamp.getStampId()) return true;
    return false;
}

// Gives null when the parent is null, when no child has the name and when the child is of another
// type, so callers need just one check.
template <class T>
T* childNamed(Node* parent, const char* name) {
    return parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
}

// Most details run to three lines, which reach past where the note goes; the note then moves
// down to sit just under the detail instead of across its last line.
constexpr float kNoteGap = 4;
void placeDetailNote(Node* window) {
    auto* detail = childNamed<Label>(window, "txStampDetail");
    auto* note = childNamed<Label>(window, "txStampDetailNum");
    if (!detail || !note) return;
    const Rect box = detail->getBoundingBox();
    const float under = box.getMinY() - kNoteGap - note->getContentSize().height / 2;
    // Starts from kNoteY, not from where the note is now, so a short detail brings it back up
    // after a long one. With a note 20 high, a detail ending at y = -60 gives -60 - 4 - 10 = -74,
    // and the note moves there; one ending at -20 gives -34, and the note stays at -50.
    note->setPositionY(std::min(kNoteY, under));
}

}  // namespace

// --- command-stamp bar --------------------------------------------------------------------

void SC_Bear::createPlayerStampUi(RefChara* chara) {
    Sprite* window = getWindowKuma();
    if (!window || !chara) return;
    auto bar = createSlotBar(kStampBarName, tr(kStampBarTitle));
    bar->setPosition(kStampBarPosition);
    for (int k = 0; k < GameManager::kCharaSlots; ++k) addStampSlot(bar.get(), chara, k);
    window->addChild(bar);
}

// Draws one slot of the bar and makes it open the stamp window for that slot. The slot is a plain
// sprite, not a button, so it does its own touch test.
void SC_Bear::addStampSlot(Node* bar, RefChara* chara, int slot) {
    const StampList& stamps = chara->getCmdStampList();
    const RefStamp* stamp = size_t(slot) < stamps.size() ? stamps[size_t(slot)].get() : nullptr;
    auto picture = Sprite::create(stamp ? stamp->getImgId() : kEmptySlotImage);
    picture->setPosition(float(slot) * kSlotStride + kSlotFirstX, 0);
    picture->setScale(kSlotScale);
    bar->addChild(picture);

    // Worked out once, when the bar is built, and kept by the listener. The bar has to be built
    // again after a stamp is changed, or the slot would open on the old one.
    const int index = catalogueIndexOf(GameManager::getInstance()->getStampList(), stamp);
    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    WeakPtr<SC_Bear> self(this);
    Node* target = picture.get();
    listener->onTouchBegan = [self, target, slot, index](Touch* touch) {
        SC_Bear* bear = self.get();
        if (!bear || !target->isVisible()) return false;
        // The bounding box is given in the parent's space, so the touch is taken there too, not
        // into the picture's own scaled space.
        const Vec2 local = target->getParent()->convertToNodeSpace(touch->getLocation());
        if (!target->getBoundingBox().containsPoint(local)) return false;
        bear->createStampList(slot, index);
        bear->showWindow(bear->getWindowStamp());
        // Claims the touch, and since the listener swallows touches, what lies below does not get
        // it as well. The window opens as soon as the finger goes down, not when it is lifted.
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
}

// --- stamp window -------------------------------------------------------------------------

void SC_Bear::createStampList(int slot, int index) {
    Node* window = getWindowStamp();
    if (!window) return;
    window->removeAllChildren();

    auto selected = Sprite::create(kEmptySlotImage);
    selected->setName("spSelectStamp");
    selected->setPosition(kSelectedPosition);
    selected->setScale(kSelectedScale);
    window->addChild(selected);
    // The labels start empty and the two buttons below without listeners. updateStampInfo() finds
    // them by these names and fills them in, so a name changed here must be changed there too.
    for (const StampText& text : kStampTexts) {
        auto label = Utils::createTextNormalFont("", text.size, text.position);
        label->setName(text.name);
        window->addChild(label);
    }
    for (const auto& [title, name, position] :
         {std::tuple{"売却", "btnSaled", kSellPosition}, std::tuple{"装備", "btnSelected", kEquipPosition}}) {
        auto button = Utils::createButton(kStampButtonImage, "", tr(title), kStampButtonTitleSize, position);
        button->setScale(kStampButtonScale);
        button->setName(name);
        window->addChild(button);
    }

    auto list = ListView::create();
    list->setContentSize(kStampListSize);
    list->setAnchorPoint({0.5f, 1.0f});
    list->setPosition(kStampListPosition);
    const size_t count = GameManager::getInstance()->getStampList().size();
    // One row for every four stamps, the last one possibly short: 10 stamps give rows starting at
    // 0, 4 and 8, the last with two cells.
    for (size_t first = 0; first < count; first += kStampsPerRow)
        list->pushBackCustomItem(createStampRow(slot, first));
    window->addChild(list);

    // Must come after the children are added, because it looks them up in the window by name.
    updateStampInfo(slot, index);
}

// Builds the row that starts at catalogue index first. The loop stops at the end of the catalogue,
// so a short last row just has fewer cells.
RefPtr<Node> SC_Bear::createStampRow(int slot, size_t first) {
    GameManager* gm = GameManager::getInstance();
    const StampList catalogue = gm->getStampList();
    auto row = Node::create();
    row->setContentSize(kStampRowSize);
    for (size_t j = 0; j < kStampsPerRow && first + j < catalogue.size(); ++j) {
        const RefStamp& stamp = *catalogue[first + j];
        const int owned = gm->isGetStamp(stamp);
        const float x = float(j) * kCellStride + kCellFirstX;
        row->addChild(Utils::createTextNormalFont(formatString("x%d", owned), kCountSize, {x, kCellCountY}));

        const std::string picture = owned >= 1 ? stamp.getImgId() : std::string(kUnownedStampImage);
        auto button = Utils::createButton(picture, "", "", Button::kDefaultTitleSize, {x, kCellButtonY});
        button->setContentSize(kCellButtonSize);
        button->setScale(kCellButtonScale);
        WeakPtr<SC_Bear> self(this);
        // The index counts through the whole catalogue, not within the row: cell 2 of the row
        // starting at 8 is stamp 10.
        const int index = int(first + j);
        button->addClickEventListener([self, slot, index](Button*) {
            if (SC_Bear* bear = self.get()) bear->updateStampInfo(slot, index);
        });
        row->addChild(button);
    }
    return row;
}

// Shows one catalogue stamp in the upper part of the window and points the equip and sell buttons
// at it. It runs when the window is built and again on each click in the catalogue; the slot is
// only passed on to the buttons.
void SC_Bear::updateStampInfo(int slot, int index) {
    Node* window = getWindowStamp();
    GameManager* gm = GameManager::getInstance();
    RefChara* player = gm->getRefPlayerChara();
    const StampList catalogue = gm->getStampList();
    // An index out of range leaves the window as it is; with an empty catalogue even index 0 ends
    // here.
    if (!window || !player || index < 0 || size_t(index) >= catalogue.size()) return;
    const RefPtr<RefStamp>& stamp = catalogue[size_t(index)];
    const int owned = gm->isGetStamp(*stamp);
    const bool known = owned >= 1;

    auto* picture = childNamed<Sprite>(window, "spSelectStamp");
    if (picture) {
        picture->setTexture(known ? stamp->getImgId() : std::string(kUnownedStampImage));
    }
    // Without a copy, the name, detail and note read as unknown and the count is blank. The rank
    // is shown either way.
    const std::pair<const char*, std::string> texts[] = {
        {"txStampName", known ? stamp->getName() : kUnknown},
        {"txStampDetail", known ? stamp->getDetail() : kUnknown},
        {"txStampDetailNum", known ? tr(kDetailNote) : kUnknown},
        {"txStampNum", known ? trn("%d枚所持", owned, owned) : ""},
        {"txRare", formatString("(%s)", StampFactory::getInstance()->getRankString(stamp.get()).c_str())},
    };
    for (const auto& [name, text] : texts)
        if (auto* label = childNamed<Label>(window, name)) label->setString(text);
    // After the new texts are set, because the note's place depends on how tall the detail has
    // become.
    placeDetailNote(window);

    WeakPtr<SC_Bear> self(this);
    if (auto* equip = childNamed<Button>(window, "btnSelected")) {
        // Hidden when the bear already carries this stamp in some slot, so the same stamp cannot
        // be equipped twice from here.
        equip->setVisible(known && !hasStamp(*player, *stamp));
        // Capturing stamp copies the RefPtr it refers to, so the stamp outlives the local
        // catalogue. The sell button passes the index instead, and the stamp is looked up again
        // when it is needed.
        equip->addClickEventListener([self, stamp, slot](Button*) {
            if (SC_Bear* bear = self.get()) bear->equipStamp(stamp, slot);
        });
    }
    if (auto* sell = childNamed<Button>(window, "btnSaled")) {
        // The last copy stays: a stamp cannot be sold out of the collection.
        sell->setVisible(owned > 1);
        sell->addClickEventListener([self, slot, index](Button*) {
            if (SC_Bear* bear = self.get()) bear->showStampSalesDialog(slot, index);
        });
    }
}

void SC_Bear::equipStamp(const RefPtr<RefStamp>& stamp, int slot) {
    GameManager* gm = GameManager::getInstance();
    RefChara* player = gm->getRefPlayerChara();
    if (!player || !stamp) return;
    // The bear plays its own copy: battle state must not end up in the catalogue.
    RefPtr<RefStamp> own = StampFactory::getInstance()->createStamp(stamp->getStampId());
    // If the factory gives no copy, the catalogue's own stamp goes into the slot. The change comes
    // before saveKuma() and createKumaInfo(), so that both work with the new list.
    player->changeStampList(own ? own : stamp, slot);
    gm->saveKuma();
    createKumaInfo();
    showWindow(getWindowKuma());
}

// Only asks, with the price in the question. Nothing is sold until the player agrees, and
// declining does nothing.
void SC_Bear::showStampSalesDialog(int slot, int index) {
    const StampList catalogue = GameManager::getInstance()->getStampList();
    if (index < 0 || size_t(index) >= catalogue.size()) return;
    const int price = catalogue[size_t(index)]->getMoney();
    WeakPtr<SC_Bear> self(this);
    Utils::showConfirmDialog(
        this, trf(kSellMessage, price),
        [self, slot, index] {
            if (SC_Bear* bear = self.get()) bear->sellStamp(slot, index);
        },
        [] {});
}

// Everything is looked up and checked again here, since time passes between the question and the
// answer.
void SC_Bear::sellStamp(int slot, int index) {
    GameManager* gm = GameManager::getInstance();
    const StampList catalogue = gm->getStampList();
    if (index < 0 || size_t(index) >= catalogue.size()) return;
    const RefStamp& stamp = *catalogue[size_t(index)];
    // The last copy stays, even if the dialog outlived the copies it was opened for.
    if (gm->isGetStamp(stamp) <= 1) return;
    SoundUtil::getInstance()->playSE(kSellSe);
    // The copy is taken and the money paid inside one saveTogether() call, so the two changes that
    // make up a sale stay together.
    gm->saveTogether([&] {
        gm->addStampNum(stamp, -1);
        gm->addMoney(stamp.getMoney(), getSpHeader());
    });
    // Rebuilds the window so that the counts in the catalogue are fresh, and stays on the stamp
    // just sold. At least one copy is left, so it still shows as known; when that was the second
    // to last, the sell button disappears.
    createStampList(slot, index);
    showWindow(getWindowStamp());
}

}  // namespace bb
