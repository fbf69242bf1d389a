// Record declarations: a record lists its fields once, and the templates in
// record_json.hpp derive from that list the JSON text writer (keys in declared order),
// the JSON value form (keys in byte order), the reader and the finite-number walk.
// This header is light on purpose (no JSON library), so value types can declare their
// fields without pulling the codecs into every translation unit.
//
//     struct Vec2 {
//         double x = 0.0, y = 0.0;
//         static constexpr std::string_view record_name = "Vec2";
//         static constexpr auto fields() {
//             return record::fields(record::field("x", &Vec2::x), record::field("y", &Vec2::y));
//         }
//         bool operator==(const Vec2&) const = default;
//     };
//
// Enumerations written as strings declare, next to the enum, an ADL function
//     constexpr auto record_enum(KnotParam) { return std::array{std::pair{KnotParam::Chord, std::string_view{"chord"}}, ...}; }
// Variants tagged by a key inside the object declare
//     constexpr std::string_view record_tag_key(const EntityKindVariant*) { return "type"; }
// and give every alternative a `static constexpr std::string_view tag`, or (when two
// alternatives hold the same record type) declare the tags in alternative order:
//     constexpr std::array<std::string_view, 2> record_variant_tags(const RayOrXLine*) { return {"ray", "xLine"}; }
// Variants written without a tag declare
//     constexpr std::string_view record_untagged(const HValVariant*) { return "HVal"; }
#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>

namespace quorvane::record {

enum Flags : unsigned {
    required = 0,       // a missing key is refused with "missing field `name`"
    dflt = 1u << 0,     // a missing key keeps the member's default value
    skip_none = 1u << 1 // not written when the optional is empty or the container has no element
};

template <class C, class M>
struct Field {
    using Class = C;
    using Member = M;
    std::string_view name;
    M C::*member;
    unsigned flags;
};

template <class C, class M>
constexpr Field<C, M> field(std::string_view name, M C::*member, unsigned flags = required) {
    return Field<C, M>{name, member, flags};
}

template <class... F>
constexpr std::tuple<F...> fields(F... f) {
    return std::tuple<F...>{f...};
}

// A type is a record when it declares its fields and its name.
template <class T>
concept Record = requires {
    T::fields();
    { T::record_name } -> std::convertible_to<std::string_view>;
};

class Writer;

// The codec of a type; generic specialisations live in record_json.hpp, and a type with
// a hand-made JSON form specialises it next to its own code.
template <class T, class Enable = void>
struct Codec;

}  // namespace quorvane::record
