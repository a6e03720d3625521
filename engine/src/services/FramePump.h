#pragma once

#include <functional>
#include <memory>

namespace bb {

// Calls tick(dt) once per frame on the main thread, in the frame's task step (so it also
// runs while the director is paused), for as long as tick returns true. Services that
// deliver work from other threads or wait on timers use it instead of a scene node.
// Main thread only; destroying the pump cancels the pending call.
class FramePump {
public:
    using Tick = std::function<bool(float dt)>;

    explicit FramePump(Tick tick);
    ~FramePump();
    FramePump(const FramePump&) = delete;
    FramePump& operator=(const FramePump&) = delete;

    // Makes sure tick runs in the next frame; does nothing when that is already arranged.
    void start();
    bool isRunning() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace bb
