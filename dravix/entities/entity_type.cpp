#include "dravix/entities/entity_type.hpp"

namespace dravix {
namespace {

template <class T>
auto& record(T& v) {
    if constexpr (requires { v.operator->(); }) return *v;
    else return v;
}

constexpr std::string_view TYPE_NAMES[EntityType::KIND_COUNT] = {
    "POINT",    "LINE",     "CIRCLE",  "ARC",        "ELLIPSE",   "POLYLINE",   "POLYLINE",   "POLYLINE",
    "LWPOLYLINE", "TEXT",   "MTEXT",   "SPLINE",     "HELIX",     "",           "HATCH",      "SOLID",
    "3DFACE",   "",         "BLOCK",   "ENDBLK",     "RAY",       "XLINE",      "VIEWPORT",   "ATTDEF",
    "ATTRIB",   "LEADER",   "MULTILEADER", "MLINE",  "MESH",      "IMAGE",      "3DSOLID",    "REGION",
    "BODY",     "SURFACE",  "ACAD_TABLE", "TOLERANCE", "POLYLINE", "WIPEOUT",   "SHAPE",      "",
    "SEQEND",   "OLE2FRAME", "POLYLINE", "LIGHT",     "SECTIONLINE", "DRAWINGVIEW", "EXTENDED_ENTITY", "UNKNOWN",
};

constexpr std::string_view UNDERLAY_NAMES[] = {"PDFUNDERLAY", "DWFUNDERLAY", "DGNUNDERLAY"};

}  // namespace

const EntityCommon& EntityType::common() const { return const_cast<EntityType*>(this)->common_mut(); }

EntityCommon& EntityType::common_mut() {
    return std::visit(
        [](auto& v) -> EntityCommon& {
            if constexpr (std::is_same_v<std::decay_t<decltype(record(v))>, Dimension>) return record(v).common();
            else return record(v).common;
        },
        v_);
}

bool EntityType::is_invisible() const {
    if (const auto* a = get<AttributeEntity>()) return a->common.invisible || a->flags.invisible;
    if (const auto* d = get<AttributeDefinition>()) return d->common.invisible || d->flags.invisible;
    return common().invisible;
}

std::string_view EntityType::entity_type() const {
    if (const auto* i = get<Insert>())
        return (i->column_count >= 2 || i->row_count >= 2 || i->is_multiple) ? "MINSERT" : "INSERT";
    if (const auto* u = get<Underlay>()) return u->kind < 3 ? UNDERLAY_NAMES[u->kind] : UNDERLAY_NAMES[0];
    if (const auto* d = get<Dimension>()) return d->type_name();
    return TYPE_NAMES[tag()];
}

std::optional<BoundingBox3D> EntityType::bounding_box() const {
    return std::visit(
        [](const auto& kind) -> std::optional<BoundingBox3D> {
            if constexpr (requires { kind.bounding_box(); }) return kind.bounding_box();
            else if constexpr (requires { kind->bounding_box(); }) return kind->bounding_box();
            else return std::nullopt;
        },
        v_);
}

void EntityType::translate(const Vector3& d) {
    std::visit(
        [&](auto& kind) {
            if constexpr (requires { kind.translate(d); }) kind.translate(d);
            else if constexpr (requires { kind->translate(d); }) kind->translate(d);
        },
        v_);
}

}  // namespace dravix
