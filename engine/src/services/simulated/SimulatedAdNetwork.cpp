/*
 * Keeps a small state machine per ad name, from nothing through loading to ready, plus the one
 * full-screen ad on screen. Caching starts a timer that advance() runs down, and show() accepts
 * only a ready ad. Outcomes, including refused cache requests, are queued as events for the caller
 * to collect. Full-screen ads all end through dismiss().
 */
#include "services/simulated/SimulatedAdNetwork.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"

namespace bb {

SimulatedAdNetwork::SimulatedAdNetwork(bool enabled, std::map<std::string, AdKind> kinds)
    : enabled_(enabled), kinds_(std::move(kinds)) {}

void SimulatedAdNetwork::initialise() { initialised_ = true; }

AdKind SimulatedAdNetwork::kindOf(const std::string& name) const {
    const auto it = kinds_.find(name);
    return it == kinds_.end() ? AdKind::Interstitial : it->second;
}

void SimulatedAdNetwork::cache(const std::string& name) {
    if (!enabled_) {
        raise(AdEvent::Type::Failed, name, "ads are switched off");
        return;
    }
    if (!initialised_) {
        raise(AdEvent::Type::Failed, name, "the ad network is not initialised");
        return;
    }
    // An ad on screen is back at None, so its successor can load while it is still showing.
    Slot& slot = slots_[name];
    if (slot.load != Load::None) return;  // already on its way or ready
    slot.load = Load::Loading;
    slot.wait = kLoadSeconds;
}

bool SimulatedAdNetwork::isAvailable(const std::string& name) const {
    const auto it = slots_.find(name);
    return enabled_ && it != slots_.end() && it->second.load == Load::Ready;
}

void SimulatedAdNetwork::show(const std::string& name) {
    if (!isAvailable(name)) {
        logInfo("ads: %s is not available", name.c_str());
        return;
    }
    Slot& slot = slots_[name];
    // Banners skip the full-screen check and stay Ready, so a hidden one can be shown again
    // without caching.
    if (kindOf(name) == AdKind::Banner) {
        slot.bannerVisible = true;
        return;
    }
    // The refused ad stays Ready but is not queued: the caller must call show() again.
    if (!showing_.empty()) {
        logInfo("ads: %s waits, %s is on screen", name.c_str(), showing_.c_str());
        return;
    }
    slot.load = Load::None;  // a full-screen ad is seen once; cache it again for another
    showing_ = name;
    rewardLeft_ = kindOf(name) == AdKind::Rewarded ? kRewardedSeconds : 0;
    leftApplication_ = false;
    raise(AdEvent::Type::WillPresent, name);
}

void SimulatedAdNetwork::hide(const std::string& name) {
    if (const auto it = slots_.find(name); it != slots_.end()) it->second.bannerVisible = false;
    if (!showing_.empty() && name == showing_) dismiss();
}

void SimulatedAdNetwork::advance(float dt) {
    // Written this way round so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0)) return;
    for (auto& [name, slot] : slots_) {
        if (slot.load != Load::Loading) continue;
        // With steps of 0.4 s the 1 s wait goes 0.6, 0.2, -0.2, so the ad is ready on the third
        // step.
        slot.wait -= dt;
        if (slot.wait > 0) continue;
        slot.load = Load::Ready;
        raise(AdEvent::Type::Received, name);
    }
    if (showing_.empty() || kindOf(showing_) != AdKind::Rewarded) return;
    rewardLeft_ = std::max(0.0f, rewardLeft_ - dt);
    if (rewardLeft_ > 0) return;
    // Must precede dismiss(), which clears showing_. Closing or hiding the video early goes
    // straight to dismiss() and pays nothing.
    raise(AdEvent::Type::Reward, showing_, kRewardCurrency, kRewardAmount);
    dismiss();
}

void SimulatedAdNetwork::close() {
    if (!showing_.empty()) dismiss();
}

void SimulatedAdNetwork::click() {
    if (showing_.empty() || leftApplication_) return;
    leftApplication_ = true;  // nothing is opened: the simulated advertiser has no page
    raise(AdEvent::Type::WillLeaveApplication, showing_);
}

// Leaves an empty queue behind, so events raised while a batch is being delivered wait for the
// next call.
std::vector<AdEvent> SimulatedAdNetwork::takeEvents() { return std::exchange(events_, {}); }

bool SimulatedAdNetwork::isBusy() const {
    return !events_.empty() || !showing_.empty() ||
           std::any_of(slots_.begin(), slots_.end(), [](auto& s) { return s.second.load == Load::Loading; });
}

bool SimulatedAdNetwork::isBannerVisible(const std::string& name) const {
    const auto it = slots_.find(name);
    return it != slots_.end() && it->second.bannerVisible;
}

void SimulatedAdNetwork::raise(AdEvent::Type type, const std::string& name, std::string detail,
                               double amount) {
    events_.push_back({type, name, std::move(detail), amount});
}

void SimulatedAdNetwork::dismiss() {
    // The name is moved out first: both events need it after showing_ is empty.
    const std::string name = std::exchange(showing_, {});
    rewardLeft_ = 0;
    raise(AdEvent::Type::WillDismiss, name);
    raise(AdEvent::Type::DidDismiss, name);
}

}  // namespace bb
