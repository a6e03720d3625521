// Topic answer parser over arbitrary bytes: never crashes; an answer it rejects leaves the list as it
// was, and whatever it accepts is a list of complete topics the home scene can show.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "game/scenes/SC_Home.h"
#include "game/services/HttpUtils.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

const std::string kSeed =
    R"({"results":[{"objectId":"seed","msg":"m","url":"https://example.org/","version":"1"}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool muted = [] {
        bb::setLogSink([](bb::LogLevel, const std::string&) {});
        return true;
    }();
    (void)muted;

    bb::HttpUtils& news = *bb::HttpUtils::getInstance();
    news.parseTopic(kSeed);
    check(news.getTopicList().size() == 1);

    const std::string body(reinterpret_cast<const char*>(data), size);
    news.parseTopic(body);
    const auto& list = news.getTopicList();
    for (const auto& topic : list) check(topic != nullptr);
    // Each topic came from at least its own four members' worth of the body.
    check(list.size() <= size / 8 + 1);
    const auto shown = bb::HttpUtils::homeTopics();
    check(shown.size() == list.size());
    for (size_t i = 0; i < shown.size(); ++i) check(shown[i].id == list[i]->getId());
    return 0;
}
