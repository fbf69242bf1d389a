#include "ostrel/shx/parse.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "ostrel/base/utf8.hpp"

namespace ostrel::shx::parse {

namespace {

constexpr std::string_view SIG_SHAPES_10 = "AutoCAD-86 shapes 1.0\r\n\x1a";
constexpr std::string_view SIG_SHAPES_11 = "AutoCAD-86 shapes 1.1\r\n\x1a";
constexpr std::string_view SIG_BIGFONT = "AutoCAD-86 bigfont 1.0\r\n\x1a";
constexpr std::string_view SIG_UNIFONT = "AutoCAD-86 unifont 1.0\r\n\x1a";
constexpr std::size_t MAX_NAME_BYTES = 255;

std::unexpected<Error> fail(ErrorKind k) { return std::unexpected(Error{k}); }

bool starts_with(std::span<const std::uint8_t> bytes, std::string_view sig) {
    return bytes.size() >= sig.size() && std::memcmp(bytes.data(), sig.data(), sig.size()) == 0;
}

std::uint16_t u16_at(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t u32_at(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) |
           (std::uint32_t{b[at + 3]} << 24);
}

// Latin-1 bytes as UTF-8, so a name with accented bytes stays readable.
std::string latin1_name(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (std::uint8_t c : bytes.first(std::min(bytes.size(), MAX_NAME_BYTES))) base::append_utf8(out, c);
    return out;
}

// The font-wide values that follow the name in the font-info record.
void read_font_info(Font& f, std::span<const std::uint8_t> name, std::span<const std::uint8_t> v) {
    f.font_info_seen = true;
    f.name = latin1_name(name);
    std::size_t n = v.size();
    f.above = n >= 1 ? v[0] : 0.0;
    f.below = n >= 2 ? v[1] : 0.0;
    f.dual = n >= 3 && v[2] == 2;
    // Extended big-font header: height, 0, modes, width, 0.
    if (f.kind == KIND_BIGFONT && n >= 5 && v[1] == 0) {
        f.below = 0.0;
        f.width = v[3];
    }
    if (f.kind == KIND_UNIFONT) f.encoding = n >= 4 ? v[3] : 0;
}

// One definition: a NUL-terminated name then the program. Damaged ones are left
// out so the rest of the font stays usable.
void add_definition(Font& f, std::uint16_t code, std::size_t start, std::size_t end) {
    if (start >= end) return;
    std::span<const std::uint8_t> def(f.data.data() + start, end - start);
    auto nul = std::find(def.begin(), def.end(), std::uint8_t{0});
    if (nul == def.end()) return;
    std::size_t name_end = start + static_cast<std::size_t>(nul - def.begin());
    if (code == 0) {
        if (f.font_info_seen) return;
        read_font_info(f, def.first(name_end - start), def.subspan(name_end - start + 1));
        return;
    }
    if (f.shapes.contains(code)) return;
    f.shapes.emplace(code, Record{code, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(name_end),
                                  static_cast<std::uint32_t>(name_end + 1), static_cast<std::uint32_t>(end)});
}

std::expected<void, Error> parse_shapes(Font& f) {
    std::span<const std::uint8_t> b = f.data;
    if (b.size() < 30) return fail(ErrorKind::Truncated);
    std::size_t count = u16_at(b, 28);
    std::size_t pos = 30 + 4 * count;
    if (pos > b.size()) return fail(ErrorKind::Truncated);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t end = pos + u16_at(b, 30 + 4 * i + 2);
        if (end > b.size()) break;
        add_definition(f, u16_at(b, 30 + 4 * i), pos, end);
        pos = end;
    }
    return {};
}

std::expected<void, Error> parse_bigfont(Font& f) {
    std::span<const std::uint8_t> b = f.data;
    if (b.size() < 31) return fail(ErrorKind::Truncated);
    std::size_t count_a = u16_at(b, 25);
    std::size_t count_b = u16_at(b, 27);
    std::size_t ranges = u16_at(b, 29);
    if (ranges > MAX_ESCAPE_RANGES) return fail(ErrorKind::TooLarge);
    std::size_t index = 31 + 4 * ranges;
    if (index > b.size()) return fail(ErrorKind::Truncated);
    for (std::size_t i = 0; i < ranges; ++i) {
        std::uint16_t lo = u16_at(b, 31 + 4 * i);
        std::uint16_t hi = u16_at(b, 31 + 4 * i + 2);
        f.escape_ranges.push_back(EscapeRange{std::min(lo, hi), std::max(lo, hi)});
    }
    std::size_t entries = 0;
    if (index + 8 * count_b <= b.size()) {
        entries = count_b;
    } else if (index + 8 * count_a <= b.size()) {
        entries = count_a;
    } else {
        return fail(ErrorKind::Truncated);
    }
    for (std::size_t i = 0; i < entries; ++i) {
        std::size_t at = index + 8 * i;
        std::size_t len = u16_at(b, at + 2);
        std::size_t start = u32_at(b, at + 4);
        if (len == 0 || start > b.size() || len > b.size() - start) continue;
        add_definition(f, u16_at(b, at), start, start + len);
    }
    return {};
}

std::expected<void, Error> parse_unifont(Font& f) {
    std::span<const std::uint8_t> b = f.data;
    if (b.size() < 31) return fail(ErrorKind::Truncated);
    std::uint32_t records = u32_at(b, 25);
    std::size_t info_len = u16_at(b, 29);
    std::size_t pos = 31 + info_len;
    if (pos > b.size()) return fail(ErrorKind::Truncated);
    std::span<const std::uint8_t> info = b.subspan(31, info_len);
    auto nul = std::find(info.begin(), info.end(), std::uint8_t{0});
    std::size_t name_len = static_cast<std::size_t>(nul - info.begin());
    std::span<const std::uint8_t> values = nul == info.end() ? info.last(0) : info.subspan(name_len + 1);
    read_font_info(f, info.first(name_len), values);
    for (std::uint32_t i = 1; i < records; ++i) {
        if (b.size() - pos < 4) break;
        std::size_t len = u16_at(b, pos + 2);
        if (b.size() - pos - 4 < len) break;
        add_definition(f, u16_at(b, pos), pos + 4, pos + 4 + len);
        pos += 4 + len;
    }
    return {};
}

}  // namespace

std::string Error::message() const {
    switch (kind) {
        case ErrorKind::NotShx: return "The file is not an SHX font.";
        case ErrorKind::Truncated: return "The SHX font file is truncated.";
        case ErrorKind::TooLarge: return "The SHX font file is too large.";
        case ErrorKind::NoShapes: return "The SHX font file holds no shapes.";
    }
    return "The SHX font file cannot be read.";
}

std::span<const std::uint8_t> Font::program(const Record& r) const {
    return std::span<const std::uint8_t>(data).subspan(r.program_start, r.program_end - r.program_start);
}

std::string_view Font::shape_name(const Record& r) const {
    return std::string_view(reinterpret_cast<const char*>(data.data()) + r.name_start, r.name_end - r.name_start);
}

std::expected<Font, Error> parse(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > MAX_FILE_BYTES) return fail(ErrorKind::TooLarge);
    if (bytes.size() < 24) return fail(ErrorKind::NotShx);
    Font f;
    if (starts_with(bytes, SIG_SHAPES_10) || starts_with(bytes, SIG_SHAPES_11)) {
        f.kind = KIND_SHAPES;
    } else if (starts_with(bytes, SIG_BIGFONT)) {
        f.kind = KIND_BIGFONT;
    } else if (starts_with(bytes, SIG_UNIFONT)) {
        f.kind = KIND_UNIFONT;
    } else {
        return fail(ErrorKind::NotShx);
    }
    f.data.assign(bytes.begin(), bytes.end());
    std::expected<void, Error> walked = f.kind == KIND_SHAPES    ? parse_shapes(f)
                                        : f.kind == KIND_BIGFONT ? parse_bigfont(f)
                                                                 : parse_unifont(f);
    if (!walked) return std::unexpected(walked.error());
    if (f.shapes.empty()) return fail(ErrorKind::NoShapes);
    if (!(f.width > 0.0)) f.width = f.above;
    return f;
}

}  // namespace ostrel::shx::parse
