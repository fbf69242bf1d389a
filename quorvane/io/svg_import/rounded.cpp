#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/io/svg_import/parser.hpp"

namespace quorvane::io::svg_read {

std::expected<void, std::string> Parser::add_rounded(double cx, double cy, double rx, double ry) {
    const geom::Vec2 c = map(cx, cy);
    const geom::Vec2 u{rx * m_.a, rx * m_.b};
    const geom::Vec2 v{ry * m_.c, ry * m_.d};
    const double lu = u.len();
    const double lv = v.len();
    if (std::isfinite(lu) && std::isfinite(lv) && std::fabs(lu - lv) <= (lu + lv) * 1e-9 &&
        std::fabs(u.dot(v)) <= 1e-9 * lu * lv) {
        return add(doc::Circle{{c.x, c.y, 0.0}, lu});
    }
    // The axes of the image of a circle under a linear map are the
    // eigenvectors of u·uᵀ + v·vᵀ.
    const double sxx = u.x * u.x + v.x * v.x;
    const double syy = u.y * u.y + v.y * v.y;
    const double sxy = u.x * u.y + v.x * v.y;
    const double t = sxx + syy;
    const double d = std::sqrt(std::max(t * t - 4.0 * (sxx * syy - sxy * sxy), 0.0));
    const double l1 = (t + d) / 2.0;
    const double l2 = (t - d) / 2.0;
    const double major = std::sqrt(std::max(l1, 0.0));
    if (major <= std::numeric_limits<double>::epsilon()) return {};
    geom::Vec2 dir;
    if (std::fabs(sxy) <= 1e-12 * t) {
        dir = syy > sxx ? geom::Vec2{0.0, 1.0} : geom::Vec2{1.0, 0.0};
    } else {
        const geom::Vec2 w{sxy, l1 - sxx};
        const double len = w.len();
        dir = len == 0.0 ? geom::Vec2{} : w / len;
    }
    doc::Ellipse e;
    e.center = {c.x, c.y, 0.0};
    e.major = {major * dir.x, major * dir.y, 0.0};
    const double ratio = std::sqrt(std::max(l2, 0.0)) / major;
    e.ratio = std::isnan(ratio) ? ratio : std::clamp(ratio, 1e-9, 1.0);
    e.start = 0.0;
    e.end = 2.0 * std::numbers::pi;
    return add(doc::Boxed<doc::Ellipse>(std::move(e)));
}

}  // namespace quorvane::io::svg_read
