#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/base/WeakPtr.h"
#include "engine/scene/Sprite.h"

namespace bb {

// One endlessly scrolling background layer: two copies of one picture that leapfrog
// each other as the layer moves. An empty layer (no picture) ignores moves.
class BackGroundSprite : public Sprite {
public:
    // The design height: a copy that rises above it goes back below the other.
    static constexpr float kDesignHeight = 1136.0f;

    static RefPtr<BackGroundSprite> create();
    // Copies of file placed for scrolling along (ratioX, ratioY); selfMove also moves the
    // layer node itself.
    static RefPtr<BackGroundSprite> create(const std::string& file, double ratioX, double ratioY,
                                           bool selfMove);

    bool init() override;
    bool init(const std::string& file, double ratioX, double ratioY, bool selfMove);

    virtual Vec2 getSpeedRatio() const { return speedRatio_; }
    virtual void setSpeedRatio(Vec2 ratio) { speedRatio_ = ratio; }
    virtual bool getSelfMove() const { return selfMove_; }
    virtual void setSelfMove(bool selfMove) { selfMove_ = selfMove; }
    // The leading copy, or null for an empty layer.
    virtual Sprite* getBg1() const { return bg1_.get(); }
    virtual void setBg1(Sprite* sprite) { bg1_ = sprite; }
    // The trailing copy, or null.
    virtual Sprite* getBg2() const { return bg2_.get(); }
    virtual void setBg2(Sprite* sprite) { bg2_ = sprite; }

    // Moves the pictures by (dx, dy) times the speed ratio and keeps them seamless.
    void move(float dx, float dy);

private:
    RefPtr<Sprite> addCopy(const std::string& file);
    void leapfrogHorizontally();
    void leapfrogVertically();
    void swapCopies();

    Vec2 speedRatio_;
    bool selfMove_ = false;
    WeakPtr<Sprite> bg1_, bg2_;
};

}  // namespace bb
