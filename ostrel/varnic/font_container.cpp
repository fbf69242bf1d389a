#include "ostrel/varnic/font_container.hpp"

#include <hb-ot.h>

#include "ostrel/base/check.hpp"
#include "ostrel/varnic/colr_paint.hpp"
#include "ostrel/varnic/serialize.hpp"

namespace ostrel::varnic {

void PDFGlyph::append_bytes(std::string& out) const {
    if (kind == Kind::Type3) {
        out += static_cast<char>(code & 0xFF);
    } else {
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
}

Hash128 FontIdentifier::digest() const {
    StableHasher h = cache_hasher(CacheKind::FontIdentifier);
    h.u64(static_cast<std::uint64_t>(kind));
    h.hash(font.identity());
    if (kind == Kind::Type3) h.u64(index);
    return h.finish();
}

const CodeText* PdfFont::get_codepoints(PDFGlyph g) const {
    OSTREL_CHECK(g.kind == code_kind(), g.kind == PDFGlyph::Kind::Type3 ? "attempted to pass type 3 glyph to cid font"
                                                                      : "attempted to pass cid to type 3 font");
    auto it = texts_.find(g.code);
    return it == texts_.end() ? nullptr : &it->second;
}

void PdfFont::set_codepoints(PDFGlyph g, std::string text, std::uint64_t location) {
    OSTREL_CHECK(g.kind == code_kind(), g.kind == PDFGlyph::Kind::Type3 ? "attempted to pass type 3 glyph to cid font"
                                                                      : "attempted to pass cid to type 3 font");
    texts_[g.code] = CodeText{std::move(text), location};
}

CIDFont::CIDFont(Font font) : font_(std::move(font)) {
    glyphs_.push_back(0);
    cids_.emplace(0, 0);
    widths_.push_back(font_.advance_width(0).value_or(0));
}

std::uint16_t CIDFont::add(std::uint16_t glyph) {
    auto [it, inserted] = cids_.try_emplace(glyph, static_cast<std::uint16_t>(glyphs_.size()));
    if (inserted) {
        OSTREL_CHECK(glyphs_.size() < 65536, "a CID font holds at most 65536 glyphs");
        glyphs_.push_back(glyph);
        widths_.push_back(font_.advance_width(glyph).value_or(0));
    }
    return it->second;
}

std::optional<PDFGlyph> CIDFont::get_gid(const ColoredGlyph& g) const {
    auto it = cids_.find(static_cast<std::uint16_t>(g.glyph & 0xFFFF));
    if (it == cids_.end()) return std::nullopt;
    return PDFGlyph{PDFGlyph::Kind::Cid, it->second};
}

std::uint8_t Type3Font::add_glyph(const ColoredGlyph& g) {
    if (auto it = positions_.find(g); it != positions_.end()) return it->second;
    OSTREL_CHECK(glyphs_.size() < 256, "assertion failed: self.glyphs.len() < 256");
    auto code = static_cast<std::uint8_t>(glyphs_.size());
    positions_.emplace(g, code);
    glyphs_.push_back(g);
    widths_.push_back(font_.advance_width(g.glyph).value_or(0));
    return code;
}

std::optional<PDFGlyph> Type3Font::get_gid(const ColoredGlyph& g) const {
    auto it = positions_.find(g);
    if (it == positions_.end()) return std::nullopt;
    return PDFGlyph{PDFGlyph::Kind::Type3, it->second};
}

bool should_outline(const Font& font, std::uint32_t glyph) {
    const FontInfo& info = font.info();
    // CFF programs are subset name-keyed, which cannot carry CIDs in first-use order:
    // such faces go through Type 3 outlines.
    if (!info.has_glyf) return false;
    if (font.table("SVG ").size() >= 8) return false;
    if (hb_ot_color_glyph_get_layers(font.hb_face(), glyph, 0, nullptr, nullptr) > 0) return false;
    if (has_colr_paint(font, glyph)) return false;
    bool bitmap = false;
    if (hb_ot_color_has_png(font.hb_face())) {
        hb_blob_t* png = hb_ot_color_glyph_reference_png(font.hb_font(), glyph);
        bitmap = hb_blob_get_length(png) > 0;
        hb_blob_destroy(png);
    }
    return !bitmap;
}

FontContainer::FontContainer(Font font) : font_(font), cid_(std::move(font)) {}

std::pair<FontIdentifier, PDFGlyph> FontContainer::add_glyph(const ColoredGlyph& g) {
    if (auto it = by_glyph_.find(g.glyph); it != by_glyph_.end()) return it->second;
    if (auto it = by_colored_.find(g); it != by_colored_.end()) return it->second;
    if (g.glyph < 65536 && should_outline(font_, g.glyph)) {
        cid_.untouched = false;
        std::uint16_t cid = cid_.add(static_cast<std::uint16_t>(g.glyph));
        std::pair<FontIdentifier, PDFGlyph> r{{FontIdentifier::Kind::Cid, font_, 0}, {PDFGlyph::Kind::Cid, cid}};
        by_glyph_.emplace(g.glyph, r);
        return r;
    }
    std::size_t index = type3_.size();
    std::optional<std::uint8_t> code;
    for (auto& t : type3_)
        if (auto c = t.get_gid(g)) {
            index = t.index();
            code = static_cast<std::uint8_t>(c->code);
            break;
        }
    if (!code) {
        if (type3_.empty() || type3_.back().full()) type3_.emplace_back(font_, type3_.size());
        index = type3_.back().index();
        code = type3_.back().add_glyph(g);
    }
    std::pair<FontIdentifier, PDFGlyph> r{{FontIdentifier::Kind::Type3, font_, index}, {PDFGlyph::Kind::Type3, *code}};
    by_colored_.emplace(g, r);
    return r;
}

PdfFont* FontContainer::get_from_identifier_mut(const FontIdentifier& id) {
    if (!(id.font == font_)) return nullptr;
    if (id.kind == FontIdentifier::Kind::Cid) return &cid_;
    return id.index < type3_.size() ? &type3_[id.index] : nullptr;
}

std::shared_ptr<FontContainer> FontMap::get(const Font& f) {
    auto [it, inserted] = index.try_emplace(f.identity(), containers.size());
    if (inserted) containers.push_back(std::make_shared<FontContainer>(f));
    return containers[it->second];
}

}  // namespace ostrel::varnic
