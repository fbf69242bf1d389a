// EntityKind's operations: one dispatch over the alternatives to the kinds'
// own overloads (declared in entity_ops.hpp, defined beside each record).
#include "quorvane/doc/entities/entity.hpp"

namespace quorvane::doc {

void EntityKind::transform(const geom::Mat3& m) {
    const Xform x{m};
    visit_kind([&](auto& k) { doc::transform(k, x); }, *this);
}

void EntityKind::scale_heights(double base, double factor) {
    const ZScale z{base, factor};
    visit_kind([&](auto& k) { doc::scale_heights(k, z); }, *this);
}

std::vector<geom::Vec2> EntityKind::grips() const {
    std::vector<geom::Vec2> out;
    visit_kind([&](const auto& k) { doc::grips(k, out); }, *this);
    return out;
}

std::vector<Prim> EntityKind::prims() const {
    std::vector<Prim> out;
    visit_kind(
        [&](const auto& k) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(k)>, RayLine>)
                doc::prims(k, index() == RayKind, out);
            else
                doc::prims(k, out);
        },
        *this);
    return out;
}

}  // namespace quorvane::doc
