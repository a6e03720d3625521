#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/core/TextRasterizer.h"
#include "engine/scene/Sprite.h"
#include "game/battle/GameTimer.h"
#include "game/battle/LayerManager.h"
#include "game/stamps/RefStamp.h"

namespace bb {

class BackGroundSprite;
class Motion;

// Outcome mark of a stamp row.
enum STAMP_RESULT : int {
    STAMP_RESULT_HIT = 0,
    STAMP_RESULT_CANCEL = 2,
};

// The battle's backdrop and running log. Back to front: the sky, the scrolling scenery of the
// current stage, and the log — stamp rows and speech bubbles, the player's on the left and the
// enemy's on the right. Every new entry settles at the same screen height and pushes the
// earlier ones up, like a chat.
class StampLineView : public Sprite {
public:
    // Height of the screen at which every new entry comes to rest.
    static constexpr float kRestHeight = 500;

    static RefPtr<StampLineView> create();
    ~StampLineView() override;
    bool init() override;
    // Steps the scenery, at most once per frame.
    void update(float dt) override;

    // --- properties -----------------------------------------------------------------
    // Every stamp added to the log, in order; a stamp played twice is listed twice.
    virtual std::vector<RefPtr<RefStamp>> getStampList() const { return stampList_; }
    virtual void setStampList(std::vector<RefPtr<RefStamp>> list) { stampList_ = std::move(list); }
    // Base height inside SpStampBase below which the next entry goes; it only decreases.
    virtual float getStampPositionY() const { return stampPositionY_; }
    virtual void setStampPositionY(float y) { stampPositionY_ = y; }
    virtual Sprite* getSpBack() const { return spBack_.get(); }
    virtual void setSpBack(Sprite* sprite) { spBack_ = RefPtr<Sprite>(sprite); }
    // The container of all log entries; it rises as entries are added.
    virtual Sprite* getSpStampBase() const { return spStampBase_.get(); }
    virtual void setSpStampBase(Sprite* sprite) { spStampBase_ = RefPtr<Sprite>(sprite); }
    // Stamp rows added so far; also the tag of the newest row.
    virtual int getIndex() const { return index_; }
    virtual void setIndex(int index) { index_ = index; }
    // The scenery layers.
    virtual LayerManager* getBgBase() const { return bgBase_.get(); }
    virtual void setBgBase(LayerManager* layers) { bgBase_ = RefPtr<LayerManager>(layers); }
    // The scenery step timer.
    virtual GameTimer* getTimer() const { return timer_.get(); }
    virtual void setTimer(std::unique_ptr<GameTimer> timer) { timer_ = std::move(timer); }
    // Side of the newest entry (true: the player's).
    virtual bool getPrevStampPlayer() const { return prevStampPlayer_; }
    virtual void setPrevStampPlayer(bool isPlayer) { prevStampPlayer_ = isPlayer; }

    // --- the log --------------------------------------------------------------------
    // A stamp row; returns its row number (the first row of a scene is 1), -1 for no stamp.
    int addStamp(RefStamp* stamp, bool isPlayer);
    int addStampPlayer(RefStamp* stamp) { return addStamp(stamp, true); }
    int addStampEnemy(RefStamp* stamp) { return addStamp(stamp, false); }
    // A speech bubble; an empty text posts nothing.
    void addMsg(const std::string& text, bool isPlayer, Color4B color);
    void addMsg(const std::string& text, bool isPlayer) { addMsg(text, isPlayer, Color4B(0, 0, 0, 255)); }
    void addMsgPlayer(const std::string& text) { addMsg(text, true); }
    void addMsgPlayer(const std::string& text, Color4B color) { addMsg(text, true, color); }
    void addMsgEnemy(const std::string& text) { addMsg(text, false); }
    void addMsgEnemy(const std::string& text, Color4B color) { addMsg(text, false, color); }
    // A bubble's text laid out and rendered now, so showing it later costs no glyph loading.
    static RefPtr<TextRasterizer::Prepared> prepareMsg(const std::string& text, Color4B color);
    // Loads the glyphs of up to `count` more characters of a bubble's text (see
    // TextRasterizer::loadGlyphs); returns where to go on from.
    static size_t loadMsgGlyphs(const std::string& text, size_t from, int count);
    // Adds an outcome mark to row `row`; nothing for an unknown row or result.
    void setStampResult(int row, STAMP_RESULT result);

    // --- scenery --------------------------------------------------------------------
    // Swaps the scenery for a boss ("lion", "madagascar", "manjusaka", "marcchagall",
    // "marimo"); any other name is a picture file that replaces the sky.
    void changeBg(const std::string& name);
    // The pictures changeBg(name) brings in (none for a name that only swaps the sky).
    static std::vector<std::string> sceneryPictures(const std::string& name);

private:
    // Raises the log by step and returns the height at which the new entry goes.
    float pushEntry(float step);
    void dropEntriesAboveScreen();
    float stepAfter(bool isPlayer, float sameSide, float otherSide);

    void buildScenery();
    void addPassingPaintings(BackGroundSprite* gallery, int stageIndex);
    RefPtr<BackGroundSprite> addSceneryLayer(const char* file, Vec2 ratio, int tag, Vec2 at);

    // How the old scenery leaves and the new one arrives in changeBg.
    void sinkOldScenery();
    void retreatOldScenery();
    void fadeOutGallery();
    void riseNewScenery(int firstTag, int count);
    void arriveNewScenery(int firstTag, int count);
    void fadeInPainting(int tag);
    void replaceSky(const std::string& file);
    // Runs the steps on BgBase's layer `tag`, if there is one.
    void runOnLayer(int tag, const Motion& steps);

    std::vector<RefPtr<RefStamp>> stampList_;
    float stampPositionY_ = 550;
    RefPtr<Sprite> spBack_;
    RefPtr<Sprite> spStampBase_;
    // Every line said so far, kept laid out and drawn: a font keeps few glyphs loaded (a slot per
    // glyph number's last byte), so a line said again would often load its glyphs again.
    std::map<std::pair<std::string, uint32_t>, RefPtr<TextRasterizer::Prepared>> said_;
    int index_ = 0;
    RefPtr<LayerManager> bgBase_;
    std::unique_ptr<GameTimer> timer_;
    bool prevStampPlayer_ = true;
};

}  // namespace bb
