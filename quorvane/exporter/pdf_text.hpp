// Texts as real, selectable PDF text: each glyph of a plot text is drawn with
// the font file it came from, embedded as a subset. Where a font forbids it,
// is not a TrueType-outline font, or the document already holds too many or
// too large fonts, the glyph's filled outline is drawn instead by the caller.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <tuple>

#include "ostrel/varnic/font.hpp"
#include "ostrel/varnic/surface.hpp"
#include "quorvane/exporter/pdf_state.hpp"
#include "quorvane/render/display.hpp"

namespace quorvane::exporter::pdf {

inline constexpr std::size_t FONT_LIMIT = 64;
inline constexpr std::uint64_t FONT_BYTES_LIMIT = 268'435'456;

// The document's fonts, made once per font file and face; a refused font is
// asked only once.
class Fonts {
public:
    explicit Fonts(bool enabled) : enabled_(enabled) {}
    std::optional<ostrel::varnic::Font> font(const fonts::ttf::Face& face);
    bool enabled() const { return enabled_; }

private:
    using Key = std::tuple<const void*, std::size_t, std::uint32_t>;
    struct Entry {
        fonts::ttf::Face face;  // keeps the bytes, and so the key's address, alive
        std::optional<ostrel::varnic::Font> font;
    };
    std::map<Key, Entry> cache_;
    std::size_t count_ = 0;
    std::uint64_t total_ = 0;
    bool enabled_;
};

// Indexes the list's glyphs by the primitive that draws them.
std::vector<const PlotText*> index_texts(std::span<const PlotText> texts, std::size_t primitives);

// Writes primitive i as text when it has a glyph the font allows; false leaves it to be filled.
bool write_text(const PageState& state, const render::DPrim& prim, std::size_t i, ostrel::varnic::Surface& surface);

// The fill of a primitive: its colour (black for the foreground flag, white for a mask) and opacity.
ostrel::varnic::Fill fill_of(const render::DPrim& prim);
// The opacity of a primitive's transparency percent.
float opacity_of(std::uint8_t transparency);

}  // namespace quorvane::exporter::pdf
