/*
 * Drives the simulated ad network with scripted steps and compares the events it raises with the
 * expected text. Time moves only when a script or a test calls advance, so no test waits on a
 * clock. Events gather inside the network until play takes them and replays them into a listener
 * that records them as strings. What is available or showing is asked of the network directly.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "services/simulated/SimulatedAdNetwork.h"
#include "support/RecordingAdListener.h"

using namespace bb;
using test::RecordingAdListener;

namespace {

const std::map<std::string, AdKind> kKinds = {
    {"rewarded", AdKind::Rewarded}, {"next_level", AdKind::Interstitial}, {"home", AdKind::Banner}};

// Runs steps like "cache rewarded", "advance 1.5", "show rewarded", "close", "click",
// "hide next_level" and returns the events they raised, as the listener sees them.
std::vector<std::string> play(SimulatedAdNetwork& net, const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
        std::istringstream in(step);
        std::string verb, arg;
        in >> verb >> arg;
        // A step whose verb matches none of these is skipped without a failure, so spelling
        // counts. advance needs a number, because std::stof throws on an empty argument.
        if (verb == "cache") net.cache(arg);
        if (verb == "show") net.show(arg);
        if (verb == "hide") net.hide(arg);
        if (verb == "advance") net.advance(std::stof(arg));
        if (verb == "close") net.close();
        if (verb == "click") net.click();
    }
    // Events are collected after the last step, so the result shows their order but not which step
    // raised them.
    RecordingAdListener listener;
    for (const AdEvent& e : net.takeEvents()) e.deliverTo(listener);
    return listener.events;
}

}  // namespace

TEST(SimulatedAdNetwork, EventsComeInTheOrderOfARealNetwork) {
    struct Flow {
        const char* what;
        std::vector<std::string> steps;
        std::vector<std::string> events;
    };
    // The times bracket two limits. Loading takes more than 0.5 and at most 1 second, so 0.6 + 0.5
    // completes a load only if the second cache call does not restart it. The rewarded video ends
    // between 4.9 and 5.1 seconds, so the close after that adds no event. When two ads load in the
    // same advance, next_level is expected first although rewarded was cached first.
    const Flow flows[] = {
        {"interstitial stays until closed",
         {"cache next_level", "advance 1", "show next_level", "advance 60", "close"},
         {"received next_level", "willPresent next_level", "willDismiss next_level",
          "didDismiss next_level"}},
        {"rewarded watched to the end pays, then goes away by itself",
         {"cache rewarded", "advance 1", "show rewarded", "advance 4.9", "advance 0.2", "close"},
         {"received rewarded", "willPresent rewarded", "reward rewarded coin 1", "willDismiss rewarded",
          "didDismiss rewarded"}},
        {"rewarded closed before the end pays nothing",
         {"cache rewarded", "advance 1", "show rewarded", "advance 4.9", "close", "advance 5"},
         {"received rewarded", "willPresent rewarded", "willDismiss rewarded", "didDismiss rewarded"}},
        {"a click leaves the application once",
         {"cache next_level", "advance 1", "show next_level", "click", "click", "close"},
         {"received next_level", "willPresent next_level", "willLeave next_level", "willDismiss next_level",
          "didDismiss next_level"}},
        {"hiding the ad on screen dismisses it without a reward",
         {"cache rewarded", "advance 1", "show rewarded", "advance 2", "hide rewarded"},
         {"received rewarded", "willPresent rewarded", "willDismiss rewarded", "didDismiss rewarded"}},
        {"an ad shown is used up until cached again",
         {"cache next_level", "advance 1", "show next_level", "close", "show next_level", "cache next_level",
          "advance 1", "show next_level"},
         {"received next_level", "willPresent next_level", "willDismiss next_level", "didDismiss next_level",
          "received next_level", "willPresent next_level"}},
        {"caching again while loading does not start over",
         {"cache rewarded", "advance 0.6", "cache rewarded", "advance 0.5"},
         {"received rewarded"}},
        {"one full-screen ad at a time",
         {"cache rewarded", "cache next_level", "advance 1", "show next_level", "show rewarded", "close"},
         {"received next_level", "received rewarded", "willPresent next_level", "willDismiss next_level",
          "didDismiss next_level"}},
        {"a banner shows and hides without full-screen events",
         {"cache home", "advance 1", "show home", "hide home"},
         {"received home"}},
    };
    for (const Flow& f : flows) {
        SCOPED_TRACE(f.what);
        // A new network for each flow, since loaded ads, an ad on screen and queued events would
        // otherwise carry over.
        SimulatedAdNetwork net(true, kKinds);
        net.initialise();
        EXPECT_EQ(play(net, f.steps), f.events);
    }
}

TEST(SimulatedAdNetwork, AnAdIsAvailableOnlyOnceLoadedAndUntilShown) {
    SimulatedAdNetwork net(true, kKinds);
    net.initialise();
    EXPECT_FALSE(net.isAvailable("rewarded"));
    net.cache("rewarded");
    // 0.9 and then 0.2 of the load time: short of the end first, then just past it at 1.1.
    net.advance(SimulatedAdNetwork::kLoadSeconds * 0.9f);
    EXPECT_FALSE(net.isAvailable("rewarded"));
    net.advance(SimulatedAdNetwork::kLoadSeconds * 0.2f);
    EXPECT_TRUE(net.isAvailable("rewarded"));
    net.show("rewarded");
    EXPECT_EQ(net.getShowing(), "rewarded");
    EXPECT_FALSE(net.isAvailable("rewarded"));
    net.advance(2);
    EXPECT_FLOAT_EQ(net.getRewardLeft(), SimulatedAdNetwork::kRewardedSeconds - 2);
}

TEST(SimulatedAdNetwork, ShowingAnUnavailableAdDoesNothing) {
    SimulatedAdNetwork net(true, kKinds);
    net.initialise();
    net.cache("next_level");
    // Half a second is not enough to load, so both attempts to show next_level come too early,
    // rewarded was not cached at all, and close finds no ad to dismiss.
    EXPECT_EQ(play(net, {"show next_level", "show rewarded", "advance 0.5", "show next_level", "close"}),
              std::vector<std::string>{});
    EXPECT_TRUE(net.getShowing().empty());
}

TEST(SimulatedAdNetwork, SwitchedOffOrUninitialisedItNeverHasAnAd) {
    SimulatedAdNetwork off(false, kKinds);
    off.initialise();
    // The one event comes from cache, which fails with a reason; the later show adds nothing.
    EXPECT_EQ(play(off, {"cache rewarded", "advance 10", "show rewarded"}),
              std::vector<std::string>{"failed rewarded: ads are switched off"});
    EXPECT_FALSE(off.isAvailable("rewarded"));
    EXPECT_FALSE(off.isBusy());

    // Switched on but without initialise, which must fail with a reason of its own.
    SimulatedAdNetwork early(true, kKinds);
    EXPECT_EQ(play(early, {"cache next_level", "advance 10", "show next_level"}),
              std::vector<std::string>{"failed next_level: the ad network is not initialised"});
    EXPECT_TRUE(early.getShowing().empty());
}
