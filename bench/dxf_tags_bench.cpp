// Speed and memory of splitting a large DXF file into tags. A drawing of lines,
// polylines, texts, inserts and hatches is generated once (a little over 100 MB
// of ASCII DXF) and also written as binary DXF. The ASCII split is measured
// beside a plain line count of the same bytes: the aim is at least a third of
// the line count's speed. The "extra_bytes_per_tag" counter is the resident
// memory the tag list adds over the file's own bytes, per tag (aim: at most 20).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include <fmt/format.h>
#include <unistd.h>

#include "bench/dxf_sample.hpp"
#include "ostrel/dxf/reader.hpp"
#include "ostrel/dxf/writer.hpp"

namespace {

using dxf_sample::ascii_file;

const std::string& binary_file() {
    static const std::string file = [] {
        const std::string& text = ascii_file();
        auto tags = ostrel::dxf::parse_with_limit(std::as_bytes(std::span(text.data(), text.size())), ostrel::dxf::max_tags());
        if (!tags) std::abort();
        return ostrel::dxf::binary(tags->tags(), ostrel::dxf::TextMode::utf8());
    }();
    return file;
}

std::size_t resident_bytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void split(benchmark::State& state, const std::string& file) {
    const auto bytes = std::as_bytes(std::span(file.data(), file.size()));
    std::size_t tag_count = 0;
    double extra = 0.0;
    for (auto _ : state) {
        const std::size_t before = resident_bytes();
        auto tags = ostrel::dxf::parse_with_limit(bytes, ostrel::dxf::max_tags());
        if (!tags) {
            state.SkipWithError(tags.error().message().c_str());
            return;
        }
        tag_count = tags->size();
        // The largest growth of any pass: a later pass may reuse pages an
        // earlier one left resident.
        extra = std::max(extra, static_cast<double>(resident_bytes() - before));
        benchmark::DoNotOptimize(tags->tags().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    state.counters["file_mb"] = static_cast<double>(file.size()) / (1024.0 * 1024.0);
    state.counters["tags"] = static_cast<double>(tag_count);
    state.counters["extra_bytes_per_tag"] = tag_count ? extra / static_cast<double>(tag_count) : 0.0;
}

void BM_AsciiTagSplit(benchmark::State& state) { split(state, ascii_file()); }
void BM_BinaryTagSplit(benchmark::State& state) { split(state, binary_file()); }

// The yardstick: counting the lines of the same bytes.
void BM_AsciiLineCount(benchmark::State& state) {
    const std::string& file = ascii_file();
    for (auto _ : state) {
        std::size_t lines = 0;
        const char* p = file.data();
        const char* end = p + file.size();
        while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))))) {
            ++lines;
            ++p;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

BENCHMARK(BM_AsciiLineCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsciiTagSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryTagSplit)->Unit(benchmark::kMillisecond);

}  // namespace
