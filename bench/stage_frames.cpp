// Every frame of the greedy bot's battle on every stage, pictures decoded as in the game (nothing
// drawn, so only game and engine work counts). Prints one JSON object: per stage the number of
// frames, the median and worst frame in thread CPU time, and the frames that cost most.
//   bench_stage_frames                      native run: CPU times, and the costliest frames
//   bench_stage_frames --count FILE         under callgrind (--collect-atstart=no): the frames FILE
//                                           names (as the native run printed them) are each counted
//                                           and dumped on their own, so their instructions can be read
// Goal: no frame of any stage over 500,000 instructions.
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/BattleSimulator.h"
#include "support/EveryStage.h"

namespace {

using namespace bb;

constexpr size_t kCostliest = 8;  // frames per stage handed to the counted run

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// "stage frame frame ..." lines.
std::map<std::string, std::set<uint64_t>> readCounted(const std::string& file) {
    std::map<std::string, std::set<uint64_t>> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string stage;
        uint64_t frame = 0;
        fields >> stage;
        while (fields >> frame) out[stage].insert(frame);
    }
    return out;
}

BattleSimulator::Options optionsFor(const std::string& stage) {
    BattleSimulator::Options options;
    BattleSimulator::parseStage(stage, options);
    options.seed = 1;
    options.decodePictures = true;
    return options;
}

void measure(const std::string& stage, bool last) {
    BattleSimulator::Options options = optionsFor(stage);
    std::vector<std::pair<double, uint64_t>> frames;  // (seconds, frame)
    double mark = threadSeconds();
    options.afterFrame = [&](uint64_t frame) {
        const double now = threadSeconds();
        if (frame > 0) frames.emplace_back(now - mark, frame);  // frame 0 enters the built scene
        mark = now;
    };
    BattleSimulator::run(options, nullptr);
    std::vector<std::pair<double, uint64_t>> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2].first;
    const double worst = sorted.empty() ? 0 : sorted.back().first;
    std::printf("  \"%s\": {\"frames\": %zu, \"median_us\": %.1f, \"worst_us\": %.1f, \"costliest\": [",
                stage.c_str(), frames.size(), median * 1e6, worst * 1e6);
    for (size_t i = 0; i < std::min(kCostliest, sorted.size()); ++i)
        std::printf("%s%llu", i ? ", " : "",
                    static_cast<unsigned long long>(sorted[sorted.size() - 1 - i].second));
    std::printf("]}%s\n", last ? "" : ",");
}

// Frame n is counted from just after frame n-1 (the bot's move and the frame itself).
void count(const std::string& stage, const std::set<uint64_t>& wanted) {
    BattleSimulator::Options options = optionsFor(stage);
    bool counting = false;
    options.afterFrame = [&](uint64_t frame) {
        if (counting) {
            CALLGRIND_TOGGLE_COLLECT;
            counting = false;
            const std::string name = stage + " " + std::to_string(frame);
            CALLGRIND_DUMP_STATS_AT(name.c_str());
        }
        if (wanted.count(frame + 1)) {
            CALLGRIND_ZERO_STATS;
            CALLGRIND_TOGGLE_COLLECT;
            counting = true;
        }
    };
    BattleSimulator::run(options, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<bb::test::StagePlan> stages = bb::test::everyStage();
    if (argc == 3 && std::string(argv[1]) == "--count") {
        const auto counted = readCounted(argv[2]);
        for (const auto& [stage, frames] : counted) count(stage, frames);
        return 0;
    }
    std::printf("{\n");
    for (size_t i = 0; i < stages.size(); ++i) measure(stages[i].path(), i + 1 == stages.size());
    std::printf("}\n");
    return 0;
}
