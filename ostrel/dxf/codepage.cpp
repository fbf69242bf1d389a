#include "ostrel/dxf/codepage.hpp"

#include <array>
#include <span>

#include <fmt/format.h>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "ostrel/dxf/codepage_data.hpp"
#include "ostrel/dxf/version.hpp"
#include "ostrel/dxf/warning.hpp"

namespace ostrel::dxf::codepage {

using whatwg::Encoding;

namespace {

constexpr std::string_view kLogTarget = "ostrel_dxf::codepage";

struct NamedPage {
    std::string_view name;
    CodePage page;
};

constexpr CodePage std_page(Encoding e) { return {CodePage::Kind::Standard, e}; }
constexpr CodePage dos_page(DosTable t) { return {CodePage::Kind::Table, Encoding::Windows1252, t}; }

constexpr std::array kNames = {
    NamedPage{"UTF8", {}}, NamedPage{"UTF_8", {}}, NamedPage{"UNICODE", {}},
    NamedPage{"ASCII", std_page(Encoding::Windows1252)}, NamedPage{"ANSI_1252", std_page(Encoding::Windows1252)},
    NamedPage{"ISO8859_1", std_page(Encoding::Windows1252)}, NamedPage{"ISO_8859_1", std_page(Encoding::Windows1252)},
    NamedPage{"ANSI_1250", std_page(Encoding::Windows1250)}, NamedPage{"ANSI_1251", std_page(Encoding::Windows1251)},
    NamedPage{"ANSI_1253", std_page(Encoding::Windows1253)}, NamedPage{"ANSI_1254", std_page(Encoding::Windows1254)},
    NamedPage{"ISO8859_9", std_page(Encoding::Windows1254)}, NamedPage{"ISO_8859_9", std_page(Encoding::Windows1254)},
    NamedPage{"ANSI_1255", std_page(Encoding::Windows1255)}, NamedPage{"ANSI_1256", std_page(Encoding::Windows1256)},
    NamedPage{"ANSI_1257", std_page(Encoding::Windows1257)}, NamedPage{"ANSI_1258", std_page(Encoding::Windows1258)},
    NamedPage{"ANSI_874", std_page(Encoding::Windows874)},
    NamedPage{"ANSI_932", std_page(Encoding::ShiftJis)}, NamedPage{"DOS932", std_page(Encoding::ShiftJis)},
    NamedPage{"SHIFT_JIS", std_page(Encoding::ShiftJis)},
    NamedPage{"ANSI_936", std_page(Encoding::Gbk)}, NamedPage{"GB2312", std_page(Encoding::Gbk)},
    NamedPage{"GBK", std_page(Encoding::Gbk)},
    NamedPage{"ANSI_949", std_page(Encoding::EucKr)}, NamedPage{"KSC5601", std_page(Encoding::EucKr)},
    NamedPage{"KOREAN", std_page(Encoding::EucKr)},
    NamedPage{"ANSI_950", std_page(Encoding::Big5)}, NamedPage{"BIG5", std_page(Encoding::Big5)},
    NamedPage{"ANSI_1361", CodePage::johab()}, NamedPage{"JOHAB", CodePage::johab()},
    NamedPage{"ISO8859_2", std_page(Encoding::Iso8859_2)}, NamedPage{"ISO_8859_2", std_page(Encoding::Iso8859_2)},
    NamedPage{"ISO8859_3", std_page(Encoding::Iso8859_3)}, NamedPage{"ISO_8859_3", std_page(Encoding::Iso8859_3)},
    NamedPage{"ISO8859_4", std_page(Encoding::Iso8859_4)}, NamedPage{"ISO_8859_4", std_page(Encoding::Iso8859_4)},
    NamedPage{"ISO8859_5", std_page(Encoding::Iso8859_5)}, NamedPage{"ISO_8859_5", std_page(Encoding::Iso8859_5)},
    NamedPage{"ISO8859_6", std_page(Encoding::Iso8859_6)}, NamedPage{"ISO_8859_6", std_page(Encoding::Iso8859_6)},
    NamedPage{"ISO8859_7", std_page(Encoding::Iso8859_7)}, NamedPage{"ISO_8859_7", std_page(Encoding::Iso8859_7)},
    NamedPage{"ISO8859_8", std_page(Encoding::Iso8859_8)}, NamedPage{"ISO_8859_8", std_page(Encoding::Iso8859_8)},
    NamedPage{"ISO8859_15", std_page(Encoding::Iso8859_15)}, NamedPage{"ISO_8859_15", std_page(Encoding::Iso8859_15)},
    NamedPage{"MACINTOSH", std_page(Encoding::Macintosh)}, NamedPage{"MAC_ROMAN", std_page(Encoding::Macintosh)},
    NamedPage{"DOS866", std_page(Encoding::Ibm866)},
    NamedPage{"DOS437", dos_page(DosTable::Dos437)}, NamedPage{"DOS720", dos_page(DosTable::Dos720)},
    NamedPage{"DOS737", dos_page(DosTable::Dos737)}, NamedPage{"DOS775", dos_page(DosTable::Dos775)},
    NamedPage{"DOS850", dos_page(DosTable::Dos850)}, NamedPage{"DOS852", dos_page(DosTable::Dos852)},
    NamedPage{"DOS855", dos_page(DosTable::Dos855)}, NamedPage{"DOS857", dos_page(DosTable::Dos857)},
    NamedPage{"DOS860", dos_page(DosTable::Dos860)}, NamedPage{"DOS861", dos_page(DosTable::Dos861)},
    NamedPage{"DOS863", dos_page(DosTable::Dos863)}, NamedPage{"DOS865", dos_page(DosTable::Dos865)},
    NamedPage{"DOS869", dos_page(DosTable::Dos869)},
    NamedPage{"DOS864", CodePage::dos864()},
};

std::span<const std::uint16_t> dos_table(DosTable t) {
    namespace d = codepage_data;
    static constexpr std::array<const std::span<const std::uint16_t>*, 13> kTables = {
        &d::dos437, &d::dos720, &d::dos737, &d::dos775, &d::dos850, &d::dos852, &d::dos855,
        &d::dos857, &d::dos860, &d::dos861, &d::dos863, &d::dos865, &d::dos869,
    };
    return *kTables[static_cast<std::size_t>(t)];
}


void decode_table(std::string_view bytes, std::span<const std::uint16_t> table, bool arabic_percent,
                  std::string& out) {
    out.reserve(out.size() + bytes.size() * 2);
    for (unsigned char b : bytes) {
        if (b >= 0x80)
            base::append_utf8(out, table[b - 0x80]);
        else if (arabic_percent && b == '%')
            base::append_utf8(out, 0x066A);
        else
            out += static_cast<char>(b);
    }
}

// The trail-byte range that goes with a Johab lead byte, for skipping a pair
// that does not decode.
bool johab_pair_shape(unsigned lead, unsigned trail) {
    if (lead >= 0x84 && lead <= 0xD3) return (trail >= 0x41 && trail <= 0x7E) || (trail >= 0x81 && trail <= 0xFE);
    if ((lead >= 0xD8 && lead <= 0xDE) || (lead >= 0xE0 && lead <= 0xF9))
        return (trail >= 0x31 && trail <= 0x7E) || (trail >= 0x91 && trail <= 0xFE);
    return false;
}

void decode_johab(std::string_view bytes, std::string& out) {
    out.reserve(out.size() + bytes.size() * 2);
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        if (i + 1 < bytes.size()) {
            const auto t = static_cast<unsigned char>(bytes[i + 1]);
            if (auto c = johab_char(b, t)) {
                base::append_utf8(out, *c);
                i += 2;
                continue;
            }
            base::append_utf8(out, 0xFFFD);
            i += johab_pair_shape(b, t) ? 2 : 1;
            continue;
        }
        base::append_utf8(out, 0xFFFD);
        ++i;
    }
}

// The one character that strict decoding of a byte pair gives, if exactly one.
std::optional<char32_t> single_char(Encoding e, std::uint8_t lead, std::uint8_t trail) {
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    std::string out;
    if (!whatwg::decode_strict(e, std::string_view(pair, 2), out)) return std::nullopt;
    const auto ch = base::utf8_at(out, 0);
    if (out.empty() || ch.len != out.size()) return std::nullopt;
    return ch.cp;
}

void warn_unknown(std::string_view name) {
    warn(kLogTarget, fmt::format("DXF: unknown code page {}; reading the text as ANSI_1252", loggable(name)));
}

// The code page named in the header, for decoding; unknown names warn.
std::optional<CodePage> header_code_page(std::string_view raw_name) {
    std::string name;
    if (base::is_valid_utf8(raw_name)) {
        name = raw_name;
    } else {
        for (std::size_t pos = 0; pos < raw_name.size();) {
            const auto ch = base::utf8_at(raw_name, pos);
            base::append_utf8(name, ch.cp);
            pos += ch.len;
        }
    }
    auto cp = decoder(name);
    if (!cp) warn_unknown(name);
    return cp;
}

bool is_dos864_percent_file(std::string_view bytes) {
    if (bytes.find('%') == std::string_view::npos || !base::is_ascii(bytes)) return false;
    const auto page = ascii_header_value(bytes, "$DWGCODEPAGE", '3');
    if (!page || !base::equals_ascii_nocase(base::trim_ascii(*page), "DOS864")) return false;
    const auto ver = ascii_header_value(bytes, "$ACADVER", '1');
    if (!ver) return true;
    const auto release = version::for_acadver(*ver);
    return !release || *release < version::Version::R2007;
}

// Lines run up to and including the next LF or CR; lines that are valid UTF-8
// stay as they are, others are decoded in the code page.
std::string decode_by_line(std::string_view bytes, CodePage cp) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", pos);
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        const auto line = bytes.substr(pos, end - pos);
        if (base::is_valid_utf8(line) || !decode_into(line, cp, out)) out += line;
        pos = end;
    }
    return out;
}

}  // namespace

bool CodePage::is_double_byte() const {
    return kind == Kind::Johab || (kind == Kind::Standard && whatwg::is_double_byte(encoding));
}

std::optional<CodePage> decoder(std::string_view name) {
    std::string norm;
    for (char c : base::trim_unicode(name)) norm += (c == ' ' || c == '-') ? '_' : base::ascii_upper(c);
    for (const auto& n : kNames)
        if (n.name == norm) return n.page;
    return std::nullopt;
}

std::optional<CodePage> encoder(std::string_view name) {
    if (base::equals_ascii_nocase(base::trim_unicode(name), "ASCII")) return std::nullopt;
    auto cp = decoder(name);
    if (!cp || cp->kind == CodePage::Kind::Utf8) return std::nullopt;
    return cp;
}

bool decode_into(std::string_view bytes, CodePage cp, std::string& out) {
    switch (cp.kind) {
        case CodePage::Kind::Utf8:
            if (base::is_valid_utf8(bytes)) return false;
            whatwg::decode(Encoding::Windows1252, bytes, out);
            return true;
        case CodePage::Kind::Standard:
            // Every one of these encodings maps ASCII bytes to themselves.
            if (base::is_ascii(bytes)) return false;
            whatwg::decode(cp.encoding, bytes, out);
            return true;
        case CodePage::Kind::Table:
            if (base::is_ascii(bytes)) return false;
            decode_table(bytes, dos_table(cp.table), false, out);
            return true;
        case CodePage::Kind::Dos864:
            if (base::is_ascii(bytes) && bytes.find('%') == std::string_view::npos) return false;
            decode_table(bytes, codepage_data::dos864, true, out);
            return true;
        case CodePage::Kind::Johab:
            if (base::is_ascii(bytes)) return false;
            decode_johab(bytes, out);
            return true;
    }
    return false;
}

CowText decode(std::string_view bytes, CodePage cp) {
    std::string out;
    if (!decode_into(bytes, cp, out)) return CowText::borrowed(bytes);
    return CowText::owned(std::move(out));
}

std::optional<std::string_view> ascii_header_value(std::string_view bytes, std::string_view name, char code) {
    std::size_t pos = 0;
    // The next non-blank line, trimmed; none at the end of the bytes.
    auto next_line = [&]() -> std::optional<std::string_view> {
        while (pos < bytes.size()) {
            std::size_t end = bytes.find_first_of("\r\n", pos);
            if (end == std::string_view::npos) end = bytes.size();
            const auto line = base::trim_ascii(bytes.substr(pos, end - pos));
            pos = end + 1;
            if (!line.empty()) return line;
        }
        return std::nullopt;
    };
    while (auto line = next_line()) {
        if (*line == "ENDSEC") return std::nullopt;
        if (!base::equals_ascii_nocase(*line, name)) continue;
        const auto code_line = next_line();
        if (!code_line || code_line->size() != 1 || code_line->front() != code) return std::nullopt;
        return next_line();
    }
    return std::nullopt;
}

CowText decode_ascii_file(std::string_view bytes) {
    if (base::is_valid_utf8(bytes)) {
        if (is_dos864_percent_file(bytes)) return decode(bytes, CodePage::dos864());
        return CowText::borrowed(bytes);
    }
    CodePage cp = CodePage::utf8();
    if (auto name = ascii_header_value(bytes, "$DWGCODEPAGE", '3'))
        cp = header_code_page(*name).value_or(CodePage::utf8());
    if (cp.is_double_byte()) return decode(bytes, cp);
    return CowText::owned(decode_by_line(bytes, cp));
}

std::optional<char32_t> johab_char(std::uint8_t lead, std::uint8_t trail) {
    if (lead >= 0x84 && lead <= 0xD3) {
        if (!((trail >= 0x41 && trail <= 0x7E) || (trail >= 0x81 && trail <= 0xFE))) return std::nullopt;
        const unsigned code = static_cast<unsigned>(lead) << 8 | trail;
        const unsigned ini = (code >> 10) & 31, med = (code >> 5) & 31, fin = code & 31;
        constexpr int kFill = -1, kBad = -2;
        const int i = ini == 1 ? kFill : (ini >= 2 && ini <= 20) ? static_cast<int>(ini) - 2 : kBad;
        int v = kBad;
        if (med == 2) v = kFill;
        else if (med >= 3 && med <= 7) v = static_cast<int>(med) - 3;
        else if (med >= 10 && med <= 15) v = static_cast<int>(med) - 5;
        else if (med >= 18 && med <= 23) v = static_cast<int>(med) - 7;
        else if (med >= 26 && med <= 29) v = static_cast<int>(med) - 9;
        int f = kBad;
        if (fin == 1) f = kFill;
        else if (fin >= 2 && fin <= 17) f = static_cast<int>(fin) - 1;
        else if (fin >= 19 && fin <= 29) f = static_cast<int>(fin) - 2;
        if (i == kBad || v == kBad || f == kBad) return std::nullopt;

        static constexpr std::array<unsigned, 19> kInitialJamo = {0, 1, 3, 6, 7, 8, 16, 17, 18, 20,
                                                                  21, 22, 23, 24, 25, 26, 27, 28, 29};
        static constexpr std::array<unsigned, 27> kFinalJamo = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14,
                                                                15, 16, 17, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29};
        if (i >= 0 && v >= 0) return 0xAC00 + i * 588 + v * 28 + (f >= 0 ? f : 0);
        if (i == kFill && v == kFill && f == kFill) return 0x3164;
        if (i == kFill && v >= 0 && f == kFill) return 0x314F + v;
        if (i >= 0 && v == kFill && f == kFill) return 0x3131 + kInitialJamo[i];
        if (i == kFill && v == kFill && f >= 0) return 0x3131 + kFinalJamo[f - 1];
        return std::nullopt;
    }
    const bool symbols = lead >= 0xD9 && lead <= 0xDE;
    const bool hanja = lead >= 0xE0 && lead <= 0xF9;
    if (!symbols && !hanja) return std::nullopt;
    unsigned row = symbols ? 2u * lead - 0x191 : 2u * lead - 0x176;
    unsigned col = 0;
    if (trail >= 0x31 && trail <= 0x7E) {
        col = trail - 0x10u;
    } else if (trail >= 0x91 && trail <= 0xA0) {
        col = trail - 0x22u;
    } else if (trail >= 0xA1 && trail <= 0xFE) {
        ++row;
        col = trail - 0x80u;
    } else {
        return std::nullopt;
    }
    return single_char(Encoding::EucKr, static_cast<std::uint8_t>(row + 0x80), static_cast<std::uint8_t>(col + 0x80));
}

std::optional<char32_t> mif_char(char digit, std::uint8_t lead, std::uint8_t trail) {
    switch (digit) {
        case '1': return single_char(Encoding::ShiftJis, lead, trail);
        case '2': return single_char(Encoding::Big5, lead, trail);
        case '3': return single_char(Encoding::EucKr, lead, trail);
        case '4': return johab_char(lead, trail);
        case '5': return single_char(Encoding::Gbk, lead, trail);
        default: return std::nullopt;
    }
}

namespace {

bool encode_table(char32_t c, std::span<const std::uint16_t> table, std::string& out) {
    if (c == 0xFFFD) return false;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i] == c) {
            out += static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

}  // namespace

bool encode_char(char32_t c, CodePage cp, std::string& out) {
    switch (cp.kind) {
        case CodePage::Kind::Standard: {
            const std::size_t start = out.size();
            if (!whatwg::encode(cp.encoding, c, out)) return false;
            const std::string_view bytes = std::string_view(out).substr(start);
            // A lead byte below 0x80 or a NUL, LF or CR would break the line it stands in.
            if (bytes.empty() || static_cast<unsigned char>(bytes[0]) < 0x80 ||
                bytes.find_first_of(std::string_view("\0\n\r", 3)) != std::string_view::npos) {
                out.resize(start);
                return false;
            }
            return true;
        }
        case CodePage::Kind::Table: return encode_table(c, dos_table(cp.table), out);
        case CodePage::Kind::Dos864:
            if (c == 0x066A) {
                out += '%';
                return true;
            }
            return encode_table(c, codepage_data::dos864, out);
        case CodePage::Kind::Utf8:
        case CodePage::Kind::Johab: return false;
    }
    return false;
}

std::string loggable(std::string_view name) {
    std::string out = "\"";
    std::size_t pos = 0;
    for (std::size_t n = 0; pos < name.size(); ++n) {
        if (n == 64) {
            out += "…";
            break;
        }
        const auto ch = base::utf8_at(name, pos);
        pos += ch.len;
        switch (ch.cp) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (ch.cp < 0x20 || (ch.cp >= 0x7F && ch.cp <= 0x9F))
                    out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(ch.cp));
                else
                    base::append_utf8(out, ch.cp);
        }
    }
    out += '"';
    return out;
}

std::string_view BinaryText::string(std::int32_t code, std::string_view bytes, std::string& scratch) {
    scratch.clear();
    std::string_view text = bytes;
    if (unicode || !code_page) {
        if (decode_into(bytes, CodePage::utf8(), scratch)) text = scratch;
    } else if (code_page->is_double_byte() && !force) {
        if (!base::is_ascii(bytes)) {
            const bool utf8 = base::is_valid_utf8(bytes);
            (utf8 ? saw_utf8 : saw_code_page) = true;
            if (!utf8 && decode_into(bytes, *code_page, scratch)) text = scratch;
        }
    } else if (decode_into(bytes, *code_page, scratch)) {
        text = scratch;
    }

    const Pending previous = pending;
    pending = Pending::None;
    if (code == 1 && previous == Pending::AcadVer) {
        const auto release = version::for_acadver(text);
        unicode = release && *release >= version::Version::R2007;
    } else if (code == 3 && previous == Pending::DwgCodePage) {
        code_page = decoder(text);
        if (!code_page) warn_unknown(text);
    } else if (code == 9) {
        const auto name = base::trim_unicode(text);
        if (name == "$ACADVER") pending = Pending::AcadVer;
        else if (name == "$DWGCODEPAGE") pending = Pending::DwgCodePage;
    }
    return text;
}

}  // namespace ostrel::dxf::codepage
