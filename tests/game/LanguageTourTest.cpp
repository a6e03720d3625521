// Every screen and dialog of the game in English, built from the real scenes: no text drawn holds a
// Japanese character, every text the screens ask for is in the catalogues, and no text leaves its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "LabelsOnScreen.h"
#include "SceneFlowFixture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/battle/SC_Main.h"
#include "game/core/Lang.h"
#include "game/data/StampFactory.h"
#include "game/scenes/GameHeader.h"
#include "game/scenes/SC_Bear.h"
#include "game/scenes/SC_Gacha.h"
#include "game/scenes/SC_GachaGirl.h"
#include "game/scenes/SC_Home.h"
#include "game/scenes/SC_Menu.h"
#include "game/scenes/SettingsDialog.h"

namespace bb {
namespace {

// Hiragana, katakana, CJK ideographs and full-width forms, decoded from UTF-8.
bool hasJapanese(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t cp = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
        if ((cp >= 0x3000 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x9FFF) ||
            (cp >= 0xFF00 && cp <= 0xFFEF))
            return true;
        i += length;
    }
    return false;
}

struct Box {
    float left, bottom, right, top;
};
constexpr Box kScreen{0, 0, 640, 1136};
constexpr float kSlack = 2;  // rounding and outline pixels

Box worldBox(const Node& node) {
    const Size size = node.getContentSize();
    const Vec2 a = node.convertToWorldSpace({0, 0});
    const Vec2 b = node.convertToWorldSpace({size.width, size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The frame a text sits in: the nearest picture around it (a button, a panel, a balloon), else the
// screen.
Box frameOf(const Label& label) {
    for (const Node* up = label.getParent(); up; up = up->getParent()) {
        const bool picture = dynamic_cast<const Sprite*>(up) || dynamic_cast<const Scale9Sprite*>(up) ||
                             dynamic_cast<const Button*>(up);
        const Size size = up->getContentSize();
        if (picture && size.width > 0 && size.height > 0) return worldBox(*up);
    }
    return kScreen;
}

bool within(float low, float high, float outerLow, float outerHigh) {
    return low >= outerLow - kSlack && high <= outerHigh + kSlack;
}

// Across, a text stays inside its frame and the screen: English runs longer, not taller. Up and down
// nothing is held, as in Japanese: bar titles straddle their bar's top edge and the battle log scrolls
// its lines out over the top.
bool fits(const Box& text, const Box& frame) {
    return within(text.left, text.right, frame.left, frame.right) &&
           within(text.left, text.right, kScreen.left, kScreen.right);
}

// Windows waiting off screen (slid out to the side) show nothing.
bool offScreen(const Box& b) {
    return b.right <= kScreen.left || b.left >= kScreen.right || b.top <= kScreen.bottom ||
           b.bottom >= kScreen.top;
}

// Each language's button in the settings dialog is titled in that language.
bool isLanguageName(const std::string& text) {
    for (const Lang::Language& language : Lang::languages())
        if (text == language.name) return true;
    return false;
}

class EnglishTour : public test::WholeGameTest {
protected:
    void SetUp() override {
        WholeGameTest::SetUp();
        ASSERT_TRUE(Lang::use("en"));
        Lang::clearRecordedIds();
    }

    // What the screen shows now, checked; stop names the screen in the messages.
    void look(const std::string& stop) {
        for (Label* label : test::labelsOnScreen()) {
            const std::string text = label->getString();
            const Box box = worldBox(*label), frame = frameOf(*label);
            if (offScreen(box)) continue;
            if (hasJapanese(text) && !isLanguageName(text)) japanese_ += "\n  " + stop + ": " + text;
            if (!fits(box, frame))
                outside_ += "\n  " + stop + ": \"" + text + "\" " + describe(box) + " in " + describe(frame);
        }
    }

    void visit(const std::string& stop, const RefPtr<Scene>& scene, float seconds = 1.0f) {
        ASSERT_TRUE(scene) << stop;
        Director::getInstance()->replaceScene(scene);
        run(seconds);
        look(stop);
    }

    template <class T>
    T* on() {
        return layer<T>();
    }

    static std::string describe(const Box& b) {
        return "[" + std::to_string(int(b.left)) + "," + std::to_string(int(b.bottom)) + " - " +
               std::to_string(int(b.right)) + "," + std::to_string(int(b.top)) + "]";
    }

    std::string japanese_, outside_;
};

TEST_F(EnglishTour, EveryScreenShowsOnlyEnglishInsideItsFrames) {
    visit("title", SceneRegistry::create("SC_Title"), 3.0f);
    visit("store", SceneRegistry::create("SC_Store"));
    visit("present", SceneRegistry::create("SC_Present"));

    visit("home", SceneRegistry::create("SC_Home"), 2.0f);
    if (SC_Home* home = on<SC_Home>()) {
        home->showInfoList();
        run(0.5f);
        look("home: news");
    }
    visit("home", SceneRegistry::create("SC_Home"));
    if (SC_Home* home = on<SC_Home>()) {
        home->getSpBase()->addChild(SettingsDialog::create());
        run(0.5f);
        look("home: settings");
    }

    visit("menu", SceneRegistry::create("SC_Menu"));
    if (SC_Menu* menu = on<SC_Menu>()) {
        menu->showWindow(menu->getWindowEvent());
        run(0.5f);
        look("menu: events");
    }

    visit("bear", SceneRegistry::create("SC_Bear"));
    if (SC_Bear* bear = on<SC_Bear>()) {
        bear->createStampList(0, 0);
        run(0.5f);
        look("bear: stamps");
        bear->showStampSalesDialog(0, 0);
        run(0.5f);
        look("bear: sell a stamp");
    }
    visit("bear", SceneRegistry::create("SC_Bear"));
    if (SC_Bear* bear = on<SC_Bear>()) {
        bear->createEnemyList(0, nullptr);
        run(0.5f);
        look("bear: allies");
        const auto enemies = gm().getEnemyList();
        gm().addEnemyInfo(*enemies.front(), 99);
        bear->showEnemyInfo(enemies.front().get(), 0);
        run(0.5f);
        look("bear: ally card");
    }

    visit("gacha shop", SceneRegistry::create("SC_GachaGirl"), 2.0f);
    if (SC_GachaGirl* shop = on<SC_GachaGirl>()) {
        gm().addMoney(5000);
        tapNode(shop->getBtnGachaA());
        run(0.5f);
        look("gacha shop: offer");
    }
    visit("gacha draw", SC_Gacha::createScene(StampFactory::getInstance()->createGacha(GACHA_NORMAL).get()),
          6.0f);

    // Every stage's opening story, page by page, and its battle's first seconds (entrance talk).
    for (const auto& mission : gm().getMissionList()) {
        for (const auto& stage : mission->getStageList()) {
            const std::string where = mission->getId() + "/" + stage->getId();
            select(mission->getId(), stage->getId(), MissionStatus::Opening);
            visit(where + " story", SceneRegistry::create("SC_Story"), 0.5f);
            for (int page = 0; page < 12 && showing() == "SC_Story"; ++page) {
                test::tap({320, 300});
                run(0.6f);
                look(where + " story");
            }
            select(mission->getId(), stage->getId(), MissionStatus::Opening);
            visit(where + " battle", SceneRegistry::create("SC_Main"), 12.0f);
        }
    }

    EXPECT_EQ(japanese_, "") << "texts drawn with Japanese in them";
    EXPECT_EQ(outside_, "") << "texts leaving their frame";
    const auto joined = [](const std::vector<std::string>& ids) {
        std::string out;
        for (const std::string& id : ids) out += "\n  " + id;
        return out;
    };
    EXPECT_EQ(joined(Lang::unknownIds()), "") << "texts missing from ja.po (run tools/lang/extract.py)";
    EXPECT_EQ(joined(Lang::untranslatedIds()), "") << "texts without an English translation";
}

}  // namespace
}  // namespace bb
