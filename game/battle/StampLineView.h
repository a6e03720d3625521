#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Sprite.h"
#include "game/stamps/RefStamp.h"

namespace bb {

// Outcome mark of a stamp row.
enum STAMP_RESULT : int {
    STAMP_RESULT_HIT = 0,
    STAMP_RESULT_CANCEL = 2,
};

// The battle's backdrop and running log: stamp rows and speech bubbles, the player's on the
// left and the enemy's on the right.
//
// TEMPORARY minimal form: it keeps the rows, their numbers and marks and shows the texts
// plainly, without the scenery, the rising log or the bubbles. The line view proper replaces
// this file with the same calls.
class StampLineView : public Sprite {
public:
    static RefPtr<StampLineView> create();
    bool init() override;

    // A stamp row; returns its row number (the first row of a scene is 1).
    int addStamp(RefStamp* stamp, bool isPlayer);
    int addStampPlayer(RefStamp* stamp) { return addStamp(stamp, true); }
    int addStampEnemy(RefStamp* stamp) { return addStamp(stamp, false); }
    // A spoken line; an empty text posts nothing.
    void addMsg(const std::string& text, bool isPlayer, Color4B color);
    void addMsg(const std::string& text, bool isPlayer) { addMsg(text, isPlayer, Color4B(0, 0, 0, 255)); }
    void addMsgPlayer(const std::string& text) { addMsg(text, true); }
    void addMsgPlayer(const std::string& text, Color4B color) { addMsg(text, true, color); }
    void addMsgEnemy(const std::string& text) { addMsg(text, false); }
    void addMsgEnemy(const std::string& text, Color4B color) { addMsg(text, false, color); }
    // Marks row `row`; nothing for an unknown row or result.
    void setStampResult(int row, STAMP_RESULT result);
    // Swaps the scenery (not shown by this minimal form).
    void changeBg(const std::string& name);

    virtual std::vector<RefPtr<RefStamp>> getStampList() const { return stampList_; }
    virtual Sprite* getSpStampBase() const { return spStampBase_.get(); }
    virtual int getIndex() const { return index_; }

private:
    std::vector<RefPtr<RefStamp>> stampList_;
    RefPtr<Sprite> spStampBase_;
    float positionY_ = 550;
    int index_ = 0;
};

}  // namespace bb
