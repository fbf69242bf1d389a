#include "ostrel/dxf/tag.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include "ostrel/base/check.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/saturate.hpp"
#include "ostrel/base/white_space.hpp"

namespace ostrel::dxf {

void Value::text_too_long() {
    base::fail_check("text.size() <= kMaxText", __FILE__, __LINE__, "DXF text value too long");
}


std::size_t first_index(std::span<const Tag> tags, std::int32_t code) noexcept {
    for (std::size_t k = 0; k < tags.size(); ++k)
        if (tags[k].code == code) return k;
    return tags.size();
}

ValueKind Value::kind() const noexcept {
    switch (meta_) {
        case kRealMeta: return ValueKind::Real;
        case kIntMeta: return ValueKind::Int;
        case kBoolMeta: return ValueKind::Bool;
        default: return (meta_ & kBinaryBit) ? ValueKind::Binary : ValueKind::Str;
    }
}

std::string_view Value::text() const noexcept {
    if (!is_text()) return {};
    return {load<const char*>(), meta_ & ~kBinaryBit};
}

std::int64_t Value::as_i64() const noexcept {
    switch (kind()) {
        case ValueKind::Int: return int_value();
        case ValueKind::Bool: return bool_value() ? 1 : 0;
        case ValueKind::Real: {
            const double x = real_value();
            return std::isfinite(x) ? base::sat_cast<std::int64_t>(x) : 0;
        }
        case ValueKind::Binary: return 0;
        case ValueKind::Str: break;
    }
    const auto t = base::trim_unicode(text());
    if (auto n = base::parse_i64(t)) return *n;
    if (auto x = base::parse_real(t); x && std::isfinite(*x)) return base::sat_cast<std::int64_t>(*x);
    return 0;
}

double Value::as_f64() const noexcept {
    switch (kind()) {
        case ValueKind::Real: {
            const double x = real_value();
            return std::isfinite(x) ? x : 0.0;
        }
        case ValueKind::Int: return static_cast<double>(int_value());
        case ValueKind::Bool: return bool_value() ? 1.0 : 0.0;
        case ValueKind::Binary: return 0.0;
        case ValueKind::Str: break;
    }
    auto x = base::parse_real(base::trim_unicode(text()));
    return x && std::isfinite(*x) ? *x : 0.0;
}

std::string Value::as_str() const {
    switch (kind()) {
        case ValueKind::Real: return format_real(real_value());
        case ValueKind::Int: return std::to_string(int_value());
        case ValueKind::Bool: return bool_value() ? "1" : "0";
        case ValueKind::Str:
        case ValueKind::Binary: break;
    }
    return std::string(text());
}

bool Value::operator==(const Value& other) const noexcept {
    if (kind() != other.kind()) return false;
    if (is_text()) return text() == other.text();
    return load<std::int64_t>() == other.load<std::int64_t>();
}

namespace {

GroupClass classify(std::int32_t c) noexcept {
    auto in = [c](std::int32_t lo, std::int32_t hi) { return c >= lo && c <= hi; };
    if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059)) return GroupClass::Real;
    if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(1060, 1070))
        return GroupClass::Int16;
    if (in(90, 99) || in(420, 429) || in(440, 459) || c == 1071) return GroupClass::Int32;
    if (in(160, 169)) return GroupClass::Int64;
    if (in(290, 299)) return GroupClass::Bool;
    if (in(310, 319) || c == 1004) return GroupClass::Binary;
    return GroupClass::Text;
}

// Every tag is classified when read: a table keeps that off the profile.
constexpr std::int32_t kTabled = 1072;
const auto kClassTable = [] {
    std::array<GroupClass, kTabled> table{};
    for (std::int32_t c = 0; c < kTabled; ++c) table[static_cast<std::size_t>(c)] = classify(c);
    return table;
}();

}  // namespace

GroupClass group_class(std::int32_t c) noexcept {
    if (c >= 0 && c < kTabled) return kClassTable[static_cast<std::size_t>(c)];
    return classify(c);
}

bool is_integer_class(GroupClass c) noexcept {
    return c == GroupClass::Int16 || c == GroupClass::Int32 || c == GroupClass::Int64;
}

std::int64_t clamp_to_class(std::int64_t v, GroupClass c) noexcept {
    switch (c) {
        case GroupClass::Int16: return std::clamp<std::int64_t>(v, -32768, 65535);
        case GroupClass::Int32: return std::clamp<std::int64_t>(v, -2147483648LL, 4294967295LL);
        default: return v;
    }
}

void push_real(std::string& out, double x) {
    if (!std::isfinite(x)) {
        out += "0.0";
        return;
    }
    const double a = std::fabs(x);
    char buf[64];
    if (a == 0.0 || (a >= 1e-10 && a < 1e16)) {
        // Shortest round-trip digits, always positional in this range.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
        const std::string_view t(buf, static_cast<std::size_t>(end - buf));
        out += t;
        if (t.find('.') == std::string_view::npos) out += ".0";
        return;
    }
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    const std::string_view t(buf, static_cast<std::size_t>(end - buf));
    const auto e = t.find('e');
    const std::string_view mantissa = t.substr(0, e);
    std::string_view exp = t.substr(e + 1);
    out += mantissa;
    if (mantissa.find('.') == std::string_view::npos) out += ".0";
    out += 'E';
    out += exp.front();  // to_chars always writes the exponent's sign
    exp.remove_prefix(1);
    while (exp.size() > 2 && exp.front() == '0') exp.remove_prefix(1);
    if (exp.size() < 2) out += '0';
    out += exp;
}

std::string format_real(double x) {
    std::string s;
    push_real(s, x);
    return s;
}

}  // namespace ostrel::dxf
