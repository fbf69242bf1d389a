// The record codecs: from a record's one field list (record.hpp) they derive the JSON text
// writer in declared order, the JSON value with keys in byte order, the reader and the
// finite-number walk. Reading rules, the same for every record:
//   - keys in any order; unknown keys skipped, whatever they hold and however often given;
//     a key the reader reads given twice is refused ("duplicate field `k`"). Only a read
//     of a json::Document (read_text's own) sees repeats: a bare value has none;
//   - a missing key is refused unless the field is optional or flagged record::dflt;
//   - the array form: the values in declared order ("invalid length N, expected struct X
//     with M elements" when too short, "expected fewer elements in array" when too long);
//   - integers and reals stay apart: 2.0 and 1e2 are refused where an integer is declared,
//     and narrow integer types are range-checked;
//   - non-finite reals are written as null, and null is refused where a number is expected.
#pragma once

#include "quorvane/base/finite.hpp"
#include "quorvane/base/json_document.hpp"
#include "quorvane/base/json_text.hpp"
#include "quorvane/base/number_text.hpp"
#include "quorvane/base/record.hpp"
#include "quorvane/base/record_errors.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <concepts>
#include <expected>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace quorvane::record {

using nlohmann::json;

template <class T>
using Result = std::expected<T, Error>;

namespace detail {

// The repeated keys of the document being read on this thread, set for the length
// of one read of a json::Document. Codecs take a bare value, so the list cannot
// travel as an argument through every one of them.
const ::quorvane::json::RepeatedKeyList*& current_repeats();

class RepeatsScope {
public:
    explicit RepeatsScope(const ::quorvane::json::RepeatedKeyList& list) : saved_(current_repeats()) {
        current_repeats() = &list;
    }
    ~RepeatsScope() { current_repeats() = saved_; }
    RepeatsScope(const RepeatsScope&) = delete;
    RepeatsScope& operator=(const RepeatsScope&) = delete;

private:
    const ::quorvane::json::RepeatedKeyList* saved_;
};

}  // namespace detail

// "duplicate field `key`" when the object being read was given `key` more than once.
std::optional<Error> repeated_field(const json& object, std::string_view key);
// The same for any key of the object, for readers to whom every key means something (maps).
std::optional<Error> repeated_key(const json& object);
// The same for every object inside a free-form value, which is kept whole.
std::optional<Error> repeated_anywhere(const json& value);

// Compact JSON text writer; inserts the commas itself.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    void object_begin() { open('{'); }
    void object_end() { close('}'); }
    void array_begin() { open('['); }
    void array_end() { close(']'); }
    void key(std::string_view k) {
        separate();
        ::quorvane::json::append_quoted(out_, k);
        out_ += ':';
        after_key_ = true;
    }
    void null() { scalar("null"); }
    void boolean(bool b) { scalar(b ? "true" : "false"); }
    void number(double v) {
        separate();
        if (std::isfinite(v)) {
            append_number(out_, v);
        } else {
            out_ += "null";
        }
    }
    void integer(std::int64_t v) { scalar(std::to_string(v)); }
    void uinteger(std::uint64_t v) { scalar(std::to_string(v)); }
    void string(std::string_view s) {
        separate();
        ::quorvane::json::append_quoted(out_, s);
    }
    void json_value(const json& v) {
        separate();
        ::quorvane::json::append_value(out_, v);
    }
    template <class U>
    void value(const U& v) {
        Codec<U>::write(*this, v);
    }

private:
    void separate() {
        if (after_key_) {
            after_key_ = false;
            return;
        }
        if (!first_.empty()) {
            if (!first_.back()) out_ += ',';
            first_.back() = false;
        }
    }
    void scalar(std::string_view text) {
        separate();
        out_ += text;
    }
    void open(char c) {
        separate();
        out_ += c;
        first_.push_back(true);
    }
    void close(char c) {
        out_ += c;
        first_.pop_back();
    }

    std::string& out_;
    std::vector<bool> first_;
    bool after_key_ = false;
};

// ---- public entry points -------------------------------------------------------------

template <class T>
void write(Writer& w, const T& v) {
    Codec<T>::write(w, v);
}

template <class T>
std::string write_text(const T& v) {
    std::string out;
    Writer w(out);
    Codec<T>::write(w, v);
    return out;
}

template <class T>
json to_value(const T& v) {
    return Codec<T>::to_value(v);
}

template <class T>
Result<T> read(const json& v) {
    return Codec<T>::read(v);
}

// Reads a parsed document, refusing the repeated keys that the record reads.
template <class T>
Result<T> read(const ::quorvane::json::Document& doc) {
    if (doc.repeated.empty()) return Codec<T>::read(doc.value);
    detail::RepeatsScope scope(doc.repeated);
    return Codec<T>::read(doc.value);
}

template <class T>
Result<T> read_text(std::string_view text) {
    auto doc = ::quorvane::json::parse_document(text);
    if (!doc) return std::unexpected(doc.error());
    return read<T>(*doc);
}

// ---- scalars ---------------------------------------------------------------------------

template <>
struct Codec<bool> {
    static void write(Writer& w, bool v) { w.boolean(v); }
    static json to_value(bool v) { return v; }
    static Result<bool> read(const json& v) {
        if (!v.is_boolean()) return std::unexpected(err::invalid_type(v, "a boolean"));
        return v.get<bool>();
    }
    static bool visit(finite::Check&, bool) { return true; }
};

namespace detail {
template <class I>
constexpr std::string_view int_name() {
    constexpr bool s = std::is_signed_v<I>;
    switch (sizeof(I)) {
        case 1: return s ? "i8" : "u8";
        case 2: return s ? "i16" : "u16";
        case 4: return s ? "i32" : "u32";
        default: return s ? "i64" : "u64";
    }
}
}  // namespace detail

template <class I>
struct Codec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static void write(Writer& w, I v) {
        if constexpr (std::is_signed_v<I>) {
            w.integer(v);
        } else {
            w.uinteger(v);
        }
    }
    static json to_value(I v) { return v; }
    static Result<I> read(const json& v) {
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (std::cmp_greater(u, std::numeric_limits<I>::max()))
                return std::unexpected(err::invalid_value(v, detail::int_name<I>()));
            return static_cast<I>(u);
        }
        if (v.is_number_integer()) {
            auto s = v.get<std::int64_t>();
            if (!std::in_range<I>(s)) return std::unexpected(err::invalid_value(v, detail::int_name<I>()));
            return static_cast<I>(s);
        }
        return std::unexpected(err::invalid_type(v, detail::int_name<I>()));
    }
    static bool visit(finite::Check&, I) { return true; }
};

template <class F>
struct Codec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static void write(Writer& w, F v) { w.number(static_cast<double>(v)); }
    static json to_value(F v) {
        if (!std::isfinite(v)) return nullptr;
        return static_cast<double>(v);
    }
    static Result<F> read(const json& v) {
        if (v.is_number()) return static_cast<F>(v.get<double>());
        return std::unexpected(err::invalid_type(v, sizeof(F) == 4 ? "f32" : "f64"));
    }
    static bool visit(finite::Check& c, F v) { return c.number(static_cast<double>(v)); }
};

template <>
struct Codec<std::string> {
    static void write(Writer& w, const std::string& v) { w.string(v); }
    static json to_value(const std::string& v) { return v; }
    static Result<std::string> read(const json& v) {
        if (!v.is_string()) return std::unexpected(err::invalid_type(v, "a string"));
        return v.get<std::string>();
    }
    static bool visit(finite::Check&, const std::string&) { return true; }
};

// Free-form JSON passes through unchanged; its reals are still checked for finiteness.
template <>
struct Codec<json> {
    static void write(Writer& w, const json& v) { w.json_value(v); }
    static json to_value(const json& v) { return v; }
    static Result<json> read(const json& v) {
        if (auto e = repeated_anywhere(v)) return std::unexpected(std::move(*e));
        return v;
    }
    static bool visit(finite::Check& c, const json& v) {
        if (v.is_number_float()) return c.number(v.get<double>());
        if (v.is_structured())
            for (const auto& e : v)
                if (!visit(c, e)) return false;
        return true;
    }
};

// ---- containers ------------------------------------------------------------------------

template <class T>
struct Codec<std::optional<T>> {
    static void write(Writer& w, const std::optional<T>& v) {
        if (v) {
            Codec<T>::write(w, *v);
        } else {
            w.null();
        }
    }
    static json to_value(const std::optional<T>& v) { return v ? Codec<T>::to_value(*v) : json(nullptr); }
    static Result<std::optional<T>> read(const json& v) {
        if (v.is_null()) return std::optional<T>{};
        auto r = Codec<T>::read(v);
        if (!r) return std::unexpected(r.error());
        return std::optional<T>{std::move(*r)};
    }
    static bool visit(finite::Check& c, const std::optional<T>& v) { return !v || Codec<T>::visit(c, *v); }
};

namespace detail {
template <class C>
void write_seq(Writer& w, const C& c) {
    w.array_begin();
    for (const auto& e : c) Codec<std::remove_cvref_t<decltype(e)>>::write(w, e);
    w.array_end();
}
template <class C>
json seq_value(const C& c) {
    json a = json::array();
    for (const auto& e : c) a.push_back(Codec<std::remove_cvref_t<decltype(e)>>::to_value(e));
    return a;
}
template <class C>
bool visit_seq(finite::Check& ch, const C& c) {
    for (const auto& e : c)
        if (!Codec<std::remove_cvref_t<decltype(e)>>::visit(ch, e)) return false;
    return true;
}
}  // namespace detail

template <class T>
struct Codec<std::vector<T>> {
    static void write(Writer& w, const std::vector<T>& v) { detail::write_seq(w, v); }
    static json to_value(const std::vector<T>& v) { return detail::seq_value(v); }
    static Result<std::vector<T>> read(const json& v) {
        if (!v.is_array()) return std::unexpected(err::invalid_type(v, "a sequence"));
        std::vector<T> out;
        out.reserve(v.size());
        for (const auto& e : v) {
            auto r = Codec<T>::read(e);
            if (!r) return std::unexpected(r.error());
            out.push_back(std::move(*r));
        }
        return out;
    }
    static bool visit(finite::Check& c, const std::vector<T>& v) { return detail::visit_seq(c, v); }
};

template <class T, class Cmp>
struct Codec<std::set<T, Cmp>> {
    static void write(Writer& w, const std::set<T, Cmp>& v) { detail::write_seq(w, v); }
    static json to_value(const std::set<T, Cmp>& v) { return detail::seq_value(v); }
    static Result<std::set<T, Cmp>> read(const json& v) {
        if (!v.is_array()) return std::unexpected(err::invalid_type(v, "a sequence"));
        std::set<T, Cmp> out;
        for (const auto& e : v) {
            auto r = Codec<T>::read(e);
            if (!r) return std::unexpected(r.error());
            out.insert(std::move(*r));
        }
        return out;
    }
    static bool visit(finite::Check& c, const std::set<T, Cmp>& v) { return detail::visit_seq(c, v); }
};

template <class T, std::size_t N>
struct Codec<std::array<T, N>> {
    static void write(Writer& w, const std::array<T, N>& v) { detail::write_seq(w, v); }
    static json to_value(const std::array<T, N>& v) { return detail::seq_value(v); }
    static Result<std::array<T, N>> read(const json& v) {
        static const std::string expected = "an array of length " + std::to_string(N);
        if (!v.is_array()) return std::unexpected(err::invalid_type(v, expected));
        if (v.size() != N) return std::unexpected(err::invalid_length(v.size(), expected));
        std::array<T, N> out{};
        for (std::size_t i = 0; i < N; ++i) {
            auto r = Codec<T>::read(v[i]);
            if (!r) return std::unexpected(r.error());
            out[i] = std::move(*r);
        }
        return out;
    }
    static bool visit(finite::Check& c, const std::array<T, N>& v) { return detail::visit_seq(c, v); }
};

template <class T, class Cmp>
struct Codec<std::map<std::string, T, Cmp>> {
    using M = std::map<std::string, T, Cmp>;
    static void write(Writer& w, const M& m) {
        w.object_begin();
        for (const auto& [k, e] : m) {
            w.key(k);
            Codec<T>::write(w, e);
        }
        w.object_end();
    }
    static json to_value(const M& m) {
        json o = json::object();
        for (const auto& [k, e] : m) o[k] = Codec<T>::to_value(e);
        return o;
    }
    static Result<M> read(const json& v) {
        if (!v.is_object()) return std::unexpected(err::invalid_type(v, "a map"));
        if (auto e = repeated_key(v)) return std::unexpected(std::move(*e));
        M out;
        for (const auto& [k, e] : v.items()) {
            auto r = Codec<T>::read(e);
            if (!r) return std::unexpected(r.error());
            out.emplace(k, std::move(*r));
        }
        return out;
    }
    static bool visit(finite::Check& c, const M& m) {
        for (const auto& [k, e] : m)
            if (!Codec<T>::visit(c, e)) return false;
        return true;
    }
};

// ---- enumerations written as strings ----------------------------------------------------

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { record_enum(e); };

namespace detail {
template <class E>
std::string_view enum_name(E v) {
    for (const auto& [value, name] : record_enum(E{}))
        if (value == v) return name;
    return {};
}
template <class E>
auto enum_names() {
    constexpr auto table = record_enum(E{});
    std::array<std::string_view, table.size()> names{};
    for (std::size_t i = 0; i < table.size(); ++i) names[i] = table[i].second;
    return names;
}
}  // namespace detail

template <NamedEnum E>
struct Codec<E> {
    static void write(Writer& w, E v) { w.string(detail::enum_name(v)); }
    static json to_value(E v) { return std::string(detail::enum_name(v)); }
    // Also accepts the map form of a unit variant: {"name": null} or {"name": {}}.
    static Result<E> read(const json& v) {
        if (v.is_string()) return by_name(v.get_ref<const std::string&>());
        if (!v.is_object()) return std::unexpected(err::invalid_type(v, "string or map"));
        if (v.size() != 1) return std::unexpected(err::custom("invalid value: map, expected map with a single key"));
        if (auto e = repeated_field(v, v.begin().key())) return std::unexpected(std::move(*e));
        const json& payload = v.begin().value();
        auto e = by_name(v.begin().key());
        if (e && !payload.is_null() && !(payload.is_object() && payload.empty()))
            return std::unexpected(err::invalid_type(payload, "unit variant"));
        return e;
    }
    static Result<E> by_name(const std::string& s) {
        for (const auto& [value, name] : record_enum(E{}))
            if (name == s) return value;
        auto names = detail::enum_names<E>();
        return std::unexpected(err::unknown_variant(s, names));
    }
    static bool visit(finite::Check&, E) { return true; }
};

// ---- records ------------------------------------------------------------------------------

namespace detail {

template <class M>
struct is_optional : std::false_type {};
template <class M>
struct is_optional<std::optional<M>> : std::true_type {};

template <class M>
bool is_none(const M& m) {
    if constexpr (is_optional<M>::value) {
        return !m.has_value();
    } else if constexpr (requires { m.empty(); }) {
        return m.empty();
    } else {
        return false;
    }
}

template <class T>
constexpr std::size_t field_count() {
    return std::tuple_size_v<decltype(T::fields())>;
}

template <class T>
const std::string& struct_expectation() {
    static const std::string s = std::string("struct ") + std::string(T::record_name);
    return s;
}

template <class T>
const std::string& struct_length_expectation() {
    static const std::string s = std::string("struct ") + std::string(T::record_name) + " with " +
                                 std::to_string(field_count<T>()) + " elements";
    return s;
}

// Writes the fields of a record as keys of an already open object.
template <Record T>
void write_fields(Writer& w, const T& v) {
    std::apply(
        [&](const auto&... f) {
            auto one = [&](const auto& fd) {
                const auto& m = v.*(fd.member);
                if ((fd.flags & skip_none) && is_none(m)) return;
                w.key(fd.name);
                Codec<std::remove_cvref_t<decltype(m)>>::write(w, m);
            };
            (one(f), ...);
        },
        T::fields());
}

template <Record T>
void fields_to_value(json& o, const T& v) {
    std::apply(
        [&](const auto&... f) {
            auto one = [&](const auto& fd) {
                const auto& m = v.*(fd.member);
                if ((fd.flags & skip_none) && is_none(m)) return;
                o[std::string(fd.name)] = Codec<std::remove_cvref_t<decltype(m)>>::to_value(m);
            };
            (one(f), ...);
        },
        T::fields());
}

// Reads the declared fields of T from an object (unknown keys skipped) into out.
template <Record T>
Result<void> read_fields(const json& obj, T& out) {
    Result<void> status{};
    std::apply(
        [&](const auto&... f) {
            auto one = [&](const auto& fd) {
                if (!status) return;
                using M = typename std::remove_cvref_t<decltype(fd)>::Member;
                auto it = obj.find(fd.name);
                if (it == obj.end()) {
                    if (fd.flags & dflt) return;
                    if constexpr (is_optional<M>::value) {
                        out.*(fd.member) = std::nullopt;
                        return;
                    }
                    status = std::unexpected(err::missing_field(fd.name));
                    return;
                }
                if (auto e = repeated_field(obj, fd.name)) {
                    status = std::unexpected(std::move(*e));
                    return;
                }
                auto r = Codec<M>::read(*it);
                if (!r) {
                    status = std::unexpected(r.error());
                    return;
                }
                out.*(fd.member) = std::move(*r);
            };
            (one(f), ...);
        },
        T::fields());
    return status;
}

// Reads the fields of T from an array of values in declared order, starting at `first`.
template <Record T>
Result<void> read_fields_seq(const json& arr, std::size_t first, T& out) {
    Result<void> status{};
    std::size_t index = first;
    std::apply(
        [&](const auto&... f) {
            auto one = [&](const auto& fd) {
                if (!status) return;
                using M = typename std::remove_cvref_t<decltype(fd)>::Member;
                if (index >= arr.size()) {
                    if (fd.flags & dflt) return;
                    status = std::unexpected(err::invalid_length(index - first, struct_length_expectation<T>()));
                    return;
                }
                auto r = Codec<M>::read(arr[index++]);
                if (!r) {
                    status = std::unexpected(r.error());
                    return;
                }
                out.*(fd.member) = std::move(*r);
            };
            (one(f), ...);
        },
        T::fields());
    if (status && index < arr.size())
        status = std::unexpected(err::invalid_length(arr.size() - first, "fewer elements in array"));
    return status;
}

template <Record T>
bool visit_fields(finite::Check& c, const T& v) {
    return std::apply(
        [&](const auto&... f) {
            return ([&](const auto& fd) {
                const auto& m = v.*(fd.member);
                return Codec<std::remove_cvref_t<decltype(m)>>::visit(c, m);
            }(f) && ...);
        },
        T::fields());
}

}  // namespace detail

template <Record T>
struct Codec<T> {
    static void write(Writer& w, const T& v) {
        w.object_begin();
        detail::write_fields(w, v);
        w.object_end();
    }
    static json to_value(const T& v) {
        json o = json::object();
        detail::fields_to_value(o, v);
        return o;
    }
    static Result<T> read(const json& v) {
        T out{};
        Result<void> r;
        if (v.is_object()) {
            r = detail::read_fields(v, out);
        } else if (v.is_array()) {
            r = detail::read_fields_seq(v, 0, out);
        } else {
            return std::unexpected(err::invalid_type(v, detail::struct_expectation<T>()));
        }
        if (!r) return std::unexpected(r.error());
        return out;
    }
    static bool visit(finite::Check& c, const T& v) { return detail::visit_fields(c, v); }
};

// ---- variants -----------------------------------------------------------------------------
// Internally tagged: {"type": "line", ...the alternative's own keys}. Every alternative is
// a record with a `static constexpr std::string_view tag`, or the variant declares
// `constexpr std::array<std::string_view, N> record_variant_tags(const V*)` by ADL. The array form is the tag
// followed by the alternative's values in declared order.

template <class V>
concept TaggedVariant = requires(const V* p) {
    { record_tag_key(p) } -> std::convertible_to<std::string_view>;
};

template <class V>
concept UntaggedVariant = requires(const V* p) {
    { record_untagged(p) } -> std::convertible_to<std::string_view>;
};

namespace detail {

// The tags come from `record_variant_tags(const V*)` when the variant declares one (needed
// when two alternatives hold the same record type), else from each alternative's `tag`.
template <class... A>
constexpr std::array<std::string_view, sizeof...(A)> variant_tags(const std::variant<A...>* p) {
    if constexpr (requires { record_variant_tags(p); }) {
        return record_variant_tags(p);
    } else {
        return {A::tag...};
    }
}

template <class V, std::size_t I = 0>
Result<V> read_alternative(std::size_t index, const json& v, bool seq) {
    if constexpr (I < std::variant_size_v<V>) {
        if (index != I) return read_alternative<V, I + 1>(index, v, seq);
        using A = std::variant_alternative_t<I, V>;
        A out{};
        Result<void> r = seq ? read_fields_seq(v, 1, out) : read_fields(v, out);
        if (!r) return std::unexpected(r.error());
        return V{std::in_place_index<I>, std::move(out)};
    } else {
        return std::unexpected(err::custom("internal error: variant index out of range"));
    }
}

template <class V, std::size_t I = 0>
Result<V> read_untagged(const json& v) {
    if constexpr (I < std::variant_size_v<V>) {
        using A = std::variant_alternative_t<I, V>;
        auto r = Codec<A>::read(v);
        if (r) return V{std::in_place_index<I>, std::move(*r)};
        return read_untagged<V, I + 1>(v);
    } else {
        return std::unexpected(err::untagged_mismatch(record_untagged(static_cast<const V*>(nullptr))));
    }
}

}  // namespace detail

template <TaggedVariant V>
struct Codec<V> {
    static constexpr auto tags = detail::variant_tags(static_cast<const V*>(nullptr));
    static std::string_view tag_key() { return record_tag_key(static_cast<const V*>(nullptr)); }

    static void write(Writer& w, const V& v) {
        w.object_begin();
        w.key(tag_key());
        w.string(tags[v.index()]);
        std::visit([&](const auto& a) { detail::write_fields(w, a); }, v);
        w.object_end();
    }
    static json to_value(const V& v) {
        json o = json::object();
        o[std::string(tag_key())] = std::string(tags[v.index()]);
        std::visit([&](const auto& a) { detail::fields_to_value(o, a); }, v);
        return o;
    }
    static Result<V> read(const json& v) {
        const json* tag = nullptr;
        bool seq = false;
        if (v.is_object()) {
            auto it = v.find(tag_key());
            if (it == v.end()) return std::unexpected(err::missing_field(tag_key()));
            if (auto e = repeated_field(v, tag_key())) return std::unexpected(std::move(*e));
            tag = &*it;
        } else if (v.is_array()) {
            if (v.empty()) return std::unexpected(err::invalid_length(0, "a tag followed by the fields"));
            tag = &v[0];
            seq = true;
        } else {
            return std::unexpected(err::invalid_type(v, "internally tagged enum"));
        }
        if (!tag->is_string()) return std::unexpected(err::invalid_type(*tag, "variant identifier"));
        const auto& name = tag->get_ref<const std::string&>();
        for (std::size_t i = 0; i < tags.size(); ++i)
            if (tags[i] == name) return detail::read_alternative<V>(i, v, seq);
        return std::unexpected(err::unknown_variant(name, tags));
    }
    static bool visit(finite::Check& c, const V& v) {
        return std::visit([&](const auto& a) { return Codec<std::remove_cvref_t<decltype(a)>>::visit(c, a); }, v);
    }
};

// Untagged: written as the alternative itself; read by trying each alternative in order.
template <UntaggedVariant V>
struct Codec<V> {
    static void write(Writer& w, const V& v) {
        std::visit([&](const auto& a) { Codec<std::remove_cvref_t<decltype(a)>>::write(w, a); }, v);
    }
    static json to_value(const V& v) {
        return std::visit([](const auto& a) { return Codec<std::remove_cvref_t<decltype(a)>>::to_value(a); }, v);
    }
    static Result<V> read(const json& v) { return detail::read_untagged<V>(v); }
    static bool visit(finite::Check& c, const V& v) {
        return std::visit([&](const auto& a) { return Codec<std::remove_cvref_t<decltype(a)>>::visit(c, a); }, v);
    }
};


// Externally tagged: a unit alternative is the bare tag text ("byLayer"); an alternative
// with data is a one-key object {"mm100": 25}. The variant's tags, in alternative order,
// come from a specialisation of record::ExternalTags (a trait rather than ADL, since
// such variants are often made of std types and record::Unit only); unit alternatives
// hold record::Unit. A unit alternative also reads from {"byLayer": null}.
//     template <> struct quorvane::record::ExternalTags<LineweightValue> {
//         static constexpr std::array<std::string_view, 4> tags{"byLayer", "byBlock", "default", "mm100"};
//     };
struct Unit {
    bool operator==(const Unit&) const = default;
};

template <>
struct Codec<Unit> {
    static void write(Writer& w, Unit) { w.null(); }
    static json to_value(Unit) { return nullptr; }
    static Result<Unit> read(const json& v) {
        if (!v.is_null()) return std::unexpected(err::invalid_type(v, "unit"));
        return Unit{};
    }
    static bool visit(finite::Check&, Unit) { return true; }
};

template <class V>
struct ExternalTags;

template <class V>
concept ExternalVariant = requires { ExternalTags<V>::tags; };

namespace detail {

template <class V, std::size_t I = 0>
Result<V> read_external(std::size_t index, const json* value) {
    if constexpr (I < std::variant_size_v<V>) {
        if (index != I) return read_external<V, I + 1>(index, value);
        using A = std::variant_alternative_t<I, V>;
        if (!value) {
            if constexpr (std::is_same_v<A, Unit>) {
                return V{std::in_place_index<I>, Unit{}};
            } else {
                return std::unexpected(err::custom(Record<A> ? "invalid type: unit variant, expected struct variant"
                                                              : "invalid type: unit variant, expected newtype variant"));
            }
        }
        auto r = Codec<A>::read(*value);
        if (!r) return std::unexpected(r.error());
        return V{std::in_place_index<I>, std::move(*r)};
    } else {
        return std::unexpected(err::custom("internal error: variant index out of range"));
    }
}

}  // namespace detail

template <ExternalVariant V>
struct Codec<V> {
    static constexpr auto tags = ExternalTags<V>::tags;

    static void write(Writer& w, const V& v) {
        std::visit(
            [&](const auto& a) {
                using A = std::remove_cvref_t<decltype(a)>;
                if constexpr (std::is_same_v<A, Unit>) {
                    w.string(tags[v.index()]);
                } else {
                    w.object_begin();
                    w.key(tags[v.index()]);
                    Codec<A>::write(w, a);
                    w.object_end();
                }
            },
            v);
    }
    static json to_value(const V& v) {
        return std::visit(
            [&](const auto& a) -> json {
                using A = std::remove_cvref_t<decltype(a)>;
                if constexpr (std::is_same_v<A, Unit>) {
                    return std::string(tags[v.index()]);
                } else {
                    json o = json::object();
                    o[std::string(tags[v.index()])] = Codec<A>::to_value(a);
                    return o;
                }
            },
            v);
    }
    static Result<V> read(const json& v) {
        const std::string* name = nullptr;
        const json* value = nullptr;
        if (v.is_string()) {
            name = &v.get_ref<const std::string&>();
        } else if (v.is_object()) {
            if (v.size() != 1) return std::unexpected(err::custom("invalid value: map, expected map with a single key"));
            if (auto e = repeated_field(v, v.begin().key())) return std::unexpected(std::move(*e));
            name = &v.begin().key();
            value = &v.begin().value();
        } else {
            return std::unexpected(err::invalid_type(v, "string or map"));
        }
        for (std::size_t i = 0; i < tags.size(); ++i) {
            if (tags[i] != *name) continue;
            if (value && value->is_null() && unit_at(i)) value = nullptr;
            return detail::read_external<V>(i, value);
        }
        return std::unexpected(err::unknown_variant(*name, tags));
    }
    static bool visit(finite::Check& c, const V& v) {
        return std::visit([&](const auto& a) { return Codec<std::remove_cvref_t<decltype(a)>>::visit(c, a); }, v);
    }

private:
    template <std::size_t I = 0>
    static bool unit_at(std::size_t i) {
        if constexpr (I < std::variant_size_v<V>) {
            if (i == I) return std::is_same_v<std::variant_alternative_t<I, V>, Unit>;
            return unit_at<I + 1>(i);
        } else {
            return false;
        }
    }
};

}  // namespace quorvane::record
