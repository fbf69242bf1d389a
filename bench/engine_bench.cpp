// The engine over the million-line drawing: an undo step of a one-entity change
// beside a full copy of every entity (the step should cost the chunks it
// touches, not the entities), a pick and a window selection through the spatial
// index, and the snapped cursor at a point. A pick or a snap should stay well
// under a millisecond.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/select/select.hpp"
#include "quorvane/engine/session.hpp"
#include "quorvane/engine/snap/cursor.hpp"
#include "quorvane/engine/spatial.hpp"

namespace {

using quorvane::doc::Drawing;
using quorvane::doc::Space;
using quorvane::engine::Session;
using quorvane::geom::Bounds2;
using quorvane::geom::Vec2;

constexpr std::uint64_t COUNT = 1'000'000;
constexpr std::uint64_t PER_ROW = 1000;

std::shared_ptr<const Drawing> million_lines() {
    static const auto d = [] {
        auto out = std::make_shared<Drawing>(Drawing::bare());
        for (std::uint64_t i = 0; i < COUNT; ++i) {
            const double x = static_cast<double>(i % PER_ROW), y = static_cast<double>(i / PER_ROW);
            if (!out->add(Space::model(), {}, quorvane::doc::Line{{x, y, 0.0}, {x + 0.5, y + 0.5, 0.0}})) std::abort();
        }
        return std::shared_ptr<const Drawing>(out);
    }();
    return d;
}

Session& million_session() {
    static Session s = [] {
        Session out = Session::empty();
        out.open_drawing(million_lines(), "million");
        return out;
    }();
    return s;
}

void BM_EngineUndoStepOneEntity(benchmark::State& state) {
    Session& s = million_session();
    const nlohmann::json args{{"points", {{0.25, 0.75}, {0.75, 0.25}}}};
    for (auto _ : state) {
        if (!s.execute("line", args) || !s.undo()) std::abort();
    }
}
BENCHMARK(BM_EngineUndoStepOneEntity)->Unit(benchmark::kMicrosecond);

void BM_EngineFullCopyOfEveryEntity(benchmark::State& state) {
    const Drawing& d = *million_lines();
    for (auto _ : state) {
        std::vector<quorvane::doc::Entity> all;
        all.reserve(COUNT);
        for (const auto& e : d.model) all.push_back(e);
        benchmark::DoNotOptimize(all.data());
    }
}
BENCHMARK(BM_EngineFullCopyOfEveryEntity)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EnginePick(benchmark::State& state) {
    const Drawing& d = *million_lines();
    (void)quorvane::engine::spatial::index(d, Space::model());
    std::uint64_t i = 0;
    for (auto _ : state) {
        const double x = static_cast<double>(i * 7919 % PER_ROW) + 0.25, y = static_cast<double>(i * 104729 % PER_ROW) + 0.25;
        auto hit = quorvane::engine::select::pick_in(d, Space::model(), {}, {x, y}, 0.01);
        benchmark::DoNotOptimize(hit);
        ++i;
    }
}
BENCHMARK(BM_EnginePick)->Unit(benchmark::kMicrosecond);

void BM_EngineWindowSelection(benchmark::State& state) {
    const Drawing& d = *million_lines();
    std::size_t found = 0;
    for (auto _ : state) {
        auto hits = quorvane::engine::select::select_window_in(d, Space::model(), {},
                                                               Bounds2{{400.0, 400.0}, {431.6, 431.6}}, false);
        found = hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["entities_found"] = static_cast<double>(found);
}
BENCHMARK(BM_EngineWindowSelection)->Unit(benchmark::kMicrosecond);

void BM_EngineSnapCursor(benchmark::State& state) {
    Session& s = million_session();
    quorvane::engine::snap::SnapQuery q;
    q.base_point = Vec2{10.0, 10.0};
    q.aperture = 0.2;
    q.six_pixels = 0.1;
    std::uint64_t i = 0;
    for (auto _ : state) {
        q.clock = static_cast<double>(i) * 0.016;
        const double x = static_cast<double>(i * 7919 % PER_ROW) + 0.52, y = static_cast<double>(i * 104729 % PER_ROW) + 0.49;
        auto c = s.snap_cursor(q, {x, y});
        benchmark::DoNotOptimize(c.snapped_point);
        ++i;
    }
}
BENCHMARK(BM_EngineSnapCursor)->Unit(benchmark::kMicrosecond);

}  // namespace
