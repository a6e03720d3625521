#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Director.h"

namespace bb::test {

// Runs 1/60 s frames until done() holds, for at most `limit` of wall time (work on other
// threads needs real time to arrive). True when done() became true.
inline bool stepUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Director::getInstance()->step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace bb::test
