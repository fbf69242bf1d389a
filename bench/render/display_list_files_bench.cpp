// Display lists of drawings read from DXF files, beside reading the same
// file: the million-line file and the 100 MB mixed file of the read
// benchmarks. Each drawing is read once; the list is built on one thread and
// on eight. The aim is an eight-thread list within the time of the read.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <span>
#include <string>

#include <tbb/global_control.h>

#include "bench/dxf_sample.hpp"
#include "quorvane/io/dxf_read/read.hpp"
#include "quorvane/render/pipeline.hpp"

namespace {

using namespace quorvane;

std::span<const std::byte> bytes_of(const std::string& s) { return std::as_bytes(std::span(s.data(), s.size())); }

doc::Drawing read_or_die(const std::string& file) {
    auto read = io::dxf_read::read_budgeted(bytes_of(file));
    if (!read) std::abort();
    return std::move(read->drawing);
}

const doc::Drawing& million() {
    static const doc::Drawing d = read_or_die(dxf_sample::million_lines());
    return d;
}

const doc::Drawing& mixed() {
    static const doc::Drawing d = read_or_die(dxf_sample::ascii_file());
    return d;
}

void read(benchmark::State& state, const std::string& file) {
    for (auto _ : state) {
        auto r = io::dxf_read::read_budgeted(bytes_of(file));
        if (!r) {
            state.SkipWithError(r.error().message().c_str());
            return;
        }
        benchmark::DoNotOptimize(r->drawing.model.len());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

void build(benchmark::State& state, const doc::Drawing& d, int threads) {
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(threads));
    render::pipeline::Options o;
    o.pixel_size = 0.5;
    std::size_t prims = 0, points = 0;
    for (auto _ : state) {
        const render::DisplayList list = render::pipeline::build_space(d, doc::Space::model(), o, false);
        prims = list.prims.size();
        points = list.points.size() + list.tri_points.size();
        benchmark::DoNotOptimize(list.prims.data());
    }
    state.counters["entities"] = static_cast<double>(d.model.len());
    state.counters["prims"] = static_cast<double>(prims);
    state.counters["points"] = static_cast<double>(points);
}

void BM_ReadMillionLinesFile(benchmark::State& s) { read(s, dxf_sample::million_lines()); }
void BM_ListMillionLinesFileOneThread(benchmark::State& s) { build(s, million(), 1); }
void BM_ListMillionLinesFileEightThreads(benchmark::State& s) { build(s, million(), 8); }
void BM_ReadMixedFile(benchmark::State& s) { read(s, dxf_sample::ascii_file()); }
void BM_ListMixedFileOneThread(benchmark::State& s) { build(s, mixed(), 1); }
void BM_ListMixedFileEightThreads(benchmark::State& s) { build(s, mixed(), 8); }

BENCHMARK(BM_ReadMillionLinesFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListMillionLinesFileOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListMillionLinesFileEightThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadMixedFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListMixedFileOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListMixedFileEightThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
