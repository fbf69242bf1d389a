// Page setups: how a layout is put on paper (device, paper, area, scale and
// plot options). Every layout has one; dialogs, plotting and readers start
// from the default. Its JSON form travels as an in-memory value, so its keys
// come out in name order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "quorvane/base/record.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

// Paper width, height and plot rotation exactly as a DXF file gave them, so
// that a page setup left unchanged is written back with the file's own values.
struct StoredPaper {
    double width = 0.0;
    double height = 0.0;
    // 0 to 3, quarter turns.
    std::int64_t rotation = 0;

    bool operator==(const StoredPaper&) const = default;
};

struct PageSetup {
    std::string device = "None";
    std::string paper = "ANSI A (8.50 x 11.00 Inches)";
    double width_mm = 215.9;
    double height_mm = 279.4;
    // Left, bottom, right, top.
    std::array<double, 4> margins_mm{6.35, 6.35, 6.35, 6.35};
    bool landscape = true;
    std::string plot_area = "layout";
    // Window corners (x1, y1, x2, y2) when the plot area is a window.
    std::array<double, 4> plot_window{0.0, 0.0, 0.0, 0.0};
    bool scale_to_fit = false;
    double scale = 1.0;
    std::string plot_style_table;
    bool center = false;
    bool lineweights = true;
    bool show_plot_styles = false;
    bool plot_transparency = false;
    // Paper units are millimetres; absent when the source did not say.
    std::optional<bool> paper_mm;
    // The plot origin as files carry it; kept for writing back only.
    std::optional<std::array<double, 3>> plot_origin;
    std::optional<geom::Vec2> image_origin;
    // Set only by the DXF reader. It belongs to the file, not to the settings,
    // so the JSON form leaves it out; the writer uses it only while the sizes
    // and orientation still agree with it.
    std::optional<StoredPaper> stored_paper;

    bool operator==(const PageSetup&) const = default;

    static constexpr std::string_view record_name = "PageSetup";
    static constexpr auto fields() {
        using record::dflt;
        using record::skip_none;
        return record::fields(record::field("device", &PageSetup::device, dflt),
                              record::field("paper", &PageSetup::paper, dflt),
                              record::field("widthMm", &PageSetup::width_mm, dflt),
                              record::field("heightMm", &PageSetup::height_mm, dflt),
                              record::field("marginsMm", &PageSetup::margins_mm, dflt),
                              record::field("landscape", &PageSetup::landscape, dflt),
                              record::field("plotArea", &PageSetup::plot_area, dflt),
                              record::field("plotWindow", &PageSetup::plot_window, dflt),
                              record::field("scaleToFit", &PageSetup::scale_to_fit, dflt),
                              record::field("scale", &PageSetup::scale, dflt),
                              record::field("plotStyleTable", &PageSetup::plot_style_table, dflt),
                              record::field("center", &PageSetup::center, dflt),
                              record::field("lineweights", &PageSetup::lineweights, dflt),
                              record::field("showPlotStyles", &PageSetup::show_plot_styles, dflt),
                              record::field("plotTransparency", &PageSetup::plot_transparency, dflt),
                              record::field("paperMm", &PageSetup::paper_mm, dflt | skip_none),
                              record::field("imageOrigin", &PageSetup::image_origin, dflt | skip_none));
    }
};

}  // namespace quorvane::doc
