#include "engine/core/Scheduler.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"

namespace bb {

// Entries are flagged dead instead of erased while an update runs, so a call-back can
// unschedule itself or others safely; dead entries are swept after the update.
struct Scheduler::Impl {
    struct UpdateEntry {
        Node* target;
        bool paused;
        bool dead = false;
    };
    struct Timer {
        Node* target;
        std::string key;
        Callback fn;
        float interval;
        unsigned repeatsLeft;  // extra calls after the next one
        float delay;
        float elapsed = 0;
        bool paused;
        bool dead = false;
        bool waitingForDelay;
    };
    std::vector<std::shared_ptr<UpdateEntry>> updates;
    std::vector<std::shared_ptr<Timer>> timers;
    bool updating = false;

    void sweep() {
        updates.erase(std::remove_if(updates.begin(), updates.end(), [](auto& u) { return u->dead; }), updates.end());
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](auto& t) { return t->dead; }), timers.end());
    }
    void runTimer(Timer& t, float dt) {
        t.elapsed += dt;
        if (t.waitingForDelay) {
            if (t.elapsed < t.delay) return;
            t.waitingForDelay = false;
            const float over = t.elapsed - t.delay;
            t.elapsed = over;
            fire(t, t.delay + over);
            return;
        }
        if (t.elapsed < t.interval) return;
        const float since = t.elapsed;
        t.elapsed = 0;
        fire(t, since);
    }
    void fire(Timer& t, float since) {
        Callback fn = t.fn;  // copy: the call-back may unschedule (and free) its own entry
        const bool last = t.repeatsLeft == 0;
        if (!last && t.repeatsLeft != kRepeatForever) --t.repeatsLeft;
        if (last) t.dead = true;
        fn(since);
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
    t->interval = std::max(interval, 0.0f);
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
