#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/services/AdPlugin.h"

namespace bb {

// The desktop stand-in for a real ad network, without any drawing: ads load a moment
// after being cached, a full-screen ad is used up by showing it, an interstitial waits
// for its close button, and a rewarded video counts down and pays only when it runs to
// the end. Time moves only through advance(); events queue up until takeEvents(), so
// nothing here calls out while its state is changing.
class SimulatedAdNetwork {
public:
    static constexpr float kLoadSeconds = 1.0f;
    static constexpr float kRewardedSeconds = 5.0f;
    static constexpr const char* kRewardCurrency = "coin";
    static constexpr double kRewardAmount = 1;

    // enabled false: the network is switched off and no ad is ever available. Names not
    // in kinds are interstitials.
    SimulatedAdNetwork(bool enabled, std::map<std::string, AdKind> kinds);

    void initialise();
    void cache(const std::string& name);
    bool isAvailable(const std::string& name) const;
    void show(const std::string& name);
    void hide(const std::string& name);

    void advance(float dt);
    // The player's taps on the full-screen ad: its close button, and the ad itself.
    void close();
    void click();

    std::vector<AdEvent> takeEvents();
    // Something is loading, showing or waiting to be told (a driver keeps ticking).
    bool isBusy() const;

    AdKind kindOf(const std::string& name) const;
    // The full-screen ad on screen, empty when none.
    const std::string& getShowing() const { return showing_; }
    // Seconds of a rewarded video still to watch (0 otherwise).
    float getRewardLeft() const { return rewardLeft_; }
    bool isBannerVisible(const std::string& name) const;

private:
    enum class Load { None, Loading, Ready };
    struct Slot {
        Load load = Load::None;
        float wait = 0;
        bool bannerVisible = false;
    };

    void raise(AdEvent::Type type, const std::string& name, std::string detail = {}, double amount = 0);
    void dismiss();

    bool enabled_;
    bool initialised_ = false;
    std::map<std::string, AdKind> kinds_;
    std::map<std::string, Slot> slots_;
    std::string showing_;
    float rewardLeft_ = 0;
    bool leftApplication_ = false;
    std::vector<AdEvent> events_;
};

}  // namespace bb
