/*
 * Routes the engine's log into a list of lines from construction to destruction, which a test then
 * queries by severity or text.
 */
#include "LogCapture.h"

namespace bb::test {

LogCapture::LogCapture() {
    setLogLevel(LogLevel::Debug);
    // The sink holds this object's address, so the destructor has to replace it before lines_ goes
    // away.
    setLogSink([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
}

LogCapture::~LogCapture() {
    setLogSink({});
    setLogLevel(LogLevel::Info);
}

std::vector<std::string> LogCapture::problems() const {
    std::vector<std::string> out;
    for (const Line& line : lines_)
        if (line.level >= LogLevel::Warn) out.push_back(line.text);
    return out;
}

size_t LogCapture::count(const std::string& fragment) const {
    size_t n = 0;
    for (const Line& line : lines_)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

std::string LogCapture::joined() const {
    std::string out;
    for (const Line& line : lines_) out += line.text + "\n";
    return out;
}

}  // namespace bb::test
