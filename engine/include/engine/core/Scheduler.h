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
    // repeat: how many extra times after the first call; kRepeatForever for endless.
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
