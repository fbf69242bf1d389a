// Layout of one line of complex text: right-to-left scripts, Thai, joined Arabic and
// combining marks.
//
// The text is cut into bidirectional runs in display order; every character gets a
// source (the style's face, a face already in use, a fallback face, the stroke font, a
// missing-glyph box, or nothing for zero-width format characters); each run is cut
// again where the source changes. Face runs go through HarfBuzz, stroke and missing runs
// are drawn here. The result lies in text space like every other layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane::fonts {

struct Shaped;
namespace ttf {
struct Face;
}

namespace complex {

// More decoded characters than this are left to the caller's plain layout.
inline constexpr std::size_t MAX_CHARS = 10000;

// Lays the text out with the style's face (nullptr for the stroke font) and the base
// direction (bidi::LTR, RTL or AUTO). None when the decoded text is empty or longer
// than MAX_CHARS; the caller then uses its own plain layout.
std::optional<Shaped> shape(const ttf::Face* face, std::string_view text, std::uint8_t base_dir,
                            double height, double width_factor, double oblique);

}  // namespace complex
}  // namespace quorvane::fonts
