#pragma once

#include <string>
#include <vector>

#include "engine/services/AdListener.h"

namespace bb::test {

// Writes each ad event as a line: "received rewarded", "failed rewarded: why",
// "willPresent x", "didDismiss x", "willDismiss x", "willLeave x", "reward x coin 1".
class RecordingAdListener : public AdListener {
public:
    void adViewDidReceiveAd(const std::string& name) override { events.push_back("received " + name); }
    void adViewDidFailToReceiveAdWithError(const std::string& name, const std::string& message) override {
        events.push_back("failed " + name + ": " + message);
    }
    void adViewWillPresentScreen(const std::string& name) override {
        events.push_back("willPresent " + name);
    }
    void adViewDidDismissScreen(const std::string& name) override { events.push_back("didDismiss " + name); }
    void adViewWillDismissScreen(const std::string& name) override {
        events.push_back("willDismiss " + name);
    }
    void adViewWillLeaveApplication(const std::string& name) override {
        events.push_back("willLeave " + name);
    }
    void reward(const std::string& name, const std::string& currency, double amount) override;

    std::vector<std::string> events;
};

}  // namespace bb::test
