// The stored JSON forms of constraint kinds and sub-parts, which are not plain
// records: a kind is a bare name except a distance, which carries its axis,
// and a sub-part carries an index only for vertices and segments.
#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/store/parametric.hpp"

namespace quorvane::record {

using doc::ConstraintKind;
using doc::DistAxis;
using doc::Sub;
using nlohmann::json;

namespace {

using K = ConstraintKind::Kind;

// Every kind but distance, by its stored name.
constexpr std::array<std::pair<K, std::string_view>, 15> PLAIN_KINDS{{
    {K::Coincident, "coincident"}, {K::Collinear, "collinear"},         {K::Concentric, "concentric"},
    {K::Fix, "fix"},               {K::Parallel, "parallel"},           {K::Perpendicular, "perpendicular"},
    {K::Horizontal, "horizontal"}, {K::Vertical, "vertical"},           {K::Tangent, "tangent"},
    {K::Smooth, "smooth"},         {K::Symmetric, "symmetric"},         {K::Equal, "equal"},
    {K::Angular, "angular"},       {K::Radius, "radius"},               {K::Diameter, "diameter"},
}};

constexpr std::array<std::string_view, 16> KIND_NAMES{
    "coincident", "collinear", "concentric", "fix",      "parallel", "perpendicular", "horizontal", "vertical",
    "tangent",    "smooth",    "symmetric",  "equal",    "distance", "angular",       "radius",     "diameter"};

std::string_view plain_name(K k) {
    for (const auto& [kind, name] : PLAIN_KINDS)
        if (kind == k) return name;
    return "distance";
}

constexpr std::array<std::pair<Sub::Kind, std::string_view>, 7> SUB_KINDS{{
    {Sub::Kind::Whole, "whole"},
    {Sub::Kind::Start, "start"},
    {Sub::Kind::End, "end"},
    {Sub::Kind::Mid, "mid"},
    {Sub::Kind::Center, "center"},
    {Sub::Kind::Vertex, "vertex"},
    {Sub::Kind::Segment, "segment"},
}};

constexpr std::array<std::string_view, 7> SUB_NAMES{"whole", "start", "end", "mid", "center", "vertex", "segment"};

bool numbered(Sub::Kind k) { return k == Sub::Kind::Vertex || k == Sub::Kind::Segment; }

std::string_view sub_name(Sub::Kind k) {
    for (const auto& [kind, name] : SUB_KINDS)
        if (kind == k) return name;
    return "whole";
}

std::expected<Sub::Kind, Error> sub_kind(const json& v) {
    if (!v.is_string()) return std::unexpected(err::invalid_type(v, "variant identifier"));
    const auto& text = v.get_ref<const std::string&>();
    for (const auto& [kind, name] : SUB_KINDS)
        if (name == text) return kind;
    return std::unexpected(err::unknown_variant(text, SUB_NAMES));
}

// Builds the sub-part from its kind and the index value (null when absent).
std::expected<Sub, Error> make_sub(Sub::Kind kind, const json* index) {
    if (!numbered(kind)) {
        if (index && !index->is_null()) return std::unexpected(err::invalid_type(*index, "unit"));
        return Sub{kind, 0};
    }
    if (!index) return std::unexpected(err::missing_field("index"));
    auto n = Codec<std::uint32_t>::read(*index);
    if (!n) return std::unexpected(n.error());
    return Sub{kind, *n};
}

}  // namespace

void Codec<ConstraintKind>::write(Writer& w, ConstraintKind v) {
    if (v.kind() != K::Distance) {
        w.string(plain_name(v.kind()));
        return;
    }
    w.object_begin();
    w.key("distance");
    w.value(v.axis());
    w.object_end();
}

json Codec<ConstraintKind>::to_value(ConstraintKind v) {
    if (v.kind() != K::Distance) return std::string(plain_name(v.kind()));
    return json::object({{"distance", Codec<DistAxis>::to_value(v.axis())}});
}

std::expected<ConstraintKind, Error> Codec<ConstraintKind>::read(const json& v) {
    if (v.is_string()) {
        const auto& text = v.get_ref<const std::string&>();
        for (const auto& [kind, name] : PLAIN_KINDS)
            if (name == text) return ConstraintKind::plain(kind);
        if (text == "distance")
            return std::unexpected(err::custom("invalid type: unit variant, expected newtype variant"));
        return std::unexpected(err::unknown_variant(text, KIND_NAMES));
    }
    if (!v.is_object()) return std::unexpected(err::invalid_type(v, "string or map"));
    if (v.size() != 1) return std::unexpected(err::invalid_value(v, "map with a single key"));
    const auto entry = v.begin();
    const std::string& key = entry.key();
    const json& value = entry.value();
    if (key != "distance") {
        for (const auto& [kind, name] : PLAIN_KINDS)
            if (name == key) {
                if (value.is_null()) return ConstraintKind::plain(kind);
                return std::unexpected(err::invalid_type(value, "unit"));
            }
        return std::unexpected(err::unknown_variant(key, KIND_NAMES));
    }
    auto axis = Codec<DistAxis>::read(value);
    if (!axis) return std::unexpected(axis.error());
    return ConstraintKind::distance(*axis);
}

void Codec<Sub>::write(Writer& w, const Sub& v) {
    w.object_begin();
    w.key("kind");
    w.string(sub_name(v.kind));
    if (numbered(v.kind)) {
        w.key("index");
        w.uinteger(v.index);
    }
    w.object_end();
}

json Codec<Sub>::to_value(const Sub& v) {
    json out = json::object({{"kind", std::string(sub_name(v.kind))}});
    if (numbered(v.kind)) out["index"] = v.index;
    return out;
}

std::expected<Sub, Error> Codec<Sub>::read(const json& v) {
    if (v.is_array()) {
        if (v.empty() || v.size() > 2) return std::unexpected(err::invalid_length(v.size(), "struct Sub with 2 elements"));
        auto kind = sub_kind(v[0]);
        if (!kind) return std::unexpected(kind.error());
        return make_sub(*kind, v.size() == 2 ? &v[1] : nullptr);
    }
    if (!v.is_object()) return std::unexpected(err::invalid_type(v, "struct Sub"));
    const auto kind_it = v.find("kind");
    if (kind_it == v.end()) return std::unexpected(err::missing_field("kind"));
    for (const char* key : {"kind", "index"})
        if (auto e = repeated_field(v, key)) return std::unexpected(std::move(*e));
    auto kind = sub_kind(*kind_it);
    if (!kind) return std::unexpected(kind.error());
    const auto index_it = v.find("index");
    return make_sub(*kind, index_it == v.end() ? nullptr : &*index_it);
}

}  // namespace quorvane::record
