// Display lists: what a render build hands to the outputs (canvas, PNG, SVG,
// PDF). Primitives are small fixed records pointing into two shared point
// arrays, so a list of millions of primitives allocates only those arrays.
// Lists built apart (parallel chunks, viewports) are joined with `append`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <memory>
#include <vector>

#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/vec.hpp"
#include "quorvane/render/paper.hpp"

namespace quorvane::doc {
struct Raster;
}

namespace quorvane::render {

namespace pen {
// The line end, line join and fill codes of a plot style; all 0 is the default.
struct Pen {
    std::uint8_t end = 0;
    std::uint8_t join = 0;
    std::uint8_t fill = 0;
    bool is_default() const { return end == 0 && join == 0 && fill == 0; }
    bool operator==(const Pen&) const = default;
};
}  // namespace pen

enum class PrimKind : std::uint8_t { Stroke = 0, Fill = 1, Mask = 2, Dot = 3, Infinite = 4, Picture = 5 };

struct DPrim {
    std::uint64_t owner = 0;
    PrimKind kind = PrimKind::Stroke;
    // Infinite only: a ray from the base point rather than a line both ways.
    bool ray = false;
    // Picture only: the index of its image.
    std::uint32_t image = 0;
    float width = 0.0f;  // millimetres; 0 is a hairline
    // A range in `tri_points` for Fill and Mask, in `points` otherwise.
    std::uint32_t start = 0;
    std::uint32_t count = 0;
    std::uint8_t rgb[3] = {0, 0, 0};
    std::uint8_t transparency = 0;  // percent, at most 90
    bool foreground = false;

    bool uses_tri_points() const { return kind == PrimKind::Fill || kind == PrimKind::Mask; }
    bool operator==(const DPrim&) const = default;
};

// A placed raster: its top-left corner and the output steps of one column
// and one row (the row step pointing down the picture).
struct DImage {
    // At most one polygon, in output coordinates.
    std::vector<std::vector<geom::Vec2>> clip;
    std::shared_ptr<const doc::Raster> raster;
    geom::Vec2 origin;
    geom::Vec2 u;
    geom::Vec2 v;
    std::uint8_t fade = 0;  // percent, at most 100
};

// Markers in `PlotText::prim`.
inline constexpr std::uint32_t TEXT_UNLINKED = 0xFFFFFFFFu;
inline constexpr std::uint32_t TEXT_LINK_LOST = 0xFFFFFFFEu;

// One glyph of a plot build that a vector output may write as text in place
// of the triangles of its mesh primitive.
struct PlotText {
    // The box of the finite vertices of its mesh primitive.
    geom::Bounds2 bounds;
    // Keeps the font file alive for the consumer.
    std::shared_ptr<const std::vector<std::byte>> font;
    std::uint32_t face = 0;
    // The glyph's outline within its shaped run.
    std::uint64_t outline = 0;
    geom::Vec2 position;
    // The glyph's 2×2 matrix composed with the linear part of the transform.
    std::array<double, 4> matrix{1.0, 0.0, 0.0, 1.0};
    char32_t ch = 0;
    // 0: no glyph; such a text is never written in place of its mesh.
    std::uint16_t glyph = 0;
    // The Fill primitive holding its mesh, or one of the markers above.
    std::uint32_t prim = TEXT_UNLINKED;
    std::uint32_t mesh_points = 0;
};

struct DisplayList {
    // Only in the list of a layout sheet.
    std::optional<paper::Sheet> sheet;
    std::vector<DPrim> prims;
    std::vector<DImage> images;
    std::vector<geom::Vec2> points;
    std::vector<geom::Vec2> tri_points;
    // Per-primitive layer index, filled only for plotted output.
    std::vector<std::uint32_t> layers;
    // Plot builds only: glyphs a vector output may write as text.
    std::vector<PlotText> texts;
    // Sparse: entry i belongs to primitive i; primitives past the end have the default pen.
    std::vector<pen::Pen> pens;
    // The box of the finite output points.
    geom::Bounds2 bounds;
    // Nested entities expanded, saturating.
    std::uint64_t nested = 0;
    // A primitive was refused for the point budget, or a work limit cut the build.
    bool truncated = false;
};

namespace display {
// Adds the source's content behind the destination's, shifting its ranges.
void append(DisplayList& dest, DisplayList&& src);
// The primitive's points; empty when its range does not lie within its array.
std::span<const geom::Vec2> range(const DisplayList& list, const DPrim& prim);
}  // namespace display

}  // namespace quorvane::render
