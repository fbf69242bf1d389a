// The Windows font files that stand for a few open font families. The DXF writer can
// write such a file name into a text style in place of the open family's name, so that
// other programs find a matching font; the DXF reader and the font report on saving
// consult the same mapping.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::fonts::windows {

// The Windows files of one family: regular, bold, italic, bold italic.
using Files = std::array<std::string_view, 4>;

struct Family {
    Files files;
    std::string rest;  // the normalised name after the family key (style words)
};

// The family of a font name or file path, or none when it is not one of the mapped
// open families (or is a file of another kind than ".ttf").
std::optional<Family> family(std::string_view name);

// The Windows file for a font name or file path; none for unmapped families and for
// narrow or condensed styles, which no Windows file matches.
std::optional<std::string_view> windows_font(std::string_view name);

}  // namespace quorvane::fonts::windows
