// Paragraph properties of multiline text: indents, tab stops, alignment and the spacing
// around a paragraph, as the paragraph code ("\p...;") stores them in the contents.
// Reading a code into properties, writing properties back as a code, and building list
// contents (labels, a hanging indent and a tab after each label) live here, so that the
// layout, the in-place editor and the command's JSON form agree on one spelling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::fonts::mtext::para {

enum class TabKind : std::uint8_t { Left = 0, Center = 1, Right = 2, Decimal = 3 };

struct TabStop {
    double pos = 0.0;  // drawing units
    TabKind kind = TabKind::Left;
    bool operator==(const TabStop&) const = default;
};

// At most this many tab stops are kept per paragraph.
inline constexpr std::size_t MAX_TABS = 64;

struct ParaProps {
    std::vector<TabStop> tabs;  // ascending by position
    double first_indent = 0.0;  // relative to the left indent; negative for a hanging indent
    double left_indent = 0.0;   // never negative
    double right_indent = 0.0;  // never negative
    double space_before = 0.0;  // multiples of the base height, never negative
    double space_after = 0.0;   // multiples of the base height, never negative
    // 0 none (aligned by the attachment point), 1 left, 2 centre, 3 right, 4 justified,
    // 5 distributed.
    std::uint8_t alignment = 0;

    // Applies the argument of one paragraph code (the text between "\p" and ";"). Parts
    // that do not parse leave their field as it was.
    void apply(std::string_view arg);
    // The properties as a complete paragraph code, "\px...;".
    std::string code() const;

    bool operator==(const ParaProps&) const = default;
};

inline const ParaProps DEFAULT_PROPS{};

enum class ListStyle : std::uint8_t { Bullet = 0, Number = 1, LowerLetter = 2, UpperLetter = 3 };

// The label of the list item at the 0-based index: a bullet, "1.", "a." or "A.".
std::string label(ListStyle style, std::size_t index);

// MText contents for a list: one paragraph code with a hanging indent and a tab stop at
// the indent (3 when the indent is unusable), then each item as its label, a tab and
// its text, the items separated by paragraph breaks.
std::string list_contents(std::span<const std::string> items, ListStyle style, double indent);

}  // namespace quorvane::fonts::mtext::para
