// What reading a hostile topic answer costs the frame that receives it, at the client's 4 MiB cap:
// not JSON, nested as deep as it goes, not UTF-8, and a plain answer of many topics for scale.
// Goal: each well under a 60 Hz frame (16 ms) in the release build.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/Log.h"
#include "game/services/HttpUtils.h"

namespace {

using namespace bb;

constexpr size_t kCap = 4u << 20;

std::string answer(const std::string& kind) {
    if (kind == "garbage") return std::string(kCap, 'x');
    if (kind == "nested")
        return "{\"results\":" + std::string(kCap / 2 - 20, '[') + std::string(kCap / 2 - 20, ']') + "}";
    if (kind == "bad-utf8")
        return "{\"results\":[{\"objectId\":\"" + std::string(kCap - 40, '\xff') + "\"}]}";
    std::string items;
    while (items.size() < kCap - 200)
        items += std::string(items.empty() ? "" : ",") +
                 R"({"objectId":"t","msg":"おしらせ","url":"https://example.org/","version":"1"})";
    return "{\"results\":[" + items + "]}";
}

void BM_TopicAnswer(benchmark::State& state, const std::string& kind) {
    setLogLevel(LogLevel::Error);
    const std::string body = answer(kind);
    for (auto _ : state) HttpUtils::getInstance()->parseTopic(body);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}

BENCHMARK_CAPTURE(BM_TopicAnswer, garbage, std::string("garbage"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TopicAnswer, nested, std::string("nested"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TopicAnswer, bad_utf8, std::string("bad-utf8"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TopicAnswer, many_topics, std::string("plain"))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
