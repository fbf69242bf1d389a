#include "quorvane/render/linetype_shapes.hpp"

#include <cmath>
#include <numbers>
#include <optional>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "ostrel/shx/table.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/library/library_linetypes.hpp"
#include "quorvane/render/stretch.hpp"
#include "quorvane/render/text_entity.hpp"

namespace quorvane::render::linetype_text {

namespace {

using geom::Vec2;

double positive_or_one(double v) { return v > 0.0 && std::isfinite(v) ? v : 1.0; }
double finite_or_zero(double v) { return std::isfinite(v) ? v : 0.0; }

const doc::TextStyle* style_named(const doc::Drawing& d, std::string_view name) {
    for (const doc::TextStyle& s : d.text_styles)
        if (ostrel::base::equals_ascii_nocase(s.name, name)) return &s;
    return nullptr;
}

std::uint64_t points_of(const fonts::Shaped& s) {
    std::uint64_t n = 0;
    for (const auto& l : s.lines) n += l.size();
    for (const auto& g : s.outlines)
        for (const auto& c : g) n += c.size();
    return n;
}

std::optional<fonts::Shaped> shape_element(const doc::Drawing& d, const doc::DashElement& e, double s) {
    const std::string_view name = ostrel::base::trim_unicode(*e.style);
    const doc::TextStyle* style = style_named(d, name);
    const auto font = ostrel::shx::table::find(style != nullptr ? std::string_view(style->font) : name);
    if (!font) return std::nullopt;
    const auto glyph = font->glyph(*e.shape, false);
    if (!glyph) return std::nullopt;
    const double k = positive_or_one(e.scale) * s / (font->above() > 0.0 ? font->above() : 1.0);
    if (!(k > 0.0) || !std::isfinite(k)) return std::nullopt;
    fonts::Shaped out;
    for (const auto& line : glyph->polylines) {
        fonts::Polyline pl;
        pl.reserve(line.size());
        for (const auto& p : line) pl.push_back({p.x * k, p.y * k});
        out.lines.push_back(std::move(pl));
    }
    out.width = glyph->advance.x * k;
    return out;
}

std::optional<fonts::Shaped> text_element(const doc::Drawing& d, const doc::DashElement& e, double s) {
    const std::string_view name = e.style ? std::string_view(*e.style) : std::string_view("Standard");
    const doc::TextStyle* found = style_named(d, name);
    const doc::TextStyle style = found != nullptr ? *found : doc::TextStyle{};
    const double h = positive_or_one(style.height) * positive_or_one(e.scale) * s;
    if (!(h > 0.0) || !std::isfinite(h)) return std::nullopt;
    fonts::TextParams p;
    p.height = h;
    p.width_factor = positive_or_one(style.width_factor);
    p.oblique = finite_or_zero(style.oblique);
    p.backwards = style.backwards;
    p.upside_down = style.upside_down;
    const auto font = fonts::TextFont::resolve_style(style.font, style.big_font, style.vertical);
    return fonts::place(font, *e.text, p).shaped;
}

bool is_text(const doc::DashElement& e) { return e.text && !ostrel::base::trim_unicode(*e.text).empty(); }
bool is_shape(const doc::DashElement& e) {
    return !e.text && e.shape && *e.shape != 0 && e.style && !ostrel::base::trim_unicode(*e.style).empty();
}

std::vector<Element> prepare(const doc::Drawing& d, const doc::Linetype& lt, double s) {
    std::vector<Element> out;
    double offset = 0.0;
    for (const doc::DashElement& e : lt.pattern) {
        offset += std::fabs(e.length) * s;
        std::optional<fonts::Shaped> shaped;
        std::uint64_t work = 0;
        if (is_shape(e)) {
            shaped = shape_element(d, e, s);
            if (shaped) work = points_of(*shaped);
        } else if (is_text(e)) {
            shaped = text_element(d, e, s);
            if (shaped) work = shaped->lines.size() + shaped->outlines.size() + points_of(*shaped) + 1;
        }
        if (!shaped) continue;
        out.push_back(Element{std::move(*shaped), offset, work, finite_or_zero(e.rotation),
                              {finite_or_zero(e.offset_x * s), finite_or_zero(e.offset_y * s)},
                              (e.flags & doc::library::kDashAbsoluteRotation) != 0});
    }
    return out;
}

double normalised(double a) {
    a = std::fmod(a, 2.0 * std::numbers::pi);
    return a < 0.0 ? a + 2.0 * std::numbers::pi : a;
}

// The walk along the polyline's segments, kept across elements and repetitions.
struct Walk {
    std::span<const Vec2> pts;
    std::size_t seg = 0;
    double travelled = 0.0;  // at the start of `seg`

    // Moves to the segment that holds distance D; false when the placement must stop.
    bool reach(double d) {
        const std::size_t last = pts.size() - 2;
        while (seg <= last) {
            const double len = std::hypot(pts[seg + 1].x - pts[seg].x, pts[seg + 1].y - pts[seg].y);
            if (len <= 1e-15) {
                if (seg == last) return false;
                travelled += len;
                ++seg;
                continue;
            }
            if (travelled + len >= d || seg == last) return true;
            travelled += len;
            ++seg;
        }
        return false;
    }
};

}  // namespace

std::vector<fonts::Shaped> texts(const doc::Drawing& drawing, std::span<const Vec2> points, const doc::Linetype& lt,
                                 double scale, double min_length) {
    std::vector<fonts::Shaped> out;
    if (points.size() < 2 || lt.pattern.empty() || !std::any_of(lt.pattern.begin(), lt.pattern.end(), [](const auto& e) {
            return (e.text && !ostrel::base::trim_unicode(*e.text).empty()) || (e.shape && *e.shape != 0);
        }))
        return out;
    const double s = scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
    double period = 0.0, length = 0.0;
    for (const doc::DashElement& e : lt.pattern) period += std::fabs(e.length) * s;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    if (!std::isfinite(period) || !std::isfinite(length) || period <= 1e-12 || period < min_length ||
        length / period > MAX_REPEATS)
        return out;
    const std::vector<Element> elements = prepare(drawing, lt, s);
    if (elements.empty()) return out;
    const double limit = length + 1e-9;
    std::uint64_t budget = WORK_BUDGET, total_points = 0;
    Walk walk{points};
    for (double base = 0.0; length >= base; base += period) {
        for (const Element& e : elements) {
            const double d = base + e.offset;
            if (d > limit || out.size() >= MAX_PIECES) return out;
            total_points += points_of(e.shaped);
            if (total_points > MAX_POINTS || budget < e.work) return out;
            budget -= e.work;
            if (!walk.reach(d)) return out;
            const Vec2 w = points[walk.seg], next = points[walk.seg + 1];
            const double len = std::hypot(next.x - w.x, next.y - w.y);
            const Vec2 u{(next.x - w.x) / len, (next.y - w.y) / len};
            const double along = d - walk.travelled + e.shift.x;
            const Vec2 at{w.x + along * u.x - e.shift.y * u.y, w.y + along * u.y + e.shift.y * u.x};
            const double angle = e.absolute ? e.rotation : normalised(std::atan2(u.y, u.x)) + e.rotation;
            const double c = std::cos(angle), sn = std::sin(angle);
            fonts::Shaped placed = e.shaped;
            placed.map([&](Vec2 p) { return Vec2{at.x + p.x * c - p.y * sn, at.y + p.x * sn + p.y * c}; });
            out.push_back(std::move(placed));
        }
    }
    return out;
}

void draw(Builder& b, const Ctx& ctx, const Ink& ink, std::span<const Vec2> points, const doc::Linetype& linetype,
          double scale, float width) {
    if (!b.options->texts || ctx.drawing == nullptr) return;
    const double sigma = largest_stretch(ctx.xform);
    const double pixel = std::isfinite(sigma) && sigma > 1e-12 ? b.options->pixel_size / sigma : 0.0;
    for (const fonts::Shaped& s : texts(*ctx.drawing, points, linetype, scale, pixel)) b.shaped(ctx, ink, s, width);
}

}  // namespace quorvane::render::linetype_text
