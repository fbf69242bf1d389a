#include "quorvane/doc/dim_assoc.hpp"

#include <array>

#include "quorvane/base/record_json.hpp"

namespace quorvane::record {

using doc::AssocSnap;
using doc::Handle;
using Kind = AssocSnap::Kind;

namespace {

constexpr std::array<std::string_view, 7> SNAP_NAMES{"start",    "end",          "mid",   "center",
                                                     "onCircle", "intersection", "vertex"};

std::string_view name_of(Kind k) { return SNAP_NAMES[static_cast<std::size_t>(k)]; }

std::expected<Kind, Error> snap_named(const std::string& name) {
    for (std::size_t i = 0; i < SNAP_NAMES.size(); ++i)
        if (SNAP_NAMES[i] == name) return static_cast<Kind>(i);
    return std::unexpected(err::unknown_variant(name, SNAP_NAMES));
}

bool has_parameter(Kind k) { return k == Kind::OnCircle || k == Kind::Intersection || k == Kind::Vertex; }

std::string_view parameter_key(Kind k) {
    switch (k) {
        case Kind::OnCircle: return "angle";
        case Kind::Intersection: return "other";
        default: return "index";
    }
}

template <class T>
std::expected<AssocSnap, Error> make(const json& value, AssocSnap (*build)(T)) {
    auto r = Codec<T>::read(value);
    if (!r) return std::unexpected(r.error());
    return build(*r);
}

// The parameter as an object holding its key, or as an array holding just it.
std::expected<AssocSnap, Error> read_parameter(Kind k, const json& body) {
    const std::string_view key = parameter_key(k);
    const json* value = nullptr;
    if (body.is_object()) {
        const auto it = body.find(key);
        if (it == body.end()) return std::unexpected(err::missing_field(key));
        value = &*it;
    } else if (body.is_array()) {
        if (body.size() != 1) return std::unexpected(err::invalid_length(body.size(), "struct variant with 1 element"));
        value = &body[0];
    } else {
        return std::unexpected(err::invalid_type(body, "struct variant"));
    }
    switch (k) {
        case Kind::OnCircle: return make<double>(*value, &AssocSnap::on_circle);
        case Kind::Intersection: return make<Handle>(*value, &AssocSnap::intersection);
        default: return make<std::uint64_t>(*value, &AssocSnap::vertex);
    }
}

void write_parameter(Writer& w, AssocSnap v) {
    switch (v.kind()) {
        case Kind::OnCircle: return w.number(v.angle());
        case Kind::Intersection: return w.value(v.other());
        default: return w.uinteger(v.index());
    }
}

json parameter_value(AssocSnap v) {
    switch (v.kind()) {
        case Kind::OnCircle: return Codec<double>::to_value(v.angle());
        case Kind::Intersection: return Codec<Handle>::to_value(v.other());
        default: return v.index();
    }
}

}  // namespace

void Codec<AssocSnap>::write(Writer& w, AssocSnap v) {
    if (!has_parameter(v.kind())) return w.string(name_of(v.kind()));
    w.object_begin();
    w.key(name_of(v.kind()));
    w.object_begin();
    w.key(parameter_key(v.kind()));
    write_parameter(w, v);
    w.object_end();
    w.object_end();
}

json Codec<AssocSnap>::to_value(AssocSnap v) {
    if (!has_parameter(v.kind())) return std::string(name_of(v.kind()));
    json body = json::object();
    body[std::string(parameter_key(v.kind()))] = parameter_value(v);
    json o = json::object();
    o[std::string(name_of(v.kind()))] = std::move(body);
    return o;
}

std::expected<AssocSnap, Error> Codec<AssocSnap>::read(const json& v) {
    if (v.is_string()) {
        auto k = snap_named(v.get_ref<const std::string&>());
        if (!k) return std::unexpected(k.error());
        if (has_parameter(*k)) return std::unexpected(err::invalid_type(v, "struct variant"));
        return AssocSnap::plain(*k);
    }
    if (!v.is_object()) return std::unexpected(err::invalid_type(v, "string or map"));
    if (v.size() != 1) return std::unexpected(err::invalid_value(v, "map with a single key"));
    const auto entry = v.begin();
    auto k = snap_named(entry.key());
    if (!k) return std::unexpected(k.error());
    const json& body = entry.value();
    if (has_parameter(*k)) return read_parameter(*k, body);
    if (body.is_null() || (body.is_object() && body.empty())) return AssocSnap::plain(*k);
    return std::unexpected(err::invalid_type(body, "unit variant"));
}

bool Codec<AssocSnap>::visit(finite::Check& c, AssocSnap v) {
    return v.kind() != Kind::OnCircle || c.number(v.angle());
}

}  // namespace quorvane::record
