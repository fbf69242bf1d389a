// The document model of multiline text contents once their inline format codes
// are read: paragraphs with their settings, each a list of spans that carry a
// run of text (or a stacked fraction) and the character properties in force.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dravix::mtext_format {

struct MTextLineSpacing {
    enum Kind : std::uint8_t { Default, Exactly, Multiple };
    Kind kind = Default;
    double value = 0;  // Exactly and Multiple only
    bool operator==(const MTextLineSpacing&) const = default;
};

enum class ParagraphAlignment : std::uint8_t { Unspecified, Left, Right, Center, Justified, Distributed };

struct TabStop {
    enum Kind : std::uint8_t { Left, Center, Right, Decimal, DecimalWithSeparator };
    Kind kind = Left;
    double position = 0;
    char32_t separator = 0;  // DecimalWithSeparator only
    bool operator==(const TabStop&) const = default;
};

enum class StackType : std::uint8_t { Horizontal, Diagonal, Tolerance };

struct StackingData {
    std::string numerator, denominator;
    StackType stack_type = StackType::Horizontal;
    bool operator==(const StackingData&) const = default;
};

struct MTextColor {
    enum Kind : std::uint8_t { Default, Index, Rgb, ByLayer, ByBlock };
    Kind kind = Default;
    std::uint32_t value = 0;  // Index: the colour number; Rgb: 0xRRGGBB
    bool operator==(const MTextColor&) const = default;
};

struct MTextHeight {
    enum Kind : std::uint8_t { Relative, Absolute };
    Kind kind = Relative;
    double value = 0;
    bool operator==(const MTextHeight&) const = default;
};

struct MTextFont {
    std::string name, secondary_name;
    std::vector<std::string> extra_fields;
    std::optional<std::uint16_t> charset;
    std::optional<std::uint8_t> pitch;
    bool bold = false, italic = false, bold_given = false, italic_given = false;
    bool operator==(const MTextFont&) const = default;
};

enum class CharacterAlignment : std::uint8_t { Bottom, Center, Top };

struct SpanProperties {
    static constexpr std::uint8_t UNDERLINE = 1, STRIKETHROUGH = 2, OVERLINE = 4;
    std::optional<MTextColor> color, secondary_color;
    std::optional<std::array<std::uint8_t, 3>> true_color;  // lowest byte first
    std::optional<MTextFont> font;
    std::optional<MTextHeight> height;
    std::optional<double> width_factor, tracking, oblique_angle;
    std::optional<CharacterAlignment> alignment;
    std::uint8_t decorations = 0;
    // Plain floating-point equality: a NaN value never compares equal.
    bool operator==(const SpanProperties&) const = default;
};

struct MTextSpan {
    SpanProperties properties;
    std::string text;  // empty for a stacked span
    std::optional<StackingData> stacking;
    bool operator==(const MTextSpan&) const = default;
};

struct MTextParagraph {
    std::optional<double> indent, left_margin, right_margin, space_before, space_after;
    std::optional<MTextLineSpacing> line_spacing;
    std::vector<TabStop> tab_stops;
    std::optional<ParagraphAlignment> alignment;
    std::vector<MTextSpan> spans;
    bool column_break = false;

    // Joins the span to the last one when neither is stacked and their properties are equal.
    void push_span_merged(MTextSpan span);
    std::string to_plain_text() const;
    bool operator==(const MTextParagraph&) const = default;
};

struct MTextDocument {
    std::vector<MTextParagraph> paragraphs;

    void push_paragraph(MTextParagraph p) { paragraphs.push_back(std::move(p)); }
    // Paragraphs joined by one line feed; a stacked span gives "n/d", or "n d" for a tolerance.
    std::string to_plain_text() const;
    bool operator==(const MTextDocument&) const = default;
};

}  // namespace dravix::mtext_format
