/*
 * Drives the bear screen through simulated touches and clock steps, and reads the outcome back
 * from the node tree, the player in memory and the store. A test prepares its data first, through
 * gm(), own() or player(), and then calls open(). The window helpers come after that, because they
 * follow bear() without checking it for null. Touches are aimed at the world position of a node,
 * so a window has to finish sliding before anything in it is tapped; the slot helpers step the
 * clock for that themselves.
 */
#pragma once

#include <string>
#include <vector>

#include "GameManagerFixture.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/MessageBox.h"
#include "game/data/StampFactory.h"
#include "game/scenes/SC_Bear.h"
#include "support/TouchDriver.h"

namespace bb::test {

// A loaded game over an in-memory store with the bear screen running. Home is a stand-in that
// counts how often it is opened. The one-time help is marked as seen unless a test wants it.
class SceneBearTest : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        MessageBox::clearRecorded();
        gm().load();
        SC_Bear::registerScene();
        SceneRegistry::add(SC_Bear::kHomeScene, [this](const SceneArgs&) {
            ++homesOpened;
            return Scene::create();
        });
    }
    void TearDown() override {
        MessageBox::clearRecorded();
        GameManagerTest::TearDown();
    }

    // Passing false leaves the help flag as the store has it. The flag is saved before the scene
    // is created, so the new screen already finds it set. A test may call this repeatedly: a
    // running scene is replaced, otherwise the director is started with the new one.
    void open(bool helpSeen = true) {
        if (helpSeen) gm().saveShowedBearHelp();
        Director* director = Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(SceneRegistry::create(SC_Bear::kName));
        else
            director->runWithScene(SceneRegistry::create(SC_Bear::kName));
        // The zero step lets the director take up the new scene without time passing; the second
        // outlasts the opening slide by 0.05 s, so that later taps find the nodes at rest.
        step(0);
        step(SC_Bear::kSlideTime + 0.05f);
    }
    static void step(float dt) { Director::getInstance()->step(dt); }

    // The bear layer of the running scene, or null once it was replaced.
    static SC_Bear* bear() {
        // The layer is found by its type, so its place among the scene's children does not matter.
        const Scene* scene = Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (const auto& child : scene->getChildren())
            if (auto* layer = dynamic_cast<SC_Bear*>(child.get())) return layer;
        return nullptr;
    }
    RefChara& player() { return *gm().getRefPlayerChara(); }
    // What the store holds for the bear, as the next launch would read it.
    RefPtr<RefChara> savedBear() { return gm().loadChara(GameManager::kBearId); }

    static const BearStatusRow& row(const std::string& label) {
        size_t count = 0;
        const BearStatusRow* rows = SC_Bear::statusRows(&count);
        for (size_t i = 0; i < count; ++i)
            if (label == rows[i].label) return rows[i];
        // A wrong label is reported as a failure, yet the first row is still returned, since the
        // reference needs something valid to bind to.
        ADD_FAILURE() << "no status row " << label;
        return rows[0];
    }
    static Node* rowNode(const std::string& label) { return bear()->getWindowKuma()->getChildByName(label); }
    // Label, level and price of a status row, in the order they are shown.
    static std::vector<std::string> rowTexts(const std::string& label) {
        std::vector<std::string> out;
        for (const auto& child : rowNode(label)->getChildren())
            if (auto* text = dynamic_cast<Label*>(child.get())) out.push_back(text->getString());
        return out;
    }
    // Looks at direct children alone and keeps their order, which callers rely on when they pick
    // an entry by position.
    template <class T>
    static std::vector<T*> childrenOf(const Node* node) {
        std::vector<T*> out;
        for (const auto& child : node->getChildren())
            if (auto* t = dynamic_cast<T*>(child.get())) out.push_back(t);
        return out;
    }
    static Vec2 centreOf(const Node* node) {
        const Size s = node->getContentSize();
        return node->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    static void tapNode(const Node* node) { tap(centreOf(node)); }
    // Takes the first button in the row; at() throws if the row has none.
    static void tapLevelUp(const std::string& label) { tapNode(childrenOf<Button>(rowNode(label)).at(0)); }

    // --- command stamps ---------------------------------------------------------------------
    static constexpr Vec2 kConfirmOk{440, 400};
    // Both dialog buttons are hit by fixed position, not looked up: same height, 120 to either
    // side of x = 320.
    static constexpr Vec2 kConfirmNo{200, 400};

    // Catalogue indices used by the helpers below are positions in this list.
    StampList catalogue() { return gm().getStampList(); }
    // The first catalogue entry the bear has not equipped.
    size_t firstUnequipped() {
        const StampList all = catalogue();
        for (size_t i = 0; i < all.size(); ++i)
            if (!player().getStampById(all[i]->getStampId())) return i;
        ADD_FAILURE() << "every stamp is equipped";
        return 0;
    }
    // Owns exactly `count` copies of the catalogue stamp at index.
    void own(size_t index, int count) {
        // Clearing before adding makes the count absolute: with 3 copies held, own(i, 1) leaves 1,
        // not 4. A count of 0 leaves the stamp without copies.
        const RefStamp& stamp = *catalogue().at(index);
        gm().clearStampNum(stamp);
        gm().addStampNum(stamp, count);
    }

    static std::vector<Sprite*> stampSlots() {
        // A missing bar gives an empty list, so a size check fails in the test where a null access
        // would crash.
        const Node* bar = bear()->getWindowKuma()->getChildByName(SC_Bear::kStampBarName);
        return bar ? childrenOf<Sprite>(bar) : std::vector<Sprite*>{};
    }
    static void tapStampSlot(size_t slot) {
        tapNode(stampSlots().at(slot));
        // Waits out the slide to the stamp window, so a following tap meets its final position.
        step(SC_Bear::kSlideTime + 0.05f);
    }
    static Node* stampWindow() { return bear()->getWindowStamp(); }
    template <class T>
    static T* stampPart(const char* name) {
        return dynamic_cast<T*>(stampWindow()->getChildByName(name));
    }
    static std::string stampText(const char* name) { return stampPart<Label>(name)->getString(); }
    static bool shown(const char* button) { return stampPart<Button>(button)->isVisible(); }
    // Scrolls the catalogue to the stamp's row and taps it.
    static void tapCatalogue(size_t index) {
        // The catalogue has four cells to a list row: index 6 is row 6 / 4 = 1, cell 6 % 4 = 2.
        // The row is scrolled into view first, because the touch goes to wherever the cell is on
        // screen.
        ListView* list = childrenOf<ListView>(stampWindow()).at(0);
        list->jumpToItem(index / 4);
        step(0);
        tapNode(childrenOf<Button>(list->getItem(index / 4)).at(index % 4));
    }

    // The texts of the dialog opened last on the bear screen.
    static std::vector<std::string> lastDialogTexts() {
        // Relies on the dialog being the newest child of the bear layer. If none is open, this
        // reads whichever child happens to be last.
        std::vector<std::string> out;
        for (const Label* text : childrenOf<Label>(bear()->getChildren().back().get()))
            out.push_back(text->getString());
        return out;
    }

    static std::string fileName(const Sprite* sprite) {
        if (!sprite || !sprite->getTexture()) return "";
        const std::string& path = sprite->getTexture()->getSourcePath();
        // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so a bare file name
        // comes back whole.
        return path.substr(path.find_last_of('/') + 1);
    }

    // --- allies ----------------------------------------------------------------------------
    // The first `count` enemies of the bestiary that can ever join.
    std::vector<RefChara*> recruitable(size_t count) {
        // The pointers do not keep the enemies alive. If too few qualify, the test is marked
        // failed but continues with the shorter list.
        std::vector<RefChara*> out;
        for (const auto& enemy : gm().getEnemyList())
            if (enemy->getLimitKill() > 0 && out.size() < count) out.push_back(enemy.get());
        EXPECT_EQ(out.size(), count) << "too few Ma that can join";
        return out;
    }
    size_t enemyIndex(const RefChara* enemy) {
        const CharaList all = gm().getEnemyList();
        // Compares ids, not addresses, so another object for the same enemy is found too.
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i]->getCharaId() == enemy->getCharaId()) return i;
        ADD_FAILURE() << "not in the bestiary: " << enemy->getCharaId();
        return 0;
    }
    static std::vector<Button*> nakamaSlots() {
        const Node* bar = bear()->getWindowKuma()->getChildByName(SC_Bear::kNakamaBarName);
        return bar ? childrenOf<Button>(bar) : std::vector<Button*>{};
    }
    static void tapNakamaSlot(size_t slot) {
        tapNode(nakamaSlots().at(slot));
        step(SC_Bear::kSlideTime + 0.05f);
    }
    static ListView* enemyList() { return childrenOf<ListView>(bear()->getWindowEnemy()).at(0); }
    // List rows follow the bestiary order one to one, so the bestiary index is also the row index.
    Node* enemyItem(const RefChara* enemy) { return enemyList()->getItem(enemyIndex(enemy)); }
    Color3B nameColour(const RefChara* enemy) {
        // Alpha is dropped so the result can be compared with a plain Color3B.
        const Color4B c = dynamic_cast<Label*>(enemyItem(enemy)->getChildByName("txName"))->getTextColor();
        return {c.r, c.g, c.b};
    }
    void tapEnemy(const RefChara* enemy) {
        enemyList()->jumpToItem(enemyIndex(enemy));
        step(0);
        tapNode(enemyItem(enemy));
        step(0);
    }
    // The popup hangs on the base sprite, not on the enemy window. The two helpers below use it
    // unchecked, so it must be open when they are called.
    static Node* popup() { return bear()->getSpBase()->getChildByName(SC_Bear::kEnemyPopupName); }
    static std::string popupText(const char* name) {
        return dynamic_cast<Label*>(popup()->getChildByName(name))->getString();
    }
    static Button* popupButton(const char* name) {
        return dynamic_cast<Button*>(popup()->getChildByName(name));
    }

    // Google Test builds a new fixture object for each test, so the count starts at zero every
    // time.
    int homesOpened = 0;
};

}  // namespace bb::test
