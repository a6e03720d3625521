#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/services/AdPlugin.h"

namespace bb::test {

// The ad plug-in double: records what the game asks, answers isAvailable from what the
// test made available, and lets the test raise listener events itself.
class FakeAdPlugin : public AdPlugin {
public:
    void initialise() override { calls_.push_back("initialise"); }
    void cache(const std::string& name) override { calls_.push_back("cache " + name); }
    bool isAvailable(const std::string& name) const override { return available_.count(name) > 0; }
    void show(const std::string& name) override { calls_.push_back("show " + name); }
    void hide(const std::string& name) override { calls_.push_back("hide " + name); }

    void setAvailable(const std::string& name, bool available);
    // Delivers an event to the current listener at once (as the real plug-in would in a frame).
    void emit(const AdEvent& event) { notify(event); }
    // "initialise", "cache rewarded", "show next_level", "hide home", in order.
    const std::vector<std::string>& calls() const { return calls_; }

private:
    std::set<std::string> available_;
    std::vector<std::string> calls_;
};

}  // namespace bb::test
