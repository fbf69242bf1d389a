// One DXF group (a group code with its typed value) and the group-code classes
// that decide a value's kind when read and its width in binary DXF.
//
// A Tag is 16 bytes and owns nothing: a text value is a view. Parsed tags point
// into the file's bytes or into the text storage of their TagList (tag_list.hpp);
// tags built by hand point wherever their builder keeps the text. The accessors
// never fail: a value that cannot be read as asked gives 0, 0.0 or its text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace ostrel::dxf {

enum class ValueKind : std::uint8_t { Str, Real, Int, Bool, Binary };

class Value {
public:
    // The longest text a value can hold.
    static constexpr std::size_t kMaxText = 0x7FFFFFEF;

    Value() noexcept = default;  // the empty text
    // A borrowed text; longer texts than kMaxText are a bug of the caller.
    static Value str(std::string_view text) { return text_value(text, 0); }
    // Hexadecimal digits, two per byte, high digit first (borrowed).
    static Value binary(std::string_view hex) { return text_value(hex, kBinaryBit); }
    // Inline: the readers make one value per tag.
    static Value real(double v) noexcept { return number(kRealMeta, v); }
    static Value integer(std::int64_t v) noexcept { return number(kIntMeta, v); }
    static Value boolean(bool v) noexcept { return number(kBoolMeta, std::int64_t{v ? 1 : 0}); }

    ValueKind kind() const noexcept;
    bool is_text() const noexcept { return meta_ < kRealMeta; }
    // The text of Str and Binary values; empty for the others.
    std::string_view text() const noexcept;
    // The raw payloads; each is only meaningful for its own kind.
    double real_value() const noexcept { return load<double>(); }
    std::int64_t int_value() const noexcept { return load<std::int64_t>(); }
    bool bool_value() const noexcept { return load<std::int64_t>() != 0; }

    // As a signed 64-bit integer: reals truncate and saturate, texts are read as
    // an integer and failing that as a real, anything unreadable gives 0.
    std::int64_t as_i64() const noexcept;
    // As a finite real; anything unreadable or non-finite gives 0.0.
    double as_f64() const noexcept;
    // As DXF text: reals by format_real, integers in decimal, booleans "1"/"0".
    std::string as_str() const;

    // Same kind and same content (texts by their characters, reals bit for bit).
    bool operator==(const Value& other) const noexcept;

private:
    static constexpr std::uint32_t kRealMeta = 0xFFFFFFF0;
    static constexpr std::uint32_t kIntMeta = 0xFFFFFFF1;
    static constexpr std::uint32_t kBoolMeta = 0xFFFFFFF2;
    static constexpr std::uint32_t kBinaryBit = 0x80000000;

    template <class T>
    T load() const noexcept {
        T v;
        std::memcpy(&v, payload_, sizeof v);
        return v;
    }
    template <class T>
    void store(T v) noexcept {
        std::memcpy(payload_, &v, sizeof v);
    }
    template <class T>
    static Value number(std::uint32_t meta, T x) noexcept {
        Value v;
        v.meta_ = meta;
        v.store(x);
        return v;
    }
    static Value text_value(std::string_view text, std::uint32_t flag) {
        if (text.size() > kMaxText) text_too_long();
        Value v;
        v.meta_ = static_cast<std::uint32_t>(text.size()) | flag;
        v.store(text.data());
        return v;
    }
    [[noreturn]] static void text_too_long();

    // Below kRealMeta: a text of this length (Binary when the top bit is set).
    std::uint32_t meta_ = 0;
    std::uint32_t payload_[2] = {0, 0};
};

struct Tag {
    std::int32_t code = 0;
    Value value;

    double f64() const noexcept { return value.as_f64(); }
    std::string str() const { return value.as_str(); }
    std::string_view text() const noexcept { return value.text(); }
    bool operator==(const Tag&) const noexcept = default;
};

static_assert(sizeof(Tag) == 16, "a tag is kept at 16 bytes: files hold hundreds of millions of them");

// The position of the first tag of group `code`, or tags.size() when there is none.
std::size_t first_index(std::span<const Tag> tags, std::int32_t code) noexcept;
// That tag, or null.
inline const Tag* first_tag(std::span<const Tag> tags, std::int32_t code) noexcept {
    const std::size_t k = first_index(tags, code);
    return k < tags.size() ? &tags[k] : nullptr;
}

// The classes of group codes. Reading and binary writing share this table.
enum class GroupClass : std::uint8_t { Real, Int16, Int32, Int64, Bool, Binary, Text };
GroupClass group_class(std::int32_t code) noexcept;
bool is_integer_class(GroupClass c) noexcept;
// Clamps to the range of an integer class; both the signed and the unsigned
// readings of the width are accepted (16-bit: -32768 to 65535).
std::int64_t clamp_to_class(std::int64_t v, GroupClass c) noexcept;

// The DXF text form of a real: NaN and infinities as "0.0"; zero and magnitudes
// from 1e-10 up to 1e16 in positional notation with at least ".0"; others as
// shortest digits with "E", a sign and a two-digit (or longer) exponent.
std::string format_real(double x);
void push_real(std::string& out, double x);

}  // namespace ostrel::dxf
