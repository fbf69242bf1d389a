#include "ostrel/dxf/whatwg_encoding.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "ostrel/base/utf8.hpp"
#include "ostrel/dxf/codepage_data.hpp"

namespace ostrel::dxf::whatwg {

namespace data = codepage_data;

namespace {

constexpr char32_t kError = 0xFFFFFFFF;

std::span<const std::uint16_t> single_byte_table(Encoding e) {
    switch (e) {
        case Encoding::Windows874: return data::windows_874;
        case Encoding::Windows1250: return data::windows_1250;
        case Encoding::Windows1251: return data::windows_1251;
        case Encoding::Windows1252: return data::windows_1252;
        case Encoding::Windows1253: return data::windows_1253;
        case Encoding::Windows1254: return data::windows_1254;
        case Encoding::Windows1255: return data::windows_1255;
        case Encoding::Windows1256: return data::windows_1256;
        case Encoding::Windows1257: return data::windows_1257;
        case Encoding::Windows1258: return data::windows_1258;
        case Encoding::Iso8859_2: return data::iso_8859_2;
        case Encoding::Iso8859_3: return data::iso_8859_3;
        case Encoding::Iso8859_4: return data::iso_8859_4;
        case Encoding::Iso8859_5: return data::iso_8859_5;
        case Encoding::Iso8859_6: return data::iso_8859_6;
        case Encoding::Iso8859_7: return data::iso_8859_7;
        case Encoding::Iso8859_8: return data::iso_8859_8;
        case Encoding::Iso8859_15: return data::iso_8859_15;
        case Encoding::Ibm866: return data::ibm866;
        case Encoding::Macintosh: return data::macintosh;
        default: return {};
    }
}

char32_t index_at(std::span<const std::uint16_t> index, std::uint32_t pointer) {
    return pointer < index.size() && index[pointer] != 0 ? index[pointer] : kError;
}

char32_t big5_at(std::uint32_t pointer) {
    if (pointer < data::big5_first) return kError;
    const std::uint32_t i = pointer - data::big5_first;
    if (i >= data::big5.size() || data::big5[i] == 0) return kError;
    const bool plane2 = std::binary_search(data::big5_plane2.begin(), data::big5_plane2.end(), pointer);
    return data::big5[i] + (plane2 ? 0x20000u : 0u);
}

char32_t gb18030_ranges_code_point(std::uint32_t pointer) {
    if ((pointer > 39419 && pointer < 189000) || pointer > 1237575) return kError;
    if (pointer == 7457) return 0xE7C7;
    const auto r = data::gb18030_ranges;
    // The last range whose pointer is at or below this one.
    std::size_t lo = 0, hi = r.size() / 2;
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (r[mid * 2] <= pointer) lo = mid; else hi = mid;
    }
    return r[lo * 2 + 1] + (pointer - r[lo * 2]);
}

bool is_ascii_byte(unsigned b) { return b < 0x80; }

// One decoder pass. emit(cp) receives each code point, kError for each error;
// it returns false to stop. Bytes that the standard "prepends" back to the
// stream are simply read again.
template <class Emit>
void run_single(std::span<const std::uint16_t> table, std::string_view in, Emit&& emit) {
    for (unsigned char b : in) {
        const char32_t cp = b < 0x80 ? b : (table[b - 0x80] ? table[b - 0x80] : kError);
        if (!emit(cp)) return;
    }
}

template <class Emit>
void run_shift_jis(std::string_view in, Emit&& emit) {
    unsigned lead = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const unsigned b = static_cast<unsigned char>(in[i]);
        if (lead != 0) {
            const unsigned l = lead;
            lead = 0;
            const unsigned offset = b < 0x7F ? 0x40 : 0x41;
            const unsigned lead_offset = l < 0xA0 ? 0x81 : 0xC1;
            char32_t cp = kError;
            if ((b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC)) {
                const std::uint32_t pointer = (l - lead_offset) * 188 + b - offset;
                cp = (pointer >= 8836 && pointer <= 10715) ? 0xE000 - 8836 + pointer : index_at(data::jis0208, pointer);
            }
            if (cp == kError && is_ascii_byte(b)) --i;
            if (!emit(cp)) return;
            continue;
        }
        if (is_ascii_byte(b) || b == 0x80) {
            if (!emit(b)) return;
        } else if (b >= 0xA1 && b <= 0xDF) {
            if (!emit(0xFF61 - 0xA1 + b)) return;
        } else if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
            lead = b;
        } else if (!emit(kError)) {
            return;
        }
    }
    if (lead != 0) emit(kError);
}

// The lead-byte loop that EUC-KR and Big5 share: ASCII passes, a lead byte in 0x81..0xFE
// waits for its trail byte, and `pair` decodes the two (it may emit a prefix itself). A
// failed pair whose trail byte is ASCII gives that byte back to be read again.
template <class Emit, class Pair>
void run_lead_trail(std::string_view in, Emit&& emit, Pair&& pair) {
    unsigned lead = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const unsigned b = static_cast<unsigned char>(in[i]);
        if (lead != 0) {
            const unsigned l = lead;
            lead = 0;
            bool go_on = true;
            const char32_t cp = pair(l, b, go_on);
            if (!go_on) return;
            if (cp == kError && is_ascii_byte(b)) --i;
            if (!emit(cp)) return;
            continue;
        }
        if (is_ascii_byte(b)) {
            if (!emit(b)) return;
        } else if (b >= 0x81 && b <= 0xFE) {
            lead = b;
        } else if (!emit(kError)) {
            return;
        }
    }
    if (lead != 0) emit(kError);
}

template <class Emit>
void run_euc_kr(std::string_view in, Emit&& emit) {
    run_lead_trail(in, emit, [](unsigned l, unsigned b, bool&) -> char32_t {
        if (b >= 0x41 && b <= 0xFE) return index_at(data::euc_kr, (l - 0x81) * 190 + (b - 0x41));
        return kError;
    });
}

template <class Emit>
void run_big5(std::string_view in, Emit&& emit) {
    run_lead_trail(in, emit, [&](unsigned l, unsigned b, bool& go_on) -> char32_t {
        if (!((b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE))) return kError;
        const unsigned offset = b < 0x7F ? 0x40 : 0x62;
        const std::uint32_t pointer = (l - 0x81) * 157 + (b - offset);
        // Four pointers stand for a base letter with a combining mark.
        char32_t base = 0, mark = 0;
        switch (pointer) {
            case 1133: base = 0x00CA; mark = 0x0304; break;
            case 1135: base = 0x00CA; mark = 0x030C; break;
            case 1164: base = 0x00EA; mark = 0x0304; break;
            case 1166: base = 0x00EA; mark = 0x030C; break;
            default: return big5_at(pointer);
        }
        go_on = emit(base);
        return mark;
    });
}

template <class Emit>
void run_gb18030(std::string_view in, Emit&& emit) {
    unsigned first = 0, second = 0, third = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const unsigned b = static_cast<unsigned char>(in[i]);
        if (third != 0) {
            if (b < 0x30 || b > 0x39) {
                first = second = third = 0;
                i -= 3;  // second, third and this byte are read again
                if (!emit(kError)) return;
                continue;
            }
            const std::uint32_t pointer =
                ((first - 0x81) * 10 * 126 * 10) + ((second - 0x30) * 10 * 126) + ((third - 0x81) * 10) + b - 0x30;
            first = second = third = 0;
            if (!emit(gb18030_ranges_code_point(pointer))) return;
            continue;
        }
        if (second != 0) {
            if (b >= 0x81 && b <= 0xFE) {
                third = b;
                continue;
            }
            first = second = 0;
            i -= 2;  // second and this byte are read again
            if (!emit(kError)) return;
            continue;
        }
        if (first != 0) {
            if (b >= 0x30 && b <= 0x39) {
                second = b;
                continue;
            }
            const unsigned l = first;
            first = 0;
            const unsigned offset = b < 0x7F ? 0x40 : 0x41;
            char32_t cp = kError;
            if ((b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE))
                cp = index_at(data::gb18030, (l - 0x81) * 190 + (b - offset));
            if (cp == kError && is_ascii_byte(b)) --i;
            if (!emit(cp)) return;
            continue;
        }
        if (is_ascii_byte(b)) {
            if (!emit(b)) return;
        } else if (b == 0x80) {
            if (!emit(0x20AC)) return;
        } else if (b >= 0x81 && b <= 0xFE) {
            first = b;
        } else if (!emit(kError)) {
            return;
        }
    }
    if (first != 0 || second != 0 || third != 0) emit(kError);
}

template <class Emit>
void run(Encoding e, std::string_view in, Emit&& emit) {
    switch (e) {
        case Encoding::ShiftJis: return run_shift_jis(in, emit);
        case Encoding::EucKr: return run_euc_kr(in, emit);
        case Encoding::Big5: return run_big5(in, emit);
        case Encoding::Gbk: return run_gb18030(in, emit);
        default: return run_single(single_byte_table(e), in, emit);
    }
}

// Reverse index of a double-byte table: (code point, pointer) sorted, so the
// first entry of a code point is its lowest pointer.
using Reverse = std::vector<std::pair<char32_t, std::uint32_t>>;

Reverse build_reverse(std::span<const std::uint16_t> index, std::uint32_t skip_lo, std::uint32_t skip_hi) {
    Reverse r;
    r.reserve(index.size());
    for (std::uint32_t p = 0; p < index.size(); ++p)
        if (index[p] != 0 && (p < skip_lo || p > skip_hi)) r.emplace_back(index[p], p);
    std::sort(r.begin(), r.end());
    return r;
}

const Reverse& shift_jis_reverse() {
    // Pointers 8272 to 8835 repeat characters of other rows; the encoder skips them.
    static const Reverse r = build_reverse(data::jis0208, 8272, 8835);
    return r;
}

const Reverse& euc_kr_reverse() {
    static const Reverse r = build_reverse(data::euc_kr, 1, 0);
    return r;
}

const Reverse& gbk_reverse() {
    static const Reverse r = build_reverse(data::gb18030, 1, 0);
    return r;
}

const Reverse& big5_reverse() {
    static const Reverse r = [] {
        Reverse out;
        // Pointers below (0xA1 - 0x81) * 157 are the extension rows, never encoded.
        constexpr std::uint32_t kFirstEncoded = (0xA1 - 0x81) * 157;
        for (std::uint32_t p = kFirstEncoded; p < data::big5_first + data::big5.size(); ++p)
            if (char32_t cp = big5_at(p); cp != kError) out.emplace_back(cp, p);
        std::sort(out.begin(), out.end());
        return out;
    }();
    return r;
}

std::optional<std::uint32_t> find_pointer(const Reverse& r, char32_t cp, bool last = false) {
    auto it = std::lower_bound(r.begin(), r.end(), std::pair<char32_t, std::uint32_t>{cp, 0});
    if (it == r.end() || it->first != cp) return std::nullopt;
    if (last)
        while (std::next(it) != r.end() && std::next(it)->first == cp) ++it;
    return it->second;
}

void put(std::string& out, unsigned b) { out += static_cast<char>(b); }

bool encode_shift_jis(char32_t cp, std::string& out) {
    if (cp < 0x80 || cp == 0x80) return put(out, cp), true;
    if (cp == 0xA5) return put(out, 0x5C), true;
    if (cp == 0x203E) return put(out, 0x7E), true;
    if (cp >= 0xFF61 && cp <= 0xFF9F) return put(out, cp - 0xFF61 + 0xA1), true;
    if (cp == 0x2212) cp = 0xFF0D;
    const auto pointer = find_pointer(shift_jis_reverse(), cp);
    if (!pointer) return false;
    const unsigned lead = *pointer / 188;
    const unsigned trail = *pointer % 188;
    put(out, lead + (lead < 0x1F ? 0x81 : 0xC1));
    put(out, trail + (trail < 0x3F ? 0x40 : 0x41));
    return true;
}

bool encode_euc_kr(char32_t cp, std::string& out) {
    if (cp < 0x80) return put(out, cp), true;
    const auto pointer = find_pointer(euc_kr_reverse(), cp);
    if (!pointer) return false;
    put(out, *pointer / 190 + 0x81);
    put(out, *pointer % 190 + 0x41);
    return true;
}

bool encode_big5(char32_t cp, std::string& out) {
    if (cp < 0x80) return put(out, cp), true;
    const bool last = cp == 0x2550 || cp == 0x255E || cp == 0x2561 || cp == 0x256A || cp == 0x5341 || cp == 0x5345;
    const auto pointer = find_pointer(big5_reverse(), cp, last);
    if (!pointer) return false;
    const unsigned trail = *pointer % 157;
    put(out, *pointer / 157 + 0x81);
    put(out, trail + (trail < 0x3F ? 0x40 : 0x62));
    return true;
}

bool encode_gbk(char32_t cp, std::string& out) {
    if (cp < 0x80) return put(out, cp), true;
    // 0xA3 0xA0 decodes to U+3000, so U+E5E5 has no bytes of its own.
    if (cp == 0xE5E5) return false;
    if (cp == 0x20AC) return put(out, 0x80), true;
    const auto pointer = find_pointer(gbk_reverse(), cp);
    if (!pointer) return false;  // GBK has no four-byte form
    const unsigned trail = *pointer % 190;
    put(out, *pointer / 190 + 0x81);
    put(out, trail + (trail < 0x3F ? 0x40 : 0x41));
    return true;
}

bool encode_single(std::span<const std::uint16_t> table, char32_t cp, std::string& out) {
    if (cp < 0x80) return put(out, cp), true;
    if (cp > 0xFFFF) return false;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == cp) return put(out, 0x80 + static_cast<unsigned>(i)), true;
    return false;
}

}  // namespace

std::string_view name(Encoding e) {
    static constexpr std::array<std::string_view, 24> kNames = {
        "windows-874", "windows-1250", "windows-1251", "windows-1252", "windows-1253", "windows-1254",
        "windows-1255", "windows-1256", "windows-1257", "windows-1258", "ISO-8859-2", "ISO-8859-3",
        "ISO-8859-4", "ISO-8859-5", "ISO-8859-6", "ISO-8859-7", "ISO-8859-8", "ISO-8859-15",
        "IBM866", "macintosh", "Shift_JIS", "GBK", "EUC-KR", "Big5",
    };
    return kNames[static_cast<std::size_t>(e)];
}

bool is_double_byte(Encoding e) {
    return e == Encoding::ShiftJis || e == Encoding::Gbk || e == Encoding::EucKr || e == Encoding::Big5;
}

void decode(Encoding e, std::string_view bytes, std::string& out) {
    run(e, bytes, [&out](char32_t cp) {
        base::append_utf8(out, cp == kError ? 0xFFFD : cp);
        return true;
    });
}

bool decode_strict(Encoding e, std::string_view bytes, std::string& out) {
    bool ok = true;
    run(e, bytes, [&](char32_t cp) {
        if (cp == kError) return ok = false;
        base::append_utf8(out, cp);
        return true;
    });
    return ok;
}

bool encode(Encoding e, char32_t cp, std::string& out) {
    switch (e) {
        case Encoding::ShiftJis: return encode_shift_jis(cp, out);
        case Encoding::EucKr: return encode_euc_kr(cp, out);
        case Encoding::Big5: return encode_big5(cp, out);
        case Encoding::Gbk: return encode_gbk(cp, out);
        default: return encode_single(single_byte_table(e), cp, out);
    }
}

}  // namespace ostrel::dxf::whatwg
