// The TrueType glyph cache under eight threads, as the renderer uses it: many threads
// asking for the outlines of the same faces at once. "warm" reads glyphs that are all
// cached (read-lock traffic only); "cold" makes every thread flatten glyphs no thread has
// asked for yet, so insertions and their write locks mix with the reads.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "ostrel/fonts/embedded.hpp"
#include "quorvane/fonts/ttf_face.hpp"
#include "quorvane/fonts/ttf_outline.hpp"

namespace {

using quorvane::fonts::ttf::Bytes;
using quorvane::fonts::ttf::Face;
using quorvane::fonts::ttf::outline;

constexpr char32_t kFirstHan = 0x4E00;
constexpr std::uint32_t kWarmGlyphs = 2000;

// A CJK face among the built-in fonts: thousands of glyphs with real curves.
const Face& cjk_face() {
    static const Face face = [] {
        for (const auto& font : ostrel::fonts::embedded_fonts()) {
            if (font.stem() == "bizudpgothic-regular") {
                auto bytes = std::make_shared<const Bytes>(font.data.begin(), font.data.end());
                return Face{bytes, 0};
            }
        }
        return Face{};
    }();
    return face;
}

void BM_GlyphCacheWarm(benchmark::State& state) {
    const Face& face = cjk_face();
    if (state.thread_index() == 0)
        for (std::uint32_t i = 0; i < kWarmGlyphs; ++i) outline(face, false, kFirstHan + i);
    std::uint32_t i = static_cast<std::uint32_t>(state.thread_index()) * 97;
    for (auto _ : state) {
        benchmark::DoNotOptimize(outline(face, false, kFirstHan + i % kWarmGlyphs));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlyphCacheWarm)->Threads(8)->UseRealTime();

void BM_GlyphCacheCold(benchmark::State& state) {
    const Face& face = cjk_face();
    // Every thread walks its own stretch of glyph ids, each id once per run; the cache's
    // bounds empty it from time to time, as in a long session.
    static std::atomic<std::uint32_t> next{1};
    for (auto _ : state) {
        const std::uint32_t gid = next.fetch_add(1, std::memory_order_relaxed) % 20000 + 1;
        benchmark::DoNotOptimize(outline(face, true, gid));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlyphCacheCold)->Threads(8)->UseRealTime();

}  // namespace
