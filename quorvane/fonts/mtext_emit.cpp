#include "quorvane/fonts/mtext_emit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "quorvane/fonts/mtext_measure.hpp"
#include "quorvane/fonts/stroke_font.hpp"

namespace quorvane::fonts::mtext::detail {

namespace {

bool usable(double v) { return std::isfinite(v) && v > 0.0; }

std::size_t point_count(const Shaped& s) {
    std::size_t n = 0;
    for (const auto& line : s.lines) n += line.size();
    for (const auto& glyph : s.outlines) {
        for (const auto& contour : glyph) n += contour.size();
    }
    return n;
}

bool same_color(const ColorChoice& a, const ColorChoice& b) { return a == b; }

}  // namespace

Sane sanitize(const MTextParams& p) {
    Sane s;
    s.height = usable(p.height) ? p.height : 1.0;
    s.ref_width = usable(p.reference_width) ? p.reference_width : 0.0;
    s.rotation = std::isfinite(p.rotation) ? p.rotation : 0.0;
    s.spacing = usable(p.line_spacing_factor) ? std::clamp(p.line_spacing_factor, 0.25, 4.0) : 1.0;
    s.width_factor = usable(p.width_factor) ? p.width_factor : 1.0;
    s.oblique = std::isfinite(p.oblique) ? p.oblique : 0.0;
    s.attachment = std::clamp<std::uint8_t>(p.attachment, 1, 9);
    return s;
}

Fmt base_format(const MTextParams& p, const Sane& s) {
    Fmt f;
    f.font = p.font;
    f.height = s.height;
    f.width_factor = s.width_factor;
    f.oblique = s.oblique;
    f.alignment = 1;
    return f;
}

Emitter::Emitter(const std::vector<Fmt>& formats, Vec2 insertion, double rotation)
    : formats_(formats),
      insertion_(insertion),
      cos_(std::cos(rotation)),
      sin_(std::sin(rotation)),
      budget_(POINT_BUDGET) {}

Vec2 Emitter::map(Vec2 q) const { return insertion_ + Vec2{q.x * cos_ - q.y * sin_, q.x * sin_ + q.y * cos_}; }

void Emitter::add(double x, const Seg& seg, std::size_t fmt, Vec2 offset) {
    // Once the bound is reached everything after it is dropped, so that the text shown
    // is a prefix of the contents rather than a scattering of small pieces.
    if (out_.truncated) return;
    const Fmt& f = formats_[fmt];
    Shaped s = seg_shape(x, seg, f);
    const std::size_t cost = 2 * point_count(s);
    if (cost > budget_) {
        budget_ = 0;
        out_.truncated = true;
        return;
    }
    budget_ -= cost;
    s.map([&](Vec2 q) { return map(q + offset); });
    if (!out_.pieces.empty() && same_color(out_.pieces.back().color, f.color)) {
        out_.pieces.back().shaped.extend(std::move(s));
    } else {
        out_.pieces.push_back(MTextPiece{std::move(s), f.color});
    }
}

MTextLayout Emitter::finish(std::vector<std::string> line_texts, Vec2 a, Vec2 b) && {
    out_.line_texts = std::move(line_texts);
    std::size_t count = 0;
    for (const auto& piece : out_.pieces) {
        count += piece.shaped.lines.size();
        for (const auto& glyph : piece.shaped.outlines) count += glyph.size();
    }
    out_.polylines.reserve(count);
    for (const auto& piece : out_.pieces) {
        out_.polylines.insert(out_.polylines.end(), piece.shaped.lines.begin(), piece.shaped.lines.end());
        for (const auto& glyph : piece.shaped.outlines) {
            out_.polylines.insert(out_.polylines.end(), glyph.begin(), glyph.end());
        }
    }
    constexpr double inf = std::numeric_limits<double>::infinity();
    Vec2 lo{inf, inf};
    Vec2 hi{-inf, -inf};
    for (const Vec2 corner : {a, Vec2{b.x, a.y}, b, Vec2{a.x, b.y}}) {
        const Vec2 m = map(corner);
        if (!std::isfinite(m.x) || !std::isfinite(m.y)) continue;
        lo = {std::min(lo.x, m.x), std::min(lo.y, m.y)};
        hi = {std::max(hi.x, m.x), std::max(hi.y, m.y)};
    }
    out_.frame_min = lo;
    out_.frame_max = hi;
    return std::move(out_);
}

}  // namespace quorvane::fonts::mtext::detail
