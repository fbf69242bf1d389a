// The front of the text layer: a text style's resolved font (`TextFont`), one laid-out
// run of text (`Shaped`) and the single-line placement that turns it into drawing
// coordinates.
//
// Every layout path (stroke font, TrueType, SHX, complex shaping, multiline text) builds
// a `Shaped` in text space: the baseline starts at the origin and runs along +x, y
// points up and the height is already applied. `place` then justifies, mirrors and
// rotates it. Nothing here fails: bad heights, angles and width factors are replaced by
// sane values, and a font that cannot lay a text out hands it to the stroke font.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane/fonts/ttf_face.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::fonts {

namespace shx::text {
class ShxText;
}

using geom::Vec2;
using Polyline = std::vector<Vec2>;
// The closed contours of one outline glyph.
using Contours = std::vector<Polyline>;

// "No character": a glyph that stands for none (a ligature part, a right-to-left glyph).
inline constexpr char32_t NO_CHAR = 0xFFFFFFFF;

// One outline glyph, kept so that a consumer (the renderer's glyph meshes) can rebuild
// it exactly: a glyph point g in 1/1000 em lies at origin + (g.x * x_axis + g.y * y_axis) / 1000.
struct TextGlyph {
    ttf::Face face;
    std::size_t outline = 0;  // index of the glyph's contours in Shaped::outlines
    Vec2 origin;
    Vec2 x_axis;              // image of 1000 glyph units along the glyph's x axis
    Vec2 y_axis;              // image of 1000 glyph units along the glyph's y axis
    char32_t ch = NO_CHAR;
    std::uint16_t gid = 0;
};

// A laid-out run of text, in drawing units.
struct Shaped {
    std::vector<Polyline> lines;     // stroked: stroke/SHX glyphs, boxes, decorations
    std::vector<Contours> outlines;  // filled: one entry per outline glyph
    std::vector<TextGlyph> glyphs;   // records of the outline glyphs that stand for a character
    double width = 0.0;              // advance width of the run

    // Appends one outline glyph; a record whose `ch` is NO_CHAR is not kept, so that
    // every stored record stands for a character.
    void push_glyph(Contours contours, TextGlyph glyph);
    // Appends `other`, re-indexing its glyph records. The receiver's width is kept:
    // callers that chain runs add widths themselves.
    void extend(Shaped other);
    // Maps every point through `f` (any callable Vec2 -> Vec2). Glyph axes are mapped as
    // differences of images, which is exact for affine maps.
    template <class F>
    void map(F&& f);
};

enum class HAlign : std::uint8_t { Left = 0, Center = 1, Right = 2, Aligned = 3, Middle = 4, Fit = 5 };
enum class VAlign : std::uint8_t { Baseline = 0, Bottom = 1, Middle = 2, Top = 3 };

// The placement inputs of one single-line text, filled by the caller from the entity
// and its style.
struct TextParams {
    std::optional<Vec2> align_pt;  // the second (alignment) point
    Vec2 insert;
    double height = 1.0;           // cap height
    double rotation = 0.0;         // radians
    double width_factor = 1.0;
    double oblique = 0.0;          // radians
    bool backwards = false;        // mirrored in x
    bool upside_down = false;      // mirrored in y
    VAlign valign = VAlign::Baseline;
    HAlign halign = HAlign::Left;
};

// A resolved text font. Copying it copies shared pointers only.
struct TextFont {
    // The built-in stroke font "Quorvane Stroke".
    struct Stroke {};
    // A TrueType or OpenType face.
    struct Ttf {
        ttf::Face face;
    };
    // SHX fonts: main font, optional big font, the big font's code page, vertical flag.
    struct Shx {
        std::shared_ptr<const shx::text::ShxText> text;
    };

    std::variant<Stroke, Ttf, Shx> v;

    // The font of a text style from its font and big-font file names. Never fails: the
    // order of preference is a TrueType face of that name, the SHX file of that name,
    // the SHX alternative font, the TrueType alternative, and the stroke font.
    static TextFont resolve_style(std::string_view font, std::string_view big_font, bool vertical);

    bool is_stroke() const { return std::holds_alternative<Stroke>(v); }
    const Ttf* ttf() const { return std::get_if<Ttf>(&v); }
    const Shx* shx() const { return std::get_if<Shx>(&v); }
};

// The result of `place`: the text in drawing coordinates and its frame box.
struct PlacedText {
    Shaped shaped;
    Vec2 min;
    Vec2 max;
};

// One character of single-line text after its "%%" codes are decoded.
struct DecodedChar {
    char32_t ch = 0;
    bool underline = false;
    bool overline = false;
    bool operator==(const DecodedChar&) const = default;
};

// The horizontal extent of one drawn glyph or character, with its decoration flags.
struct DecoSpan {
    double x0 = 0.0;
    double x1 = 0.0;
    bool underline = false;
    bool overline = false;
};

// Lays the text out in `font` (text space) with height h, width factor w and oblique q.
Shaped layout(const TextFont& font, std::string_view text, double h, double w, double q);

// Lays the text out, justifies, mirrors and rotates it into drawing coordinates.
PlacedText place(const TextFont& font, std::string_view text, const TextParams& p);

// The start of the text's baseline in drawing coordinates (what the DXF writer stores
// as the first point of a justified text).
Vec2 baseline_start(const TextFont& font, std::string_view text, const TextParams& p);

// Offset of the baseline start from the reference point, for a layout `s` in text space.
std::pair<double, double> justify_offset(const TextFont& font, const Shaped& s, HAlign halign,
                                         VAlign valign, double height);

// Width of the text in the built-in stroke font; never negative.
double line_width(std::string_view text, double height, double width_factor);

// Decodes the "%%" codes (and \U+XXXX escapes) of single-line text.
std::vector<DecodedChar> decode_controls(std::string_view text);

// Underlines (at -0.2 h) then overlines (at 1.2 h), one polyline per run of flagged spans.
std::vector<Polyline> decorations(std::span<const DecoSpan> spans, double height);

// True when the text needs complex shaping: a right-to-left character (bidirectional
// class AL, R, RLE, RLI or RLO) or a Thai one.
bool needs_complex(std::string_view text);

// The layout conventions for bad inputs: a height that is not positive and finite is 1;
// a width factor that is not finite or at most 1e-6 in size is 1; the shear of an oblique
// angle is its tangent clamped to [-10, 10] (so near-vertical obliques stay drawable).
double clean_height(double h);
double clean_width_factor(double w);
double shear_of(double oblique);

// Characters that take no room in any layout (format and direction marks).
constexpr bool is_zero_width(char32_t c) {
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2069) || c == 0x061C || c == 0xFEFF;
}

template <class F>
void Shaped::map(F&& f) {
    for (auto& line : lines)
        for (auto& pt : line) pt = f(pt);
    for (auto& glyph : outlines)
        for (auto& contour : glyph)
            for (auto& pt : contour) pt = f(pt);
    for (auto& g : glyphs) {
        Vec2 o = f(g.origin);
        g.x_axis = f(g.origin + g.x_axis) - o;
        g.y_axis = f(g.origin + g.y_axis) - o;
        g.origin = o;
    }
}

}  // namespace quorvane::fonts
