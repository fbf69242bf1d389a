// Per font and document: the split of the glyphs drawn with a font into one CID-keyed
// font (plain outlines) and Type 3 fonts of at most 256 glyphs (colour glyphs, and
// glyphs a CID font cannot carry), the code each glyph is shown under, and the text
// each code stands for.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "ostrel/varnic/font.hpp"

namespace ostrel::varnic {

struct ColoredGlyph {
    std::uint32_t glyph = 0;
    std::array<std::uint8_t, 3> color{};
    bool operator==(const ColoredGlyph&) const = default;
    auto operator<=>(const ColoredGlyph&) const = default;
};

struct PDFGlyph {
    enum class Kind : std::uint8_t { Type3, Cid } kind = Kind::Cid;
    std::uint16_t code = 0;
    void append_bytes(std::string& out) const;
    bool operator==(const PDFGlyph&) const = default;
};

struct FontIdentifier {
    enum class Kind : std::uint8_t { Cid, Type3 } kind = Kind::Cid;
    Font font;
    std::size_t index = 0;
    bool operator==(const FontIdentifier&) const = default;
    Hash128 digest() const;
};

struct CodeText {
    std::string text;
    std::uint64_t location = 0;
};

// The operations both embedded font kinds offer to the text writer.
class PdfFont {
public:
    virtual ~PdfFont() = default;
    virtual float units_per_em() const = 0;
    virtual const Font& font() const = 0;
    const CodeText* get_codepoints(PDFGlyph g) const;
    void set_codepoints(PDFGlyph g, std::string text, std::uint64_t location);
    virtual std::optional<PDFGlyph> get_gid(const ColoredGlyph& g) const = 0;
    virtual bool force_fill() const = 0;
    const std::map<std::uint16_t, CodeText>& texts() const { return texts_; }

protected:
    virtual PDFGlyph::Kind code_kind() const = 0;
    std::map<std::uint16_t, CodeText> texts_;
};

class CIDFont final : public PdfFont {
public:
    explicit CIDFont(Font font);
    float units_per_em() const override { return 1000; }
    const Font& font() const override { return font_; }
    std::optional<PDFGlyph> get_gid(const ColoredGlyph& g) const override;
    bool force_fill() const override { return false; }
    // The CID of a glyph, given out in order of first use (glyph 0 is CID 0).
    std::uint16_t add(std::uint16_t glyph);
    const std::vector<std::uint16_t>& glyphs() const { return glyphs_; }
    const std::vector<float>& widths() const { return widths_; }
    bool untouched = true;

private:
    PDFGlyph::Kind code_kind() const override { return PDFGlyph::Kind::Cid; }
    Font font_;
    std::vector<std::uint16_t> glyphs_;  // old glyph id by CID
    std::unordered_map<std::uint16_t, std::uint16_t> cids_;
    std::vector<float> widths_;
};

class Type3Font final : public PdfFont {
public:
    Type3Font(Font font, std::size_t index) : font_(std::move(font)), index_(index) {}
    float units_per_em() const override { return font_.info().units_per_em; }
    const Font& font() const override { return font_; }
    std::optional<PDFGlyph> get_gid(const ColoredGlyph& g) const override;
    bool force_fill() const override { return true; }
    std::uint8_t add_glyph(const ColoredGlyph& g);
    bool full() const { return glyphs_.size() >= 256; }
    const std::vector<ColoredGlyph>& glyphs() const { return glyphs_; }
    const std::vector<float>& widths() const { return widths_; }
    std::size_t index() const { return index_; }

private:
    PDFGlyph::Kind code_kind() const override { return PDFGlyph::Kind::Type3; }
    Font font_;
    std::size_t index_;
    std::vector<ColoredGlyph> glyphs_;
    std::map<ColoredGlyph, std::uint8_t> positions_;
    std::vector<float> widths_;
};

// Whether a glyph goes to the CID font: the face has outlines the CID font can carry and
// the glyph has no colour or bitmap form.
bool should_outline(const Font& font, std::uint32_t glyph);

class FontContainer {
public:
    explicit FontContainer(Font font);
    std::pair<FontIdentifier, PDFGlyph> add_glyph(const ColoredGlyph& g);
    PdfFont* get_from_identifier_mut(const FontIdentifier& id);
    const Font& font() const { return font_; }
    CIDFont& cid() { return cid_; }
    std::vector<Type3Font>& type3() { return type3_; }

private:
    Font font_;
    CIDFont cid_;
    std::vector<Type3Font> type3_;
    std::unordered_map<std::uint32_t, std::pair<FontIdentifier, PDFGlyph>> by_glyph_;
    std::map<ColoredGlyph, std::pair<FontIdentifier, PDFGlyph>> by_colored_;
};

// The document's containers in order of first use.
struct FontMap {
    std::vector<std::shared_ptr<FontContainer>> containers;
    std::unordered_map<Hash128, std::size_t, Hash128Hasher> index;
    std::shared_ptr<FontContainer> get(const Font& f);
};

}  // namespace ostrel::varnic
