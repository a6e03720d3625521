#pragma once

#include <functional>
#include <optional>

#include "engine/base/Math.h"
#include "engine/platform/Application.h"
#include "engine/services/Environment.h"

namespace bb {

class Node;

// The game's entry into the engine: configures the view once, loads the game, runs the
// splash scene, pauses the music in the background and catches up on returning from it.
class AppDelegate : public Application {
public:
    static constexpr const char* kViewTitle = "BearBrawl";
    static constexpr Size kDesignSize{640, 1136};
    static constexpr float kFrameInterval = 1.0f / 60.0f;
    // 8 bits per colour and alpha, 24-bit depth, 8-bit stencil.
    static constexpr GLContextAttrs kContextAttrs{8, 8, 8, 8, 24, 8};

    // Asks the news service for new topics (HttpUtils::getNewTopic).
    using TopicRequest = std::function<void()>;
    // Hands the idle income to the home layer (SC_Home::updateMoneyTree).
    using MoneyTreeUpdate = std::function<void(Node* homeLayer, int money)>;

    AppDelegate();

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The news service and the home scene plug in here; until they do, returning to the
    // foreground skips their step and says so in the log.
    void setTopicRequest(TopicRequest request) { topicRequest_ = std::move(request); }
    void setMoneyTreeUpdate(MoneyTreeUpdate update) { moneyTreeUpdate_ = std::move(update); }
    // Where the launch reads the forcing variable and the system locale (Lang::choose). Without one
    // (tests) the game starts in the saved or configured language, else Japanese.
    void setLanguageEnvironment(Environment env) { languageEnv_ = std::move(env); }
    // Asks for news topics through the hook (the logo scene at launch, the foreground).
    void requestTopics() const;
    // The running game's delegate, or null (tests that build scenes without one).
    static AppDelegate* getInstance();

private:
    void catchUpMoneyTree() const;
    void applyLanguage() const;

    TopicRequest topicRequest_;
    MoneyTreeUpdate moneyTreeUpdate_;
    std::optional<Environment> languageEnv_;
};

}  // namespace bb
