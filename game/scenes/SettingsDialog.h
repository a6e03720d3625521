#pragma once

#include "engine/base/WeakPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"

namespace bb {

// The pause menu the header opens: music and effect switches (saved as they flip), two credit
// banners, close, and a way home once the opening is over. The game stays paused while it is
// open; closing it resumes.
class SettingsDialog : public Node {
public:
    static constexpr const char* kPanelImage = "ui_topic_dialog.png";
    static constexpr const char* kHomeConfirmMessage = "このステージをやめて\nホームに戻るクマ？";

    static RefPtr<SettingsDialog> create();
    bool init() override;

    Sprite* getPanel() const { return panel_.get(); }
    CheckBox* getBgmCheckBox() const { return switches_[0].get(); }
    CheckBox* getSeCheckBox() const { return switches_[1].get(); }
    Button* getHomeButton() const { return home_.get(); }

private:
    void buildPanel();
    void buildTitle();
    void buildSoundSwitches();
    void buildCredits();
    void buildCloseButton();
    void buildHomeButton();
    void close();
    void confirmGoHome();

    WeakPtr<Sprite> panel_;
    WeakPtr<CheckBox> switches_[2];  // BGM, SE
    WeakPtr<Button> home_;
};

}  // namespace bb
