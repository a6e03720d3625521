/*
 * Helpers that filter and copy lists of finite actions, keeping their order.
 */
#pragma once

#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Log.h"

namespace bb {

// Drops null entries of a container's action list, with a log line naming the container.
inline std::vector<RefPtr<FiniteTimeAction>> withoutNulls(std::vector<RefPtr<FiniteTimeAction>> actions,
                                                          const char* container) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    kept.reserve(actions.size());
    // The list is a by-value parameter, so moving entries out leaves a caller's own copy intact.
    for (auto& a : actions) {
        if (a) {
            kept.push_back(std::move(a));
        } else {
            logWarn("%s: skipping a null action", container);
        }
    }
    return kept;
}

inline std::vector<RefPtr<FiniteTimeAction>> clonedAll(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    copies.reserve(actions.size());
    // Entries are dereferenced unchecked, so the list must hold no nulls, which is what
    // withoutNulls() gives.
    for (const auto& a : actions) copies.push_back(a->cloneFinite());
    return copies;
}

}  // namespace bb
