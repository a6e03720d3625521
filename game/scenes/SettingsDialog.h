#pragma once

#include <vector>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"

namespace bb {

// The pause menu the header opens: the language, music and effect switches (saved as they flip),
// two credit banners, close, and a way home once the opening is over. The game stays paused while it is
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
    // One per language, in Lang::languages() order; the current language's is shown selected.
    Button* getLanguageButton(size_t i) const {
        return i < languages_.size() ? languages_[i].get() : nullptr;
    }

private:
    void buildPanel();
    void buildTitle();
    void buildLanguageButtons();
    void chooseLanguage(const std::string& code);
    void showCurrentLanguage();
    void buildSoundSwitches();
    void buildCredits();
    void buildCloseButton();
    void buildHomeButton();
    void close();
    void confirmGoHome();

    WeakPtr<Sprite> panel_;
    WeakPtr<CheckBox> switches_[2];  // BGM, SE
    WeakPtr<Button> home_;
    std::vector<WeakPtr<Button>> languages_;
};

}  // namespace bb
