/*
 * Plays actions one after another on a single timeline. init records each action's cumulative end
 * time; update finishes the actions whose end has passed, then updates the current one. An action
 * starts only when its turn comes, so it sees the state its predecessors left.
 */
#include "engine/action/Sequence.h"

#include <algorithm>

#include "action/ActionList.h"

namespace bb {

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    return createWithInit<Sequence>(std::move(actions));
}

bool Sequence::init(std::vector<RefPtr<FiniteTimeAction>> actions) {
    actions_ = withoutNulls(std::move(actions), "Sequence");
    ends_.clear();
    double total = 0;
    for (const auto& a : actions_) {
        total += a->getDuration();
        // Durations 1, 2 and 0.5 give ends 1, 3 and 3.5.
        ends_.push_back(total);
    }
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float t) {
    const uint32_t id = runId();
    // Progress 1 finishes everything, even if the float duration falls short of the double total.
    const bool ending = t >= 1.0f;
    const double time = static_cast<double>(t) * duration_;
    while (current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_].get();
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        const double start = current_ == 0 ? 0.0 : ends_[current_ - 1];
        if (!ending && time < ends_[current_] - kTimeEpsilon) {
            // With those durations, 2 s gives the second action (2 - 1) / 2 = 0.5.
            const double local = (time - start) / a->getDuration();
            a->update(static_cast<float>(std::clamp(local, 0.0, 1.0)));
            return;
        }
        // A long frame may pass several ends; each action still gets its final update.
        a->update(1.0f);
        if (!stillRunning(id)) return;  // the action stopped or restarted this sequence
        a->stop();
        ++current_;
        currentStarted_ = false;
        if (!stillRunning(id)) return;
    }
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

RefPtr<Action> Sequence::clone() const { return withTagOf(create(clonedAll(actions_))); }

}  // namespace bb
