#include "engine/base/Log.h"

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

void emit(LogLevel level, const char* fmt, va_list args) {
    if (level < minimumLevel()) return;
    const std::string line = vformatString(fmt, args);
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

#define BB_DEFINE_LOG(name, level)          \
    void name(const char* fmt, ...) {       \
        va_list args;                       \
        va_start(args, fmt);                \
        emit(level, fmt, args);             \
        va_end(args);                       \
    }
BB_DEFINE_LOG(logInfo, LogLevel::Info)
BB_DEFINE_LOG(logWarn, LogLevel::Warn)
BB_DEFINE_LOG(logError, LogLevel::Error)
BB_DEFINE_LOG(logDebug, LogLevel::Debug)
#undef BB_DEFINE_LOG

void setLogSink(LogSink s) { sink() = std::move(s); }
void setLogLevel(LogLevel minimum) { minimumLevel() = minimum; }

}  // namespace bb
