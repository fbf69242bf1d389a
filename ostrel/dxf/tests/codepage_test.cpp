#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ostrel/base/utf8.hpp"
#include "ostrel/dxf/codepage.hpp"
#include "ostrel/dxf/reader.hpp"
#include "ostrel/dxf/warning.hpp"
#include "test_util.hpp"

namespace ostrel::dxf::codepage {
namespace {

using whatwg::Encoding;

std::string utf8(char32_t c) {
    std::string s;
    base::append_utf8(s, c);
    return s;
}

TEST(DxfCodePage, Names) {
    struct Case {
        std::string_view name;
        std::optional<CodePage> want;
    };
    const Case cases[] = {
        {"ansi-1252", CodePage::standard(Encoding::Windows1252)},
        {"  ANSI_1252\t", CodePage::standard(Encoding::Windows1252)},
        {"ansi 1252", CodePage::standard(Encoding::Windows1252)},
        {"ISO_8859_1", CodePage::standard(Encoding::Windows1252)},
        {"ASCII", CodePage::standard(Encoding::Windows1252)},
        {"UTF-8", CodePage::utf8()}, {"utf8", CodePage::utf8()}, {"Unicode", CodePage::utf8()},
        {"ISO8859_9", CodePage::standard(Encoding::Windows1254)},
        {"dos932", CodePage::standard(Encoding::ShiftJis)}, {"GB2312", CodePage::standard(Encoding::Gbk)},
        {"KSC5601", CodePage::standard(Encoding::EucKr)}, {"big5", CodePage::standard(Encoding::Big5)},
        {"ANSI_1361", CodePage::johab()}, {"iso-8859-15", CodePage::standard(Encoding::Iso8859_15)},
        {"ISO8859_5", CodePage::standard(Encoding::Iso8859_5)}, {"MAC_ROMAN", CodePage::standard(Encoding::Macintosh)},
        {"DOS866", CodePage::standard(Encoding::Ibm866)}, {"DOS850", CodePage::dos(DosTable::Dos850)},
        {"dos864", CodePage::dos864()}, {"DOS950", std::nullopt}, {"ISO8859_10", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(decoder(c.name), c.want) << c.name;
    EXPECT_EQ(encoder(" ascii "), std::nullopt);
    EXPECT_EQ(encoder("UTF-8"), std::nullopt);
    EXPECT_EQ(encoder("FOO"), std::nullopt);
    EXPECT_EQ(encoder("ANSI_1251"), CodePage::standard(Encoding::Windows1251));
    EXPECT_EQ(encoder("JOHAB"), CodePage::johab());
}

// One byte sequence and the character it stands for in a code page, both ways
// unless the character has other bytes of its own.
struct CharCase {
    std::string_view page;
    std::string bytes;
    char32_t c;
    bool round_trip = true;
};

TEST(DxfCodePage, DecodeAndEncodeEachCodePage) {
    const CharCase cases[] = {
        {"ANSI_1252", "\x80", 0x20AC}, {"ANSI_1252", "\x81", 0x0081}, {"ANSI_1250", "\x8A", 0x0160},
        {"ANSI_1251", "\xE9", 0x0439}, {"ANSI_1253", "\xC1", 0x0391}, {"ANSI_1254", "\xF0", 0x011F},
        {"ANSI_1255", "\xE0", 0x05D0}, {"ANSI_1256", "\xC7", 0x0627}, {"ANSI_1257", "\xE0", 0x0105},
        {"ANSI_1258", "\xC3", 0x0102}, {"ANSI_874", "\xA1", 0x0E01}, {"ISO8859_2", "\xB1", 0x0105},
        {"ISO8859_3", "\xA1", 0x0126}, {"ISO8859_4", "\xA1", 0x0104}, {"ISO8859_5", "\xB0", 0x0410},
        {"ISO8859_6", "\xC7", 0x0627}, {"ISO8859_7", "\xC1", 0x0391}, {"ISO8859_8", "\xE0", 0x05D0},
        {"ISO8859_15", "\xA4", 0x20AC}, {"MACINTOSH", "\x80", 0x00C4}, {"DOS866", "\x80", 0x0410},
        {"DOS437", "\x80", 0x00C7}, {"DOS720", "\x82", 0x00E9}, {"DOS737", "\x80", 0x0391},
        {"DOS775", "\x80", 0x0106}, {"DOS850", "\x82", 0x00E9}, {"DOS852", "\x80", 0x00C7},
        {"DOS855", "\x80", 0x0452}, {"DOS857", "\x80", 0x00C7}, {"DOS860", "\x84", 0x00E3},
        {"DOS861", "\x8B", 0x00D0}, {"DOS863", "\x84", 0x00C2}, {"DOS865", "\x9B", 0x00F8},
        {"DOS869", "\x86", 0x0386}, {"DOS864", "\x80", 0x00B0}, {"DOS864", "%", 0x066A},
        {"ANSI_932", "\x82\xA0", 0x3042}, {"ANSI_932", "\xB1", 0xFF71}, {"ANSI_932", "\x82\x60", 0xFF21},
        {"ANSI_932", "\x81\x7C", 0xFF0D}, {"ANSI_932", "\x95\x5C", 0x8868}, {"ANSI_932", "\xF0\x40", 0xE000, false},  // user-defined: decoded only
        {"ANSI_936", "\x80", 0x20AC}, {"ANSI_936", "\xB0\xA1", 0x554A}, {"ANSI_936", "\xA1\xA1", 0x3000},
        {"ANSI_936", "\x81\x30\x81\x30", 0x0080, false},  // four-byte form: decoded, never encoded in GBK
        {"ANSI_949", "\xB0\xA1", 0xAC00}, {"ANSI_949", "\xA1\xA1", 0x3000},
        {"ANSI_950", "\xA4\x40", 0x4E00}, {"ANSI_950", "\xA1\x45", 0x2027},
        {"ANSI_950", "\x87\x45", 0x27267, false},  // plane 2, in the extension rows the encoder skips
        {"JOHAB", "\x88\x61", 0xAC00, false}, {"JOHAB", "\x84\x41", 0x3164, false},
        {"JOHAB", "\x88\x41", 0x3131, false}, {"JOHAB", "\xD9\x31", 0x3000, false},
        {"JOHAB", "\xE0\x31", 0x4F3D, false},
    };
    for (const auto& c : cases) {
        const auto cp = decoder(c.page);
        ASSERT_TRUE(cp) << c.page;
        EXPECT_EQ(decode(c.bytes, *cp).view(), utf8(c.c)) << c.page << " U+" << std::hex << static_cast<std::uint32_t>(c.c);
        if (!c.round_trip) continue;
        std::string out;
        if (c.c == 0x066A || c.c == 0x0081) continue;  // encoded below, or below the code-page range
        EXPECT_TRUE(encode_char(c.c, *cp, out)) << c.page << " U+" << std::hex << static_cast<std::uint32_t>(c.c);
        EXPECT_EQ(out, c.bytes) << c.page << " U+" << std::hex << static_cast<std::uint32_t>(c.c);
    }
}

TEST(DxfCodePage, EveryTableByteRoundTrips) {
    // Each single-byte page: a byte that decodes to a character encodes back to
    // itself (no page here maps two bytes to one character above 0x7F).
    const std::string_view pages[] = {"ANSI_874", "ANSI_1250", "ANSI_1251", "ANSI_1252", "ANSI_1253", "ANSI_1254",
                                      "ANSI_1255", "ANSI_1256", "ANSI_1257", "ANSI_1258", "ISO8859_2", "ISO8859_3",
                                      "ISO8859_4", "ISO8859_5", "ISO8859_6", "ISO8859_7", "ISO8859_8", "ISO8859_15",
                                      "MACINTOSH", "DOS866", "DOS437", "DOS720", "DOS737", "DOS775", "DOS850",
                                      "DOS852", "DOS855", "DOS857", "DOS860", "DOS861", "DOS863", "DOS865", "DOS869",
                                      "DOS864"};
    for (auto page : pages) {
        const auto cp = *decoder(page);
        int defined = 0;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const std::string byte(1, static_cast<char>(b));
            const auto text = decode(byte, cp).take();
            const auto ch = base::utf8_at(text, 0);
            if (ch.cp == 0xFFFD) continue;
            ++defined;
            std::string out;
            EXPECT_TRUE(encode_char(ch.cp, cp, out)) << page << " byte " << b;
            EXPECT_EQ(out, byte) << page << " byte " << b;
        }
        EXPECT_GE(defined, 83) << page;  // ISO-8859-6 has the fewest
    }
}

TEST(DxfCodePage, MalformedAndUnmappable) {
    struct Case {
        std::string_view page;
        std::string bytes;
        std::string want;
    };
    const Case cases[] = {
        {"ANSI_874", "\xDB", "\uFFFD"},
        {"DOS720", "\x80", "\uFFFD"},
        {"DOS857", "\xD5", "\uFFFD"},
        {"DOS864", "\xFF", "\uFFFD"},
        {"DOS864", "50%", "50\u066A"},
        {"ANSI_932", "\x82", "\uFFFD"},          // a lead byte at the end
        {"ANSI_932", "\x82" "A", "\uFFFDA"},     // an ASCII trail is read again
        {"ANSI_932", "\xA0", "\uFFFD"},
        {"ANSI_932", "a\\b~", "a\\b~"},         // 0x5C stays a backslash, 0x7E a tilde
        {"ANSI_936", "\x81\x30\x81", "\uFFFD"},
        {"ANSI_936", "\x81\x30" "A", "\uFFFD0A"},
        {"ANSI_936", "\xA3\xA0", "\u3000"},
        {"ANSI_950", "\x88\x62", "\u00CA\u0304"},
        {"ANSI_949", "\xC9\x41", "\uFFFD" "A"},
        {"JOHAB", "A\x88", "A\uFFFD"},
        {"JOHAB", "\x88\x21" "B", "\uFFFD!B"},   // not a trail byte: only the lead is used
        {"JOHAB", "\x88\x42" "B", "\uFFFD" "B"},   // a Johab pair that is no character: both used
        {"JOHAB", "\xD8\x31", "\uFFFD"},         // the user-defined lead
        {"UTF-8", "caf\xE9", "caf\u00E9"},         // not UTF-8: windows-1252
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.bytes, *decoder(c.page)).view(), c.want) << c.page << " " << c.bytes;

    std::string out;
    EXPECT_FALSE(encode_char(0x00E9, CodePage::utf8(), out));
    EXPECT_FALSE(encode_char(0x00E9, CodePage::johab(), out));
    EXPECT_FALSE(encode_char(0xFFFD, CodePage::dos(DosTable::Dos850), out));
    EXPECT_FALSE(encode_char(0xFFFD, CodePage::dos864(), out));
    EXPECT_FALSE(encode_char(0x00A5, *decoder("ANSI_932"), out));  // Shift_JIS writes it as 0x5C
    EXPECT_FALSE(encode_char(0xE5E5, *decoder("ANSI_936"), out));
    EXPECT_FALSE(encode_char(0x0041, *decoder("ANSI_1252"), out));
    EXPECT_FALSE(encode_char(0x4E00, *decoder("ANSI_1252"), out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(encode_char(0x2212, *decoder("ANSI_932"), out));
    EXPECT_EQ(out, "\x81\x7C");
}

TEST(DxfCodePage, ViewsWhenNothingChanges) {
    const std::string ascii = "plain text";
    for (auto page : {"UTF-8", "ANSI_1252", "DOS850", "JOHAB", "ANSI_932"}) {
        const auto d = decode(ascii, *decoder(page));
        EXPECT_FALSE(d.is_owned()) << page;
        EXPECT_EQ(d.view().data(), ascii.data()) << page;
    }
    EXPECT_TRUE(decode("5%", CodePage::dos864()).is_owned());
    EXPECT_FALSE(decode("caf\xC3\xA9", CodePage::utf8()).is_owned());
}

TEST(DxfCodePage, Johab) {
    EXPECT_EQ(johab_char(0x88, 0x61), 0xAC00u);
    EXPECT_EQ(johab_char(0x84, 0x41), 0x3164u);
    EXPECT_EQ(johab_char(0x84, 0x61), 0x314Fu);      // a vowel alone
    EXPECT_EQ(johab_char(0x84, 0x42), 0x3131u);      // the first final consonant alone
    EXPECT_EQ(johab_char(0x88, 0x42), std::nullopt);  // an initial and a final without a vowel
    EXPECT_EQ(johab_char(0x88, 0x62), 0xAC01u);      // with the first final consonant
    EXPECT_EQ(johab_char(0x84, 0x44), 0x3133u);      // final 3 alone
    EXPECT_EQ(johab_char(0x88, 0x40), std::nullopt);  // trail out of range
    EXPECT_EQ(johab_char(0xD8, 0x31), std::nullopt);
    EXPECT_EQ(johab_char(0xDF, 0x31), std::nullopt);
    EXPECT_EQ(johab_char(0xD9, 0x91), 0x223Du);  // row 0x21, column 0x6F
    EXPECT_EQ(johab_char(0xD9, 0xA1), 0x21D2u);  // the next row, column 0x21
}

TEST(DxfCodePage, MifChars) {
    EXPECT_EQ(mif_char('1', 0x82, 0xA0), 0x3042u);
    EXPECT_EQ(mif_char('2', 0xA4, 0x40), 0x4E00u);
    EXPECT_EQ(mif_char('3', 0xB0, 0xA1), 0xAC00u);
    EXPECT_EQ(mif_char('4', 0x88, 0x61), 0xAC00u);
    EXPECT_EQ(mif_char('5', 0xB0, 0xA1), 0x554Au);
    EXPECT_EQ(mif_char('6', 0x82, 0xA0), std::nullopt);
    EXPECT_EQ(mif_char('1', 0x41, 0x42), std::nullopt);  // two characters
    EXPECT_EQ(mif_char('2', 0x88, 0x62), std::nullopt);  // two characters
    EXPECT_EQ(mif_char('1', 0x82, 0x20), std::nullopt);  // malformed
}

TEST(DxfCodePage, HeaderProbe) {
    const std::string head = "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$acadver\r\n1\r\n  AC1015 \r\n9\r\n$DWGCODEPAGE\r\n3\r\n\r\nANSI_1251\r\n";
    EXPECT_EQ(ascii_header_value(head, "$ACADVER", '1'), "AC1015");
    EXPECT_EQ(ascii_header_value(head, "$DWGCODEPAGE", '3'), "ANSI_1251");
    EXPECT_EQ(ascii_header_value(head, "$DWGCODEPAGE", '1'), std::nullopt);
    EXPECT_EQ(ascii_header_value("9\n$DWGCODEPAGE\n003\nANSI_1251\n", "$DWGCODEPAGE", '3'), std::nullopt);
    EXPECT_EQ(ascii_header_value("9\n$DWGCODEPAGE\n3\n", "$DWGCODEPAGE", '3'), std::nullopt);
    EXPECT_EQ(ascii_header_value("0\nENDSEC\n9\n$DWGCODEPAGE\n3\nANSI_1251\n", "$DWGCODEPAGE", '3'), std::nullopt);
}

std::string file_with(std::string_view header, std::string_view text) {
    return "0\nSECTION\n2\nHEADER\n" + std::string(header) + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n1\n" +
           std::string(text) + "\n0\nENDSEC\n0\nEOF\n";
}

// The text of the one code-1 tag after the header.
std::string read_text(const std::string& file) {
    auto r = test::parse(file);
    if (!r) return "error: " + r.error().message();
    for (std::size_t i = r->size(); i-- > 0;)
        if ((*r)[i].code == 1) return std::string((*r)[i].text());
    return "no text";
}

TEST(DxfCodePage, AsciiFiles) {
    struct Case {
        std::string header;
        std::string text;
        std::string want;
    };
    const Case cases[] = {
        {"9\n$DWGCODEPAGE\n3\nANSI_1252\n", "caf\xC3\xA9", "caf\u00E9"},  // valid UTF-8 wins
        {"9\n$DWGCODEPAGE\n3\nANSI_1252\n", "caf\xE9", "caf\u00E9"},
        {"9\n$DWGCODEPAGE\n3\nANSI_1251\n", "\xE9", "\u0439"},
        {"9\n$DWGCODEPAGE\n3\ndos864\n", "50%", "50\u066A"},
        {"9\n$ACADVER\n1\nAC1021\n9\n$DWGCODEPAGE\n3\nDOS864\n", "50%", "50%"},
        {"9\n$ACADVER\n1\nAC1018\n9\n$DWGCODEPAGE\n3\nDOS864\n", "50%", "50\u066A"},
        {"9\n$DWGCODEPAGE\n3\nDOS864\n", "50% \x80", "50\u066A \u00B0"},
        {"9\n$DWGCODEPAGE\n3\nANSI_949\n", "\xB0\xA1", "\uAC00"},
        {"9\n$DWGCODEPAGE\n3\nJOHAB\n", "\x88\x61", "\uAC00"},
        {"", "caf\xE9", "caf\u00E9"},  // no code page: windows-1252
    };
    for (const auto& c : cases) EXPECT_EQ(read_text(file_with(c.header, c.text)), c.want) << c.header << c.text;
}

TEST(DxfCodePage, LineByLineKeepsUtf8Lines) {
    // Only the line that is not UTF-8 is read as windows-1252.
    const std::string file = "0\nSECTION\n2\nHEADER\n9\n$DWGCODEPAGE\n3\nANSI_1252\n0\nENDSEC\n1\n\xC3\xA9\n1\n\xE9\n0\nEOF\n";
    auto r = test::parse(file);
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[5].text(), "\u00E9");
    EXPECT_EQ((*r)[6].text(), "\u00E9");
}

TEST(DxfCodePage, ShiftJisKeepsBackslash) {
    // 表 is 0x95 0x5C: its trail byte is a backslash, and a real backslash must stay one.
    const std::string file = file_with("9\n$DWGCODEPAGE\n3\nANSI_932\n", "\x95\x5C\\P\\U+0041C:\\dir");
    EXPECT_EQ(read_text(file), "\u8868\\PAC:\\dir");
}

std::vector<std::string> g_warnings;
void capture(std::string_view target, std::string_view message) {
    g_warnings.push_back(std::string(target) + ": " + std::string(message));
}

TEST(DxfCodePage, UnknownNameWarnsAndReadsWindows1252) {
    g_warnings.clear();
    const auto previous = set_warning_sink(capture);
    const std::string text = read_text(file_with("9\n$DWGCODEPAGE\n3\nFOO\n", "caf\xE9"));
    set_warning_sink(previous);
    EXPECT_EQ(text, "caf\u00E9");
    ASSERT_EQ(g_warnings.size(), 1u);
    EXPECT_EQ(g_warnings[0], "ostrel_dxf::codepage: DXF: unknown code page \"FOO\"; reading the text as ANSI_1252");
}

TEST(DxfCodePage, Loggable) {
    EXPECT_EQ(loggable("FOO"), "\"FOO\"");
    EXPECT_EQ(loggable("a\"b\\c\n"), "\"a\\\"b\\\\c\\n\"");
    EXPECT_EQ(loggable(std::string(70, 'x')), "\"" + std::string(64, 'x') + "\u2026\"");
    EXPECT_EQ(loggable(std::string(64, 'x')), "\"" + std::string(64, 'x') + "\"");
}

TEST(DxfCodePage, BinaryTextFollowsTheHeader) {
    BinaryText t;
    std::string scratch;
    EXPECT_EQ(t.string(9, "$DWGCODEPAGE", scratch), "$DWGCODEPAGE");
    EXPECT_EQ(t.pending, BinaryText::Pending::DwgCodePage);
    t.string(3, "ANSI_1251", scratch);
    EXPECT_EQ(t.code_page, CodePage::standard(Encoding::Windows1251));
    EXPECT_EQ(t.string(1, "\xE9", scratch), "\u0439");
    t.string(9, "$ACADVER", scratch);
    t.string(1, "AC1021", scratch);
    EXPECT_TRUE(t.unicode);
    EXPECT_EQ(t.string(1, "\xE9", scratch), "\u00E9");
    // Only the value right after the name counts.
    t.string(9, "$ACADVER", scratch);
    t.string(2, "x", scratch);
    t.string(1, "AC1015", scratch);
    EXPECT_TRUE(t.unicode);
}

}  // namespace
}  // namespace ostrel::dxf::codepage

namespace ostrel::dxf::whatwg {
namespace {

TEST(DxfWhatwgEncoding, EveryEncodedCharacterDecodesBack) {
    const Encoding encodings[] = {Encoding::ShiftJis, Encoding::Gbk, Encoding::EucKr, Encoding::Big5};
    for (auto e : encodings) {
        int encoded = 0;
        for (char32_t c = 0x80; c < 0x30000; ++c) {
            if ((c >= 0xD800 && c <= 0xDFFF) || (c >= 0x10000 && c < 0x20000)) continue;
            std::string bytes;
            if (!encode(e, c, bytes)) continue;
            ++encoded;
            std::string text;
            ASSERT_TRUE(decode_strict(e, bytes, text)) << name(e) << " U+" << std::hex << static_cast<std::uint32_t>(c);
            std::string want;
            base::append_utf8(want, c);
            // Shift_JIS writes U+2212 through U+FF0D, and U+00A5 / U+203E as ASCII bytes.
            if (e == Encoding::ShiftJis && (c == 0x2212 || c == 0xA5 || c == 0x203E)) continue;
            EXPECT_EQ(text, want) << name(e) << " U+" << std::hex << static_cast<std::uint32_t>(c);
        }
        EXPECT_GT(encoded, 7000) << name(e);
    }
}

}  // namespace
}  // namespace ostrel::dxf::whatwg
