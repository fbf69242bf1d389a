// Table styles and the named cell styles they hold.
//
// A table style gives its tables a text height, a cell margin and whether
// they have title and header rows. The cell styles "Title", "Header" and
// "Data" are derived from those values and stored only once they differ from
// that base, so a changed table style keeps its built-in cell styles in step.
// Everything that draws or writes a table asks `TableStyle::cell_style`,
// which always answers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/color/color.hpp"
#include "quorvane/doc/styles/lineweight.hpp"

namespace quorvane::doc {

enum class CellFormat : std::uint8_t { General, Decimal, Percent, Text };

constexpr auto record_enum(CellFormat) {
    return std::array{std::pair{CellFormat::General, std::string_view{"general"}},
                      std::pair{CellFormat::Decimal, std::string_view{"decimal"}},
                      std::pair{CellFormat::Percent, std::string_view{"percent"}},
                      std::pair{CellFormat::Text, std::string_view{"text"}}};
}

struct CellBorder {
    bool visible = true;
    color::Color color = color::Color::by_block();
    Lineweight lineweight = Lineweight::ByBlock;

    bool operator==(const CellBorder&) const = default;

    static constexpr std::string_view record_name = "CellBorder";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("visible", &CellBorder::visible, dflt),
                              record::field("color", &CellBorder::color, dflt),
                              record::field("lineweight", &CellBorder::lineweight, dflt));
    }
};

struct CellBorders {
    CellBorder top;
    // The lines between rows.
    CellBorder inside_h;
    CellBorder bottom;
    CellBorder left;
    // The lines between columns.
    CellBorder inside_v;
    CellBorder right;

    bool operator==(const CellBorders&) const = default;

    static constexpr std::string_view record_name = "CellBorders";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("top", &CellBorders::top, dflt),
                              record::field("insideH", &CellBorders::inside_h, dflt),
                              record::field("bottom", &CellBorders::bottom, dflt),
                              record::field("left", &CellBorders::left, dflt),
                              record::field("insideV", &CellBorders::inside_v, dflt),
                              record::field("right", &CellBorders::right, dflt));
    }
};

struct CellStyle {
    // Decimal places beyond this are never shown.
    static constexpr std::uint8_t MAX_PRECISION = 8;

    std::string name = "Data";
    std::string text_style = "Standard";
    double text_height = 0.18;
    color::Color text_color = color::Color::by_block();
    // No value means no fill.
    std::optional<color::Color> fill;
    // 1..9, row by row from the top left: column (align-1)%3, row (align-1)/3.
    std::uint8_t align = 4;
    double margin_h = 0.06;
    double margin_v = 0.06;
    CellBorders borders;
    CellFormat format = CellFormat::General;
    std::uint8_t precision = 2;
    bool merge = false;

    // "Title", "Header" or "Data", in any ASCII letter case.
    static bool is_builtin(std::string_view name);

    // A copy with every value made usable: sizes positive and bounded, the
    // alignment in range, the name trimmed, the text style never blank.
    CellStyle sanitized() const;

    // The text a computed cell value is shown as; "#NUM" when it is not finite.
    std::string format_number(double value) const;

    bool operator==(const CellStyle&) const = default;

    static constexpr std::string_view record_name = "CellStyle";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("name", &CellStyle::name, dflt),
                              record::field("textStyle", &CellStyle::text_style, dflt),
                              record::field("textHeight", &CellStyle::text_height, dflt),
                              record::field("textColor", &CellStyle::text_color, dflt),
                              record::field("fill", &CellStyle::fill, dflt),
                              record::field("align", &CellStyle::align, dflt),
                              record::field("marginH", &CellStyle::margin_h, dflt),
                              record::field("marginV", &CellStyle::margin_v, dflt),
                              record::field("borders", &CellStyle::borders, dflt),
                              record::field("format", &CellStyle::format, dflt),
                              record::field("precision", &CellStyle::precision, dflt),
                              record::field("merge", &CellStyle::merge, dflt));
    }
};

struct TableStyle {
    // More stored cell styles than this are refused.
    static constexpr std::size_t MAX_CELL_STYLES = 64;

    std::string name = "Standard";
    // Data and header text height; the title uses 1.4 times it.
    double text_height = 0.18;
    // Both margins of the built-in cell styles.
    double margin = 0.06;
    bool title = true;
    bool header = true;
    // Only styles that differ from their built-in base, and the user's own.
    std::vector<CellStyle> cell_styles;

    // The built-in style of that name (any case), spelled as built in.
    std::optional<CellStyle> base_cell_style(std::string_view name) const;

    // The stored style, else the built-in one, else the data style.
    CellStyle cell_style(std::string_view name) const;

    // Stores a cleaned copy in place of any style of the same name; a built-in
    // style equal to its base removes the stored copy instead. Gives false
    // when the list is full and the style was not stored, so that the caller
    // can tell the user; true otherwise.
    [[nodiscard]] bool set_cell_style(const CellStyle& style);

    // "Title", "Header", "Data", then the stored names that are not built in.
    std::vector<std::string> cell_style_names() const;

    bool operator==(const TableStyle&) const = default;

    static constexpr std::string_view record_name = "TableStyle";
    static constexpr auto fields() {
        using record::dflt;
        using record::skip_none;
        return record::fields(record::field("name", &TableStyle::name, dflt),
                              record::field("textHeight", &TableStyle::text_height, dflt),
                              record::field("margin", &TableStyle::margin, dflt),
                              record::field("title", &TableStyle::title, dflt),
                              record::field("header", &TableStyle::header, dflt),
                              record::field("cellStyles", &TableStyle::cell_styles, dflt | skip_none));
    }
};

}  // namespace quorvane::doc
