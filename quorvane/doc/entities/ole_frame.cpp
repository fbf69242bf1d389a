#include "quorvane/doc/entities/ole_frame.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/white_space.hpp"

namespace quorvane::doc {

namespace {

constexpr std::int32_t GROUP_CONTROL = 102;
constexpr std::int32_t BINARY = 310;
constexpr std::size_t HEADER_BYTES = 98;
// Byte offsets of the eight corner floats in the binary header.
constexpr std::array<std::size_t, 8> HEADER_OFFSETS{2, 10, 26, 34, 50, 58, 74, 82};

// Walks the tags outside "{..." application groups.
template <class F>
void for_each_plain_tag(const std::vector<RawTag>& tags, F&& f) {
    bool inside = false;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const RawTag& t = tags[i];
        if (t.code == GROUP_CONTROL) {
            inside = !t.value.empty() && t.value.front() == '{';
            continue;
        }
        if (inside) continue;
        if (!f(i, t)) return;
    }
}

int corner_slot(std::int32_t code) {
    switch (code) {
        case 10: return 0;
        case 20: return 1;
        case 11: return 2;
        case 21: return 3;
        default: return -1;
    }
}

// Shortest round-trip text in plain positional form: 5, 0.25, 0.0000001, -3.
std::string plain_number(double v) {
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

struct NewCorners {
    double xmin, xmax, ymin, ymax;
};

std::optional<NewCorners> map_corners(const OleCorners& c, const geom::Mat3& mat) {
    const auto& m = mat.m;
    const double x1 = c[0].value, y1 = c[1].value, x2 = c[2].value, y2 = c[3].value;
    const double t = (std::fabs(m[0]) + std::fabs(m[1]) + std::fabs(m[2]) + std::fabs(m[3])) * 1e-12;
    const bool parallel = (std::fabs(m[1]) <= t && std::fabs(m[2]) <= t) || (std::fabs(m[0]) <= t && std::fabs(m[3]) <= t);
    geom::Vec2 p, q;
    if (parallel) {
        p = mat.apply({x1, y1});
        q = mat.apply({x2, y2});
    } else {
        const geom::Vec2 centre = mat.apply({(x1 + x2) / 2.0, (y1 + y2) / 2.0});
        double s = std::sqrt(std::fabs(m[0] * m[3] - m[1] * m[2]));
        if (std::fabs(s - 1.0) <= 1e-12) s = 1.0;
        double w = std::fabs(x2 - x1) * s;
        double h = std::fabs(y2 - y1) * s;
        if (std::fabs(m[1]) > std::fabs(m[0])) std::swap(w, h);
        p = centre - geom::Vec2{w / 2.0, h / 2.0};
        q = centre + geom::Vec2{w / 2.0, h / 2.0};
    }
    for (double v : {p.x, p.y, q.x, q.y})
        if (!std::isfinite(v)) return std::nullopt;
    return NewCorners{std::min(p.x, q.x), std::max(p.x, q.x), std::min(p.y, q.y), std::max(p.y, q.y)};
}

// ---- the binary header -------------------------------------------------------------------

struct Piece {
    std::size_t tag;
    std::size_t offset;  // of the hex digits in the tag's value
    std::size_t bytes;
};

struct Header {
    std::array<std::uint8_t, HEADER_BYTES> bytes{};
    std::vector<Piece> pieces;
};

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Header> collect_header(const std::vector<RawTag>& tags) {
    Header h;
    std::size_t have = 0;
    bool ok = true;
    for_each_plain_tag(tags, [&](std::size_t i, const RawTag& t) {
        if (t.code != BINARY) return true;
        const std::string_view digits = ostrel::base::trim_unicode(t.value);
        const bool ascii = std::all_of(digits.begin(), digits.end(), [](char c) { return (c & 0x80) == 0; });
        if (digits.size() % 2 != 0 || !ascii) {
            ok = false;
            return false;
        }
        const std::size_t n = std::min(digits.size() / 2, HEADER_BYTES - have);
        for (std::size_t k = 0; k < n; ++k) {
            const int hi = hex_value(digits[2 * k]);
            const int lo = hex_value(digits[2 * k + 1]);
            if (hi < 0 || lo < 0) {
                ok = false;
                return false;
            }
            h.bytes[have + k] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        if (n > 0) h.pieces.push_back({i, static_cast<std::size_t>(digits.data() - t.value.data()), n});
        have += n;
        return have < HEADER_BYTES;
    });
    if (!ok || have < HEADER_BYTES) return std::nullopt;
    return h;
}

double read_le(const Header& h, std::size_t at) {
    std::uint64_t bits = 0;
    for (std::size_t k = 0; k < 8; ++k) bits |= static_cast<std::uint64_t>(h.bytes[at + k]) << (8 * k);
    return std::bit_cast<double>(bits);
}

void write_le(Header& h, std::size_t at, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (std::size_t k = 0; k < 8; ++k) h.bytes[at + k] = static_cast<std::uint8_t>(bits >> (8 * k));
}

bool matches(double v, double c) {
    const double m = std::max(std::fabs(v), std::fabs(c));
    const double tol = std::max(m * 0x1p-50, std::min(std::max(m, 1.0) * 1e-9, 1e-6));
    return std::fabs(v - c) <= tol;
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether the new letter at `pos` is lower case: it follows the nearest letter
// of the old text within the replaced part and up to 64 characters past it,
// the earlier one on a tie; upper case when there is none.
bool lower_at(std::string_view old, std::size_t pos) {
    for (std::size_t d = 0; d < old.size(); ++d) {
        if (pos >= d && pos - d < old.size() && is_letter(old[pos - d])) return old[pos - d] >= 'a';
        if (pos + d < old.size() && is_letter(old[pos + d])) return old[pos + d] >= 'a';
    }
    return false;
}

void write_back(std::vector<RawTag>& tags, const Header& h) {
    static constexpr char UPPER[] = "0123456789ABCDEF";
    std::size_t at = 0;
    for (const Piece& p : h.pieces) {
        std::string& value = tags[p.tag].value;
        const std::size_t len = 2 * p.bytes;
        const std::size_t window = std::min(value.size() - p.offset, len + 64);
        const std::string old = value.substr(p.offset, window);
        for (std::size_t k = 0; k < len; ++k) {
            const std::uint8_t byte = h.bytes[at + k / 2];
            char c = UPPER[k % 2 == 0 ? byte >> 4 : byte & 0x0F];
            if (is_letter(c) && lower_at(old, k)) c = static_cast<char>(c - 'A' + 'a');
            value[p.offset + k] = c;
        }
        at += p.bytes;
    }
}

void update_header(std::vector<RawTag>& tags, const OleCorners& old, const NewCorners& n) {
    auto header = collect_header(tags);
    if (!header) return;
    const double x1 = old[0].value, y1 = old[1].value, x2 = old[2].value, y2 = old[3].value;
    const std::array<double, 8> before{x1, y1, x2, y1, x2, y2, x1, y2};
    for (std::size_t i = 0; i < 8; ++i)
        if (!matches(read_le(*header, HEADER_OFFSETS[i]), before[i])) return;
    const std::array<double, 8> after{n.xmin, n.ymax, n.xmax, n.ymax, n.xmax, n.ymin, n.xmin, n.ymin};
    for (std::size_t i = 0; i < 8; ++i) write_le(*header, HEADER_OFFSETS[i], after[i]);
    write_back(tags, *header);
}

}  // namespace

std::optional<OleCorners> ole_corner_groups(const std::vector<RawTag>& tags) {
    OleCorners corners{};
    std::array<bool, 4> found{};
    bool bad = false;
    for_each_plain_tag(tags, [&](std::size_t i, const RawTag& t) {
        const int slot = corner_slot(t.code);
        if (slot < 0 || found[slot]) return true;
        const auto v = ostrel::base::parse_real_trimmed(t.value);
        if (!v || !std::isfinite(*v)) {
            bad = true;
            return false;
        }
        corners[slot] = {*v, i};
        found[slot] = true;
        return !std::all_of(found.begin(), found.end(), [](bool f) { return f; });
    });
    if (bad || !std::all_of(found.begin(), found.end(), [](bool f) { return f; })) return std::nullopt;
    return corners;
}

void ole_frame_transform(std::vector<RawTag>& tags, const geom::Mat3& m) {
    const auto old = ole_corner_groups(tags);
    if (!old) return;
    const auto n = map_corners(*old, m);
    if (!n) return;
    tags[(*old)[0].tag].value = plain_number(n->xmin);
    tags[(*old)[1].tag].value = plain_number(n->ymax);
    tags[(*old)[2].tag].value = plain_number(n->xmax);
    tags[(*old)[3].tag].value = plain_number(n->ymin);
    update_header(tags, *old, *n);
}

}  // namespace quorvane::doc
