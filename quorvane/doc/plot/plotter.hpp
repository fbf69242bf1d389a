// Plotter configurations: named output devices for plotting. A device has an
// output format (PDF, PNG or SVG), a raster resolution, a default orientation and
// a list of papers with their sizes and margins in millimetres. Built-in devices
// and the user's own ones (one "<name>.plotter.json" file each in the settings
// folder) share this model; the plotting, page-setup and plotter-manager commands
// use it. Everything here is a pure function of its arguments: reading and
// writing the files belongs to the plotter store.
//
// Any configuration, however it was made, is brought into a valid state by
// `PlotterConfig::sanitized`; files are always written from, and read into, a
// sanitised configuration.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/doc_error.hpp"

namespace quorvane::doc::plotter {

enum class PlotOutput : std::uint8_t { Pdf, Png, Svg };
enum class Orientation : std::uint8_t { Portrait, Landscape };

constexpr auto record_enum(PlotOutput) {
    return std::array{std::pair{PlotOutput::Pdf, std::string_view{"pdf"}},
                      std::pair{PlotOutput::Png, std::string_view{"png"}},
                      std::pair{PlotOutput::Svg, std::string_view{"svg"}}};
}
constexpr auto record_enum(Orientation) {
    return std::array{std::pair{Orientation::Portrait, std::string_view{"portrait"}},
                      std::pair{Orientation::Landscape, std::string_view{"landscape"}}};
}

// Limits of a sanitised configuration.
inline constexpr std::size_t MAX_NAME_CHARS = 100;
inline constexpr std::size_t MAX_DESCRIPTION_CHARS = 1000;
inline constexpr std::uint32_t MIN_RESOLUTION = 50;
inline constexpr std::uint32_t MAX_RESOLUTION = 2400;
inline constexpr double MIN_PAPER_MM = 1.0;
inline constexpr double MAX_PAPER_MM = 5080.0;
inline constexpr double MAX_MARGIN_MM = 1000.0;
inline constexpr std::size_t MAX_PAPERS = 512;
// A file larger than this is refused unread.
inline constexpr std::size_t MAX_FILE_BYTES = 1048576;
// The longest file name the file systems we write to accept, in bytes.
inline constexpr std::size_t MAX_FILE_NAME_BYTES = 255;

// "pdf", "png" or "svg", trimmed, ASCII letter case ignored; none for anything else.
std::optional<PlotOutput> parse_plot_output(std::string_view text);

// Trimmed, control characters dropped, at most 100 characters, trimmed again.
std::string clean_name(std::string_view name);

// The comparison key of a paper name: without white space, "-" and "_", ASCII
// letters lowered, so "ISO A4", "iso_a4" and "ISO-A4" are one paper.
std::string key(std::string_view name);

// The file of a device: its cleaned name with every character other than a letter,
// a digit, a blank or one of "()+,-" turned into "_", cut at a character boundary
// so that the whole name fits MAX_FILE_NAME_BYTES, followed by ".plotter.json".
// None when nothing is left of the name.
std::optional<std::string> plotter_file_name(std::string_view name);

// True when two different device names would be kept in the same file, so saving
// one would overwrite the other ("A/B" and "A:B", or two long names that differ
// only past the cut).
bool plotter_file_clash(std::string_view a, std::string_view b);

struct DevicePaper {
    std::string name;
    double width = 210.0;   // mm; the shorter side once sanitised
    double height = 297.0;  // mm; the longer side once sanitised
    std::array<double, 4> margins{};  // left, bottom, right, top, in mm

    // Sizes and margins clamped, turned upright, margins dropped when they leave no
    // printable area, and an unnamed paper named after its size.
    DevicePaper sanitized() const;

    static constexpr std::string_view record_name = "DevicePaper";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("name", &DevicePaper::name, dflt),
                              record::field("width", &DevicePaper::width, dflt),
                              record::field("height", &DevicePaper::height, dflt),
                              record::field("margins", &DevicePaper::margins, dflt));
    }

    bool operator==(const DevicePaper&) const = default;
};

struct PlotterConfig {
    std::string name;
    std::string description;
    PlotOutput output = PlotOutput::Pdf;
    std::uint32_t resolution = 300;  // dots per inch for raster output
    Orientation orientation = Orientation::Landscape;
    std::string default_paper_name;  // the paper used when none is chosen
    std::vector<DevicePaper> papers;

    // Every paper sanitised, repeats (by key) and papers past the 512th dropped, the
    // resolution clamped and the default paper made to name a paper. Idempotent.
    PlotterConfig sanitized() const;

    // The first paper whose key is the key of `paper_name`; none for an empty key.
    const DevicePaper* paper(std::string_view paper_name) const;
    // The paper named by the default paper name, else the first paper.
    const DevicePaper* default_paper() const;

    // The file text of a sanitised copy; the configuration itself is not changed.
    std::string to_file_text() const;
    // A sanitised configuration, or an error whose message is one line of the
    // system's display text for the user.
    static std::expected<PlotterConfig, DocError> from_file_text(std::string_view text);

    static constexpr std::string_view record_name = "PlotterConfig";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("name", &PlotterConfig::name, dflt),
                              record::field("description", &PlotterConfig::description, dflt),
                              record::field("output", &PlotterConfig::output, dflt),
                              record::field("resolution", &PlotterConfig::resolution, dflt),
                              record::field("orientation", &PlotterConfig::orientation, dflt),
                              record::field("defaultPaper", &PlotterConfig::default_paper_name, dflt),
                              record::field("papers", &PlotterConfig::papers, dflt));
    }

    bool operator==(const PlotterConfig&) const = default;
};

}  // namespace quorvane::doc::plotter
