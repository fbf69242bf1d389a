#include "ostrel/shx/shx_font.hpp"

#include <limits>

namespace ostrel::shx {

namespace {

std::uint64_t point_count(const ShxGlyph& g) {
    std::uint64_t n = 0;
    for (const auto& line : g.polylines) n += line.size();
    return n;
}

std::shared_ptr<const ShxGlyph> make_glyph(const program::Font& font, std::uint16_t code, bool vertical) {
    std::optional<program::Outline> o = program::outline(font, code, vertical);
    if (!o) return nullptr;
    auto g = std::make_shared<ShxGlyph>();
    g->polylines.reserve(o->polylines.size());
    for (const auto& line : o->polylines) {
        auto& out = g->polylines.emplace_back();
        out.reserve(line.size());
        for (const auto& p : line) out.push_back({p.x, p.y});
    }
    g->advance = {o->end.x, o->end.y};
    return g;
}

// Codes in [first, last] that the index holds.
int present(const parse::Font& f, int first, int last) {
    int n = 0;
    for (int c = first; c <= last; ++c) n += f.shapes.contains(static_cast<std::uint16_t>(c)) ? 1 : 0;
    return n;
}

}  // namespace

bool ShxFont::has_shape(std::uint16_t code) const { return code != 0 && parsed_.shapes.contains(code); }

std::optional<std::span<const std::uint8_t>> ShxFont::program(std::uint16_t code) const {
    auto it = parsed_.shapes.find(code);
    if (code == 0 || it == parsed_.shapes.end()) return std::nullopt;
    return parsed_.program(it->second);
}

std::shared_ptr<const ShxGlyph> ShxFont::glyph(std::uint16_t code, bool vertical) const {
    if (!has_shape(code)) return nullptr;
    // A font without vertical variants draws both orientations alike: one entry.
    std::pair<std::uint16_t, bool> key{code, vertical && parsed_.dual};
    {
        std::shared_lock lock(cache_mutex_);
        auto it = cache_.glyphs.find(key);
        if (it != cache_.glyphs.end()) return it->second;
    }
    // Interpreted outside the lock; a racing thread may do the same work, and
    // the first to store wins.
    std::shared_ptr<const ShxGlyph> made = make_glyph(*this, code, key.second);
    std::uint64_t n = made ? point_count(*made) : 0;
    std::unique_lock lock(cache_mutex_);
    auto it = cache_.glyphs.find(key);
    if (it != cache_.glyphs.end()) return it->second;
    if (cache_.glyphs.size() >= GLYPH_CACHE_ENTRIES || cache_.points + n > GLYPH_CACHE_POINTS) {
        cache_.glyphs.clear();
        cache_.points = 0;
    }
    std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - cache_.points;
    cache_.points += n < room ? n : room;
    cache_.glyphs.emplace(key, made);
    return made;
}

std::size_t ShxFont::cached_glyphs() const {
    std::shared_lock lock(cache_mutex_);
    return cache_.glyphs.size();
}

HebrewPlaces ShxFont::hebrew_places() const {
    std::call_once(hebrew_once_, [this] {
        if (parsed_.kind != parse::KIND_SHAPES) return;
        hebrew_.at_224 = present(parsed_, 224, 250) >= 20 && present(parsed_, 192, 223) < 16;
        hebrew_.at_128 = present(parsed_, 128, 154) >= 20 && present(parsed_, 160, 175) < 8;
    });
    return hebrew_;
}

namespace parse {

std::expected<std::shared_ptr<const ShxFont>, Error> parse_font(std::span<const std::uint8_t> bytes) {
    std::expected<Font, Error> f = parse(bytes);
    if (!f) return std::unexpected(f.error());
    return std::make_shared<const ShxFont>(std::move(*f));
}

}  // namespace parse

}  // namespace ostrel::shx
