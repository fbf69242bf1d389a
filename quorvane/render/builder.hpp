// The one writer of display lists. Every operation maps its points through
// the draw context into output coordinates, applies the active plot style,
// charges the point budget that all builders of one build share, and appends
// primitives with their colour, width and transparency. Nothing here fails:
// too few points, an array past 32 bits or a spent budget add nothing; the
// last two are recorded in the list's `truncated`.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "quorvane/doc/entities/image.hpp"
#include "quorvane/doc/store/raster.hpp"
#include "quorvane/render/ctx.hpp"
#include "quorvane/render/display.hpp"
#include "quorvane/render/ink.hpp"
#include "quorvane/render/options.hpp"

namespace quorvane::fonts {
struct Shaped;
struct TextGlyph;
}  // namespace quorvane::fonts

namespace quorvane::render {

namespace plotstyle {
class Styler;
}

// Points one build may hold over all its builders.
inline constexpr std::uint64_t POINT_LIMIT = 64'000'000;

class Builder {
public:
    Builder(const pipeline::Options& options, std::atomic<std::uint64_t>& point_budget)
        : options(&options), point_budget(&point_budget) {}

    DisplayList list;
    std::optional<std::size_t> style_index;
    const pipeline::Options* options;
    std::atomic<std::uint64_t>* point_budget;
    const plotstyle::Styler* styler = nullptr;
    std::atomic<std::uint64_t>* entity_counter = nullptr;
    std::uint64_t point_limit = POINT_LIMIT;
    bool plotting = false;
    std::uint8_t transparency = 0;

    void polyline(const Ctx& ctx, const Ink& ink, std::span<const geom::Vec2> pts, float width);
    void hairline(const Ctx& ctx, const Ink& ink, std::span<const geom::Vec2> pts);
    // For strokes the caller already styled and charged.
    void push_polyline(const Ctx& ctx, const Ink& ink, std::span<const geom::Vec2> pts, float width);
    void point(const Ctx& ctx, const Ink& ink, geom::Vec2 p);
    void infinite(const Ctx& ctx, const Ink& ink, bool ray, geom::Vec2 base, geom::Vec2 dir);
    // A placed raster image; nothing when a corner is not finite (an empty raster).
    void image(const Ctx& ctx, const Ink& ink, const doc::Image& entity, std::shared_ptr<const doc::Raster> raster);
    // The vertices go through `m`, not the context's transform.
    void tris_at(std::uint64_t owner, const Ink& ink, std::span<const geom::Vec2> tris, const geom::Mat3& m);

    // Laid-out text: strokes as polylines, outline glyphs filled with their meshes (or
    // outlined when fills are off).
    void shaped(const Ctx& ctx, const Ink& ink, const fonts::Shaped& text, float width);

    // Whether the budget is already spent.
    bool budget_spent() const { return point_budget->load(std::memory_order_relaxed) >= point_limit; }
    // Reserves n points; false (and `truncated` set) when the budget refuses them.
    bool charge(std::uint64_t n);

private:
    void glyph_mesh(const Ctx& ctx, const Ink& ink, const fonts::TextGlyph& glyph);
    // Whether n more points (and a primitive) keep every index within 32 bits; sets `truncated` when not.
    bool room(std::size_t held, std::size_t n);
    void add_pen(const Ink& ink);
    DPrim prim(std::uint64_t owner, PrimKind kind, const Ink& ink, float width, std::size_t start, std::size_t count) const;
    void store(std::vector<geom::Vec2>& out, const geom::Mat3& m, std::span<const geom::Vec2> pts);
};

}  // namespace quorvane::render
