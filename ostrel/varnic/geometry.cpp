#include "ostrel/varnic/geometry.hpp"

#include <algorithm>
#include <limits>

namespace ostrel::varnic {

Transform Transform::pre_concat(const Transform& b) const {
    const Transform& a = *this;
    return {a.sx * b.sx + a.kx * b.ky,
            a.ky * b.sx + a.sy * b.ky,
            a.sx * b.kx + a.kx * b.sy,
            a.ky * b.kx + a.sy * b.sy,
            a.sx * b.tx + a.kx * b.ty + a.tx,
            a.ky * b.tx + a.sy * b.ty + a.ty};
}

std::optional<Transform> Transform::invert() const {
    double det = double(sx) * sy - double(kx) * ky;
    if (det == 0 || !std::isfinite(det)) return std::nullopt;
    double isx = sy / det, iky = -ky / det, ikx = -kx / det, isy = sx / det;
    double itx = -(isx * tx + ikx * ty), ity = -(iky * tx + isy * ty);
    Transform t{float(isx), float(iky), float(ikx), float(isy), float(itx), float(ity)};
    if (!std::isfinite(t.sx) || !std::isfinite(t.sy) || !std::isfinite(t.kx) ||
        !std::isfinite(t.ky) || !std::isfinite(t.tx) || !std::isfinite(t.ty))
        return std::nullopt;
    return t;
}

bool Rect::is_valid() const {
    constexpr float kMax = std::numeric_limits<float>::max();
    return std::isfinite(left) && std::isfinite(top) && std::isfinite(right) &&
           std::isfinite(bottom) && left <= right && top <= bottom && width() < kMax &&
           height() < kMax;
}

Rect Rect::from_points(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Rect Rect::transformed(const Transform& t) const {
    Point c[4] = {t.apply({left, top}), t.apply({right, top}), t.apply({left, bottom}),
                  t.apply({right, bottom})};
    Rect r{c[0].x, c[0].y, c[0].x, c[0].y};
    for (auto p : c) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

Path& Path::move_to(float x, float y) {
    segs_.push_back({Verb::Move, {{x, y}, {}, {}}});
    return *this;
}
Path& Path::line_to(float x, float y) {
    segs_.push_back({Verb::Line, {{x, y}, {}, {}}});
    return *this;
}
Path& Path::quad_to(float cx, float cy, float x, float y) {
    segs_.push_back({Verb::Quad, {{cx, cy}, {x, y}, {}}});
    return *this;
}
Path& Path::cubic_to(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    segs_.push_back({Verb::Cubic, {{c1x, c1y}, {c2x, c2y}, {x, y}}});
    return *this;
}
Path& Path::close() {
    segs_.push_back({Verb::Close, {}});
    return *this;
}

Path Path::rect(float x, float y, float w, float h) {
    Path p;
    p.move_to(x, y).line_to(x + w, y).line_to(x + w, y + h).line_to(x, y + h).close();
    return p;
}

static int point_count(Path::Verb v) {
    switch (v) {
        case Path::Verb::Move:
        case Path::Verb::Line: return 1;
        case Path::Verb::Quad: return 2;
        case Path::Verb::Cubic: return 3;
        case Path::Verb::Close: return 0;
    }
    return 0;
}

std::optional<Rect> Path::bounds() const {
    std::optional<Rect> r;
    for (const auto& s : segs_) {
        for (int i = 0; i < point_count(s.verb); ++i) {
            Point p = s.p[i];
            if (!r) {
                r = Rect{p.x, p.y, p.x, p.y};
                continue;
            }
            r->left = std::min(r->left, p.x);
            r->top = std::min(r->top, p.y);
            r->right = std::max(r->right, p.x);
            r->bottom = std::max(r->bottom, p.y);
        }
    }
    return r;
}

Path Path::transformed(const Transform& t) const {
    Path out = *this;
    for (auto& s : out.segs_)
        for (int i = 0; i < point_count(s.verb); ++i) s.p[i] = t.apply(s.p[i]);
    return out;
}

bool Path::is_finite() const {
    for (const auto& s : segs_)
        for (int i = 0; i < point_count(s.verb); ++i)
            if (!std::isfinite(s.p[i].x) || !std::isfinite(s.p[i].y)) return false;
    return true;
}

}  // namespace ostrel::varnic
