#include "quorvane/io/dxf_cplx/tags.hpp"

#include <cmath>

#include <fmt/format.h>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"

namespace quorvane::io::cplx {

using ostrel::dxf::Tag;
using ostrel::dxf::Value;

std::string hex(std::uint64_t v) { return fmt::format("{:X}", v); }

void put_real(ostrel::dxf::TagList& out, std::int32_t code, double v) {
    out.push(Tag{code, Value::real(std::isfinite(v) ? v : 0.0)});
}

void put_int(ostrel::dxf::TagList& out, std::int32_t code, std::int64_t v) {
    out.push(Tag{code, Value::integer(v)});
}

void put_str(ostrel::dxf::TagList& out, std::int32_t code, std::string_view text) { out.push_str(code, text); }

void put_point(ostrel::dxf::TagList& out, std::int32_t code, geom::Vec3 p) {
    put_real(out, code, p.x);
    put_real(out, code + 10, p.y);
    put_real(out, code + 20, p.z);
}

void put_point(ostrel::dxf::TagList& out, std::int32_t code, geom::Vec2 p) {
    put_real(out, code, p.x);
    put_real(out, code + 10, p.y);
}

std::int64_t color_number(const color::Color& c) {
    if (c.is_by_block()) return 0;
    if (auto i = c.as_index()) return *i;
    if (auto t = c.as_true()) return color::nearest_aci(*t);
    return 256;
}

color::Color color_from_number(std::int64_t n) {
    if (n == 0) return color::Color::by_block();
    if (n >= 1 && n <= 255) return color::Color::index(static_cast<std::uint8_t>(n));
    return color::Color::by_layer();
}

std::span<const Tag> from_subclass(std::span<const Tag> tags, std::string_view subclass) {
    for (std::size_t i = 0; i < tags.size(); ++i)
        if (tags[i].code == 100 && tags[i].str() == subclass) return tags.subspan(i);
    return tags;
}

}  // namespace quorvane::io::cplx
