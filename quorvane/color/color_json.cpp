#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "quorvane/base/record_json.hpp"
#include "quorvane/color/color.hpp"

namespace quorvane::color {

namespace {
thread_local unsigned content_depth = 0;
}  // namespace

ContentReading::ContentReading() { ++content_depth; }
ContentReading::~ContentReading() { --content_depth; }
bool ContentReading::active() { return content_depth > 0; }

}  // namespace quorvane::color

namespace quorvane::record {

using color::Color;
using color::Rgb;

namespace {

constexpr std::array<std::string_view, 4> KIND_NAMES = {"byLayer", "byBlock", "index", "true"};
constexpr std::string_view ENUM_EXPECTATION = "adjacently tagged enum Color";

enum class Kind { ByLayer, ByBlock, Index, True };

Result<Kind> kind_from_name(const std::string& name) {
    for (std::size_t i = 0; i < KIND_NAMES.size(); ++i) {
        if (KIND_NAMES[i] == name) return static_cast<Kind>(i);
    }
    return std::unexpected(err::unknown_variant(name, KIND_NAMES));
}

// In the object form the kind may also be the externally tagged unit {"index": null}.
Result<Kind> kind_from_object_form(const json& k) {
    if (k.is_string()) return kind_from_name(k.get_ref<const std::string&>());
    if (!k.is_object()) return std::unexpected(err::invalid_type(k, "string or map"));
    if (k.size() != 1) return std::unexpected(err::invalid_value(k, "map with a single key"));
    auto kind = kind_from_name(k.begin().key());
    if (!kind) return kind;
    if (!k.begin().value().is_null()) return std::unexpected(err::invalid_type(k.begin().value(), "unit"));
    return kind;
}

// `value` is null when the key was absent (object form only).
Result<Color> color_from(Kind kind, const json* value) {
    switch (kind) {
        case Kind::ByLayer:
        case Kind::ByBlock:
            if (value && !value->is_null()) return std::unexpected(err::invalid_type(*value, "unit"));
            return kind == Kind::ByLayer ? Color::by_layer() : Color::by_block();
        case Kind::Index: {
            if (!value) return std::unexpected(err::missing_field("value"));
            auto n = Codec<std::uint8_t>::read(*value);
            if (!n) return std::unexpected(n.error());
            return Color::index(*n);
        }
        case Kind::True: {
            if (!value) return std::unexpected(err::missing_field("value"));
            auto rgb = Codec<Rgb>::read(*value);
            if (!rgb) return std::unexpected(rgb.error());
            return Color::true_color(*rgb);
        }
    }
    return std::unexpected(err::custom("internal error: unknown colour kind"));
}

Result<Color> read_object(const json& v) {
    auto k = v.find("kind");
    if (k == v.end()) return std::unexpected(err::missing_field("kind"));
    for (const char* key : {"kind", "value"})
        if (auto e = repeated_field(v, key)) return std::unexpected(std::move(*e));
    auto kind = kind_from_object_form(*k);
    if (!kind) return std::unexpected(kind.error());
    auto val = v.find("value");
    return color_from(*kind, val == v.end() ? nullptr : &*val);
}

// Content taken in whole may name the kind by number; anywhere else only by text.
Result<Kind> kind_from_pair_element(const json& k) {
    if (k.is_string()) return kind_from_name(k.get_ref<const std::string&>());
    const bool whole = k.is_number_unsigned() || (k.is_number_integer() && k.get<std::int64_t>() >= 0);
    if (whole && color::ContentReading::active()) {
        const auto n = k.get<std::uint64_t>();
        if (n >= KIND_NAMES.size()) return std::unexpected(err::invalid_value(k, "variant index 0 <= i < 4"));
        return static_cast<Kind>(n);
    }
    return std::unexpected(err::invalid_type(k, "variant identifier"));
}

Result<Color> read_pair(const json& v) {
    if (v.size() < 2) return std::unexpected(err::invalid_length(v.size(), ENUM_EXPECTATION));
    if (v.size() > 2) return std::unexpected(err::invalid_length(v.size(), "fewer elements in array"));
    auto kind = kind_from_pair_element(v[0]);
    if (!kind) return std::unexpected(kind.error());
    return color_from(*kind, &v[1]);
}

}  // namespace

void Codec<Rgb>::write(Writer& w, const Rgb& v) {
    w.array_begin();
    w.uinteger(v.r);
    w.uinteger(v.g);
    w.uinteger(v.b);
    w.array_end();
}

json Codec<Rgb>::to_value(const Rgb& v) { return json::array({v.r, v.g, v.b}); }

Result<Rgb> Codec<Rgb>::read(const json& v) {
    if (!v.is_array()) return std::unexpected(err::invalid_type(v, "tuple struct Rgb"));
    if (v.size() < 3) return std::unexpected(err::invalid_length(v.size(), "tuple struct Rgb with 3 elements"));
    if (v.size() > 3) return std::unexpected(err::invalid_length(v.size(), "fewer elements in array"));
    std::array<std::uint8_t, 3> c{};
    for (std::size_t i = 0; i < 3; ++i) {
        auto r = Codec<std::uint8_t>::read(v[i]);
        if (!r) return std::unexpected(r.error());
        c[i] = *r;
    }
    return Rgb{c[0], c[1], c[2]};
}

void Codec<Color>::write(Writer& w, const Color& v) {
    w.object_begin();
    w.key("kind");
    w.string(KIND_NAMES[v.value().index()]);
    if (auto n = v.as_index()) {
        w.key("value");
        w.uinteger(*n);
    } else if (auto rgb = v.as_true()) {
        w.key("value");
        w.value(*rgb);
    }
    w.object_end();
}

json Codec<Color>::to_value(const Color& v) {
    json o = json::object();
    o["kind"] = std::string{KIND_NAMES[v.value().index()]};
    if (auto n = v.as_index()) o["value"] = *n;
    if (auto rgb = v.as_true()) o["value"] = Codec<Rgb>::to_value(*rgb);
    return o;
}

Result<Color> Codec<Color>::read(const json& v) {
    if (v.is_object()) return read_object(v);
    if (v.is_array()) return read_pair(v);
    return std::unexpected(err::invalid_type(v, ENUM_EXPECTATION));
}

}  // namespace quorvane::record
