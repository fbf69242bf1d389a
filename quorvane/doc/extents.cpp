#include "quorvane/doc/extents.hpp"

#include <array>
#include <cmath>

#include "quorvane/doc/drawing.hpp"

namespace quorvane::doc::extents {

namespace {

// Nested block references deeper than this (only a block that contains
// itself gets there) add nothing.
constexpr std::uint64_t MAX_NESTING = 32;

geom::Vec2 xy(geom::Vec3 p) { return {p.x, p.y}; }

geom::Bounds2 bounds_at(const Drawing& d, const Entity& e, BlockCache& cache, std::uint64_t depth);

geom::Bounds2 block_bounds(const Drawing& d, const std::string& name, BlockCache& cache, std::uint64_t depth) {
    const auto key = std::pair{name, depth};
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    geom::Bounds2 out;
    if (const Block* b = d.block(name); b != nullptr && depth < MAX_NESTING) {
        for (const Entity& e : b->entities)
            if (e.common.visible) out.extend(bounds_at(d, e, cache, depth + 1));
        // Block contents are drawn relative to the base point.
        if (!out.is_empty()) {
            const geom::Vec2 base = xy(b->base_point);
            out = geom::Bounds2::from_points({out.min - base, out.max - base});
        }
    }
    cache.emplace(key, out);
    return out;
}

geom::Bounds2 insert_bounds(const Drawing& d, const Insert& ins, BlockCache& cache, std::uint64_t depth) {
    if (ins.cols == 0 || ins.rows == 0) return {};
    const geom::Bounds2 inner = block_bounds(d, ins.block, cache, depth);
    if (inner.is_empty()) return {};
    const geom::Mat3 place = geom::Mat3::then_before(
        geom::Mat3::then_before(geom::Mat3::translate(xy(ins.insert)), geom::Mat3::rotate(ins.rotation)),
        geom::Mat3::scale(ins.scale.x, ins.scale.y));
    // The grid's copies are translations, so its outer copies bound it.
    const geom::Vec2 last_col = geom::Vec2::polar(ins.rotation) * (ins.col_spacing * (ins.cols - 1.0));
    const geom::Vec2 last_row = geom::Vec2::polar(ins.rotation).perp() * (ins.row_spacing * (ins.rows - 1.0));
    geom::Bounds2 out;
    const std::array<geom::Vec2, 4> corners{inner.min, inner.max, {inner.min.x, inner.max.y}, {inner.max.x, inner.min.y}};
    for (geom::Vec2 c : corners) {
        const geom::Vec2 p = place.apply(c);
        for (geom::Vec2 shift : {geom::Vec2{}, last_col, last_row, last_col + last_row}) out.extend(p + shift);
    }
    return out;
}

geom::Bounds2 bounds_at(const Drawing& d, const Entity& e, BlockCache& cache, std::uint64_t depth) {
    struct Measure {
        const Drawing& d;
        BlockCache& cache;
        std::uint64_t depth;
        geom::Bounds2 operator()(const Line& l) const { return geom::Bounds2::from_points({xy(l.a), xy(l.b)}); }
        geom::Bounds2 operator()(const geom::Spline& s) const { return s.bounds(); }
        geom::Bounds2 operator()(const Insert& i) const { return insert_bounds(d, i, cache, depth); }
        geom::Bounds2 operator()(const Dimension& dim) const {
            return geom::Bounds2::from_points({xy(dim.defpt), xy(dim.text_mid), xy(dim.p13), xy(dim.p14)});
        }
        geom::Bounds2 operator()(const Table& t) const {
            double width = 0.0;
            double height = 0.0;
            for (double w : t.col_widths) width += w;
            for (double h : t.row_heights) height += h;
            const geom::Vec2 top_left = xy(t.insert);
            return geom::Bounds2::from_points({top_left, top_left + geom::Vec2{width, -height}});
        }
        geom::Bounds2 operator()(const Image&) const { return {}; }
        geom::Bounds2 operator()(const Unknown&) const { return {}; }
    };
    const Measure measure{d, cache, depth};
    // The kinds measured above are the only ones extents handle so far.
    return std::visit(
        [&](const auto& k) -> geom::Bounds2 {
            if constexpr (std::is_invocable_v<const Measure&, decltype(k)>) {
                return measure(k);
            } else {
                return {};
            }
        },
        static_cast<const EntityKindBase&>(e.kind));
}

}  // namespace

geom::Bounds2 bounds_of(const Drawing& drawing, const Entity& entity, const Context*, bool, BlockCache& cache) {
    return bounds_at(drawing, entity, cache, 0);
}

}  // namespace quorvane::doc::extents
