// Speed of the spatial index over a million-line drawing: the bulk build of
// the whole index, a pick (a tiny window around one point) and a selection
// window of about a thousand lines. The aim for a pick or a window query is
// well under a millisecond.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/spatial.hpp"

namespace {

using quorvane::doc::Drawing;
using quorvane::doc::Space;
using quorvane::engine::SpatialIndex;
using quorvane::geom::Bounds2;

constexpr std::uint64_t COUNT = 1'000'000;
constexpr std::uint64_t PER_ROW = 1000;

// Short lines on a 1000 × 1000 grid, one per cell.
const Drawing& grid_drawing() {
    static const Drawing d = [] {
        Drawing out = Drawing::bare();
        for (std::uint64_t i = 0; i < COUNT; ++i) {
            const double x = static_cast<double>(i % PER_ROW), y = static_cast<double>(i / PER_ROW);
            if (!out.add(Space::model(), {}, quorvane::doc::Line{{x, y, 0.0}, {x + 0.5, y + 0.5, 0.0}})) std::abort();
        }
        return out;
    }();
    return d;
}

// A drawing whose store is a fresh copy of every chunk, so the cache and chunk
// reuse cannot answer: each iteration builds every box and bulk-loads the tree.
Drawing fresh_copy() {
    Drawing d = grid_drawing();
    for (const auto& chunk : grid_drawing().model.chunks())
        if (!d.modify_entity(chunk->handles.front(), [](quorvane::doc::Entity&) {})) std::abort();
    return d;
}

void BM_SpatialBulkBuildMillion(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const Drawing d = fresh_copy();
        state.ResumeTiming();
        auto ix = quorvane::engine::spatial::index(d, Space::model());
        benchmark::DoNotOptimize(ix.get());
        state.PauseTiming();
        ix.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(COUNT));
}
BENCHMARK(BM_SpatialBulkBuildMillion)->Unit(benchmark::kMillisecond)->Iterations(3);

const SpatialIndex& grid_index() {
    static const auto ix = quorvane::engine::spatial::index(grid_drawing(), Space::model());
    return *ix;
}

void BM_SpatialPick(benchmark::State& state) {
    const SpatialIndex& ix = grid_index();
    std::uint64_t i = 0;
    for (auto _ : state) {
        const double x = static_cast<double>(i * 7919 % PER_ROW) + 0.25, y = static_cast<double>(i * 104729 % PER_ROW) + 0.25;
        const double aperture = 0.01;
        auto hits = ix.query(Bounds2{{x - aperture, y - aperture}, {x + aperture, y + aperture}}, true);
        benchmark::DoNotOptimize(hits.data());
        ++i;
    }
}
BENCHMARK(BM_SpatialPick)->Unit(benchmark::kMicrosecond);

void BM_SpatialWindowThousand(benchmark::State& state) {
    const SpatialIndex& ix = grid_index();
    std::size_t found = 0;
    for (auto _ : state) {
        auto hits = ix.query(Bounds2{{400.0, 400.0}, {431.6, 431.6}}, false);
        found = hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["entities_found"] = static_cast<double>(found);
}
BENCHMARK(BM_SpatialWindowThousand)->Unit(benchmark::kMicrosecond);

}  // namespace
