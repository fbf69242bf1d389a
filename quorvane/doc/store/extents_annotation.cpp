// Extents that depend on how annotation is drawn: the annotation-scale
// decision, and feature control frames laid out at their dimension style's
// text size.

#include <cmath>
#include <numbers>
#include <string_view>
#include <variant>

#include "ostrel/base/utf8.hpp"
#include "quorvane/doc/entities/annotative.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/store/extents_detail.hpp"
#include "quorvane/doc/gdt/gdt_layout.hpp"
#include "quorvane/doc/entities/tolerance.hpp"

namespace quorvane::doc::extents::detail {

namespace {

// The frame's row direction as an angle in [0, 2*pi); 0 for a direction too
// short or not finite to tell.
double frame_angle(const geom::Vec3& dir) {
    if (!std::isfinite(dir.x) || !std::isfinite(dir.y) || !(std::hypot(dir.x, dir.y) > 1e-12)) return 0.0;
    constexpr double TAU = 2.0 * std::numbers::pi;
    double a = std::fmod(std::atan2(dir.y, dir.x), TAU);
    if (a < 0.0) a += TAU;
    return std::isfinite(a) && a < TAU ? a : 0.0;
}

// The same per-character estimate as single-line text.
double estimated_width(std::string_view text, double height) {
    return static_cast<double>(ostrel::base::utf8_length(text)) * 0.9 * height;
}

}  // namespace

geom::Bounds2 tolerance_bounds(const Drawing& drawing, const Tolerance& tol) {
    const auto [height, gap] = tol.text_size(drawing);
    const gdt::GdtLayout layout =
        gdt::layout_frame(tol.text, estimated_width, tol.insert.x, tol.insert.y, frame_angle(tol.dir), height, gap);
    return layout.bounds;
}

geom::Bounds2 annotated_bounds(const Drawing& drawing, const Entity& entity, BlockExtentsCache& cache,
                               bool include_off_layers) {
    const AnnoDraw decision = anno_draw(drawing, entity);
    if (std::holds_alternative<AnnoDraw::Hidden>(decision.value)) return {};
    if (const auto* scaled = std::get_if<AnnoDraw::Scaled>(&decision.value))
        return bounds_in(drawing, anno_scaled(entity, scaled->factor), 0, cache, include_off_layers);
    return bounds_in(drawing, entity, 0, cache, include_off_layers);
}

}  // namespace quorvane::doc::extents::detail
