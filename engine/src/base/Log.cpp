#include "engine/base/Log.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bb {
namespace {

LogSink& sink() {
    static LogSink s;
    return s;
}
LogLevel& minimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "D";
        case LogLevel::Info: return "I";
        case LogLevel::Warn: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}

// What a single call may leave in the log. Values come from saves, settings and the network;
// a 100 MB one must not become a 100 MB line.
constexpr size_t kMaxLineBytes = 2048;

// One call, one line: control characters (a newline in a setting would forge a line of its own)
// become \xNN, and text beyond the cap is cut at a character boundary with a marker.
std::string boundedLine(const char* fmt, va_list args) {
    char text[kMaxLineBytes + 2];  // one byte past the cap shows whether a character goes on
    const int n = std::vsnprintf(text, sizeof text, fmt, args);
    if (n <= 0) return {};
    size_t kept = std::min(static_cast<size_t>(n), kMaxLineBytes);
    if (kept < static_cast<size_t>(n))
        while (kept > 0 && (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80) --kept;
    std::string line;
    line.reserve(kept + 32);
    for (size_t i = 0; i < kept; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f)
            line += formatString("\\x%02x", c);
        else
            line += static_cast<char>(c);
    }
    if (kept < static_cast<size_t>(n))
        line += formatString("... [%zu more bytes cut]", static_cast<size_t>(n) - kept);
    return line;
}

void emit(LogLevel level, const char* fmt, va_list args) {
    if (level < minimumLevel()) return;
    const std::string line = boundedLine(fmt, args);
    if (sink()) {
        sink()(level, line);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", levelName(level), line.c_str());
}

}  // namespace

std::string vformatString(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}

std::string formatString(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = vformatString(fmt, args);
    va_end(args);
    return s;
}

void logf(LogLevel level, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(level, fmt, args);
    va_end(args);
}

#define BB_DEFINE_LOG(name, level)    \
    void name(const char* fmt, ...) { \
        va_list args;                 \
        va_start(args, fmt);          \
        emit(level, fmt, args);       \
        va_end(args);                 \
    }
BB_DEFINE_LOG(logInfo, LogLevel::Info)
BB_DEFINE_LOG(logWarn, LogLevel::Warn)
BB_DEFINE_LOG(logError, LogLevel::Error)
BB_DEFINE_LOG(logDebug, LogLevel::Debug)
#undef BB_DEFINE_LOG

void setLogSink(LogSink s) { sink() = std::move(s); }
void setLogLevel(LogLevel minimum) { minimumLevel() = minimum; }

}  // namespace bb
