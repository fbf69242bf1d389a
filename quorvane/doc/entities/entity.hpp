// Entities: one drawable object of a drawing.
//
// An entity binds its handle, the properties every entity has and exactly one
// kind with that kind's own data. Kinds the model does not interpret are kept
// as their DXF type name and raw groups, so that they are written back.
//
// Two pairs of kinds share a record: Ray and XLine hold a RayLine, Solid and
// Trace a Solid. Only the alternative tells them apart, so build those with
// std::in_place_index and the indices of EntityKind::Alt.
#pragma once

#include <cstddef>
#include <expected>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/base/check.hpp"
#include "quorvane/base/finite.hpp"
#include "quorvane/base/record.hpp"
#include "quorvane/base/record_errors.hpp"
#include "quorvane/doc/entities/attrib.hpp"
#include "quorvane/doc/entities/boxed.hpp"
#include "quorvane/doc/entities/common.hpp"
#include "quorvane/doc/entities/curves.hpp"
#include "quorvane/doc/entities/dimension.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/doc/entities/face3d.hpp"
#include "quorvane/doc/store/handle.hpp"
#include "quorvane/doc/entities/hatch.hpp"
#include "quorvane/doc/entities/helix.hpp"
#include "quorvane/doc/entities/image.hpp"
#include "quorvane/doc/entities/insert.hpp"
#include "quorvane/doc/entities/leader.hpp"
#include "quorvane/doc/entities/lwpolyline.hpp"
#include "quorvane/doc/entities/mleader.hpp"
#include "quorvane/doc/entities/mline.hpp"
#include "quorvane/doc/entities/mtext.hpp"
#include "quorvane/doc/entities/polyface_mesh.hpp"
#include "quorvane/doc/entities/polyline3d.hpp"
#include "quorvane/doc/entities/region.hpp"
#include "quorvane/doc/entities/solid.hpp"
#include "quorvane/doc/entities/table.hpp"
#include "quorvane/doc/entities/text.hpp"
#include "quorvane/doc/entities/tolerance.hpp"
#include "quorvane/doc/entities/unknown.hpp"
#include "quorvane/doc/entities/viewport.hpp"
#include "quorvane/doc/entities/wipeout.hpp"
#include "quorvane/geom/mat.hpp"
#include "quorvane/geom/spline.hpp"

namespace quorvane::doc {

// The closed set of entity kinds, in declaration order. It is a std::variant;
// the kinds larger than a light polyline (texts, inserts, dimensions, hatches,
// ellipses, solids, tolerances...) are boxed, which keeps an entity about a
// third of the size it would be.
// So reach a kind through kind_if, kind_is, kind_get and visit_kind below,
// which see through the boxes; std::get_if and std::visit work directly on the
// other kinds (by index for the kinds that share a record).
using EntityKindBase =
    std::variant<Line, Point, Circle, Arc, Boxed<Ellipse>, LwPolyline, Polyline3d, Boxed<geom::Spline>,
                 Boxed<Helix>, RayLine, RayLine, Boxed<Text>, Boxed<MText>, Boxed<Attrib>, Boxed<Insert>,
                 Boxed<Dimension>, Boxed<MLine>, Boxed<Leader>, Boxed<MLeader>, Boxed<Hatch>, Boxed<Solid>,
                 Boxed<Solid>, Boxed<Face3d>, PolyfaceMesh, Region, Boxed<Viewport>, Boxed<Image>, Wipeout,
                 Boxed<Table>, Boxed<Tolerance>, Unknown>;

class EntityKind : public EntityKindBase {
public:
    // The index of each alternative.
    enum Alt : std::size_t {
        LineKind, PointKind, CircleKind, ArcKind, EllipseKind, LwPolylineKind, Polyline3dKind, SplineKind,
        HelixKind, RayKind, XLineKind, TextKind, MTextKind, AttDefKind, InsertKind, DimensionKind, MLineKind,
        LeaderKind, MLeaderKind, HatchKind, SolidKind, TraceKind, Face3dKind, PolyfaceMeshKind, RegionKind,
        ViewportKind, ImageKind, WipeoutKind, TableKind, ToleranceKind, UnknownKind,
    };

    using EntityKindBase::EntityKindBase;
    using EntityKindBase::operator=;

    // The display name shown in listings and matched by selection by type.
    std::string_view type_name() const;
    // The lower-camel tag of the JSON form ("line", "xLine", "attDef", ...).
    std::string_view tag() const;

    // Applies an affine map of the drawing plane to the kind's data; stored z
    // values are carried, and the common properties are not the kind's.
    void transform(const geom::Mat3& m);
    // Moves the stored z values about `base`: z -> base + factor * (z - base).
    // The scale command follows its transform with this.
    void scale_heights(double base, double factor);
    // The grip positions, in the order grip editing relies on.
    std::vector<geom::Vec2> grips() const;
    // The plan shape as plain primitives.
    std::vector<Prim> prims() const;

    bool operator==(const EntityKind& o) const {
        return static_cast<const EntityKindBase&>(*this) == static_cast<const EntityKindBase&>(o);
    }
};

namespace detail {
template <class T, class V>
struct SlotOf;
template <class T, class... As>
struct SlotOf<T, std::variant<As...>> {
    using type = std::conditional_t<(std::is_same_v<Boxed<T>, As> || ...), Boxed<T>, T>;
};
}  // namespace detail

// The alternative that holds kind T: T itself, or its box.
template <class T>
using KindSlot = typename detail::SlotOf<T, EntityKindBase>::type;

// The kind's data when the kind holds a T, else null.
template <class T>
T* kind_if(EntityKindBase& k) {
    auto* slot = std::get_if<KindSlot<T>>(&k);
    return slot ? &unboxed(*slot) : nullptr;
}
template <class T>
const T* kind_if(const EntityKindBase& k) {
    const auto* slot = std::get_if<KindSlot<T>>(&k);
    return slot ? &unboxed(*slot) : nullptr;
}
template <class T>
bool kind_is(const EntityKindBase& k) {
    return std::holds_alternative<KindSlot<T>>(k);
}
// The kind's data as a T. Callers know the kind already: another kind is a bug.
template <class T>
T& kind_get(EntityKindBase& k) {
    T* data = kind_if<T>(k);
    QV_CHECK(data != nullptr, "an entity reached as a kind it does not hold");
    return *data;
}
template <class T>
const T& kind_get(const EntityKindBase& k) {
    const T* data = kind_if<T>(k);
    QV_CHECK(data != nullptr, "an entity reached as a kind it does not hold");
    return *data;
}
// The data of alternative I (EntityKind::Alt), for kinds that share a record
// (ray and xline, solid and trace); the same contract as kind_get.
template <std::size_t I>
const auto& kind_at(const EntityKindBase& k) {
    const auto* slot = std::get_if<I>(&k);
    QV_CHECK(slot != nullptr, "an entity reached as a kind it does not hold");
    return unboxed(*slot);
}
// std::visit over the kinds' own data, boxes opened.
template <class F>
decltype(auto) visit_kind(F&& f, EntityKindBase& k) {
    return std::visit([&](auto& a) -> decltype(auto) { return f(unboxed(a)); }, k);
}
template <class F>
decltype(auto) visit_kind(F&& f, const EntityKindBase& k) {
    return std::visit([&](const auto& a) -> decltype(auto) { return f(unboxed(a)); }, k);
}

struct Entity {
    Handle handle;
    Common common;
    EntityKind kind;

    bool operator==(const Entity&) const = default;
};

}  // namespace quorvane::doc

// Internally tagged: "type" with the kind's tag first, then the keys of the
// kind's own record. The reader hands every other key to that record's reader,
// which skips the keys it does not know; it also takes an array of the tag and
// the record's values in declaration order.
template <>
struct quorvane::record::Codec<quorvane::doc::EntityKind> {
    static void write(record::Writer& w, const quorvane::doc::EntityKind& v);
    static nlohmann::json to_value(const quorvane::doc::EntityKind& v);
    static std::expected<quorvane::doc::EntityKind, record::Error> read(const nlohmann::json& v);
    static bool visit(finite::Check& c, const quorvane::doc::EntityKind& v);
};
