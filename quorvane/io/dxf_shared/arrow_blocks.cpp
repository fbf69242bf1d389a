#include "quorvane/io/dxf_shared/arrow_blocks.hpp"

#include <utility>

#include "quorvane/color/color.hpp"

namespace quorvane::io::dxf_shared::arrow_blocks {

namespace {

ArrowShape arrowhead(std::uint8_t kind, geom::Vec2 point, geom::Vec2 direction, double size) {
    using render::dim::arrowheads::Arrowhead;
    if (kind > static_cast<std::uint8_t>(Arrowhead::None)) return {};
    return render::dim::arrowheads::arrowhead(static_cast<Arrowhead>(kind), point, direction, size);
}

geom::Vec3 at(geom::Vec2 p) { return {p.x, p.y, 0.0}; }

}  // namespace

doc::EntityKind solid_kind(geom::Vec2 a, geom::Vec2 b, geom::Vec2 c, geom::Vec2 d) {
    doc::Solid s;
    s.corners = {at(a), at(b), at(c), at(d)};
    return doc::EntityKind{std::in_place_index<doc::EntityKind::SolidKind>, s};
}

doc::EntityKind line_kind(geom::Vec2 a, geom::Vec2 b) { return doc::EntityKind{doc::Line{at(a), at(b)}}; }

std::vector<doc::Entity> arrow_entities(const ArrowShape& shape) {
    doc::Common common;
    common.color = color::Color::by_block();
    const auto make = [&](doc::EntityKind kind) { return doc::Entity{doc::Handle{}, common, std::move(kind)}; };
    std::vector<doc::Entity> out;
    for (const auto& poly : shape.lines) {
        for (std::size_t k = 1; k < poly.size(); ++k) out.push_back(make(line_kind(poly[k - 1], poly[k])));
    }
    const auto& t = shape.fills;
    for (std::size_t k = 0; k + 2 < t.size(); k += 3) out.push_back(make(solid_kind(t[k], t[k + 1], t[k + 2], t[k + 2])));
    return out;
}

std::vector<doc::Entity> arrow_block_entities(std::uint8_t kind) {
    return arrow_entities(arrowhead(kind, {0.0, 0.0}, {1.0, 0.0}, 1.0));
}

}  // namespace quorvane::io::dxf_shared::arrow_blocks
