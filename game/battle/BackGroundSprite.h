#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Sprite.h"

namespace bb {

// One scrolling background layer: two copies of a picture that leapfrog each other so the
// picture repeats without end. A layer made without a picture is an empty container.
class BackGroundSprite : public Sprite {
public:
    // An empty layer: move does nothing.
    static RefPtr<BackGroundSprite> create();
    static RefPtr<BackGroundSprite> create(const std::string& file, double ratioX, double ratioY, bool selfMove);
    bool init() override;
    bool init(const std::string& file, double ratioX, double ratioY, bool selfMove);

    virtual Vec2 getSpeedRatio() const { return speedRatio_; }
    virtual void setSpeedRatio(Vec2 ratio) { speedRatio_ = ratio; }
    virtual bool getSelfMove() const { return selfMove_; }
    virtual void setSelfMove(bool selfMove) { selfMove_ = selfMove; }
    virtual Sprite* getBg1() const { return bg1_.get(); }
    virtual void setBg1(Sprite* sprite) { bg1_ = sprite; }
    virtual Sprite* getBg2() const { return bg2_.get(); }
    virtual void setBg2(Sprite* sprite) { bg2_ = sprite; }

    // Moves the pictures by (dx, dy) times the speed ratio.
    void move(float dx, float dy);

private:
    Vec2 speedRatio_;
    bool selfMove_ = false;
    WeakPtr<Sprite> bg1_;
    WeakPtr<Sprite> bg2_;
};

}  // namespace bb
