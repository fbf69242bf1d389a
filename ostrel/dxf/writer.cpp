#include "ostrel/dxf/writer.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include <fmt/format.h>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/dxf/reader.hpp"
#include "ostrel/dxf/slices.hpp"

namespace ostrel::dxf {

namespace {

constexpr std::size_t kChunkBytes = 127;

void push_unit_escape(std::string& out, unsigned unit) { out += fmt::format("\\U+{:04X}", unit); }

void push_escape(std::string& out, char32_t c) {
    if (c > 0xFFFF) {
        const char32_t v = c - 0x10000;
        push_unit_escape(out, 0xD800 + (v >> 10));
        push_unit_escape(out, 0xDC00 + (v & 0x3FF));
    } else {
        push_unit_escape(out, c);
    }
}

bool escape_follows(std::string_view text, std::size_t pos) {
    const auto next = text.substr(pos, 2);
    return next == "U+" || next == "M+";
}

bool is_dos864(const TextMode& mode) {
    return mode.kind == TextMode::Kind::CodePage && mode.code_page.kind == codepage::CodePage::Kind::Dos864;
}

// True when push_string would copy the text byte for byte.
bool copies_unchanged(std::string_view text, const TextMode& mode) {
    if (text.find_first_of("\r\n\\") != std::string_view::npos) return false;
    if (mode.kind == TextMode::Kind::Utf8) return base::is_valid_utf8(text);
    if (!base::is_ascii(text)) return false;
    return !is_dos864(mode) || text.find('%') == std::string_view::npos;
}

void push_group_code(std::string& out, std::int32_t code) {
    if (code >= 0 && code <= 9999) {
        char buf[4];
        int n = 0;
        std::int32_t v = code;
        do {
            buf[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0);
        for (int pad = n; pad < 3; ++pad) out += ' ';
        while (n > 0) out += buf[--n];
    } else {
        out += fmt::format("{:>3}", code);
    }
}

// The hexadecimal digits of a text, padded to an even count.
std::string hex_digits(std::string_view text) {
    std::string digits;
    digits.reserve(text.size() + 1);
    for (char c : text)
        if (base::is_hex_digit(c)) digits += c;
    if (digits.size() % 2 != 0) digits += '0';
    return digits;
}

void push_ascii_value(std::string& out, const Tag& tag, const TextMode& mode) {
    const Value& v = tag.value;
    switch (v.kind()) {
        case ValueKind::Real: push_real(out, v.real_value()); return;
        case ValueKind::Int: out += std::to_string(v.int_value()); return;
        case ValueKind::Bool: out += v.bool_value() ? '1' : '0'; return;
        case ValueKind::Str: push_string(v.text(), mode, out); return;
        case ValueKind::Binary: break;
    }
    // Long binary data continues in more tags of the same code, 127 bytes each.
    const std::string digits = hex_digits(v.text());
    constexpr std::size_t kPiece = 2 * kChunkBytes;
    out += std::string_view(digits).substr(0, kPiece);
    for (std::size_t at = kPiece; at < digits.size(); at += kPiece) {
        out += "\r\n";
        push_group_code(out, tag.code);
        out += "\r\n";
        out += std::string_view(digits).substr(at, kPiece);
    }
}

template <class T>
void put_le(std::string& out, T v) {
    char buf[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i) buf[i] = static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF);
    out.append(buf, sizeof(T));
}

void put_f64(std::string& out, double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    put_le(out, bits);
}

// An integer for a field of the given width: the unsigned reading when it
// fits, else the value clamped to the signed range.
template <class S, class U>
void put_int(std::string& out, std::int64_t n) {
    if (n >= 0 && static_cast<std::uint64_t>(n) <= std::numeric_limits<U>::max())
        put_le(out, static_cast<U>(n));
    else
        put_le(out, static_cast<S>(std::clamp<std::int64_t>(n, std::numeric_limits<S>::min(), std::numeric_limits<S>::max())));
}

void push_binary_value(std::string& out, const Tag& tag, const TextMode& mode) {
    const Value& v = tag.value;
    switch (group_class(tag.code)) {
        case GroupClass::Real: put_f64(out, tag.f64()); return;
        case GroupClass::Int16: put_int<std::int16_t, std::uint16_t>(out, v.as_i64()); return;
        case GroupClass::Int32: put_int<std::int32_t, std::uint32_t>(out, v.as_i64()); return;
        case GroupClass::Int64: put_le(out, v.as_i64()); return;
        case GroupClass::Bool: out += static_cast<char>(v.as_i64() != 0 ? 1 : 0); return;
        case GroupClass::Binary: {
            const auto bytes = hex_bytes(hex_digits(tag.str()));
            std::size_t at = 0;
            do {
                const std::size_t n = std::min(kChunkBytes, bytes.size() - at);
                if (at != 0) put_le(out, static_cast<std::int16_t>(tag.code));
                out += static_cast<char>(n);
                out.append(reinterpret_cast<const char*>(bytes.data()) + at, n);
                at += n;
            } while (at < bytes.size());
            return;
        }
        case GroupClass::Text: {
            std::string text;
            push_string(tag.str(), mode, text);
            std::erase(text, '\0');
            out += text;
            out += '\0';
            return;
        }
    }
}

}  // namespace

void push_string(std::string_view text, const TextMode& mode, std::string& out) {
    if (copies_unchanged(text, mode)) {
        out += text;
        return;
    }
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto ch = base::utf8_at(text, pos);
        pos += ch.len;
        const char32_t c = ch.cp;
        if (c == '\r' || c == '\n') {
            out += ' ';
        } else if (c == '\\' && escape_follows(text, pos)) {
            out += "\\U+005C";
        } else if (c == '%' && is_dos864(mode)) {
            out += "\\U+0025";  // byte 0x25 reads as U+066A in code page 864
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (mode.kind == TextMode::Kind::Utf8) {
            base::append_utf8(out, c);
        } else if (mode.kind == TextMode::Kind::Escaped) {
            push_escape(out, c);
        } else {
            const std::size_t start = out.size();
            if (!codepage::encode_char(c, mode.code_page, out)) {
                push_escape(out, c);
            } else if (out.size() - start >= 2 && out.back() == '\\' && escape_follows(text, pos)) {
                // A trail byte 0x5C before "U+" or "M+" would read back as an escape.
                out.resize(start);
                push_escape(out, c);
            }
        }
    }
}

std::string ascii(std::span<const Tag> tags, const TextMode& mode) {
    std::string out;
    out.reserve(16 * tags.size());
    base::big_pages::advise(out.data(), out.capacity());
    for (const Tag& tag : tags) {
        push_group_code(out, tag.code);
        out += "\r\n";
        push_ascii_value(out, tag, mode);
        out += "\r\n";
    }
    return out;
}

std::string write_ascii_as(std::span<const Tag> tags, bool utf8) {
    return ascii(tags, utf8 ? TextMode::utf8() : TextMode::escaped());
}

std::string write_ascii_in(std::span<const Tag> tags, std::string_view code_page) {
    std::string out = ascii(tags, TextMode::from_encoder(codepage::encoder(code_page)));
    if (base::is_ascii(out) || !base::is_valid_utf8(out)) return out;
    // Non-ASCII output that happens to be valid UTF-8 would read back as UTF-8.
    return ascii(tags, TextMode::escaped());
}

std::string binary(std::span<const Tag> tags, const TextMode& mode) {
    std::string out;
    out.reserve(kBinarySentinel.size() + 12 * tags.size());
    base::big_pages::advise(out.data(), out.capacity());
    out += kBinarySentinel;
    for (const Tag& tag : tags) {
        if (tag.code < std::numeric_limits<std::int16_t>::min() || tag.code > std::numeric_limits<std::int16_t>::max())
            continue;
        put_le(out, static_cast<std::int16_t>(tag.code));
        push_binary_value(out, tag, mode);
    }
    return out;
}

}  // namespace ostrel::dxf
