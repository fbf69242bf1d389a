// Reading and writing property-set streams. Every count is capped before it is
// used and every offset is checked against the stream, so a hostile stream fails
// as a whole (and is kept raw) or reads as Unknown values, never out of bounds.
#include <algorithm>
#include <cstring>

#include "dravix/compound_file/property_set.hpp"
#include "dravix/types/code_page.hpp"
#include "ostrel/base/utf8.hpp"

namespace dravix {
namespace {

using Bytes = std::span<const std::uint8_t>;
using Tag = CompoundPropertyValue::Tag;

constexpr std::uint32_t MAX_SETS = 64, MAX_COUNT = 1'000'000, MAX_ZERO_WIDTH = 65536;

bool fits(Bytes b, std::uint64_t at, std::uint64_t n) { return at <= b.size() && b.size() - at >= n; }
std::uint16_t u16(Bytes b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }
std::uint32_t u32(Bytes b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint64_t u64(Bytes b, std::size_t at) { return u32(b, at) | std::uint64_t(u32(b, at + 4)) << 32; }
std::size_t round4(std::size_t n) { return (n + 3) / 4 * 4; }

struct Decoded {
    CompoundPropertyValue value;
    std::size_t consumed;
};

CompoundPropertyValue make(Tag t, auto v) { return {t, std::move(v)}; }

Decoded unknown(std::uint16_t type, Bytes b) {
    return {make(Tag::Unknown, PropUnknown{type, BinaryRecord::split(b)}), b.size()};
}

// The declared length at 0 and the bytes after it, cut to what is present.
Bytes counted(Bytes b, std::uint64_t n) {
    if (b.size() < 4) return {};
    return b.subspan(4, static_cast<std::size_t>(std::min<std::uint64_t>(n, b.size() - 4)));
}

// The fixed part of a value of an interpreted type: its whole width, or the
// length word of a string; 0 for the types without one.
std::size_t fixed_width(std::uint16_t type) {
    switch (type) {
        case 2: case 18: case 11: return 2;
        case 3: case 10: case 19: case 4: case 30: case 31: return 4;
        case 20: case 21: case 64: case 5: case 7: return 8;
        case 72: return 16;
        default: return 0;
    }
}

Decoded decode_scalar_whole(std::uint16_t type, Bytes b);

// A value cut short reads with its missing bytes as zeros. Kept as unknown
// bytes instead, the writer's zero padding would complete it and the next read
// would see a different value (a short VT_ERROR would come back as an integer,
// a short string length as a string), so a written stream would not read back
// to itself.
Decoded decode_scalar(std::uint16_t type, Bytes b) {
    const std::size_t width = fixed_width(type);
    if (b.size() >= width) return decode_scalar_whole(type, b);
    std::array<std::uint8_t, 16> padded{};
    std::copy(b.begin(), b.end(), padded.begin());
    return decode_scalar_whole(type, Bytes(padded.data(), width));
}

Decoded decode_scalar_whole(std::uint16_t type, Bytes b) {
    auto need = [&](std::size_t n) { return b.size() >= n; };
    switch (type) {
        case 0: return {make(Tag::Empty, PropEmpty{}), 0};
        case 1: return {make(Tag::Null, PropEmpty{}), 0};
        case 2: if (need(2)) return {make(Tag::I2, std::int64_t(std::int16_t(u16(b, 0)))), 2}; break;
        case 3: case 10: if (need(4)) return {make(Tag::I4, std::int64_t(std::int32_t(u32(b, 0)))), 4}; break;
        case 20: if (need(8)) return {make(Tag::I8, std::int64_t(u64(b, 0))), 8}; break;
        case 18: if (need(2)) return {make(Tag::UI2, std::uint64_t(u16(b, 0))), 2}; break;
        case 19: if (need(4)) return {make(Tag::UI4, std::uint64_t(u32(b, 0))), 4}; break;
        case 21: if (need(8)) return {make(Tag::UI8, u64(b, 0)), 8}; break;
        case 64: if (need(8)) return {make(Tag::Filetime, u64(b, 0)), 8}; break;
        case 4: if (need(4)) { float f; std::uint32_t v = u32(b, 0); std::memcpy(&f, &v, 4); return {make(Tag::R4, double(f)), 4}; } break;
        case 5: case 7: if (need(8)) { double d; std::uint64_t v = u64(b, 0); std::memcpy(&d, &v, 8); return {make(Tag::R8, d), 8}; } break;
        case 11: if (need(2)) return {make(Tag::Bool, u16(b, 0) != 0), 2}; break;
        case 72: if (need(16)) { std::array<std::uint8_t, 16> c{}; std::memcpy(c.data(), b.data(), 16); return {make(Tag::Clsid, c), 16}; } break;
        case 30: if (need(4)) {
            std::uint32_t n = u32(b, 0);
            Bytes s = counted(b, n);
            Bytes text = (!s.empty() && s.back() == 0) ? s.first(s.size() - 1) : s;
            PropLpstr l;
            l.text = l.decoded_text = decode_code_page(text, 1252);
            l.bytes = BinaryRecord::split(s);
            return {make(Tag::Lpstr, std::move(l)), 4 + std::size_t(n)};
        } break;
        case 31: if (need(4)) {
            std::uint32_t n = u32(b, 0);
            Bytes s = counted(b, std::uint64_t(n) * 2);
            std::size_t units = s.size() / 2, end = 0;
            while (end < units && (s[2 * end] | s[2 * end + 1]) != 0) ++end;
            return {make(Tag::Lpwstr, decode_utf16le(s.first(2 * end))), 4 + 2 * std::size_t(n)};
        } break;
        case 65: if (need(4)) {
            std::uint32_t n = u32(b, 0);
            return {make(Tag::Blob, BinaryRecord::split(counted(b, n))), 4 + std::size_t(n)};
        } return {make(Tag::Blob, std::vector<BinaryRecord>{}), b.size()};
        case 71: {
            if (!need(4)) return {make(Tag::ClipboardData, PropClipboard{}), b.size()};
            std::uint32_t n = u32(b, 0);
            PropClipboard c;
            if (need(8)) c.format = std::int32_t(u32(b, 4));
            std::size_t avail = std::min<std::uint64_t>(n, b.size() - 4);
            if (avail > 4) c.bytes = BinaryRecord::split(b.subspan(8, avail - 4));
            return {make(Tag::ClipboardData, std::move(c)), 4 + std::size_t(n)};
        }
        default: break;
    }
    return unknown(type, b);
}

CompoundPropertyValue decode_property(Bytes b) {
    if (b.size() < 4) return make(Tag::Unknown, PropUnknown{});
    std::uint32_t type = u32(b, 0);
    if (type & 0x1000) {
        PropVector v;
        v.element_type = static_cast<std::uint16_t>(type & 0xFFF);
        if (b.size() >= 8) {
            // Elements that would start past the end, and more than a bounded
            // number of zero-width elements, carry nothing: they are not made, so
            // a few bytes cannot announce a million values.
            std::uint32_t count = std::min(u32(b, 4), MAX_COUNT);
            bool zero_width = v.element_type <= 1;
            if (zero_width) count = std::min(count, MAX_ZERO_WIDTH);
            std::size_t at = 8;
            for (std::uint32_t i = 0; i < count && (zero_width || at < b.size()); ++i) {
                auto d = decode_scalar(v.element_type, b.subspan(at));
                v.values.push_back(std::move(d.value));
                at = round4(at + d.consumed);
            }
        }
        return make(Tag::Vector, std::move(v));
    }
    return decode_scalar(static_cast<std::uint16_t>(type), b.subspan(4)).value;
}

std::vector<PropDictionaryEntry> decode_dictionary(Bytes b) {
    std::vector<PropDictionaryEntry> out;
    if (b.size() < 4) return out;
    std::uint32_t count = std::min(u32(b, 0), MAX_COUNT);
    std::size_t at = 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!fits(b, at, 8)) break;
        std::uint32_t id = u32(b, at), n = u32(b, at + 4);
        if (!fits(b, at + 8, n)) break;
        std::string name;
        std::string_view raw(reinterpret_cast<const char*>(b.data() + at + 8), n);
        for (std::size_t k = 0; k < raw.size();) {
            auto c = ostrel::base::utf8_at(raw, k);
            ostrel::base::append_utf8(name, c.cp);
            k += c.len;
        }
        while (!name.empty() && name.back() == '\0') name.pop_back();
        out.push_back({id, std::move(name)});
        at = round4(at + 8 + n);
    }
    return out;
}

std::uint16_t property_code_page(const std::vector<CompoundProperty>& props) {
    for (const auto& p : props) {
        if (p.id != 1) continue;
        const auto& v = p.value;
        if (v.tag == Tag::I2) {
            auto x = std::get<std::int64_t>(v.value);
            if (x >= 0 && x <= 32767) return static_cast<std::uint16_t>(x);
        } else if (v.tag == Tag::UI2) {
            return static_cast<std::uint16_t>(std::get<std::uint64_t>(v.value));
        } else if (v.tag == Tag::I4) {
            auto x = std::get<std::int64_t>(v.value);
            if (x >= 0 && x < 65536) return static_cast<std::uint16_t>(x);
        } else if (v.tag == Tag::UI4) {
            auto x = std::get<std::uint64_t>(v.value);
            if (x < 65536) return static_cast<std::uint16_t>(x);
        }
        break;
    }
    return 1252;
}

// UTF-16 code pages end their strings with a zero unit, the others with a zero
// byte; reading drops and writing adds the same terminator.
bool is_utf16_code_page(std::uint16_t cp) { return cp == 1200 || cp == 1201; }

void drop_terminator(std::vector<std::uint8_t>& bytes, std::uint16_t cp) {
    std::size_t width = is_utf16_code_page(cp) ? 2 : 1;
    if (bytes.size() >= width && std::all_of(bytes.end() - static_cast<std::ptrdiff_t>(width), bytes.end(),
                                             [](std::uint8_t b) { return b == 0; }) &&
        bytes.size() % width == 0)
        bytes.resize(bytes.size() - width);
}

void add_terminator(std::vector<std::uint8_t>& bytes, std::uint16_t cp) {
    std::vector<std::uint8_t> probe = bytes;
    drop_terminator(probe, cp);
    if (probe.size() == bytes.size()) bytes.insert(bytes.end(), is_utf16_code_page(cp) ? 2 : 1, 0);
}

void apply_code_page(CompoundPropertyValue& v, std::uint16_t cp) {
    if (auto* l = std::get_if<PropLpstr>(&v.value)) {
        auto bytes = BinaryRecord::join(l->bytes);
        drop_terminator(bytes, cp);
        l->text = l->decoded_text = decode_code_page(bytes, cp);
        l->code_page = l->decoded_code_page = cp;
    } else if (auto* vec = std::get_if<PropVector>(&v.value)) {
        for (auto& e : vec->values) apply_code_page(e, cp);
    }
}

std::optional<CompoundPropertySet> decode_set(Bytes stream, std::array<std::uint8_t, 16> fmtid, std::uint32_t offset) {
    if (!fits(stream, offset, 4)) return std::nullopt;
    std::uint64_t end = std::min<std::uint64_t>(std::uint64_t(offset) + u32(stream, offset), stream.size());
    if (end < offset || end - offset < 8) return std::nullopt;
    Bytes set = stream.subspan(offset, static_cast<std::size_t>(end - offset));
    std::uint32_t count = u32(set, 4);
    if (count > MAX_COUNT || !fits(set, 8, std::uint64_t(count) * 8)) return std::nullopt;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;  // (offset, id)
    for (std::uint32_t k = 0; k < count; ++k) pairs.emplace_back(u32(set, 12 + 8 * k), u32(set, 8 + 8 * k));
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    CompoundPropertySet out{fmtid, {}};
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        std::uint64_t from = pairs[k].first, to = k + 1 < pairs.size() ? pairs[k + 1].first : set.size();
        if (from > to || to > set.size()) return std::nullopt;
        Bytes b = set.subspan(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        CompoundPropertyValue v = pairs[k].second == 0 ? make(Tag::Dictionary, decode_dictionary(b)) : decode_property(b);
        out.properties.push_back({pairs[k].second, std::move(v)});
    }
    std::stable_sort(out.properties.begin(), out.properties.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    std::uint16_t cp = property_code_page(out.properties);
    for (auto& p : out.properties) apply_code_page(p.value, cp);
    return out;
}

class Writer {
public:
    std::vector<std::uint8_t> out;
    void u16(std::uint16_t v) { raw(&v, 2); }
    void u32(std::uint32_t v) { raw(&v, 4); }
    void u64(std::uint64_t v) { raw(&v, 8); }
    void raw(const void* p, std::size_t n) {
        auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    void bytes(const std::vector<std::uint8_t>& b) { out.insert(out.end(), b.begin(), b.end()); }
    void pad4(std::size_t from = 0) {
        while ((out.size() - from) % 4) out.push_back(0);
    }
    void patch32(std::size_t at, std::uint32_t v) { std::memcpy(&out[at], &v, 4); }
};

void encode_dictionary(Writer& w, const std::vector<PropDictionaryEntry>& entries) {
    w.u32(static_cast<std::uint32_t>(entries.size()));
    for (const auto& e : entries) {
        w.u32(e.id);
        w.u32(static_cast<std::uint32_t>(e.name.size() + 1));
        w.raw(e.name.data(), e.name.size());
        w.out.push_back(0);
        w.pad4();
    }
}

std::uint16_t type_of(const CompoundPropertyValue& v) {
    static constexpr std::uint16_t TYPES[] = {0, 1, 2, 3, 20, 18, 19, 21, 4, 5, 11, 30, 31, 64, 65, 71, 72, 0, 0, 0};
    if (const auto* vec = std::get_if<PropVector>(&v.value)) return static_cast<std::uint16_t>(vec->element_type | 0x1000);
    if (const auto* u = std::get_if<PropUnknown>(&v.value)) return u->type;
    return TYPES[static_cast<int>(v.tag)];
}

void encode_value(Writer& w, const CompoundPropertyValue& v) {
    switch (v.tag) {
        case Tag::Empty: case Tag::Null: return;
        case Tag::I2: w.u16(static_cast<std::uint16_t>(std::get<std::int64_t>(v.value))); return;
        case Tag::I4: w.u32(static_cast<std::uint32_t>(std::get<std::int64_t>(v.value))); return;
        case Tag::I8: w.u64(static_cast<std::uint64_t>(std::get<std::int64_t>(v.value))); return;
        case Tag::UI2: w.u16(static_cast<std::uint16_t>(std::get<std::uint64_t>(v.value))); return;
        case Tag::UI4: w.u32(static_cast<std::uint32_t>(std::get<std::uint64_t>(v.value))); return;
        case Tag::UI8: case Tag::Filetime: w.u64(std::get<std::uint64_t>(v.value)); return;
        case Tag::R4: { float f = static_cast<float>(std::get<double>(v.value)); w.raw(&f, 4); return; }
        case Tag::R8: { double d = std::get<double>(v.value); w.raw(&d, 8); return; }
        case Tag::Bool: w.u16(std::get<bool>(v.value) ? 0xFFFF : 0); return;
        case Tag::Clsid: { const auto& c = std::get<std::array<std::uint8_t, 16>>(v.value); w.raw(c.data(), 16); return; }
        case Tag::Lpstr: {
            const auto& l = std::get<PropLpstr>(v.value);
            bool unchanged = l.text == l.decoded_text && l.code_page == l.decoded_code_page;
            auto bytes = unchanged ? BinaryRecord::join(l.bytes) : encode_code_page(l.text, l.code_page);
            add_terminator(bytes, unchanged ? l.decoded_code_page : l.code_page);
            w.u32(static_cast<std::uint32_t>(bytes.size()));
            w.bytes(bytes);
            return;
        }
        case Tag::Lpwstr: {
            auto units = encode_code_page(std::get<std::string>(v.value), 1200);
            w.u32(static_cast<std::uint32_t>(units.size() / 2 + 1));
            w.bytes(units);
            w.u16(0);
            return;
        }
        case Tag::Blob: {
            auto b = BinaryRecord::join(std::get<std::vector<BinaryRecord>>(v.value));
            w.u32(static_cast<std::uint32_t>(b.size()));
            w.bytes(b);
            return;
        }
        case Tag::ClipboardData: {
            const auto& c = std::get<PropClipboard>(v.value);
            auto b = BinaryRecord::join(c.bytes);
            w.u32(static_cast<std::uint32_t>(b.size() + 4));
            w.u32(static_cast<std::uint32_t>(c.format));
            w.bytes(b);
            return;
        }
        case Tag::Dictionary: encode_dictionary(w, std::get<std::vector<PropDictionaryEntry>>(v.value)); return;
        case Tag::Vector: {
            const auto& vec = std::get<PropVector>(v.value);
            std::size_t start = w.out.size();
            w.u32(static_cast<std::uint32_t>(vec.values.size()));
            for (const auto& e : vec.values) {
                encode_value(w, e);
                w.pad4(start);
            }
            return;
        }
        case Tag::Unknown: w.bytes(BinaryRecord::join(std::get<PropUnknown>(v.value).bytes)); return;
    }
}

}  // namespace

bool PropVector::operator==(const PropVector& o) const { return element_type == o.element_type && values == o.values; }

std::optional<CompoundPropertySetStream> CompoundPropertySetStream::decode(std::span<const std::uint8_t> b) {
    if (b.size() < 28 || b[0] != 0xFE || b[1] != 0xFF) return std::nullopt;
    CompoundPropertySetStream s;
    s.version = u16(b, 2);
    s.system_identifier = u32(b, 4);
    std::memcpy(s.clsid.data(), b.data() + 8, 16);
    std::uint32_t count = u32(b, 24);
    if (count > MAX_SETS) return std::nullopt;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!fits(b, 28 + 20 * i, 20)) return std::nullopt;
        std::array<std::uint8_t, 16> fmtid{};
        std::memcpy(fmtid.data(), b.data() + 28 + 20 * i, 16);
        auto set = decode_set(b, fmtid, u32(b, 44 + 20 * i));
        if (!set) return std::nullopt;
        s.sets.push_back(std::move(*set));
    }
    return s;
}

std::vector<std::uint8_t> CompoundPropertySetStream::encode() const {
    Writer w;
    w.u16(0xFFFE);
    w.u16(version);
    w.u32(system_identifier);
    w.raw(clsid.data(), 16);
    w.u32(static_cast<std::uint32_t>(sets.size()));
    for (const auto& set : sets) {
        w.raw(set.fmtid.data(), 16);
        w.u32(0);
    }
    for (std::size_t i = 0; i < sets.size(); ++i) {
        std::size_t start = w.out.size();
        w.patch32(44 + 20 * i, static_cast<std::uint32_t>(start));
        const auto& props = sets[i].properties;
        w.u32(0);
        w.u32(static_cast<std::uint32_t>(props.size()));
        for (const auto& p : props) w.u32(p.id), w.u32(0);
        for (std::size_t k = 0; k < props.size(); ++k) {
            w.pad4(start);
            w.patch32(start + 12 + 8 * k, static_cast<std::uint32_t>(w.out.size() - start));
            const auto& v = props[k].value;
            if (!(props[k].id == 0 && v.tag == Tag::Dictionary)) w.u32(type_of(v));
            encode_value(w, v);
        }
        w.pad4(start);
        w.patch32(start, static_cast<std::uint32_t>(w.out.size() - start));
    }
    return w.out;
}

}  // namespace dravix
