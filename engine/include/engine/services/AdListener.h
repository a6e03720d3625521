#pragma once

#include <string>

namespace bb {

// What an ad network tells the game, declared in the order of the phone plug-in's
// listener. A full-screen ad raises willPresent when it covers the game, then (rewarded
// only, and only when watched to the end) reward, then willDismiss and didDismiss as it
// goes away. Events arrive on the main thread. Every handler defaults to doing nothing.
class AdListener {
public:
    virtual ~AdListener() = default;

    virtual void adViewDidReceiveAd(const std::string& name) { (void)name; }
    virtual void adViewDidFailToReceiveAdWithError(const std::string& name, const std::string& message) {
        (void)name;
        (void)message;
    }
    virtual void adViewWillPresentScreen(const std::string& name) { (void)name; }
    virtual void adViewDidDismissScreen(const std::string& name) { (void)name; }
    virtual void adViewWillDismissScreen(const std::string& name) { (void)name; }
    virtual void adViewWillLeaveApplication(const std::string& name) { (void)name; }
    virtual void reward(const std::string& name, const std::string& currency, double amount) {
        (void)name;
        (void)currency;
        (void)amount;
    }
};

// One listener call as data, so networks can queue events and hand them over later.
struct AdEvent {
    enum class Type { Received, Failed, WillPresent, DidDismiss, WillDismiss, WillLeaveApplication, Reward };
    Type type;
    std::string name;
    std::string detail;  // Failed: the message; Reward: the currency
    double amount = 0;   // Reward only

    void deliverTo(AdListener& listener) const;
};

}  // namespace bb
