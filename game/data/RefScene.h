#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "game/core/Lang.h"

namespace bb {

// One page of a story: a picture, its lines and optional cues.
class RefScene : public Ref {
public:
    // Bgm value that pauses the music instead of naming a file.
    static constexpr const char* kBgmStop = "stop";
    // Effect: the picture zooms in from twice its size.
    static constexpr const char* kEffectOverIn = "overin";

    static RefPtr<RefScene> create();
    bool init() { return true; }

    virtual std::string getText() const { return tr(text_); }
    virtual void setText(const std::string& text) { text_ = text; }
    virtual std::string getImg() const { return img_; }
    virtual void setImg(const std::string& img) { img_ = img; }
    virtual std::string getBgm() const { return bgm_; }
    virtual void setBgm(const std::string& bgm) { bgm_ = bgm; }
    virtual std::string getSe() const { return se_; }
    virtual void setSe(const std::string& se) { se_ = se; }
    virtual std::string getEffect() const { return effect_; }
    virtual void setEffect(const std::string& effect) { effect_ = effect; }

private:
    std::string text_, img_, bgm_, se_, effect_;
};

using SceneList = std::vector<RefPtr<RefScene>>;

}  // namespace bb
