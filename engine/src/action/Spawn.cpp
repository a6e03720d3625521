/*
 * Runs actions side by side for as long as the longest one. update turns progress into shared time
 * and gives each unfinished action its own fraction of it; finished_ marks completed ones so later
 * updates skip them.
 */
#include "engine/action/Spawn.h"

#include <algorithm>

#include "action/ActionList.h"

namespace bb {

RefPtr<Spawn> Spawn::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    return createWithInit<Spawn>(std::move(actions));
}

bool Spawn::init(std::vector<RefPtr<FiniteTimeAction>> actions) {
    actions_ = withoutNulls(std::move(actions), "Spawn");
    float longest = 0;
    for (const auto& a : actions_) longest = std::max(longest, a->getDuration());
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (const auto& a : actions_) a->startWithTarget(target);
}

void Spawn::update(float t) {
    const uint32_t id = runId();
    const double time = static_cast<double>(t) * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i].get();
        const double d = a->getDuration();
        const bool ends = t >= 1.0f || time >= d - kTimeEpsilon;
        // With a longest action of 4 s, t = 0.25 is 1 s, so a 2 s action gets 0.5.
        a->update(ends ? 1.0f : static_cast<float>(std::clamp(time / d, 0.0, 1.0)));
        if (!stillRunning(id)) return;  // the action stopped or restarted this spawn
        if (!ends) continue;
        // Marked before the stop, so stopping the spawn from inside that call does not stop this
        // action again.
        finished_[i] = true;
        a->stop();
        if (!stillRunning(id)) return;
    }
}

void Spawn::stop() {
    // finished_ is not sized until startWithTarget, hence the second bound.
    for (size_t i = 0; i < actions_.size() && i < finished_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

RefPtr<Action> Spawn::clone() const { return withTagOf(create(clonedAll(actions_))); }

}  // namespace bb
