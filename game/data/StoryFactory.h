#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "game/data/RefScene.h"
#include "game/data/RefStory.h"

namespace bb {

// Builds the picture-and-text stories by id. Each call builds a new story.
class StoryFactory {
public:
    static StoryFactory* getInstance();

    RefPtr<RefScene> createScene(const std::string& text, const std::string& img, const std::string& bgm,
                                 const std::string& se, const std::string& effect) const;
    RefPtr<RefScene> createScene(const std::string& text, const std::string& img, const std::string& bgm,
                                 const std::string& se) const;
    // An empty or unknown id gives a story with no title and no scenes.
    RefPtr<RefStory> createStory(const std::string& id) const;

    // Every story id of the catalogue, in catalogue order (tools and tests).
    static std::vector<std::string> storyIds();
};

}  // namespace bb
