#pragma once

#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace bb {

// A small tour of the engine: sprites, labels in the game font, shapes, a nine-slice
// panel, a clipped picture, animation and a bear that reacts to clicks.
class ShowcaseScene : public Layer {
public:
    static RefPtr<Scene> createScene();
    static RefPtr<ShowcaseScene> create();

    bool init() override;

private:
    void buildBackground();
    void buildTitle();
    void buildBear();
    void buildFlowers();
    void buildClippedPicture();
    void buildPanel();
    void buildDamageNumber();
    void listenForClicks();
    void onBearClicked();

    Sprite* bear_ = nullptr;
    Label* clicks_ = nullptr;
    int clickCount_ = 0;
};

}  // namespace bb
