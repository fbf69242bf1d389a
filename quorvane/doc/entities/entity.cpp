#include "quorvane/doc/entities/entity.hpp"

#include <array>

#include "quorvane/base/record_json.hpp"

namespace quorvane::doc {

namespace {

struct KindNames {
    std::string_view tag;
    std::string_view display;
};

// In the declaration order of the alternatives.
constexpr std::array<KindNames, std::variant_size_v<EntityKindBase>> KIND_NAMES{{
    {"line", "Line"},
    {"point", "Point"},
    {"circle", "Circle"},
    {"arc", "Arc"},
    {"ellipse", "Ellipse"},
    {"lwPolyline", "Polyline"},
    {"polyline3d", "3D Polyline"},
    {"spline", "Spline"},
    {"helix", "Helix"},
    {"ray", "Ray"},
    {"xLine", "Xline"},
    {"text", "Text"},
    {"mText", "MText"},
    {"attDef", "Attribute Definition"},
    {"insert", "Block Reference"},
    {"dimension", "Dimension"},
    {"mLine", "MLine"},
    {"leader", "Leader"},
    {"mLeader", "Multileader"},
    {"hatch", "Hatch"},
    {"solid", "2D Solid"},
    {"trace", "Trace"},
    {"face3d", "3D Face"},
    {"polyfaceMesh", "Polyface Mesh"},
    {"region", "Region"},
    {"viewport", "Viewport"},
    {"image", "Raster Image"},
    {"wipeout", "Wipeout"},
    {"table", "Table"},
    {"tolerance", "Tolerance"},
    {"unknown", "Proxy"},
}};

constexpr std::array<std::string_view, KIND_NAMES.size()> kind_tags() {
    std::array<std::string_view, KIND_NAMES.size()> tags{};
    for (std::size_t i = 0; i < KIND_NAMES.size(); ++i) tags[i] = KIND_NAMES[i].tag;
    return tags;
}

static_assert(KIND_NAMES[EntityKind::XLineKind].tag == "xLine");
static_assert(KIND_NAMES[EntityKind::TraceKind].tag == "trace");
static_assert(KIND_NAMES[EntityKind::UnknownKind].tag == "unknown");

}  // namespace

constexpr auto KIND_TAGS = kind_tags();

std::string_view EntityKind::type_name() const { return KIND_NAMES[index()].display; }

std::string_view EntityKind::tag() const { return KIND_NAMES[index()].tag; }

}  // namespace quorvane::doc

namespace quorvane::record {

using doc::EntityKind;
using doc::EntityKindBase;

namespace {

// Refusals that belong to a kind as a whole rather than to one of its fields.
template <class A>
std::optional<Error> check_kind(const A&) {
    return std::nullopt;
}

std::optional<Error> check_kind(const doc::Unknown& u) { return u.check_tags(); }

template <std::size_t I = 0>
std::expected<EntityKind, Error> read_kind(std::size_t index, const json& v, bool seq) {
    if constexpr (I < std::variant_size_v<EntityKindBase>) {
        if (index != I) return read_kind<I + 1>(index, v, seq);
        std::variant_alternative_t<I, EntityKindBase> slot{};
        auto& out = doc::unboxed(slot);
        const auto r = seq ? detail::read_fields_seq(v, 1, out) : detail::read_fields(v, out);
        if (!r) return std::unexpected(r.error());
        if (auto refused = check_kind(out)) return std::unexpected(std::move(*refused));
        return EntityKind{std::in_place_index<I>, std::move(slot)};
    } else {
        return std::unexpected(err::custom("internal error: entity kind index out of range"));
    }
}

}  // namespace

void Codec<EntityKind>::write(Writer& w, const EntityKind& v) {
    w.object_begin();
    w.key("type");
    w.string(v.tag());
    doc::visit_kind([&](const auto& a) { detail::write_fields(w, a); }, v);
    w.object_end();
}

json Codec<EntityKind>::to_value(const EntityKind& v) {
    json o = json::object();
    o["type"] = std::string(v.tag());
    doc::visit_kind([&](const auto& a) { detail::fields_to_value(o, a); }, v);
    return o;
}

std::expected<EntityKind, Error> Codec<EntityKind>::read(const json& v) {
    const json* tag = nullptr;
    bool seq = false;
    if (v.is_object()) {
        const auto it = v.find("type");
        if (it == v.end()) return std::unexpected(err::missing_field("type"));
        if (auto e = repeated_field(v, "type")) return std::unexpected(std::move(*e));
        tag = &*it;
    } else if (v.is_array()) {
        if (v.empty()) return std::unexpected(err::missing_field("type"));
        tag = &v[0];
        seq = true;
    } else {
        return std::unexpected(err::invalid_type(v, "an entity kind"));
    }
    if (!tag->is_string()) return std::unexpected(err::invalid_type(*tag, "variant identifier"));
    const auto& name = tag->get_ref<const std::string&>();
    for (std::size_t i = 0; i < doc::KIND_TAGS.size(); ++i)
        if (doc::KIND_TAGS[i] == name) return read_kind(i, v, seq);
    return std::unexpected(err::unknown_variant(name, doc::KIND_TAGS));
}

bool Codec<EntityKind>::visit(finite::Check& c, const EntityKind& v) {
    return doc::visit_kind([&](const auto& a) { return Codec<std::remove_cvref_t<decltype(a)>>::visit(c, a); }, v);
}

}  // namespace quorvane::record
