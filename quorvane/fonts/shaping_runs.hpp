// The pieces complex shaping is built from: which font draws each character of a
// bidirectional run (cut into sub-runs where the font changes), and what the text shaper
// gives back for a face run. Kept apart from the layout so that the font choice can be
// driven without real fonts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "quorvane/fonts/bidi.hpp"
#include "quorvane/fonts/ttf_face.hpp"

namespace quorvane::fonts::complex {

// Where the characters of a sub-run are drawn from.
struct Src {
    enum class Kind : std::uint8_t {
        Stroke,   // the built-in stroke font
        Missing,  // a missing-glyph box per character
        Skip,     // zero-width format characters: nothing drawn, no advance
        Face,     // a TrueType face
    };
    Kind kind = Kind::Stroke;
    std::optional<ttf::Face> face;  // set for Kind::Face only

    static Src of(Kind k) { return Src{k, std::nullopt}; }
    static Src of(const ttf::Face& f) { return Src{Kind::Face, f}; }
    // Same kind, and for faces the same bytes and face index.
    bool operator==(const Src& o) const { return kind == o.kind && face == o.face; }
};

// A source with a half-open range of indices into the decoded text.
struct SubRun {
    Src src;
    std::size_t start = 0;
    std::size_t end = 0;
};

// The font questions the choice asks; the real ones go to the TrueType layer.
struct FontQuery {
    std::function<bool(const ttf::Face&, char32_t)> has_glyph;
    std::function<std::optional<ttf::Face>(char32_t)> fallback_for;
    std::function<bool(char32_t)> has_stroke_glyph;
};
FontQuery real_fonts();

// The sub-runs of one visual run, in display order (reversed for a right-to-left run).
// `style` is the text style's face, or null for the stroke font.
std::vector<SubRun> sub_runs(std::span<const char32_t> chars, const bidi::VisualRun& run,
                             const ttf::Face* style, const FontQuery& fonts);

// One glyph of a shaped face run, advances and offsets in 1/1000 em.
struct HbGlyph {
    std::size_t cluster = 0;  // index of its first character in the decoded text
    double x_advance = 0.0;
    double x_offset = 0.0;
    double y_offset = 0.0;
    std::uint32_t gid = 0;
};

// Shapes the characters of a face run (each with its cluster index) in the given
// direction, script and language guessed. Empty when the face cannot be opened or
// shaping fails.
std::vector<HbGlyph> shape_face_run(const ttf::Face& face, std::span<const bidi::PresChar> input,
                                    bool rtl);

// The cmap glyph ids of characters (`ttf::Face::glyph_ids` for a real face).
using CmapFn = std::function<std::vector<std::optional<std::uint32_t>>(std::span<const char32_t>)>;

// The character each glyph of a left-to-right face run stands for (NO_CHAR for none).
// Glyphs of one cluster share the characters from their cluster index up to the next
// cluster's (or `end`); each first takes the character its own cmap glyph matches, then
// the rest take the remaining characters in order. White space stands for nothing.
std::vector<char32_t> glyph_chars(std::span<const char32_t> chars, std::span<const HbGlyph> glyphs,
                                  std::size_t end, const CmapFn& cmap);

}  // namespace quorvane::fonts::complex
