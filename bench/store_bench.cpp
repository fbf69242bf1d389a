// Speed of the entity store at a million entities: filling it, finding
// entities by handle, and what copy-on-write buys. Changing one entity of a
// cloned drawing must cost a tiny fraction of copying every entity; the
// "clone_change_per_full_copy" counter reports that fraction (the aim is to
// stay under 1/1000).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "quorvane/doc/drawing.hpp"

namespace {

using quorvane::doc::Common;
using quorvane::doc::Drawing;
using quorvane::doc::Entity;
using quorvane::doc::EntityStore;
using quorvane::doc::Handle;
using quorvane::doc::Line;
using quorvane::doc::Space;

constexpr std::uint64_t COUNT = 1'000'000;
constexpr std::uint64_t FIRST = 0x100;

Entity make_line(std::uint64_t i) {
    const double x = static_cast<double>(i);
    return Entity{Handle{FIRST + i}, Common{}, Line{{x, 0.0, 0.0}, {x + 1.0, 1.0, 0.0}}};
}

// Built once and shared by the benchmarks that only read it or clone it.
const Drawing& million_drawing() {
    static const Drawing d = [] {
        Drawing out = Drawing::bare();
        for (std::uint64_t i = 0; i < COUNT; ++i) {
            const double x = static_cast<double>(i);
            auto h = out.add(Space::model(), Common{}, Line{{x, 0.0, 0.0}, {x + 1.0, 1.0, 0.0}});
            if (!h) std::abort();
        }
        return out;
    }();
    return d;
}

void BM_StorePushMillion(benchmark::State& state) {
    for (auto _ : state) {
        EntityStore s;
        for (std::uint64_t i = 0; i < COUNT; ++i) s.push(make_line(i));
        benchmark::DoNotOptimize(s.len());
        state.PauseTiming();  // freeing a million entities is not what is measured
        s = EntityStore{};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(COUNT));
}
BENCHMARK(BM_StorePushMillion)->Unit(benchmark::kMillisecond);

void BM_StoreLookupByHandle(benchmark::State& state) {
    const EntityStore& store = million_drawing().model;
    for (auto _ : state) {
        std::uint64_t found = 0;
        for (std::uint64_t i = 0; i < COUNT; ++i) found += store.get(Handle{FIRST + i}) != nullptr;
        benchmark::DoNotOptimize(found);
        if (found != COUNT) state.SkipWithError("an entity was not found");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(COUNT));
}
BENCHMARK(BM_StoreLookupByHandle)->Unit(benchmark::kMillisecond);

// Clone the drawing, change one entity of the clone, and drop the clone.
void clone_and_change(const Drawing& d) {
    Drawing copy = d;
    const auto r = copy.modify_entity(Handle{FIRST + COUNT / 2}, [](Entity& e) { e.common.layer = "Changed"; });
    benchmark::DoNotOptimize(r.has_value());
}

// What a store without sharing would pay: a copy of every entity.
void full_copy(const Drawing& d) {
    std::vector<Entity> all;
    all.reserve(static_cast<std::size_t>(d.model.len()));
    for (const Entity& e : d.model) all.push_back(e);
    benchmark::DoNotOptimize(all.data());
}

void BM_CloneDrawingAndChangeOne(benchmark::State& state) {
    const Drawing& d = million_drawing();
    for (auto _ : state) clone_and_change(d);
}
BENCHMARK(BM_CloneDrawingAndChangeOne)->Unit(benchmark::kMicrosecond);

void BM_FullCopyOfEveryEntity(benchmark::State& state) {
    const Drawing& d = million_drawing();
    for (auto _ : state) full_copy(d);
}
BENCHMARK(BM_FullCopyOfEveryEntity)->Unit(benchmark::kMillisecond);

// Both in one run, so the ratio is measured under the same conditions.
void BM_CloneChangeVersusFullCopy(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Drawing& d = million_drawing();
    constexpr int CLONES = 200;
    double clone_seconds = 0.0;
    double copy_seconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < CLONES; ++i) clone_and_change(d);
        const auto t1 = Clock::now();
        full_copy(d);
        const auto t2 = Clock::now();
        clone_seconds += std::chrono::duration<double>(t1 - t0).count() / CLONES;
        copy_seconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["clone_change_per_full_copy"] = clone_seconds / copy_seconds;
}
BENCHMARK(BM_CloneChangeVersusFullCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
