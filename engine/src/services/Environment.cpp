/*
 * Looks variables up in the process environment or, after of(), in a fixed map that never falls
 * through to the process. Either way an empty value counts as unset, so a returned string has at
 * least one character.
 */
#include "engine/services/Environment.h"

#include <cstdlib>

namespace bb {

Environment Environment::system() { return Environment{}; }

Environment Environment::of(std::map<std::string, std::string> values) {
    Environment env;
    env.system_ = false;
    env.values_ = std::move(values);
    return env;
}

std::optional<std::string> Environment::get(const std::string& name) const {
    if (system_) {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr || *value == '\0') return std::nullopt;
        return std::string(value);
    }
    const auto it = values_.find(name);
    if (it == values_.end() || it->second.empty()) return std::nullopt;
    return it->second;
}

}  // namespace bb
