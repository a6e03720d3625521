#pragma once

#include <functional>
#include <memory>
#include <string>

namespace bb {

class Node;

// Per-frame updates and keyed timers. Update targets are called in the order they
// were scheduled; targets are not retained (Node unschedules itself on destruction).
class Scheduler {
public:
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);
    // A keyed timer: the first call comes after delay (or after one interval when there
    // is no delay), then one every interval; interval 0 means every frame. repeat: how
    // many extra calls after the first; kRepeatForever for endless. Leftover time is
    // carried, so the rate does not drift with frame times, and a long frame makes the
    // calls it covered. fn gets the nominal time since its previous call: the interval,
    // the delay for a first delayed call, or the frame time for every-frame timers.
    // Scheduling a key again replaces its timer; a timer may unschedule itself.
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    void schedule(Callback fn, Node* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, Node* target);
    void unscheduleAllForTarget(Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Runs updates and due timers for one frame.
    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bb
