// Speed of reading a whole DXF file into a drawing and of writing it back,
// beside the tag split of the same bytes (dxf_tags_bench.cpp): the aim is a
// read within three times the split and a write at least as fast as the read.
// A second group reads a file of 1,000,000 LINE entities, here, with GDAL's
// ogrinfo (Debian gdal-bin, installed for this comparison only) and with our
// reader as a process of its own, timed as ogrinfo is: the aim is a read at
// least five times faster than ogrinfo's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include <fmt/format.h>

#include "bench/dxf_sample.hpp"
#include "ostrel/dxf/version.hpp"
#include "ostrel/dxf/writer.hpp"
#include "quorvane/io/dxf_read/read.hpp"
#include "quorvane/io/dxf_write/write.hpp"

namespace {

using ostrel::dxf::version::Version;
namespace dxf_read = quorvane::io::dxf_read;
namespace dxf_write = quorvane::io::dxf_write;

std::span<const std::byte> bytes_of(const std::string& s) { return std::as_bytes(std::span(s.data(), s.size())); }

void BM_DxfReadDrawing(benchmark::State& state) {
    const std::string& file = dxf_sample::ascii_file();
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

void BM_DxfWriteDrawing(benchmark::State& state) {
    const std::string& file = dxf_sample::ascii_file();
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

// A minimal file of one million LINE entities in model space.
const std::string& million_lines() { return dxf_sample::million_lines(); }

void BM_Read1MLines(benchmark::State& state) {
    const std::string& file = million_lines();
    for (auto _ : state) {
        auto read = dxf_read::read_budgeted(bytes_of(file));
        if (!read) {
            state.SkipWithError(read.error().message().c_str());
            return;
        }
        benchmark::DoNotOptimize(read->drawing.model.len());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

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

// Runs a command once per iteration and times it as a whole process.
void time_process(benchmark::State& state, const std::string& program, const std::string& args) {
    if (!std::filesystem::exists(program)) {
        state.SkipWithError((program + " is not installed").c_str());
        return;
    }
    const std::string command = fmt::format("'{}' {} '{}' > /dev/null 2>&1", program, args, million_lines_path().string());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const auto stop = std::chrono::steady_clock::now();
        if (status != 0) {
            state.SkipWithError((program + " failed").c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * million_lines().size()));
}

// The same file through ogrinfo (Debian gdal-bin).
void BM_Ogrinfo1MLines(benchmark::State& state) { time_process(state, "/usr/bin/ogrinfo", "-ro -al -so"); }

// And through our reader in a process of its own, as ogrinfo runs: no memory
// left over from earlier benchmarks.
void BM_ReadProcess1MLines(benchmark::State& state) { time_process(state, QV_READ_DXF_TOOL, ""); }

// Each pass takes a second or more, so one run is one pass. Virtual machines
// can make the first touch of memory freed a while ago many times slower
// than any later one, so every case runs a few times over and is judged by
// its median.
BENCHMARK(BM_DxfReadDrawing)->Unit(benchmark::kMillisecond)->Repetitions(3)->DisplayAggregatesOnly(true);
BENCHMARK(BM_DxfWriteDrawing)->Unit(benchmark::kMillisecond)->Repetitions(3)->DisplayAggregatesOnly(true);
BENCHMARK(BM_Read1MLines)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(BM_Ogrinfo1MLines)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(BM_ReadProcess1MLines)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

}  // namespace
