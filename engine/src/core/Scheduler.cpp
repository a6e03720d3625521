#include "engine/core/Scheduler.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"

namespace bb {

// Entries are flagged dead instead of erased while an update runs, so a call-back can
// unschedule itself or others safely; dead entries are swept after the update.
struct Scheduler::Impl {
    // Times this close count as equal, like in actions: six frames of 1/60 s make 0.1 s.
    static constexpr double kTimeEpsilon = 1e-5;

    struct UpdateEntry {
        Node* target;
        bool paused;
        bool dead = false;
    };
    struct Timer {
        Node* target;
        std::string key;
        Callback fn;
        float interval;        // 0: every frame
        unsigned repeatsLeft;  // extra calls after the next one
        float delay;
        double elapsed = 0;  // since the last call (or the start of the delay)
        bool paused;
        bool dead = false;
        bool waitingForDelay;
    };
    std::vector<std::shared_ptr<UpdateEntry>> updates;
    std::vector<std::shared_ptr<Timer>> timers;
    bool updating = false;

    void sweep() {
        updates.erase(std::remove_if(updates.begin(), updates.end(), [](auto& u) { return u->dead; }),
                      updates.end());
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](auto& t) { return t->dead; }),
                     timers.end());
    }
    static bool active(const Timer& t) { return !t.dead && !t.paused; }
    // Time over an interval is carried into the next one, so a timer keeps its rate
    // whatever the frame times; a long frame makes up for every interval it covered.
    void runTimer(Timer& t, float dt) {
        t.elapsed += dt;
        if (t.waitingForDelay) {
            if (t.elapsed < t.delay - kTimeEpsilon) return;
            t.waitingForDelay = false;
            t.elapsed = std::max(0.0, t.elapsed - t.delay);
            fire(t, t.delay);
            if (t.interval <= 0) t.elapsed = 0;
        } else if (t.interval <= 0) {
            t.elapsed = 0;
            fire(t, dt);
            return;
        }
        while (t.interval > 0 && active(t) && t.elapsed >= t.interval - kTimeEpsilon) {
            t.elapsed = std::max(0.0, t.elapsed - t.interval);
            fire(t, t.interval);
        }
    }
    void fire(Timer& t, float since) {
        const bool last = t.repeatsLeft == 0;
        if (!last && t.repeatsLeft != kRepeatForever) --t.repeatsLeft;
        if (last) t.dead = true;
        t.fn(since);  // update() holds the entry, so unscheduling from inside is safe
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    if (!target) return;
    for (auto& u : impl_->updates)
        if (u->target == target && !u->dead) return;
    impl_->updates.push_back(std::make_shared<Impl::UpdateEntry>(Impl::UpdateEntry{target, paused}));
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& u : impl_->updates)
        if (u->target == target) u->dead = true;
    if (!impl_->updating) impl_->sweep();
}

void Scheduler::schedule(Callback fn, Node* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key) {
    if (!fn) return;
    // Re-scheduling a key replaces its timer.
    unschedule(key, target);
    auto t = std::make_shared<Impl::Timer>();
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    // Intervals shorter than the time tolerance would spin: they mean every frame.
    t->interval = interval > Impl::kTimeEpsilon ? interval : 0.0f;
    t->repeatsLeft = repeat;
    t->delay = std::max(delay, 0.0f);
    t->paused = paused;
    t->waitingForDelay = delay > 0;
    impl_->timers.push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    for (auto& t : impl_->timers)
        if (t->target == target && t->key == key) t->dead = true;
    if (!impl_->updating) impl_->sweep();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (auto& u : impl_->updates)
        if (u->target == target) u->dead = true;
    for (auto& t : impl_->timers)
        if (t->target == target) t->dead = true;
    if (!impl_->updating) impl_->sweep();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return std::any_of(impl_->timers.begin(), impl_->timers.end(),
                       [&](auto& t) { return !t->dead && t->target == target && t->key == key; });
}

void Scheduler::pauseTarget(Node* target) {
    for (auto& u : impl_->updates)
        if (u->target == target) u->paused = true;
    for (auto& t : impl_->timers)
        if (t->target == target) t->paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    for (auto& u : impl_->updates)
        if (u->target == target) u->paused = false;
    for (auto& t : impl_->timers)
        if (t->target == target) t->paused = false;
}

void Scheduler::update(float dt) {
    impl_->updating = true;
    // What is scheduled during this update first runs next frame.
    const size_t updateCount = impl_->updates.size();
    for (size_t i = 0; i < updateCount; ++i) {
        std::shared_ptr<Impl::UpdateEntry> u = impl_->updates[i];
        if (u->dead || u->paused) continue;
        RefPtr<Node> keep(u->target);  // update may remove the node from its parent
        u->target->update(dt);
    }
    const size_t timerCount = impl_->timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        std::shared_ptr<Impl::Timer> t = impl_->timers[i];
        if (t->dead || t->paused) continue;
        RefPtr<Node> keep(t->target);
        impl_->runTimer(*t, dt);
    }
    impl_->updating = false;
    impl_->sweep();
}

}  // namespace bb
