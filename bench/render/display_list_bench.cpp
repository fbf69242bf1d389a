// Speed of the display-list build of a generated model space of a million
// lines on a hundred layers: sequentially on one builder, and in chunks of 256
// entities on the work-stealing pool limited to eight threads. The parallel
// build must give the same list; "prims" reports its size.
#include <benchmark/benchmark.h>

#include <tbb/global_control.h>

#include "bench/render/million_lines.hpp"
#include "quorvane/render/pipeline.hpp"

namespace {

using namespace quorvane;

void build(benchmark::State& state, bool parallel, int threads) {
    const doc::Drawing& d = bench::million_lines();
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(threads));
    render::pipeline::SpaceBuild how;
    how.parallel = parallel;
    std::size_t prims = 0;
    for (auto _ : state) {
        const render::DisplayList list = render::pipeline::build_model(d, render::pipeline::Options{}, how);
        prims = list.prims.size();
        benchmark::DoNotOptimize(list.prims.data());
    }
    state.counters["prims"] = static_cast<double>(prims);
}

void BM_DisplayListMillionLinesSequential(benchmark::State& state) { build(state, false, 1); }
void BM_DisplayListMillionLinesEightThreads(benchmark::State& state) { build(state, true, 8); }

BENCHMARK(BM_DisplayListMillionLinesSequential)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DisplayListMillionLinesEightThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
