// Glyphs of TrueType and OpenType faces as polygons, and plain single-line layout with
// them. Outlines are flattened into closed polylines at 1000 units per em (curves with a
// fixed number of points, so a glyph's size is known from its segments), shared and
// cached process-wide. Text height is cap height: a glyph is scaled by the text height
// over the face's cap height.
#pragma once

#include "quorvane/fonts/ttf_face.hpp"
#include "quorvane/geom/vec.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvane::fonts {
struct Shaped;
struct TextGlyph;
}  // namespace quorvane::fonts

namespace quorvane::fonts::ttf {

using Contour = std::vector<geom::Vec2>;
using Contours = std::vector<Contour>;

inline constexpr std::size_t kMaxGlyphPoints = 65'536;
inline constexpr std::size_t kLinePointBudget = 8'000'000;

struct GlyphKey {
    bool by_glyph_id = false;
    std::uint32_t code = 0;  // code point, or glyph id
    bool operator==(const GlyphKey&) const = default;
};

// One glyph in glyph units (1/1000 em, y up, origin on the baseline). Immutable once made.
struct GlyphOutline {
    std::shared_ptr<const Contours> contours;
    std::size_t point_count = 0;
    double advance = 0.0;
    double cap_height = 1.0;
    SharedBytes face;              // null when the font could not be opened
    std::uint32_t index = 0;
    std::uint32_t glyph_id = 0;
    bool found = false;            // the face maps the character, or a glyph id was asked for
};
using SharedOutline = std::shared_ptr<const GlyphOutline>;

// Flattens one glyph's pen operations into closed contours, within the per-glyph point cap.
class Pen {
public:
    void move_to(float x, float y);
    void line_to(float x, float y);
    void quad_to(float cx, float cy, float x, float y);
    void curve_to(float c1x, float c1y, float c2x, float c2y, float x, float y);
    void close();

    const Contours& contours() const { return contours_; }
    Contours take() { return std::move(contours_); }
    bool overflow() const { return overflow_; }

private:
    void take_point(geom::Vec2 p);
    geom::Vec2 start() const;

    Contours contours_;
    Contour current_;
    std::size_t pen_points_ = 0;
    bool overflow_ = false;
};

// The glyph of a character (or of a glyph id), always an outline; cached.
SharedOutline outline(const Face& face, bool by_glyph_id, std::uint32_t code);

// The face's glyph, or a fallback face's when the face lacks the character.
SharedOutline glyph_or_fallback(const Face& face, char32_t ch);
std::optional<SharedOutline> fallback_glyph(char32_t ch);

// Cap height of an opened font in glyph units, at least 1.
double cap_height(hb_font_t* font);
// Depth below the baseline over cap height, when it is sensible (0 < r < 2).
std::optional<double> descent_ratio(const Face& face);

// Width of a line of text in drawing units.
std::optional<double> width(const Face& face, std::string_view text, double h, double w);

// Lays one line out in text space. base_dir: 0 left-to-right, 1 right-to-left, 2 automatic.
std::optional<Shaped> shape_dir(const Face& face, std::string_view text, int base_dir, double h,
                                double w, double oblique);

Contours place_glyph_at(const GlyphOutline& g, double x, double y, double s, double w, double k);
TextGlyph text_glyph_at(double x, double y, double s, double w, double k, const GlyphOutline& g,
                        char32_t ch);

// Blanks (U+0009 to U+000D, U+0020) and every White_Space character.
bool is_blank(char32_t ch);

}  // namespace quorvane::fonts::ttf
