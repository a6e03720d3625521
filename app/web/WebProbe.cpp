// What automation of the browser build reads (the browser tests, a player's bug report): the running
// layer, where its buttons are on the page, the money and the saved progress. Read-only.
// window.Module._bb_web_probe() returns a pointer to JSON text; the page wraps it as bbProbe().

#include <emscripten.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/SdlView.h"
#include "engine/scene/Scene.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/Services.h"
#include "game/battle/SC_Main.h"
#include "game/core/GameManager.h"
#include "game/scenes/SC_Home.h"
#include "game/scenes/SC_Story.h"
#include "game/scenes/SC_Title.h"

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

std::string layerButtons(Node* layer) {
    std::string out;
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
        out += ",\"summon\":" +
               (battle->isNakamaButtonLit() ? pagePoint(battle->getBtnNakama1()) : std::string("null"));
    } else if (auto* home = dynamic_cast<SC_Home*>(layer)) {
        out += ",\"tree\":" + pagePoint(home->getBtnTree());
        out += formatString(",\"hanging\":%d", home->getHangingCoinCount());
        out += std::string(",\"badge\":") + (home->hasTopicBadge() ? "true" : "false");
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
    text += layerButtons(layer) + "}";
    return text.c_str();
}
