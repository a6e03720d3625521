// What automation of the browser build reads (the browser tests, a player's bug report): the running
// layer, where its buttons are on the page, the money, the statuses, the language and the saved
// progress; read-only. window.Module._bb_web_probe() returns a pointer to JSON text; the page wraps it
// as bbProbe(). One action besides: _bb_web_probe_share(), the share the battle result offers.

#include <emscripten.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/SdlView.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/Screenshot.h"
#include "engine/services/Services.h"
#include "game/battle/SC_Main.h"
#include "game/core/GameManager.h"
#include "game/core/Lang.h"
#include "game/scenes/GameHeader.h"
#include "game/scenes/SC_Bear.h"
#include "game/scenes/SC_Home.h"
#include "game/scenes/SC_Story.h"
#include "game/scenes/SC_Title.h"
#include "game/scenes/SettingsDialog.h"
#include "game/scenes/Utils.h"
#include "game/services/SnsInterface.h"

namespace bb {
namespace {

Node* runningLayer() {
    const Scene* scene = Director::getInstance()->getRunningScene();
    return scene && scene->getChildrenCount() >= 2 ? scene->getChildren()[1].get() : nullptr;
}

// The centre of node in page (CSS) pixels, as "[x,y]"; "null" when it is not on screen.
std::string pagePoint(const Node* node) {
    Application* app = Application::getInstance();
    if (!node || !node->isVisible() || !app || !app->getView()) return "null";
    const Size size = node->getContentSize();
    const Vec2 page =
        app->getView()->designToWindow(node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}));
    return formatString("[%.1f,%.1f]", page.x, page.y);
}

template <class T>
T* firstChildOf(const Node* parent) {
    if (!parent) return nullptr;
    for (const auto& child : parent->getChildren())
        if (auto* hit = dynamic_cast<T*>(child.get())) return hit;
    return nullptr;
}

// The close button of the dialog over the layer (a help picture, a message), or null.
std::string dialogClose(const Node* layer) {
    const Node* dialog = nullptr;
    for (const auto& child : layer->getChildren())
        if (child->getLocalZOrder() == Utils::kDialogZOrder) dialog = child.get();
    return dialog ? pagePoint(firstChildOf<Button>(dialog)) : std::string("null");
}

// The status window's rows, top to bottom: each raise button, the level the row shows and the
// price of the next raise.
std::string bearRows(const SC_Bear* bear) {
    std::string raise, shown, prices;
    const RefChara* player = GameManager::getInstance()->getRefPlayerChara();
    const Node* window = bear->getWindowKuma();
    size_t count = 0;
    const BearStatusRow* rows = SC_Bear::statusRows(&count);
    for (size_t i = 0; i < count; ++i) {
        const Node* row = window ? window->getChildByName(rows[i].label) : nullptr;
        // The row's second text is its level (the first is its name).
        const Label* level = nullptr;
        int texts = 0;
        for (const auto& child : row ? row->getChildren() : std::vector<RefPtr<Node>>{})
            if (auto* label = dynamic_cast<const Label*>(child.get()); label && ++texts == 2) level = label;
        raise += (i ? "," : "") + pagePoint(firstChildOf<Button>(row));
        shown += (i ? "," : "") + (level ? level->getString() : std::string("null"));
        if (player)
            prices += formatString("%s%d", i ? "," : "",
                                   SC_Bear::statusPrice((player->*rows[i].status)()->getMax(), rows[i]));
    }
    // Settled: the window has slid in, so the buttons stay where they are reported.
    const bool settled = window && window->getPosition().x == SC_Bear::kWindowShown.x;
    return ",\"raise\":[" + raise + "],\"shown\":[" + shown + "],\"prices\":[" + prices +
           "],\"back\":" + pagePoint(bear->getBtnEnemy()) + ",\"settled\":" + (settled ? "true" : "false");
}

const SettingsDialog* findSettings(const Node* node) {
    if (auto* dialog = dynamic_cast<const SettingsDialog*>(node)) return dialog;
    for (const auto& child : node->getChildren())
        if (const SettingsDialog* dialog = findSettings(child.get())) return dialog;
    return nullptr;
}

// While the settings are open: each language's button, by code.
std::string settingsLanguages(const Node* layer) {
    const SettingsDialog* dialog = findSettings(layer);
    if (!dialog) return "null";
    std::string out;
    const auto& languages = Lang::languages();
    for (size_t i = 0; i < languages.size(); ++i)
        out += formatString("%s\"%s\":", i ? "," : "", languages[i].code) +
               pagePoint(dialog->getLanguageButton(i));
    return "{" + out + "}";
}

std::string layerButtons(Node* layer) {
    std::string out = ",\"close\":" + dialogClose(layer) + ",\"languages\":" + settingsLanguages(layer);
    if (auto* story = dynamic_cast<SC_Story*>(layer)) {
        out += ",\"next\":" + pagePoint(story->getBtnNext());
    } else if (auto* title = dynamic_cast<SC_Title*>(layer)) {
        out +=
            ",\"title\":" + (title->isWaitingForTouch() ? pagePoint(title->getRoot()) : std::string("null"));
    } else if (auto* battle = dynamic_cast<SC_Main*>(layer)) {
        // The stamp buttons that are charged now, and the summon button while it is lit.
        std::string charged;
        for (const Node* button : battle->chargedStampButtons())
            charged += (charged.empty() ? "" : ",") + pagePoint(button);
        out += ",\"stamps\":[" + charged + "]";
        GameHeader* header = battle->getSpHeader();
        out += ",\"pause\":" + pagePoint(header ? header->getBtnPause() : nullptr);
        out += ",\"summon\":" +
               (battle->isNakamaButtonLit() ? pagePoint(battle->getBtnNakama1()) : std::string("null"));
    } else if (auto* home = dynamic_cast<SC_Home*>(layer)) {
        out += ",\"tree\":" + pagePoint(home->getBtnTree());
        out += formatString(",\"hanging\":%d", home->getHangingCoinCount());
        out += std::string(",\"badge\":") + (home->hasTopicBadge() ? "true" : "false");
        out += ",\"bear\":" + pagePoint(home->getBtnKuma());
    } else if (auto* bear = dynamic_cast<SC_Bear*>(layer)) {
        out += bearRows(bear);
    }
    return out;
}

}  // namespace
}  // namespace bb

extern "C" EMSCRIPTEN_KEEPALIVE const char* bb_web_probe() {
    using namespace bb;
    static std::string text;
    Node* layer = runningLayer();
    const PreferenceStore& save = Services::preferences();
    text = formatString("{\"layer\":\"%s\",\"money\":%d,\"savedMoney\":%d,\"stage02Clear\":%s",
                        layer ? layer->getName().c_str() : "",
                        GameManager::getInstance() ? GameManager::getInstance()->getMoney() : -1,
                        save.getInt(GameManager::GAME_STATUS_MONEY, -1),
                        save.getBool("mission_mission01_stage_stage02_clear", false) ? "true" : "false");
    // The player's statuses in memory (HP, ATK, DEF, MA maxima), as the bear screen's rows.
    std::string statuses;
    const RefChara* player =
        GameManager::getInstance() ? GameManager::getInstance()->getRefPlayerChara() : nullptr;
    size_t count = 0;
    const BearStatusRow* rows = SC_Bear::statusRows(&count);
    for (size_t i = 0; player && i < count; ++i)
        statuses += formatString("%s%d", i ? "," : "", (player->*rows[i].status)()->getMax());
    text += ",\"statuses\":[" + statuses + "]";
    text += ",\"language\":\"" + Lang::current() + "\"";
    text += (layer ? layerButtons(layer) : std::string()) + "}";
    return text.c_str();
}

// Automation: what the battle result's share button does, in short: a screenshot of the next frame,
// then the game's share call with it (Web Share, or the download and the compose page).
extern "C" EMSCRIPTEN_KEEPALIVE void bb_web_probe_share() {
    bb::Services::screenshot().capture("share_check.jpg", [](bool ok, const std::string& path) {
        bb::SnsInterface::share("web share check", "#check", ok ? path : "");
    });
}
