#pragma once

#include <string>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"

namespace bb {

// The hidden code-entry screen behind the home header's money icon: the right passcode (a
// setting of the build) grants three stamps, once per installation.
class SC_Present : public Layer {
public:
    static constexpr const char* kTitle = "秘密の場所";
    static constexpr const char* kPrompt = "プレゼントコードを入れてね";
    static constexpr const char* kGrantedText = "プレゼントくまー！！！";
    static constexpr const char* kGrantedTitle = "認証成功クマ！";
    static constexpr const char* kRefusedText = "パスコードが違いますクマ";
    static constexpr const char* kRefusedTitle = "通知";
    static constexpr const char* kStampSound = "se_sonorail_onepoint09.mp3";

    // The name is not used.
    static RefPtr<Scene> createScene(const std::string& name = "");
    // Registers createScene as "SC_Present".
    static void registerScene();
    static RefPtr<SC_Present> create();

    bool init() override;

    EditBox* getInput() const { return input_.get(); }
    Button* getOkButton() const { return ok_.get(); }
    Button* getBackButton() const { return back_.get(); }

    // Checks the typed code; grants the present or says it is wrong.
    void submit();
    // One copy of the stamp, and its picture popping in at position after delay.
    void presentStamp(const std::string& stampId, Vec2 position, float delay);
    void goHome();

private:
    void buildBackground();
    void buildHeader();
    void buildPrompt();
    void buildInput();
    void buildOkButton();
    void buildBackButton();

    WeakPtr<EditBox> input_;
    WeakPtr<Button> ok_;
    WeakPtr<Button> back_;
};

}  // namespace bb
