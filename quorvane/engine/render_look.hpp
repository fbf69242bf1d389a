// How a drawing looks when it is rendered to an image for an automation client:
// the plot style table that maps the objects' colours (none keeps their own),
// and the background colour. Read from a render request's JSON parameters.
#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/color/color.hpp"
#include "quorvane/doc/plot/plot_style.hpp"

namespace quorvane::doc {
class Drawing;
}

namespace quorvane::engine {

struct RenderLook {
    std::shared_ptr<const doc::PlotStyleTable> plot_style;
    color::Rgb background{33, 40, 48};

    // The look a request asks for, or the error text to answer it with.
    static std::expected<RenderLook, std::string> from_params(const doc::Drawing& d, const nlohmann::json& params);
};

namespace render_look {
// "dark", "white", "paper" or "#rrggbb" (trimmed, any case); none for anything else.
std::optional<color::Rgb> background(std::string_view text);
// The colour-dependent table "None" whose 255 styles keep every object property.
doc::PlotStyleTable object_properties();
}  // namespace render_look

}  // namespace quorvane::engine
