#include "dravix/objects/object_type.hpp"

#include <type_traits>

namespace dravix {
namespace {

template <class T>
auto& payload(T& v) {
    if constexpr (requires { *v; v.operator->(); }) return *v;
    else return v;
}

template <class F>
decltype(auto) on_base(ObjectType::Variant& v, F&& f) {
    return std::visit([&](auto& x) -> decltype(auto) { return f(static_cast<ObjectBase&>(payload(x))); }, v);
}

constexpr std::string_view UNDERLAY_DEFINITION_NAMES[] = {"PDFDEFINITION", "DWFDEFINITION", "DGNDEFINITION"};

constexpr std::string_view CONTEXT_DATA_NAMES[] = {
    "ACDB_ANNOTSCALEOBJECTCONTEXTDATA_CLASS", "ACDB_BLKREFOBJECTCONTEXTDATA_CLASS",
    "ACDB_TEXTOBJECTCONTEXTDATA_CLASS",       "ACDB_MTEXTOBJECTCONTEXTDATA_CLASS",
    "ACDB_ALDIMOBJECTCONTEXTDATA_CLASS",      "ACDB_ANGDIMOBJECTCONTEXTDATA_CLASS",
    "ACDB_DMDIMOBJECTCONTEXTDATA_CLASS",      "ACDB_RADIMOBJECTCONTEXTDATA_CLASS",
    "ACDB_RADIMLGOBJECTCONTEXTDATA_CLASS",    "ACDB_ORDDIMOBJECTCONTEXTDATA_CLASS",
    "ACDB_MLEADEROBJECTCONTEXTDATA_CLASS",    "ACDB_MTEXTATTRIBUTEOBJECTCONTEXTDATA_CLASS",
    "ACDB_LEADEROBJECTCONTEXTDATA_CLASS",     "ACDB_FCFOBJECTCONTEXTDATA_CLASS",
    "ACDB_HATCHSCALECONTEXTDATA_CLASS",       "ACDB_HATCHVIEWCONTEXTDATA_CLASS",
    "ACDB_OBJECTCONTEXTDATA_CLASS",
};

constexpr std::string_view DATA_OBJECT_NAMES[] = {
    "BREAKPOINTREF", "BREAKDATA", "CELLSTYLEMAP", "ACDSRECORD", "ACDSSCHEMA", "IDBUFFER", "INDEX", "LAYER_INDEX",
    "OBJECT_PTR", "PARTIAL_VIEWING_FILTER", "TABLEGEOMETRY",
};

template <std::size_t N>
std::string_view name_at(const std::string_view (&names)[N], std::size_t i) {
    return i < N ? names[i] : std::string_view{};
}

}  // namespace

Handle ObjectType::handle() const {
    return on_base(const_cast<Variant&>(v_), [](ObjectBase& b) { return b.handle; });
}
Handle ObjectType::owner() const {
    return on_base(const_cast<Variant&>(v_), [](ObjectBase& b) { return b.owner; });
}
void ObjectType::set_handle(Handle h) {
    on_base(v_, [&](ObjectBase& b) { b.handle = h; });
}
void ObjectType::set_owner(Handle h) {
    on_base(v_, [&](ObjectBase& b) { b.owner = h; });
}
std::vector<Handle>* ObjectType::reactors() {
    return on_base(v_, [](ObjectBase& b) { return &b.reactors; });
}
const std::vector<Handle>* ObjectType::reactors() const { return const_cast<ObjectType*>(this)->reactors(); }

std::optional<Handle>* ObjectType::extension_dictionary() {
    return std::visit(
        [](auto& x) -> std::optional<Handle>* {
            auto& p = payload(x);
            if constexpr (std::is_base_of_v<ObjectBaseX, std::decay_t<decltype(p)>>) return &p.extension_dictionary;
            else return nullptr;
        },
        v_);
}
const std::optional<Handle>* ObjectType::extension_dictionary() const {
    return const_cast<ObjectType*>(this)->extension_dictionary();
}

std::string_view ObjectType::dxf_name() const {
    static constexpr std::string_view FIXED[KIND_COUNT] = {
        "DICTIONARY", "LAYOUT", "XRECORD", "GROUP", "MLINESTYLE", "IMAGEDEF", "", "PLOTSETTINGS", "MLEADERSTYLE",
        "TABLESTYLE", "TABLECONTENT", "SCALE", "", "SORTENTSTABLE", "DICTIONARYVAR", "VISUALSTYLE", "MATERIAL",
        "IMAGEDEF_REACTOR", "GEODATA", "SPATIAL_FILTER", "RASTERVARIABLES", "DBCOLOR", "ACDBPLACEHOLDER",
        "ACDBDICTIONARYWDFLT", "WIPEOUTVARIABLES", "BLOCKVISIBILITYPARAMETER", "", "", "", "", "FIELD", "FIELDLIST",
        "", "", "ACAD_PROXY_OBJECT", ""};
    if (!FIXED[tag()].empty()) return FIXED[tag()];
    if (const auto* u = get<UnderlayDefinition>()) return name_at(UNDERLAY_DEFINITION_NAMES, u->kind);
    if (const auto* c = get<ObjectContextData>()) return name_at(CONTEXT_DATA_NAMES, c->data.kind);
    if (const auto* d = get<DataObject>()) return name_at(DATA_OBJECT_NAMES, d->data.kind);
    if (const auto* d = get<DynamicBlockObject>()) return d->record_name;
    if (const auto* a = get<AssociativeObject>()) return a->record_name;
    if (const auto* r = get<RegisteredClassObject>()) return r->dxf_name;
    if (const auto* g = get<DgnLineStyleObject>()) return g->dxf_name;
    if (const auto* u = get<UnknownObject>()) return u->dxf_name;
    return {};
}

}  // namespace dravix
