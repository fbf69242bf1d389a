// A loaded font face for embedding: the bytes, the facts about the face that embedding
// needs, and the parsed face, made once and shared by every glyph run drawn with it.
// Fonts are identified by a 128-bit hash of those facts, computed once at load.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ostrel/varnic/geometry.hpp"
#include "ostrel/varnic/hash.hpp"

struct hb_face_t;
struct hb_font_t;

namespace ostrel::varnic {

using Tag = std::array<char, 4>;

struct FontInfo {
    std::uint32_t index = 0;
    std::uint32_t checksum = 0;
    std::size_t data_len = 0;
    std::vector<std::pair<Tag, float>> variations;
    std::vector<std::int16_t> location;  // F2Dot14 per axis
    std::uint16_t units_per_em = 1000;
    Rect global_bbox;  // font units, y up: top is the smaller y
    std::uint32_t glyph_count = 0;
    std::optional<std::string> postscript_name;
    float ascent = 0, descent = 0;
    std::optional<float> cap_height;
    bool monospaced = false;
    float italic_angle = 0;
    float weight = 400;
    bool has_glyf = false, has_cff = false, has_cff2 = false;
    float stretch = 1;
    bool has_outlines() const { return has_glyf || has_cff || has_cff2; }
};

class FontRepr;

class Font {
public:
    // No font when the data is not a usable face at `index`.
    static std::optional<Font> new_variable(std::shared_ptr<const std::vector<std::uint8_t>> data,
                                            std::uint32_t index,
                                            std::vector<std::pair<Tag, float>> variations = {});

    const FontInfo& info() const;
    const Hash128& identity() const;
    std::span<const std::uint8_t> data() const;
    // The advance of a glyph in font units at the face's location; none when unknown.
    std::optional<float> advance_width(std::uint32_t glyph) const;
    // The glyph outline in font units, y up; none without one.
    std::optional<Path> glyph_path(std::uint32_t glyph) const;
    // A table of the face, empty when absent.
    std::span<const std::uint8_t> table(const char tag[4]) const;
    hb_face_t* hb_face() const;
    hb_font_t* hb_font() const;

    bool operator==(const Font& o) const { return repr_ == o.repr_ || identity() == o.identity(); }

private:
    explicit Font(std::shared_ptr<const FontRepr> r) : repr_(std::move(r)) {}
    std::shared_ptr<const FontRepr> repr_;
};

}  // namespace ostrel::varnic
