#pragma once

#include <string>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

namespace bb {

// The publisher's other offerings as a list of cards; each opens its web page (an address
// from the settings) in the browser.
class SC_Store : public Layer {
public:
    static constexpr const char* kTitle = "ブルノからのお願い";

    // The name is not used.
    static RefPtr<Scene> createScene(const std::string& name = "");
    // Registers createScene as "SC_Store".
    static void registerScene();
    static RefPtr<SC_Store> create();

    bool init() override;

    ListView* getList() const { return list_.get(); }
    Button* getBackButton() const { return back_.get(); }

    // What selecting card index does: open its page; the coming-soon card does nothing.
    void openItem(long index);
    void goHome();

private:
    void buildBackground();
    void buildHeader();
    void buildList();
    void buildBackButton();

    WeakPtr<ListView> list_;
    WeakPtr<Button> back_;
};

}  // namespace bb
