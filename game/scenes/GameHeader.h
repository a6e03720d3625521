#pragma once

#include <string>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace bb {

// The bar across the top of the menu scenes: title, money, and the pause (settings) and help
// buttons that a scene may show. Build it with GameManager::setupHeader. A scene that shows the
// pause or help button must set BaseNode, where the header puts its dialogs.
class GameHeader : public Sprite {
public:
    static constexpr int kTagTitle = 1;
    static constexpr int kTagMoney = 2;
    static constexpr int kZOrder = 10000;
    static constexpr const char* kImage = "line_header.png";

    static RefPtr<GameHeader> create();
    bool init() override;

    // The parts are children of the bar; these are links to them.
    virtual Label* getTxTitle() const { return txTitle_.get(); }
    virtual void setTxTitle(Label* label) { txTitle_ = label; }
    virtual Label* getTxMoney() const { return txMoney_.get(); }
    virtual void setTxMoney(Label* label) { txMoney_ = label; }
    virtual Node* getBaseNode() const { return baseNode_.get(); }
    virtual void setBaseNode(Node* node) { baseNode_ = node; }
    virtual int getKey() const { return key_; }
    virtual void setKey(int key) { key_ = key; }
    virtual Button* getBtnMoney() const { return btnMoney_.get(); }
    virtual void setBtnMoney(Button* button) { btnMoney_ = button; }
    virtual Button* getBtnPause() const { return btnPause_.get(); }
    virtual void setBtnPause(Button* button) { btnPause_ = button; }
    virtual Button* getBtnHelp() const { return btnHelp_.get(); }
    virtual void setBtnHelp(Button* button) { btnHelp_ = button; }

    // Writes the amount into the money text and pops it (what addMoney shows).
    void showMoney(int money);
    // An image popup over the scene; closing it resumes the game.
    void showSimpleDialog(const std::string& image);
    // The settings dialog: sound switches, credits, close and (after the opening) home.
    void showHelpDialog();

private:
    void buildTitle();
    void buildMoney();
    void buildButtons();
    void onPause();

    WeakPtr<Label> txTitle_;
    WeakPtr<Label> txMoney_;
    WeakPtr<Node> baseNode_;
    int key_ = 0;
    WeakPtr<Button> btnMoney_;
    WeakPtr<Button> btnPause_;
    WeakPtr<Button> btnHelp_;
};

}  // namespace bb
