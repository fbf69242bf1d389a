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
    return std::visit([](auto& v) -> EntityCommon& { return record(v).common; }, v_);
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
    return TYPE_NAMES[tag()];
}

}  // namespace dravix
