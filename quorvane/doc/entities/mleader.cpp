#include "quorvane/doc/entities/mleader.hpp"

#include "quorvane/geom/spline.hpp"

namespace quorvane::doc {

namespace {

// The text content follows the placement but keeps its own direction.
void transform_content(MText& t, const Xform& x) {
    t.insert = x.point(t.insert);
    t.height *= x.s;
    t.width *= x.s;
    if (t.columns) {
        t.columns->gutter *= x.s;
        t.columns->height *= x.s;
        for (double& h : t.columns->heights) h *= x.s;
    }
}

constexpr double PATH_TOLERANCE = 0.001;

std::vector<geom::Vec2> leader_path(const std::vector<geom::Vec3>& line, geom::Vec3 landing, bool spline) {
    std::vector<geom::Vec2> path;
    path.reserve(line.size() + 1);
    for (const geom::Vec3& p : line) path.push_back(p.xy());
    path.push_back(landing.xy());
    if (!spline || path.size() < 3) return path;
    return geom::Spline::fit_with(std::move(path), false, geom::FitOptions{}).tessellate(PATH_TOLERANCE);
}

}  // namespace

std::vector<std::vector<geom::Vec2>> MLeader::leader_paths() const {
    std::vector<std::vector<geom::Vec2>> paths;
    paths.reserve(leaders.size());
    for (const auto& line : leaders) paths.push_back(leader_path(line, landing, spline));
    return paths;
}

void transform(MLeader& k, const Xform& x) {
    for (auto& line : k.leaders)
        for (geom::Vec3& p : line) p = x.point(p);
    k.landing = x.point(k.landing);
    if (k.text) transform_content(*k.text, x);
    if (k.block) transform(*k.block, x);
}

void scale_heights(MLeader& k, const ZScale& z) {
    for (auto& line : k.leaders)
        for (geom::Vec3& p : line) z.apply(p);
    z.apply(k.landing);
    if (k.text) z.apply(k.text->insert);
    if (k.block) scale_heights(*k.block, z);
}

void grips(const MLeader& k, std::vector<geom::Vec2>& out) {
    for (const auto& line : k.leaders)
        for (const geom::Vec3& p : line) out.push_back(p.xy());
    out.push_back(k.landing.xy());
}

void prims(const MLeader& k, std::vector<Prim>& out) {
    for (const auto& line : k.leaders)
        for (std::size_t i = 1; i < line.size(); ++i) out.push_back(Prim::line(line[i - 1].xy(), line[i].xy()));
    if (k.block) out.push_back(Prim::point(k.block->insert.xy()));
}

}  // namespace quorvane::doc
