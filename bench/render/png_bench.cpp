// Speed of PNG output: the whole model space of the million-line DXF file of the read
// benchmarks, rasterised at 4096 x 4096 and encoded, from a display list built once.
// The aim is a PNG within twice the time of reading the file. "bytes" is the PNG's size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <span>

#include "bench/dxf_sample.hpp"
#include "quorvane/io/dxf_read/read.hpp"
#include "quorvane/render/pipeline.hpp"
#include "quorvane/render/raster.hpp"

namespace {

using namespace quorvane;

void BM_PngMillionLines4096(benchmark::State& state) {
    const std::string& file = dxf_sample::million_lines();
    auto read = io::dxf_read::read_budgeted(std::as_bytes(std::span(file.data(), file.size())));
    if (!read) std::abort();
    render::pipeline::Options options;
    const render::DisplayList first = render::pipeline::build_space(read->drawing, doc::Space::model(), options, false);
    const render::raster::View view = render::raster::View::fit(first.bounds.min, first.bounds.max, 4096, 4096, 0.02);
    options.pixel_size = 1.0 / view.scale;
    const render::DisplayList list = render::pipeline::build_space(read->drawing, doc::Space::model(), options, false);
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
