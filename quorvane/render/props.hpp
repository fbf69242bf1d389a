// The values an entity is drawn with, from its common properties and the
// draw context: layer "0" inside block references, ByLayer and ByBlock, a
// viewport's frozen layers and layer colours, and the header's LTSCALE and
// LWDEFAULT. The plot style is applied later, per primitive, by the builder.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "quorvane/doc/entities/common.hpp"
#include "quorvane/doc/styles/linetype.hpp"
#include "quorvane/render/ctx.hpp"
#include "quorvane/render/ink.hpp"

namespace quorvane::doc {
class Drawing;
}

namespace quorvane::render::props {

struct ResolvedProps {
    // None means continuous.
    std::optional<doc::Linetype> linetype;
    double lt_scale = 1.0;
    float lineweight = 0.25f;  // millimetres
    Ink ink;
    bool visible = true;
    std::uint8_t layer_transparency = 0;
};

ResolvedProps resolve_common(const Ctx& ctx, const doc::Common& common, bool plotting);

// LWDEFAULT in millimetres: an integer from 0 to 211 in hundredths, else 0.25.
float default_lineweight(const doc::Drawing& drawing);
// A header number: an integer or real as it is, a text trimmed and parsed;
// none when missing, a point, or a text that does not parse.
std::optional<double> header_f64(const doc::Drawing& drawing, std::string_view name);
// A header variable's integer value; none when missing or without one.
std::optional<std::int64_t> header_i64(const doc::Drawing& drawing, std::string_view name);
// LTSCALE: a number, or a text read as one; 1 when missing, unreadable or not finite.
double header_ltscale(const doc::Drawing& drawing);

}  // namespace quorvane::render::props
