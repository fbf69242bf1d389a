#include "ostrel/ui/json/read.hpp"

#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace ostrel::ui::json {

std::string describe(const Value& v) {
    switch (v.type()) {
    case Value::value_t::null: return "null";
    case Value::value_t::boolean: return fmt::format("boolean `{}`", v.get<bool>());
    case Value::value_t::number_integer: return fmt::format("integer `{}`", v.get<std::int64_t>());
    case Value::value_t::number_unsigned: return fmt::format("integer `{}`", v.get<std::uint64_t>());
    case Value::value_t::number_float: return fmt::format("floating point `{}`", v.get<double>());
    case Value::value_t::string: return fmt::format("string \"{}\"", v.get_ref<const std::string&>());
    case Value::value_t::array: return "sequence";
    case Value::value_t::object: return "map";
    default: return "value";
    }
}

std::unexpected<ReadError> fail(std::string text) { return std::unexpected(ReadError{std::move(text)}); }

std::unexpected<ReadError> invalid_type(const Value& v, std::string_view expected) {
    return fail(fmt::format("invalid type: {}, expected {}", describe(v), expected));
}

std::unexpected<ReadError> missing_field(std::string_view key) { return fail(fmt::format("missing field `{}`", key)); }

std::unexpected<ReadError> too_deep() { return fail("recursion limit exceeded"); }

std::unexpected<ReadError> single_key() { return fail("invalid value: map, expected map with a single key"); }

std::unexpected<ReadError> unknown_variant(std::string_view name, std::span<const std::string_view> names) {
    std::string list;
    if (names.size() == 2) {
        list = fmt::format("`{}` or `{}`", names[0], names[1]);
    } else {
        list = "one of ";
        for (std::size_t i = 0; i < names.size(); ++i) list += fmt::format("{}`{}`", i ? ", " : "", names[i]);
    }
    return fail(fmt::format("unknown variant `{}`, expected {}", name, list));
}

Read<bool> read_bool(const Value& v) {
    if (!v.is_boolean()) return invalid_type(v, "a boolean");
    return v.get<bool>();
}

// A number narrowed to 32 bits must stay finite: 1e39 would become infinity, which the
// writer stores as null, and the stored form would then no longer read.
Read<float> read_f32(const Value& v) {
    if (!v.is_number()) return invalid_type(v, "f32");
    const double d = v.get<double>();
    const auto f = static_cast<float>(d);
    if (!std::isfinite(f)) return fail(fmt::format("invalid value: {}, expected a finite 32-bit float", describe(v)));
    return f;
}

Read<std::optional<float>> read_opt_f32(const Value& v) { return optional_of(read_f32)(v); }

Read<std::uint64_t> read_u64(const Value& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>();
    if (v.is_number_integer()) return fail(fmt::format("invalid value: {}, expected u64", describe(v)));
    return invalid_type(v, "u64");
}

Read<std::uint32_t> read_u32(const Value& v) {
    if (v.is_number_unsigned()) {
        const auto n = v.get<std::uint64_t>();
        if (n <= std::numeric_limits<std::uint32_t>::max()) return static_cast<std::uint32_t>(n);
        return fail(fmt::format("invalid value: {}, expected u32", describe(v)));
    }
    if (v.is_number_integer()) return fail(fmt::format("invalid value: {}, expected u32", describe(v)));
    return invalid_type(v, "u32");
}

Read<std::string> read_string(const Value& v) {
    if (!v.is_string()) return invalid_type(v, "a string");
    return v.get<std::string>();
}

template <std::size_t N>
static Read<std::array<float, N>> read_floats(const Value& v, std::string_view expected) {
    if (!v.is_array()) return invalid_type(v, expected);
    if (v.size() != N) return fail(fmt::format("invalid length {}, expected {}", v.size(), expected));
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        auto f = read_f32(v[i]);
        if (!f) return std::unexpected(f.error());
        out[i] = *f;
    }
    return out;
}

Read<geometry::Rect> read_rect(const Value& v) { return read_floats<4>(v, "an array of length 4"); }
Read<geometry::Size2> read_size2(const Value& v) { return read_floats<2>(v, "a tuple of size 2"); }

Value write_f32(float f) {
    if (!std::isfinite(f)) return nullptr;
    return static_cast<double>(f);
}

Value write_opt_f32(const std::optional<float>& f) {
    if (!f) return nullptr;
    return write_f32(*f);
}

Value write_rect(const geometry::Rect& r) {
    return Value::array({write_f32(r[0]), write_f32(r[1]), write_f32(r[2]), write_f32(r[3])});
}

Value write_size2(const geometry::Size2& s) { return Value::array({write_f32(s[0]), write_f32(s[1])}); }

std::optional<ReadError> read_record(const Value& v, std::string_view name, std::span<Field> fields,
                                     bool array_form, Ctx& ctx) {
    Nest nest(ctx);
    if (nest.too_deep()) return too_deep().error();
    if (v.is_object()) {
        std::vector<bool> seen(fields.size(), false);
        for (const auto& [key, value] : v.items()) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (fields[i].key != key) continue;
                if (auto e = fields[i].read(value)) return e;
                seen[i] = true;
            }
        }
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (!seen[i] && fields[i].required) return missing_field(fields[i].key).error();
        return std::nullopt;
    }
    if (v.is_array() && array_form) {
        const std::size_t n = v.size();
        for (std::size_t i = 0; i < n && i < fields.size(); ++i)
            if (auto e = fields[i].read(v[i])) return e;
        if (n > fields.size())
            return fail(fmt::format("invalid length {}, expected fewer elements in array", n)).error();
        for (std::size_t i = n; i < fields.size(); ++i) {
            if (!fields[i].array_default)
                return fail(fmt::format("invalid length {}, expected struct {} with {} elements", i, name,
                                        fields.size()))
                    .error();
        }
        return std::nullopt;
    }
    return invalid_type(v, fmt::format("struct {}", name)).error();
}

Read<Tagged> read_tag(const Value& v, std::span<const std::string_view> names) {
    auto lookup = [&](std::string_view name) -> Read<std::size_t> {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return i;
        return unknown_variant(name, names);
    };
    if (v.is_string()) {
        auto i = lookup(v.get_ref<const std::string&>());
        if (!i) return std::unexpected(i.error());
        return Tagged{*i, nullptr};
    }
    if (v.is_object()) {
        if (v.size() != 1) return single_key();
        auto it = v.begin();
        auto i = lookup(it.key());
        if (!i) return std::unexpected(i.error());
        return Tagged{*i, &it.value()};
    }
    return invalid_type(v, "string or map");
}

std::optional<ReadError> unit_payload(const Tagged& t) {
    if (t.payload == nullptr || t.payload->is_null()) return std::nullopt;
    return invalid_type(*t.payload, "unit").error();
}

Read<const Value*> struct_payload(const Tagged& t) {
    if (t.payload == nullptr) return fail("invalid type: unit variant, expected struct variant");
    if (!t.payload->is_object()) return invalid_type(*t.payload, "struct variant");
    return t.payload;
}

Read<const Value*> newtype_payload(const Tagged& t) {
    if (t.payload == nullptr) return fail("invalid type: unit variant, expected newtype variant");
    return t.payload;
}

Read<std::size_t> read_unit_enum(const Value& v, std::span<const std::string_view> names) {
    auto t = read_tag(v, names);
    if (!t) return std::unexpected(t.error());
    if (auto e = unit_payload(*t)) return std::unexpected(*e);
    return t->index;
}

}  // namespace ostrel::ui::json
