// The TrueType glyph cache under eight threads, as the renderer uses it: many threads
// asking for the outlines of the same faces at once. "warm" reads glyphs that are all
// cached (read-lock traffic only); "cold" makes every thread flatten glyphs no thread has
// asked for yet, so insertions and their write locks mix with the reads.
#include <benchmark/benchmark.h>

#include <array>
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
    // Every thread warms the cache before timing starts; after the first, these are hits.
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
    // Four copies of the face are four faces to the cache: their 80,000 glyphs overflow
    // its 40,000 entries, so it keeps emptying and refilling, as in a long session.
    static const std::array<Face, 4> faces = [] {
        std::array<Face, 4> out;
        for (auto& f : out) f = Face{std::make_shared<const Bytes>(*cjk_face().data), 0};
        return out;
    }();
    static std::atomic<std::uint32_t> next{0};
    for (auto _ : state) {
        const std::uint32_t n = next.fetch_add(1, std::memory_order_relaxed);
        benchmark::DoNotOptimize(outline(faces[(n / 20000) % faces.size()], true, n % 20000 + 1));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlyphCacheCold)->Threads(8)->UseRealTime();

}  // namespace
