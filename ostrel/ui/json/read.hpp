#pragma once
// The reading side of the dock's JSON forms: one error type whose texts are the JSON
// reader's ordinary messages ("missing field `x`", "invalid type: integer `3`, expected
// string or map", ...), readers of the scalar values, a record reader for the object and
// positional array forms, and the tag reader of externally tagged enumerations. Nesting
// is counted while reading, so a deep value is refused before it is walked further.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ostrel/ui/layout/geometry.hpp"

namespace ostrel::ui::json {

using Value = nlohmann::json;

inline constexpr std::size_t MAX_NESTING = 128;

struct ReadError {
    std::string text;
    const std::string& message() const { return text; }
    friend bool operator==(const ReadError&, const ReadError&) = default;
};

template <class T>
using Read = std::expected<T, ReadError>;

// Nesting depth of the value being read.
struct Ctx {
    std::size_t depth = 0;
};

class Nest {
public:
    explicit Nest(Ctx& ctx) : ctx_(ctx) { ++ctx_.depth; }
    ~Nest() { --ctx_.depth; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;
    bool too_deep() const { return ctx_.depth > MAX_NESTING; }

private:
    Ctx& ctx_;
};

// How an unexpected value is named in messages: "integer `3`", "map", "sequence".
std::string describe(const Value& v);
std::unexpected<ReadError> fail(std::string text);
std::unexpected<ReadError> invalid_type(const Value& v, std::string_view expected);
std::unexpected<ReadError> missing_field(std::string_view key);
std::unexpected<ReadError> too_deep();
std::unexpected<ReadError> unknown_variant(std::string_view name, std::span<const std::string_view> names);
std::unexpected<ReadError> single_key();

Read<bool> read_bool(const Value& v);
Read<float> read_f32(const Value& v);
Read<std::optional<float>> read_opt_f32(const Value& v);
Read<std::uint64_t> read_u64(const Value& v);
Read<std::uint32_t> read_u32(const Value& v);
Read<std::string> read_string(const Value& v);
Read<geometry::Rect> read_rect(const Value& v);
Read<geometry::Size2> read_size2(const Value& v);

// Writes a 32-bit float widened to 64 bits; a non-finite value as null.
Value write_f32(float f);
Value write_opt_f32(const std::optional<float>& f);
Value write_rect(const geometry::Rect& r);
Value write_size2(const geometry::Size2& s);

// One field of a record: its key, how its value is read (into the caller's slot), whether
// an object must carry it, and whether the array form may leave it off.
struct Field {
    std::string_view key;
    std::function<std::optional<ReadError>(const Value&)> read;
    bool required = false;
    bool array_default = false;
};

// Reads an object (keys in byte order, unknown keys skipped, first missing required field
// named) or, when `array_form` is set, the positional array form.
std::optional<ReadError> read_record(const Value& v, std::string_view name, std::span<Field> fields,
                                     bool array_form, Ctx& ctx);

// An externally tagged enumeration value: the variant's index, and its payload (absent
// for a bare string).
struct Tagged {
    std::size_t index = 0;
    const Value* payload = nullptr;
};
Read<Tagged> read_tag(const Value& v, std::span<const std::string_view> names);
// Checks for a data-less variant (payload absent or null).
std::optional<ReadError> unit_payload(const Tagged& t);
// The payload of a variant with named fields: it must be an object.
Read<const Value*> struct_payload(const Tagged& t);
// The payload of a variant that carries one value.
Read<const Value*> newtype_payload(const Tagged& t);

Read<std::size_t> read_unit_enum(const Value& v, std::span<const std::string_view> names);

// Turns a reader result into the record reader's slot writer.
template <class T, class R>
std::function<std::optional<ReadError>(const Value&)> into(T& slot, R reader) {
    return [&slot, reader](const Value& v) -> std::optional<ReadError> {
        auto r = reader(v);
        if (!r) return r.error();
        slot = std::move(*r);
        return std::nullopt;
    };
}

// Reads null as absent and anything else with the given reader.
template <class R>
auto optional_of(R reader) {
    return [reader](const Value& v) -> Read<std::optional<typename decltype(reader(v))::value_type>> {
        using T = typename decltype(reader(v))::value_type;
        if (v.is_null()) return std::optional<T>{};
        auto r = reader(v);
        if (!r) return std::unexpected(r.error());
        return std::optional<T>(std::move(*r));
    };
}

// Reads a JSON array element by element.
template <class R>
auto sequence_of(R reader) {
    return [reader](const Value& v) -> Read<std::vector<typename decltype(reader(v))::value_type>> {
        using T = typename decltype(reader(v))::value_type;
        if (!v.is_array()) return invalid_type(v, "a sequence");
        std::vector<T> out;
        out.reserve(v.size());
        for (const auto& e : v) {
            auto r = reader(e);
            if (!r) return std::unexpected(r.error());
            out.push_back(std::move(*r));
        }
        return out;
    };
}

}  // namespace ostrel::ui::json
