#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace bb::test {

// Collects every log line (all levels) while alive; restores stderr output afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    // Lines at warn level or above.
    std::vector<std::string> problems() const;
    // Number of lines containing the fragment.
    size_t count(const std::string& fragment) const;
    std::string joined() const;

private:
    std::vector<Line> lines_;
};

}  // namespace bb::test
