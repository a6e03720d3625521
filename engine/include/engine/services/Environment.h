#pragma once

#include <map>
#include <optional>
#include <string>

namespace bb {

// Read-only view of environment variables. The game reads the process environment; tests
// hand in a fixed table so they never touch the real one.
class Environment {
public:
    static Environment system();
    static Environment of(std::map<std::string, std::string> values);

    // Unset and empty variables both read as absent: an empty override means "not set".
    std::optional<std::string> get(const std::string& name) const;

private:
    bool system_ = true;
    std::map<std::string, std::string> values_;
};

}  // namespace bb
