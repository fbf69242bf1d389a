#include "quorvane/fonts/ttf_outline.hpp"

namespace quorvane::fonts::ttf {

namespace {
// Fixed steps per curve: a glyph's point count follows from its segment counts, and no
// tolerance test is needed while flattening.
constexpr int kQuadSteps = 6;
constexpr int kCubicSteps = 8;
}  // namespace

void Pen::take_point(geom::Vec2 p) {
    if (overflow_) return;
    if (pen_points_ == kMaxGlyphPoints) {
        // A glyph this large is hostile or broken; it is dropped whole rather than drawn
        // in part.
        overflow_ = true;
        contours_.clear();
        current_.clear();
        return;
    }
    ++pen_points_;
    current_.push_back(p);
}

geom::Vec2 Pen::start() const { return current_.empty() ? geom::Vec2{} : current_.back(); }

void Pen::move_to(float x, float y) {
    close();
    take_point({x, y});
}

void Pen::line_to(float x, float y) { take_point({x, y}); }

void Pen::quad_to(float cx, float cy, float x, float y) {
    const geom::Vec2 a = start(), c{cx, cy}, p{x, y};
    for (int i = 1; i < kQuadSteps; ++i) {
        const double t = static_cast<double>(i) / kQuadSteps, u = 1.0 - t;
        take_point(a * (u * u) + c * (2.0 * u * t) + p * (t * t));
    }
    take_point(p);
}

void Pen::curve_to(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    const geom::Vec2 a = start(), c1{c1x, c1y}, c2{c2x, c2y}, p{x, y};
    for (int i = 1; i < kCubicSteps; ++i) {
        const double t = static_cast<double>(i) / kCubicSteps, u = 1.0 - t;
        take_point(a * (u * u * u) + c1 * (3.0 * u * u * t) + c2 * (3.0 * u * t * t) + p * (t * t * t));
    }
    take_point(p);
}

void Pen::close() {
    if (current_.size() >= 3) {
        const geom::Vec2 first = current_.front(), last = current_.back();
        if (last.x != first.x || last.y != first.y) take_point(first);
        if (!overflow_) contours_.push_back(std::move(current_));
    }
    current_.clear();
}

}  // namespace quorvane::fonts::ttf
