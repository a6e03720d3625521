#pragma once

#include <string>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/data/RefStory.h"

namespace bb {

// Plays a picture-and-text story one scene per tap of the next button, then goes where the
// game manager's mission state says: the battle (with a zoom), home, the title, or for a
// story-only visit the free first gacha draw or home.
class SC_Story : public Layer {
public:
    static constexpr const char* kEffectOverIn = "overin";
    static constexpr float kOverInScale = 2.0f;
    static constexpr float kOverInTime = 0.3f;
    static constexpr const char* kBattleSound = "se_sonorail_explosion05.mp3";
    static constexpr float kZoomStep = 0.1f;

    // The name is not used.
    static RefPtr<Scene> createScene(const std::string& name = "");
    // Registers createScene as "SC_Story".
    static void registerScene();
    static RefPtr<SC_Story> create();

    bool init() override;
    void onEnter() override;

    // --- properties ------------------------------------------------------------------
    virtual RefStory* getRefStory() const { return refStory_.get(); }
    virtual void setRefStory(RefPtr<RefStory> story) { refStory_ = std::move(story); }
    virtual Sprite* getSpImg() const { return spImg_.get(); }
    virtual void setSpImg(Sprite* sprite) { spImg_ = sprite; }
    virtual Label* getText() const { return text_.get(); }
    virtual void setText(Label* label) { text_ = label; }
    virtual Button* getBtnNext() const { return btnNext_.get(); }
    virtual void setBtnNext(Button* button) { btnNext_ = button; }
    // Kept for the skip button the story screen never got.
    virtual Button* getBtnSkip() const { return btnSkip_.get(); }
    virtual void setBtnSkip(Button* button) { btnSkip_ = button; }
    virtual int getIndex() const { return index_; }
    virtual void setIndex(int index) { index_ = index; }

    // The next scene of the story, or what follows once it has none left.
    void showScene();
    void goBattle();
    void goHome();
    void goTitle();
    // Where a story-only visit leads.
    void goOther();

private:
    void buildPicture();
    void buildText();
    void buildNextButton();
    void chooseStory();
    void showSceneAt(int index);
    void finish();
    void zoomIntoBattle();

    RefPtr<RefStory> refStory_;
    WeakPtr<Sprite> spImg_;
    WeakPtr<Label> text_;
    WeakPtr<Button> btnNext_;
    WeakPtr<Button> btnSkip_;
    int index_ = 0;
};

}  // namespace bb
