// Entering block contents for snapping: block references cell by cell and
// level by level, and dimensions through their blocks or drawn lines.
#include <algorithm>
#include <cmath>

#include "ostrel/base/ascii.hpp"
#include "quorvane/engine/snap/dim_lines.hpp"
#include "quorvane/engine/snap/sink.hpp"
#include "quorvane/engine/snap/snap_curve.hpp"

namespace quorvane::engine::snap {

namespace {

std::uint32_t array_count(std::uint32_t n) { return std::clamp<std::uint32_t>(n, 1, MAX_ARRAY_COUNT); }

bool spend(std::uint32_t& budget) {
    if (budget == 0) return false;
    --budget;
    return true;
}

bool excluded_layer(std::string_view layer, std::span<const std::string> excluded) {
    return std::ranges::any_of(excluded, [&](const std::string& x) { return ostrel::base::equals_ascii_nocase(layer, x); });
}

// Whether a block's entity takes part; entities on layer "0" follow the reference
// and escape both layer tests.
bool offered(const doc::Drawing& drawing, const doc::Entity& e, std::span<const std::string> excluded) {
    if (!e.common.visible) return false;
    if (e.common.layer != "0" && (!drawing.is_visible(e) || excluded_layer(e.common.layer, excluded))) return false;
    return !doc::kind_is<doc::Attrib>(e.kind);
}

geom::Mat3 cell_transform(const doc::Insert& ref, const geom::Mat3& parent, Vec2 base, std::uint32_t col,
                          std::uint32_t row) {
    const Vec2 offset = geom::Mat3::rotate(ref.rotation).apply_dir({col * ref.col_spacing, row * ref.row_spacing});
    return geom::Mat3::then_before(parent, geom::Mat3::then_before(geom::Mat3::translate(offset), ref.transform(base)));
}

}  // namespace

void block_leaves(const doc::Drawing& drawing, const doc::Insert& ref, const geom::Mat3& parent, int depth,
                  std::uint32_t& budget, std::span<const std::string> excluded, const LeafCallback& callback) {
    if (depth > MAX_BLOCK_DEPTH) return;
    const doc::Block* block = drawing.block(ref.block);
    if (block == nullptr || block->entities.empty()) return;
    const std::uint32_t cols = array_count(ref.cols);
    const std::uint32_t rows = array_count(ref.rows);
    for (std::uint32_t j = 0; j < rows; ++j) {
        for (std::uint32_t i = 0; i < cols; ++i) {
            if (!spend(budget)) return;
            const geom::Mat3 cell = cell_transform(ref, parent, block->base_point.xy(), i, j);
            for (const doc::Entity& e : block->entities) {
                if (!spend(budget)) return;
                if (!offered(drawing, e, excluded)) continue;
                if (const auto* nested = doc::kind_if<doc::Insert>(e.kind)) {
                    block_leaves(drawing, *nested, cell, depth + 1, budget, excluded, callback);
                } else {
                    callback(e.kind, cell);
                }
            }
        }
    }
}

void Sink::dimension(const doc::Drawing& drawing, const doc::Dimension& dim, std::uint32_t& budget,
                     std::span<const std::string> excluded) {
    const doc::Block* block = dim.block ? drawing.block(*dim.block) : nullptr;
    if (block != nullptr) {
        doc::Insert at_base;
        at_base.block = *dim.block;
        at_base.insert = block->base_point;
        block_leaves(drawing, at_base, geom::Mat3::identity(), 0, budget, excluded,
                     [this](const doc::EntityKind& kind, const geom::Mat3& m) { object(kind, m); });
    } else {
        dimension_lines(rendered_dimension_lines(drawing, dim));
    }
    if (on(osmode::NODE)) {
        for (const Vec2 p : dim_def_points(dim)) add(osmode::NODE, p);
    }
}

void Sink::dimension_lines(std::span<const std::vector<Vec2>> lines) {
    for (const auto& line : lines) {
        if (line.empty()) continue;
        if (on(osmode::ENDPOINT)) {
            add(osmode::ENDPOINT, line.front());
            add(osmode::ENDPOINT, line.back());
        }
        if (on(osmode::MIDPOINT) && line.size() == 2) add(osmode::MIDPOINT, Vec2::mid(line[0], line[1]));
        for (std::size_t i = 1; i < line.size(); ++i) {
            const doc::Prim piece = doc::Prim::line(line[i - 1], line[i]);
            if (prim_near(piece, query, pad)) prims.push_back(piece);
        }
    }
}

std::vector<Vec2> dim_def_points(const doc::Dimension& dim) {
    using K = doc::DimKind::Kind;
    std::vector<geom::Vec3> pts;
    switch (dim.kind.kind()) {
        case K::Linear:
        case K::Aligned:
        case K::ArcLength: pts = {dim.defpt, dim.p13, dim.p14}; break;
        case K::Angular: pts = {dim.defpt, dim.p13, dim.p14, dim.p15, dim.p16}; break;
        case K::Angular3P: pts = {dim.defpt, dim.p13, dim.p14, dim.p15}; break;
        case K::Diameter:
        case K::Radius: pts = {dim.defpt, dim.p15}; break;
        case K::Ordinate: pts = {dim.p13, dim.p14}; break;
    }
    std::vector<Vec2> out;
    for (const auto& p : pts) {
        if (finite(p.xy())) out.push_back(p.xy());
    }
    return out;
}

}  // namespace quorvane::engine::snap
