#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "game/core/Lang.h"
#include "game/data/RefScene.h"

namespace bb {

// A picture-and-text story: scenes shown one per tap.
class RefStory : public Ref {
public:
    static RefPtr<RefStory> create();
    bool init() { return true; }

    virtual std::string getTitle() const { return tr(title_); }
    virtual void setTitle(const std::string& title) { title_ = title; }
    // A copy: changing it does not change the story.
    virtual SceneList getSceneList() const { return sceneList_; }
    virtual void setSceneList(SceneList list) { sceneList_ = std::move(list); }

private:
    std::string title_;
    SceneList sceneList_;
};

}  // namespace bb
