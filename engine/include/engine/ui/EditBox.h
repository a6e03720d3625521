#pragma once

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/WeakPtr.h"
#include "engine/ui/Widget.h"

namespace bb {

class DrawNode;
class Label;
class Scale9Sprite;

// A one-line text box on a nine-slice background. A tap on it starts editing: typed
// text arrives through the dispatcher's text events, Backspace deletes the last
// character, Return (or Keypad Enter) and Escape finish, and so does a touch anywhere
// else. One box edits at a time. In numeric mode only the digits 0-9 are taken. The
// maximum length counts characters (UTF-8 code points); 0 means no limit.
class EditBox : public Widget {
public:
    enum class InputMode { Any, Numeric };
    static constexpr const char* kDefaultFont = "fonts/JKG-M_3.ttf";
    static constexpr float kDefaultFontSize = 36;
    static constexpr float kPadding = 12;  // text inset from the left edge

    // capInsets: the stretchable centre of the background picture, in its pixels.
    static RefPtr<EditBox> create(Size size, const std::string& backgroundFile,
                                  const Rect& capInsets = Rect());
    using Widget::init;
    bool init(Size size, const std::string& backgroundFile, const Rect& capInsets);

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setFontName(const std::string& fontFile);
    void setFontSize(float size);
    void setFontColor(Color4B color);
    Color4B getFontColor() const { return fontColor_; }
    void setPlaceholderFontColor(Color4B color);
    void setMaxLength(int characters);
    int getMaxLength() const { return maxLength_; }
    void setInputMode(InputMode mode) { mode_ = mode; }
    InputMode getInputMode() const { return mode_; }

    void beginEditing();
    void endEditing();
    bool isEditing() const { return editing_; }

    // Every callback receives the box; onTextChanged follows each typed change.
    std::function<void(EditBox*)> onEditingBegan;
    std::function<void(EditBox*, const std::string& text)> onTextChanged;
    std::function<void(EditBox*)> onEditingEnded;
    std::function<void(EditBox*)> onReturn;

    void setContentSize(Size s) override;
    void onExit() override;

    Label* getTextLabel() const { return label_; }
    Scale9Sprite* getBackground() const { return background_; }
    Node* getCaret() const;

    // The caret blinks with this period, shown in the first half of each.
    static constexpr float kCaretPeriod = 1.0f;

protected:
    ~EditBox() override;
    void onClicked() override;

private:
    void typeText(const std::string& utf8);
    void onKey(const std::string& key);
    void stopEditing(bool notify);
    void refreshLabel();
    void layoutContent();
    std::string accepted(const std::string& utf8) const;
    template <class Fn, class... Args>
    void call(const Fn& fn, const Args&... args);

    Scale9Sprite* background_ = nullptr;
    Label* label_ = nullptr;
    DrawNode* caret_ = nullptr;
    std::string text_, placeholder_;
    Color4B fontColor_{255, 255, 255, 255};
    Color4B placeholderColor_{166, 166, 166, 255};
    int maxLength_ = 0;
    InputMode mode_ = InputMode::Any;
    bool editing_ = false;
    float caretClock_ = 0;
    RefPtr<EventListenerTextInput> textListener_;
    RefPtr<EventListenerKeyboard> keyListener_;
    RefPtr<EventListenerTouchOneByOne> outsideListener_;  // ends editing on touches elsewhere
};

}  // namespace bb
