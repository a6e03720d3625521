#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace bb {

enum class LogLevel { Debug, Info, Warn, Error };

// The platform log. printf-style like the phone's log, one line per call: whatever the values
// hold, control characters are escaped (\xNN) and a line longer than 2 KiB is cut with a marker.
void logf(LogLevel level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void logInfo(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logWarn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logDebug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Tests capture lines here; pass an empty function to restore stderr output.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void setLogSink(LogSink sink);
void setLogLevel(LogLevel minimum);

std::string formatString(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vformatString(const char* fmt, va_list args);

}  // namespace bb
