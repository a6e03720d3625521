// One frame of a busy battle, logic only (actions, the battle loop, the end-of-frame clean-up;
// nothing drawn): both fighters in the middle of a motion, an ally on the field, buffs on both
// sides and N projectiles flying. BM_BattleFrame/N shows how the cost grows with N;
// BM_BusyFrameFixed and BM_FrameFixed/N run exactly 1000 frames so callgrind can count
// instructions per frame:
//   valgrind --tool=callgrind --toggle-collect='*measuredFrame*'
//       bench_battle_frame --benchmark_filter=BM_BusyFrameFixed
// and divide the instructions by the 1000 frames.
// Goal: at most 250,000 instructions per busy frame (12 projectiles), growing linearly with N.
#include <benchmark/benchmark.h>

#include "BusyBattle.h"

namespace {

using namespace bb;
using bench::BusyBattle;
using bench::kFrame;

void BM_BattleFrame(benchmark::State& state) {
    BusyBattle battle(static_cast<int>(state.range(0)));
    Director* director = Director::getInstance();
    for (auto _ : state) director->step(kFrame);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BattleFrame)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Complexity(benchmark::oN)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Only these frames are counted by callgrind's toggle, not the setup's.
__attribute__((noinline)) void measuredFrame(Director* director) { director->step(kFrame); }

void BM_BusyFrameFixed(benchmark::State& state) {
    BusyBattle battle(12);
    Director* director = Director::getInstance();
    for (auto _ : state) measuredFrame(director);
}
BENCHMARK(BM_BusyFrameFixed)->Iterations(1000);

// The same count for the growth: 10, 100 and 1000 shots.
void BM_FrameFixed(benchmark::State& state) {
    BusyBattle battle(static_cast<int>(state.range(0)));
    Director* director = Director::getInstance();
    for (auto _ : state) measuredFrame(director);
}
BENCHMARK(BM_FrameFixed)->Arg(10)->Arg(100)->Arg(1000)->Iterations(1000);

}  // namespace

BENCHMARK_MAIN();
