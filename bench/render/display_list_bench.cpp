// Speed of the display-list build of a generated model space of a million
// lines on a hundred layers: sequentially on one builder, and in chunks of 256
// entities on the work-stealing pool limited to eight threads. The parallel
// build must give the same list; "prims" reports its size.
#include <benchmark/benchmark.h>

#include <string>

#include <tbb/global_control.h>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/pipeline.hpp"

namespace {

using namespace quorvane;

const doc::Drawing& million_lines() {
    static const doc::Drawing d = [] {
        doc::Drawing out = doc::Drawing::bare();
        for (int i = 0; i < 100; ++i) {
            doc::Layer l = doc::Layer::make("L" + std::to_string(i));
            l.color = color::Color::index(static_cast<std::uint8_t>(1 + i % 254));
            out.layers.push_back(l);
        }
        for (std::uint64_t i = 0; i < 1'000'000; ++i) {
            const double x = static_cast<double>(i % 1000), y = static_cast<double>(i / 1000);
            doc::Common c;
            c.layer = "L" + std::to_string(i % 100);
            out.model.push(doc::Entity{doc::Handle{0x100 + i}, c, doc::Line{{x, y, 0.0}, {x + 0.5, y + 0.5, 0.0}}});
        }
        return out;
    }();
    return d;
}

void build(benchmark::State& state, bool parallel, int threads) {
    const doc::Drawing& d = million_lines();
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
