// Plot-style tables: how objects look on paper. A colour-dependent table
// (".ctb") has one style per colour index 1 to 255; a named table (".stb") has
// styles chosen by name through an object's or layer's plot-style property, the
// first always "Normal". Each style may override colour, linetype, lineweight,
// line end, join and fill, and may turn colours grey or lighten them.
//
// Tables reach the program from files, from the drawing's own dictionary entry
// and from the plot-style commands; all of them pass through
// `PlotStyleTable::sanitized`, so the renderer, plotting and the table editor can
// rely on its invariants. The drawing keeps its own copies of tables in a list;
// their names need not be unique.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/base/finite.hpp"
#include "quorvane/base/record.hpp"
#include "quorvane/base/record_errors.hpp"
#include "quorvane/color/color.hpp"
#include "quorvane/doc/doc_error.hpp"

namespace quorvane::doc::plotstyle {

enum class PlotStyleKind : std::uint8_t { ColorDependent, Named };
enum class EndStyle : std::uint8_t { Object, Butt, Square, Round, Diamond };
enum class JoinStyle : std::uint8_t { Object, Miter, Bevel, Round, Diamond };
enum class FillStyle : std::uint8_t {
    Object, Solid, Checkerboard, Crosshatch, Diamonds, HorizontalBars, SlantLeft, SlantRight, SquareDots,
    VerticalBars
};

constexpr auto record_enum(PlotStyleKind) {
    using K = PlotStyleKind;
    return std::array{std::pair{K::ColorDependent, std::string_view{"colorDependent"}},
                      std::pair{K::Named, std::string_view{"named"}}};
}
constexpr auto record_enum(EndStyle) {
    using E = EndStyle;
    return std::array{std::pair{E::Object, std::string_view{"object"}}, std::pair{E::Butt, std::string_view{"butt"}},
                      std::pair{E::Square, std::string_view{"square"}}, std::pair{E::Round, std::string_view{"round"}},
                      std::pair{E::Diamond, std::string_view{"diamond"}}};
}
constexpr auto record_enum(JoinStyle) {
    using J = JoinStyle;
    return std::array{std::pair{J::Object, std::string_view{"object"}}, std::pair{J::Miter, std::string_view{"miter"}},
                      std::pair{J::Bevel, std::string_view{"bevel"}}, std::pair{J::Round, std::string_view{"round"}},
                      std::pair{J::Diamond, std::string_view{"diamond"}}};
}
constexpr auto record_enum(FillStyle) {
    using F = FillStyle;
    return std::array{std::pair{F::Object, std::string_view{"object"}},
                      std::pair{F::Solid, std::string_view{"solid"}},
                      std::pair{F::Checkerboard, std::string_view{"checkerboard"}},
                      std::pair{F::Crosshatch, std::string_view{"crosshatch"}},
                      std::pair{F::Diamonds, std::string_view{"diamonds"}},
                      std::pair{F::HorizontalBars, std::string_view{"horizontalBars"}},
                      std::pair{F::SlantLeft, std::string_view{"slantLeft"}},
                      std::pair{F::SlantRight, std::string_view{"slantRight"}},
                      std::pair{F::SquareDots, std::string_view{"squareDots"}},
                      std::pair{F::VerticalBars, std::string_view{"verticalBars"}}};
}

// Limits of a sanitised table; lengths count characters, not bytes.
inline constexpr std::size_t MAX_TEXT_CHARS = 255;
inline constexpr std::uint8_t MAX_SCREENING = 100;
inline constexpr std::uint16_t MAX_LINEWEIGHT = 211;  // 2.11 mm
inline constexpr std::size_t MAX_NAMED_STYLES = 1024;
inline constexpr std::size_t COLOR_STYLES = 255;
// A file larger than this is refused unread.
inline constexpr std::size_t MAX_FILE_BYTES = 4194304;

// Every property at its "keep the object's own" value stands for no override.
struct PlotStyle {
    std::string name;
    std::string description;
    std::optional<color::Rgb> color;  // none: the object's own colour
    bool grayscale = false;           // print the colour as the grey of its luminance
    std::uint8_t screening = 100;     // percent ink; 100 leaves the colour as it is, 0 is white
    std::optional<std::string> linetype;
    std::optional<std::uint16_t> lineweight;  // hundredths of a millimetre
    EndStyle end = EndStyle::Object;
    JoinStyle join = JoinStyle::Object;
    FillStyle fill = FillStyle::Object;

    // The style that changes nothing, under the given name.
    static PlotStyle object(std::string name);

    static constexpr std::string_view record_name = "PlotStyle";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(
            record::field("name", &PlotStyle::name, dflt), record::field("description", &PlotStyle::description, dflt),
            record::field("color", &PlotStyle::color, dflt), record::field("grayscale", &PlotStyle::grayscale, dflt),
            record::field("screening", &PlotStyle::screening, dflt),
            record::field("linetype", &PlotStyle::linetype, dflt),
            record::field("lineweight", &PlotStyle::lineweight, dflt), record::field("end", &PlotStyle::end, dflt),
            record::field("join", &PlotStyle::join, dflt), record::field("fill", &PlotStyle::fill, dflt));
    }

    bool operator==(const PlotStyle&) const = default;
};

struct PlotStyleTable {
    std::string name;  // also the file name, "default.ctb"
    std::string description;
    PlotStyleKind kind = PlotStyleKind::ColorDependent;
    // For a colour-dependent table, position n (from 1) is the style of colour index n.
    std::vector<PlotStyle> styles;

    // 255 object styles Color_1 to Color_255, each handed to `adjust` in index order.
    // Not sanitised: canonical as long as `adjust` keeps names and limits.
    static PlotStyleTable color_dependent(std::string name, std::string description,
                                          const std::function<void(PlotStyle&)>& adjust);
    // The object style "Normal" followed by `styles`, sanitised; a given "Normal" in
    // any letter case is dropped in favour of the plain one.
    static PlotStyleTable named(std::string name, std::string description, std::vector<PlotStyle> styles);
    // The canonical form of any table; never fails.
    static PlotStyleTable sanitized(PlotStyleTable table);

    // One of the five built-in tables, a fresh value on every call. The name is
    // trimmed, its ASCII letters lowered, and ".ctb" is added when it has neither
    // extension.
    static std::optional<PlotStyleTable> builtin(std::string_view name);

    // The file text of the table as it is (not sanitised first).
    static std::string to_file_text(const PlotStyleTable& table);
    // The sanitised table of a file's text, or an error whose message is one line
    // of the system's display text for the user.
    static std::expected<PlotStyleTable, DocError> from_file_text(std::string_view text);

    static constexpr std::string_view record_name = "PlotStyleTable";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("name", &PlotStyleTable::name, dflt),
                              record::field("description", &PlotStyleTable::description, dflt),
                              record::field("kind", &PlotStyleTable::kind, dflt),
                              record::field("styles", &PlotStyleTable::styles, dflt));
    }

    bool operator==(const PlotStyleTable&) const = default;
};

// The optional colour of a style as JSON: written "#rrggbb"; read from such a text
// (blanks around it and any number of leading "#" allowed) or from [r, g, b].
namespace rgb_hex {
void write(record::Writer& w, const std::optional<color::Rgb>& c);
nlohmann::json to_value(const std::optional<color::Rgb>& c);
std::expected<std::optional<color::Rgb>, record::Error> read(const nlohmann::json& v);
}  // namespace rgb_hex

}  // namespace quorvane::doc::plotstyle

namespace quorvane::doc {
using plotstyle::PlotStyle;
using plotstyle::PlotStyleTable;
}  // namespace quorvane::doc

// A style leaves out every key at its "no override" value (only "name" is always
// written) and writes its colour as "#rrggbb"; it is read by the same field list.
template <>
struct quorvane::record::Codec<quorvane::doc::plotstyle::PlotStyle> {
    using Style = quorvane::doc::plotstyle::PlotStyle;
    static void write(record::Writer& w, const Style& v);
    static nlohmann::json to_value(const Style& v);
    static std::expected<Style, record::Error> read(const nlohmann::json& v);
    static bool visit(finite::Check&, const Style&) { return true; }
};
