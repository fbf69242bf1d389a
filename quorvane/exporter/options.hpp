// Every choice of a PDF export, a PDF plot and the PNG and SVG plotters, read
// from the plot request's JSON. Reading never fails: a key that is missing, of
// the wrong JSON type or out of range leaves its option at the default, so a
// request from a script or an older client still plots. Only a malformed
// "offset" is refused, by its own check that the plot entries run first.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/doc/store/handle.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/vec.hpp"
#include "quorvane/io/io_error.hpp"

namespace quorvane::exporter {

// Offsets beyond this many millimetres are refused.
inline constexpr double OFFSET_LIMIT_MM = 100'000.0;
inline constexpr double MARGIN_LIMIT_MM = 1000.0;
inline constexpr std::size_t LINK_LIMIT = 10'000;
inline constexpr std::size_t PLOT_STYLE_NAME_LIMIT = 260;

struct PdfLink {
    doc::Handle handle;
    std::string url;
    bool operator==(const PdfLink&) const = default;
};

struct PdfOptions {
    std::optional<std::pair<double, double>> size;  // millimetres
    std::optional<std::string> paper;
    std::optional<bool> landscape;
    std::optional<bool> fit;
    std::optional<double> scale;  // sheet units per drawing unit
    std::optional<bool> center;
    std::optional<geom::Vec2> offset;  // millimetres
    std::optional<std::array<double, 4>> margins;  // left, bottom, right, top, millimetres
    std::optional<geom::Bounds2> window;  // drawing units
    std::optional<std::string> plot_style_table;
    std::optional<bool> lineweights;
    std::optional<bool> plot_transparency;
    bool layers = true;
    bool off_layers = false;
    bool text_as_geometry = false;
    std::vector<PdfLink> links;
    bool hyperlinks = true;
    bool compress = true;
    std::string title;

    static PdfOptions from_json(const nlohmann::json& value);
    bool operator==(const PdfOptions&) const = default;
};

// The window a "window" value names: two corners in any order, spanning a
// positive width and height; none otherwise.
std::optional<geom::Bounds2> read_window(const nlohmann::json* value);

// Four margins from 0 to 1000 mm among the first five elements of an array.
std::optional<std::array<double, 4>> read_margins(const nlohmann::json& value);

// Refuses an "offset" that is not two finite values within the limit.
std::expected<void, io::IoError> validate_plot_offset_json(const nlohmann::json& value);

}  // namespace quorvane::exporter
