// Speed of PNG output: the whole million-line model space rasterised at 4096 x 4096 and
// encoded, from a display list built once. "bytes" reports the PNG's size.
#include <benchmark/benchmark.h>

#include "bench/render/million_lines.hpp"
#include "quorvane/render/pipeline.hpp"
#include "quorvane/render/raster.hpp"

namespace {

using namespace quorvane;

void BM_PngMillionLines4096(benchmark::State& state) {
    const render::DisplayList list =
        render::pipeline::build_model(bench::million_lines(), render::pipeline::Options{}, render::pipeline::SpaceBuild{});
    const render::raster::View view = render::raster::View::fit(list.bounds.min, list.bounds.max, 4096, 4096, 0.02);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto png = render::raster::render_png(list, view, render::raster::RasterOptions{});
        bytes = png ? png->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_PngMillionLines4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
