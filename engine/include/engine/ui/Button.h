#pragma once

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/ui/Widget.h"

namespace bb {

class Label;
class Sprite;

// A picture button with an optional title. It acts when a touch that began on it ends
// on it (a touch that slides off does nothing) and swallows the touches it takes.
// While pressed it shows the pressed picture, or grows slightly when it has none;
// disabled, it shows the disabled picture (the normal one when there is none) and
// lets touches through. Its size is the normal picture's unless set: a set content
// size stretches the pictures to it.
class Button : public Widget {
public:
    using ClickCallback = std::function<void(Button*)>;
    static constexpr const char* kDefaultTitleFont = "fonts/JKG-M_3.ttf";
    static constexpr float kDefaultTitleSize = 24;
    // Growth of the pressed look when there is no pressed picture.
    static constexpr float kPressedZoom = 1.1f;

    static RefPtr<Button> create(const std::string& normal, const std::string& pressed = "",
                                 const std::string& disabled = "");
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);

    // Empty names leave a picture out.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return titleText_; }
    void setTitleFontName(const std::string& fontFile);
    const std::string& getTitleFontName() const { return titleFont_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleSize_; }
    void setTitleColor(Color3B color);
    Color3B getTitleColor() const { return titleColor_; }
    // Null while the title is empty.
    Label* getTitleLabel() const { return title_; }

    // Called after a touch that began on the button ended on it.
    void addClickEventListener(ClickCallback callback) { click_ = std::move(callback); }

    void setContentSize(Size s) override;
    void setEnabled(bool enabled) override;

    // The pictures (null when not loaded) and the node that holds them with the title.
    Sprite* getNormalSprite() const { return normal_; }
    Sprite* getPressedSprite() const { return pressed_; }
    Sprite* getDisabledSprite() const { return disabled_; }
    Node* getRendererNode() const { return content_; }

protected:
    void onHighlightChanged() override;
    void onClicked() override;

private:
    Sprite* replaceSprite(Sprite* old, const std::string& file);
    void updateTitle();
    void layoutContent();
    void updateLook();

    Node* content_ = nullptr;
    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    Label* title_ = nullptr;
    std::string titleText_;
    std::string titleFont_ = kDefaultTitleFont;
    float titleSize_ = kDefaultTitleSize;
    Color3B titleColor_ = Color3B::white();
    bool sizeSet_ = false;
    ClickCallback click_;
};

}  // namespace bb
