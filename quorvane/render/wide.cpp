#include "quorvane/render/wide.hpp"

#include <algorithm>
#include <cmath>

#include "quorvane/render/fill.hpp"

namespace quorvane::render::wide {

namespace {

using geom::Vec2;
using Run = std::vector<Sample>;

Run run_of(const std::vector<Vec2>& pts, double w0, double w1) {
    const std::size_t m = pts.size();
    Run run(m);
    for (std::size_t j = 0; j < m; ++j) {
        run[j].point = pts[j];
        run[j].s = j == 0 ? 0.0 : run[j - 1].s + (pts[j] - pts[j - 1]).len();
        run[j].half_width = (w0 + (w1 - w0) * static_cast<double>(j) / static_cast<double>(m - 1)) * 0.5;
        run[j].dir = j + 1 < m ? (pts[j + 1] - pts[j]).normalized() : (pts[j] - pts[j - 1]).normalized();
    }
    return run;
}

std::vector<Run> runs_of(const doc::LwPolyline& lw, double tolerance) {
    std::vector<Run> runs;
    const std::vector<geom::Segment> segments = lw.outline().segments();
    const std::size_t n = lw.vertices.size();
    std::size_t budget = fill::POLYLINE_POINT_BUDGET;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        double w0 = n > 0 ? lw.vertices[i % n].start_width : 0.0, w1 = n > 0 ? lw.vertices[i % n].end_width : 0.0;
        if (lw.const_width > 0.0) w0 = w1 = lw.const_width;
        std::vector<Vec2> pts;
        fill::sample_within(segments[i], budget, pts, tolerance);
        if (pts.size() >= 2) runs.push_back(run_of(pts, w0, w1));
    }
    if (!lw.plinegen || runs.size() <= 1) return runs;
    Run joined = std::move(runs[0]);
    for (std::size_t r = 1; r < runs.size(); ++r) {
        const double base = joined.back().s;
        for (Sample smp : runs[r]) {
            smp.s += base;
            joined.push_back(smp);
        }
    }
    return {std::move(joined)};
}

void dot(WideDashes& out, const Run& run, double a) {
    const std::optional<Sample> x = at(run, a);
    if (!x) return;
    if (x->half_width > 0.0) {
        const Vec2 n = x->dir.perp() * x->half_width;
        out.dots.push_back({x->point + n, x->point - n});
    } else {
        out.dots.push_back({x->point});
    }
}

void dash(WideDashes& out, const Run& run, double a, double b) {
    const std::optional<Sample> A = at(run, a), B = at(run, b);
    if (!A || !B) return;
    std::vector<Sample> st{*A};
    for (const Sample& smp : run) {
        if (smp.s > a && smp.s < b) st.push_back(smp);
    }
    st.push_back(*B);
    linetype::Piece spine;
    for (std::size_t i = 0; i < st.size(); ++i) {
        spine.push_back(st[i].point);
        if (i + 1 == st.size()) break;
        const Vec2 n0 = st[i].dir.perp() * st[i].half_width, n1 = st[i + 1].dir.perp() * st[i + 1].half_width;
        const Vec2 L0 = st[i].point + n0, R0 = st[i].point - n0, L1 = st[i + 1].point + n1, R1 = st[i + 1].point - n1;
        out.triangles.insert(out.triangles.end(), {L0, R0, R1, L0, R1, L1});
    }
    out.spines.push_back(std::move(spine));
}

}  // namespace

std::optional<Sample> at(std::span<const Sample> samples, double s) {
    if (samples.empty()) return std::nullopt;
    // The last sample whose s does not exceed the asked s (the first when none).
    std::size_t lo = 0, hi = samples.size();
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (samples[mid].s <= s) lo = mid;
        else hi = mid;
    }
    const std::size_t i = lo;
    if (i + 1 == samples.size() || samples[i + 1].s - samples[i].s <= 1e-15) return samples[i];
    const Sample &a = samples[i], &b = samples[i + 1];
    const double t = std::clamp((s - a.s) / (b.s - a.s), 0.0, 1.0);
    Sample out;
    out.point = a.point + (b.point - a.point) * t;
    out.dir = (b.point - a.point).normalized();
    out.half_width = a.half_width + (b.half_width - a.half_width) * t;
    out.s = s;
    return out;
}

WideDashes dashed(const doc::LwPolyline& lw, const doc::Linetype& lt, double tolerance, double scale,
                  double min_length) {
    WideDashes out;
    for (const Run& run : runs_of(lw, tolerance)) {
        const double total = run.empty() ? 0.0 : run.back().s;
        const auto list = linetype::ranges(total, lt, scale, min_length)
                              .value_or(std::vector<std::pair<double, double>>{{0.0, total}});
        for (const auto& [a, b] : list) {
            if (b - a <= 1e-12) {
                dot(out, run, a);
                continue;
            }
            dash(out, run, a, b);
            if (out.triangles.size() > MAX_TRIANGLE_POINTS) {
                out.truncated = true;
                return out;
            }
        }
    }
    return out;
}

}  // namespace quorvane::render::wide
