// Layout viewports: a frame on a paper-space sheet through which a part of
// model space is shown at a fixed scale and rotation.
//
// The frame is given in paper units, the view in model units; their ratio,
// height / view_height, is the viewport's scale. Per-viewport layer settings
// (frozen layers, colour overrides) travel with the viewport.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/base/finite.hpp"
#include "quorvane/base/record.hpp"
#include "quorvane/base/record_errors.hpp"
#include "quorvane/color/color.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/doc/store/handle.hpp"
#include "quorvane/geom/mat.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

// The colour a layer takes inside one viewport. Its JSON form is the pair
// [layer, colour].
struct LayerColor {
    std::string layer;
    color::Color color;

    bool operator==(const LayerColor&) const = default;
};

// A number that the JSON form leaves out when it is zero (either sign). It
// converts to and from double, so it reads and assigns like one.
struct ZeroOmitted {
    double value = 0.0;

    constexpr ZeroOmitted() = default;
    constexpr ZeroOmitted(double v) : value(v) {}  // NOLINT: implicit on purpose
    constexpr operator double() const { return value; }

    constexpr bool empty() const { return value == 0.0; }
    // Compared as the double it converts to (NaN equal to nothing).
};

struct Viewport {
    // Centre of the frame on the sheet; z is carried.
    geom::Vec3 center;
    double width = 0.0;
    double height = 0.0;
    // The model point shown at the frame's centre.
    geom::Vec2 view_center;
    // The model distance shown across the frame's height.
    double view_height = 0.0;
    // 1 is the sheet's own overall view; new viewports number from 2.
    std::uint32_t id = 0;
    bool locked = false;
    // Layers frozen in this viewport only.
    std::vector<std::string> frozen_layers;
    // In order; a layer may appear more than once.
    std::vector<LayerColor> layer_colors;
    // The paper-space entity whose outline clips the viewport; none for the
    // plain rectangular frame.
    std::optional<Handle> clip;
    // A viewport that is off shows nothing of model space.
    bool on = true;
    // Rotation of the model view inside the frame, counter-clockwise.
    ZeroOmitted twist;

    // Carries a model point to the paper point where the viewport shows it:
    // view centre to the origin, turned by the twist (0 when not finite),
    // scaled by height / view_height, origin to the frame's centre. Nothing is
    // guarded: a viewport whose scale is not a positive finite number gives
    // coefficients that are not either, so callers check the viewport first.
    geom::Mat3 model_to_paper_matrix() const;
    // The model point shown at a paper point: the inverse of the matrix
    // whenever the scale is finite and not 0. A scale of 0 maps every point
    // to the view centre.
    geom::Vec2 paper_to_model(geom::Vec2 paper) const;

    bool operator==(const Viewport&) const = default;

    static constexpr std::string_view record_name = "Viewport";
    static constexpr auto fields() {
        using record::dflt;
        using record::skip_none;
        return record::fields(record::field("center", &Viewport::center),
                              record::field("width", &Viewport::width),
                              record::field("height", &Viewport::height),
                              record::field("viewCenter", &Viewport::view_center),
                              record::field("viewHeight", &Viewport::view_height),
                              record::field("id", &Viewport::id, dflt),
                              record::field("locked", &Viewport::locked, dflt),
                              record::field("frozenLayers", &Viewport::frozen_layers, dflt),
                              record::field("layerColors", &Viewport::layer_colors, dflt | skip_none),
                              record::field("clip", &Viewport::clip, dflt | skip_none),
                              record::field("on", &Viewport::on, dflt),
                              record::field("twist", &Viewport::twist, dflt | skip_none));
    }
};

}  // namespace quorvane::doc

template <>
struct quorvane::record::Codec<quorvane::doc::LayerColor> {
    static void write(record::Writer& w, const quorvane::doc::LayerColor& v);
    static nlohmann::json to_value(const quorvane::doc::LayerColor& v);
    static std::expected<quorvane::doc::LayerColor, record::Error> read(const nlohmann::json& v);
    static bool visit(finite::Check&, const quorvane::doc::LayerColor&) { return true; }
};

template <>
struct quorvane::record::Codec<quorvane::doc::ZeroOmitted> {
    static void write(record::Writer& w, quorvane::doc::ZeroOmitted v);
    static nlohmann::json to_value(quorvane::doc::ZeroOmitted v);
    static std::expected<quorvane::doc::ZeroOmitted, record::Error> read(const nlohmann::json& v);
    static bool visit(finite::Check& c, quorvane::doc::ZeroOmitted v) { return c.number(v.value); }
};
