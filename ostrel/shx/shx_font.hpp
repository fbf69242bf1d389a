// A loaded SHX font as the text layer sees it: the parsed file, a cache of
// character outlines made by the shape-program interpreter, and where a shape
// file keeps its Hebrew letters. Fonts are shared between the font table, text
// shapers and linetype renderers, and any thread may ask for glyphs at once.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ostrel/shx/parse.hpp"
#include "ostrel/shx/program.hpp"

namespace ostrel::shx {

// One character's strokes in shape units.
struct ShxGlyph {
    std::vector<program::Polyline> polylines;  // each with >= 2 points
    program::Point advance;                     // x: horizontal advance; y: vertical advance
};

inline constexpr std::size_t GLYPH_CACHE_ENTRIES = 16'384;
inline constexpr std::uint64_t GLYPH_CACHE_POINTS = 1'048'576;

struct GlyphCache {
    struct KeyHash {
        std::size_t operator()(std::pair<std::uint16_t, bool> k) const {
            return (std::size_t{k.first} << 1) | std::size_t{k.second};
        }
    };
    // A null value records an outline that failed.
    std::unordered_map<std::pair<std::uint16_t, bool>, std::shared_ptr<const ShxGlyph>, KeyHash>
        glyphs;
    std::uint64_t points = 0;
};

struct HebrewPlaces {
    bool at_224 = false;  // ISO 8859-8 / Windows-1255 positions (alef at 0xE0)
    bool at_128 = false;  // DOS 862 positions (alef at 0x80)

    bool operator==(const HebrewPlaces&) const = default;
};

class ShxFont final : public program::Font {
public:
    explicit ShxFont(parse::Font parsed) : parsed_(std::move(parsed)) {}

    const parse::Font& parsed() const { return parsed_; }

    bool has_shape(std::uint16_t code) const;
    std::shared_ptr<const ShxGlyph> glyph(std::uint16_t code, bool vertical) const;
    HebrewPlaces hebrew_places() const;

    // Number of cached entries (failures included); for inspection.
    std::size_t cached_glyphs() const;

    std::uint8_t kind() const override { return parsed_.kind; }
    bool dual() const override { return parsed_.dual; }
    double above() const override { return parsed_.above; }
    double char_width() const override { return parsed_.width; }
    std::optional<std::span<const std::uint8_t>> program(std::uint16_t code) const override;

private:
    parse::Font parsed_;
    mutable std::shared_mutex cache_mutex_;
    mutable GlyphCache cache_;
    mutable std::once_flag hebrew_once_;
    mutable HebrewPlaces hebrew_;
};

namespace parse {
// A fresh shared font (empty glyph cache) from the file bytes.
std::expected<std::shared_ptr<const ShxFont>, Error> parse_font(std::span<const std::uint8_t> bytes);
}  // namespace parse

}  // namespace ostrel::shx
