#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace bb {

class Sprite;

// A two-state box: the off picture, or the on picture when selected. A tap (a touch
// that begins and ends on it) flips the state and reports the change; setSelected
// changes the state quietly. Its size is the off picture's.
class CheckBox : public Widget {
public:
    enum class EventType { Selected, Unselected };
    using EventCallback = std::function<void(CheckBox*, EventType)>;

    static RefPtr<CheckBox> create(const std::string& offImage, const std::string& onImage);
    using Widget::init;
    bool init(const std::string& offImage, const std::string& onImage);

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void addEventListener(EventCallback callback) { callback_ = std::move(callback); }

    Sprite* getOffSprite() const { return off_; }
    Sprite* getOnSprite() const { return on_; }

protected:
    void onClicked() override;

private:
    void updateLook();

    Sprite* off_ = nullptr;
    Sprite* on_ = nullptr;
    bool selected_ = false;
    EventCallback callback_;
};

}  // namespace bb
