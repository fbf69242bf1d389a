// Speed of reading a whole DXF file into a drawing and of writing it back,
// beside the tag split of the same bytes (dxf_tags_bench.cpp): the aim is a
// read within three times the split and a write at least as fast as the read.
// A second group reads a file of 1,000,000 LINE entities, here, with GDAL's
// ogrinfo (Debian gdal-bin, installed for this comparison only) and with our
// reader as a process of its own, timed as ogrinfo is: the aim is a read at
// least six times faster than ogrinfo's, within three times the file's size
// (the "peak_per_file" counter). The read and write also run on a file
// another program wrote, and dxf_foreign_bench.cpp times that file's reads
// and saves as processes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include <fmt/format.h>

#include "bench/dxf_foreign.hpp"
#include "bench/dxf_sample.hpp"
#include "bench/process_timing.hpp"
#include "ostrel/dxf/version.hpp"
#include "ostrel/dxf/writer.hpp"
#include "quorvane/io/dxf_read/read.hpp"
#include "quorvane/io/dxf_write/write.hpp"

namespace {

using ostrel::dxf::version::Version;
namespace dxf_read = quorvane::io::dxf_read;
namespace dxf_write = quorvane::io::dxf_write;

std::span<const std::byte> bytes_of(const std::string& s) { return std::as_bytes(std::span(s.data(), s.size())); }

// Reads `file` into a drawing once per iteration.
void read_drawing(benchmark::State& state, const std::string& file) {
    std::size_t entities = 0;
    for (auto _ : state) {
        auto read = dxf_read::read_budgeted(bytes_of(file));
        if (!read) {
            state.SkipWithError(read.error().message().c_str());
            return;
        }
        entities = read->drawing.model.len();
        benchmark::DoNotOptimize(read->drawing.model.len());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    state.counters["entities"] = static_cast<double>(entities);
}

// Saves the drawing of `file` as release-2018 ASCII text once per iteration,
// the kept records merged back in.
void write_drawing(benchmark::State& state, const std::string& file) {
    auto read = dxf_read::read_budgeted(bytes_of(file));
    if (!read) {
        state.SkipWithError(read.error().message().c_str());
        return;
    }
    std::size_t out_bytes = 0;
    for (auto _ : state) {
        const auto tags = dxf_write::sections::tags_for(read->drawing, Version::R2018, Version::R2018, false);
        const std::string text = ostrel::dxf::ascii(tags, ostrel::dxf::TextMode::utf8());
        out_bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out_bytes));
}

void BM_DxfReadDrawing(benchmark::State& state) { read_drawing(state, dxf_sample::ascii_file()); }
void BM_DxfWriteDrawing(benchmark::State& state) { write_drawing(state, dxf_sample::ascii_file()); }

// The same for a drawing of another program (dxf_foreign.hpp): the aim is a
// save no slower than the read.
void BM_DxfReadForeign1M(benchmark::State& state) {
    if (dxf_foreign::ready(state)) read_drawing(state, dxf_foreign::million_lines());
}
void BM_DxfWriteForeign1M(benchmark::State& state) {
    if (dxf_foreign::ready(state)) write_drawing(state, dxf_foreign::million_lines());
}

// A minimal file of one million LINE entities in model space.
const std::string& million_lines() { return dxf_sample::million_lines(); }

void BM_Read1MLines(benchmark::State& state) { read_drawing(state, million_lines()); }

// The million-line file on disk, for the whole-process readers; removed at exit.
const std::filesystem::path& million_lines_path() {
    struct File {
        std::filesystem::path path = std::filesystem::temp_directory_path() / "quorvane_bench_1m_lines.dxf";
        File() {
            std::ofstream out(path, std::ios::binary);
            out.write(million_lines().data(), static_cast<std::streamsize>(million_lines().size()));
        }
        ~File() { std::filesystem::remove(path); }
    };
    static const File file;
    return file.path;
}

// The same file through ogrinfo (Debian gdal-bin).
void BM_Ogrinfo1MLines(benchmark::State& state) {
    bench_process::time(state, {"/usr/bin/ogrinfo", "-ro", "-al", "-so", million_lines_path().string()},
                        million_lines().size());
}

// And through our reader in a process of its own, as ogrinfo runs: no memory
// left over from earlier benchmarks.
void BM_ReadProcess1MLines(benchmark::State& state) {
    bench_process::time(state, {QV_READ_DXF_TOOL, million_lines_path().string()}, million_lines().size());
}

// Each pass takes a second or more, so one run is one pass. Virtual machines
// can make the first touch of memory freed a while ago many times slower
// than any later one, so every case runs a few times over and is judged by
// its median.
BENCHMARK(BM_DxfReadDrawing)->Unit(benchmark::kMillisecond)->Repetitions(3)->DisplayAggregatesOnly(true);
BENCHMARK(BM_DxfWriteDrawing)->Unit(benchmark::kMillisecond)->Repetitions(3)->DisplayAggregatesOnly(true);
BENCHMARK(BM_DxfReadForeign1M)->Unit(benchmark::kMillisecond)->Repetitions(3)->DisplayAggregatesOnly(true);
BENCHMARK(BM_DxfWriteForeign1M)->Unit(benchmark::kMillisecond)->Repetitions(3)->DisplayAggregatesOnly(true);
BENCHMARK(BM_Read1MLines)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(BM_Ogrinfo1MLines)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(BM_ReadProcess1MLines)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

}  // namespace
