#pragma once

#include "engine/base/Color.h"
#include "engine/base/WeakPtr.h"
#include "engine/scene/Sprite.h"
#include "game/stamps/RefStamp.h"

namespace bb {

// One command stamp in the battle's stamp panel: a dark square with the stamp's picture and name, a
// meter rising behind it as the stamp charges, a mark over it while it cannot be played, and
// a flourish once per charge when it is full. The panel owns the button; the button only
// points at its stamp.
class StampButton : public Sprite {
public:
    static constexpr Size kSize{370, 320};
    static constexpr Color3B kBackColor{5, 19, 38};
    static constexpr Color3B kMeterColor{255, 215, 0};
    static constexpr Color3B kMeterFullColor{255, 0, 0};
    static constexpr Color3B kMeterPlayingColor{255, 235, 200};
    static constexpr float kRestScale = 0.75f;
    static constexpr uint8_t kDimmedOpacity = 100;
    static constexpr const char* kDisabledImage = "stamp_disable.png";
    static constexpr const char* kFrameImage = "frame_stamp.png";
    // The back and the meter: a white card with the frame's rounded corners, tinted.
    static constexpr const char* kBackImage = "stamp_button_back.png";
    static constexpr const char* kFullSound = "se_sonorail_system49.mp3";
    static constexpr const char* kFullParticle = "particle_girl_cure.plist";
    // The label with the stamp's name, on a plate over the button's foot.
    static constexpr const char* kNameLabel = "txStampName";

    static RefPtr<StampButton> create();

    // Shows the stamp; returns the button itself.
    StampButton* setup(RefStamp* stamp);
    // The meter for the stamp's charge; dimmed while another stamp plays or the battle is
    // locked, red when full.
    void updateMeter(float dt, bool otherPlaying, bool locked);
    // The full-charge flourish (sound, particle, picture grows), once per charge.
    void setFullCharge();
    // The look while this stamp plays; the next full charge may flourish again.
    void setChargeState(float value);
    // The look of an empty charge.
    void setChargeInit(float value);

    virtual RefStamp* getStamp() const { return stamp_.get(); }
    virtual void setStamp(RefStamp* stamp) { stamp_ = stamp; }
    virtual Sprite* getSpStamp() const { return spStamp_.get(); }
    virtual void setSpStamp(Sprite* sprite) { spStamp_ = sprite; }
    virtual Sprite* getSpMeter() const { return spMeter_.get(); }
    virtual void setSpMeter(Sprite* sprite) { spMeter_ = sprite; }
    virtual Sprite* getSpDisabled() const { return spDisabled_.get(); }
    virtual void setSpDisabled(Sprite* sprite) { spDisabled_ = sprite; }
    virtual bool getTimeOuted() const { return timeOuted_; }
    virtual void setTimeOuted(bool shown) { timeOuted_ = shown; }

private:
    bool isFull() const;

    WeakPtr<RefStamp> stamp_;
    // Children of this button, owned through the node tree.
    WeakPtr<Sprite> spStamp_;
    WeakPtr<Sprite> spMeter_;
    WeakPtr<Sprite> spDisabled_;
    bool timeOuted_ = false;
};

}  // namespace bb
