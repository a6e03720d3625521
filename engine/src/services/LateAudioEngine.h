#pragma once

#include <functional>
#include <memory>

#include "services/ForwardingAudioEngine.h"
#include "services/FramePump.h"

namespace bb {

// Opening an audio device can take a tenth of a second (the drivers are probed one by one), and
// the window should not wait for it: this engine makes the real one in the frame after the first
// is drawn. Until then it keeps what was asked of the music (which piece, looping, paused, how
// loud) and plays it on opening; effects asked for before are dropped (they would be over).
class LateAudioEngine : public ForwardingAudioEngine {
public:
    using Factory = std::function<std::shared_ptr<AudioEngine>()>;

    explicit LateAudioEngine(Factory make);
    ~LateAudioEngine() override;

private:
    class Held;  // the inner engine until the real one is open

    bool tick();
    void open();

    Factory make_;
    std::shared_ptr<Held> held_;
    FramePump pump_;
    int ticks_ = 0;
};

}  // namespace bb
