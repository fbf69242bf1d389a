#include <gtest/gtest.h>

#include <string>

#include "ostrel/dxf/reader.hpp"
#include "ostrel/dxf/writer.hpp"
#include "test_util.hpp"

namespace ostrel::dxf {
namespace {

std::string one_tag(Tag t, TextMode mode = TextMode::escaped()) { return ascii(std::span(&t, 1), mode); }

TEST(DxfWrite, GroupCodeField) {
    struct Case {
        int code;
        std::string_view want;
    };
    const Case cases[] = {{0, "  0"}, {8, "  8"}, {62, " 62"}, {370, "370"}, {1000, "1000"}, {-1, " -1"},
                          {-100, "-100"}, {12345, "12345"}};
    for (const auto& c : cases) EXPECT_EQ(one_tag({c.code, Value::integer(1)}), std::string(c.want) + "\r\n1\r\n");
}

TEST(DxfWrite, ValueLines) {
    struct Case {
        Value v;
        TextMode mode;
        std::string_view want;
    };
    const Case cases[] = {
        {Value::real(1e16), TextMode::escaped(), "1.0E+16"},
        {Value::integer(-5), TextMode::escaped(), "-5"},
        {Value::boolean(true), TextMode::escaped(), "1"},
        {Value::str("Gr\u00F6\u00DFe"), TextMode::escaped(), "Gr\\U+00F6\\U+00DFe"},
        {Value::str("\U0001F600"), TextMode::escaped(), "\\U+D83D\\U+DE00"},
        {Value::str("Gr\u00F6\u00DFe"), TextMode::utf8(), "Gr\u00F6\u00DFe"},
        {Value::str("a\nb\r\nc"), TextMode::utf8(), "a b  c"},
        {Value::str("C:\\Users\\U+"), TextMode::escaped(), "C:\\Users\\U+005CU+"},
        {Value::str("\\M+1 \\P \\"), TextMode::escaped(), "\\U+005CM+1 \\P \\"},
        {Value::str("\xFF"), TextMode::utf8(), "\uFFFD"},
        {Value::binary("0a1"), TextMode::escaped(), "0a10"},
        {Value::binary("0A-1B"), TextMode::escaped(), "0A1B"},
        {Value::binary(""), TextMode::escaped(), ""},
        {Value::str("50%"), TextMode::from_encoder(codepage::CodePage::dos864()), "50\\U+0025"},
        {Value::str("\u066A"), TextMode::from_encoder(codepage::CodePage::dos864()), "%"},
        {Value::str("\uAC00"), TextMode::from_encoder(codepage::CodePage::johab()), "\\U+AC00"},
    };
    for (const auto& c : cases) EXPECT_EQ(one_tag({1, c.v}, c.mode), "  1\r\n" + std::string(c.want) + "\r\n");
}

TEST(DxfWrite, LongBinaryIsSplitIntoTagsOf127Bytes) {
    const std::string hex(300, 'A');
    const std::string out = one_tag({310, Value::binary(hex)});
    EXPECT_EQ(out, "310\r\n" + std::string(254, 'A') + "\r\n310\r\n" + std::string(46, 'A') + "\r\n");

    const Tag t{310, Value::binary(hex)};
    const std::string bin = binary(std::span(&t, 1), TextMode::utf8());
    ASSERT_EQ(bin.size(), 22u + (2 + 1 + 127) + (2 + 1 + 23));
    EXPECT_EQ(static_cast<unsigned char>(bin[24]), 127u);
    EXPECT_EQ(static_cast<unsigned char>(bin[22 + 130 + 2]), 23u);
    auto r = test::parse(bin);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->size(), 2u);
    EXPECT_EQ((*r)[0].text(), std::string(254, 'A'));

    const Tag empty{310, Value::binary("")};
    EXPECT_EQ(binary(std::span(&empty, 1), TextMode::utf8()).substr(22), std::string("\x36\x01\x00", 3));
}

TEST(DxfWrite, BinaryClampsAndConverts) {
    const Tag tags[] = {{70, Value::integer(40000)}, {70, Value::integer(70000)}, {70, Value::integer(-40000)},
                        {70, Value::str("12")},        {70000, Value::str("gone")},  {90, Value::integer(-1)},
                        {40, Value::str("x")},         {290, Value::integer(5)},     {1, Value::str(std::string_view("a\0b", 3))},
                        {160, Value::real(-2.9)}};
    const std::string bin = binary(tags, TextMode::utf8());
    EXPECT_EQ(bin.substr(22, 4), std::string("\x46\x00\x40\x9C", 4));
    auto r = test::parse(bin);
    ASSERT_TRUE(r) << r.error().message();
    ASSERT_EQ(r->size(), 9u);
    EXPECT_EQ((*r)[0].value, Value::integer(-25536));  // 0x9C40 read back as signed
    EXPECT_EQ((*r)[1].value, Value::integer(32767));
    EXPECT_EQ((*r)[2].value, Value::integer(-32768));
    EXPECT_EQ((*r)[3].value, Value::integer(12));
    EXPECT_EQ((*r)[4].code, 90);
    EXPECT_EQ((*r)[5].value, Value::real(0.0));
    EXPECT_EQ((*r)[6].value, Value::boolean(true));
    EXPECT_EQ((*r)[7].value, Value::str("ab"));  // NUL bytes would end the text early
    EXPECT_EQ((*r)[8].value, Value::integer(-2));
}

TEST(DxfWrite, CodePages) {
    const Tag t{1, Value::str("\u00E9")};
    EXPECT_EQ(write_ascii_in(std::span(&t, 1), "ANSI_1252"), "  1\r\n\xE9\r\n");
    EXPECT_EQ(write_ascii_in(std::span(&t, 1), "ascii"), "  1\r\n\\U+00E9\r\n");
    EXPECT_EQ(write_ascii_in(std::span(&t, 1), "NOPE"), "  1\r\n\\U+00E9\r\n");
    EXPECT_EQ(write_ascii_as(std::span(&t, 1), true), "  1\r\n\u00E9\r\n");
    // Bytes that happen to form UTF-8 would read back as UTF-8: escapes instead.
    const Tag pair{1, Value::str("\u00C3\u00A9")};
    EXPECT_EQ(write_ascii_in(std::span(&pair, 1), "ANSI_1252"), "  1\r\n\\U+00C3\\U+00A9\r\n");
}

TEST(DxfWrite, ShiftJisTrailBackslashBeforeAnEscapeIsEscaped) {
    // 表 ends in byte 0x5C; before "U+" it would read back as an escape.
    const Tag tags[] = {{0, Value::str("SECTION")}, {2, Value::str("HEADER")}, {9, Value::str("$DWGCODEPAGE")},
                        {3, Value::str("ANSI_932")},  {0, Value::str("ENDSEC")},  {1, Value::str("\u8868U+1 \u8868x")},
                        {0, Value::str("EOF")}};
    const std::string out = write_ascii_in(tags, "ANSI_932");
    EXPECT_NE(out.find("\\U+8868U+1 \x95\x5Cx"), std::string::npos);
    auto r = test::parse(out);
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[5].text(), "\u8868U+1 \u8868x");
}

TEST(DxfWrite, RoundTripThroughEveryForm) {
    const Tag tags[] = {{0, Value::str("SECTION")},
                        {2, Value::str("ENTITIES")},
                        {1, Value::str("  spaced \\U+ \\M+1 caf\u00E9 \U0001F600 ")},
                        {10, Value::real(0.1)},
                        {40, Value::real(-1.5e-300)},
                        {70, Value::integer(-3)},
                        {90, Value::integer(123456)},
                        {160, Value::integer(-9000000000)},
                        {290, Value::boolean(true)},
                        {310, Value::binary("00FF")},
                        {1071, Value::integer(7)},
                        {0, Value::str("EOF")}};
    const TextMode modes[] = {TextMode::utf8(), TextMode::escaped(),
                              TextMode::from_encoder(codepage::encoder("ANSI_1252"))};
    for (const auto& mode : modes) {
        for (bool bin : {false, true}) {
            const std::string out = bin ? binary(tags, mode) : ascii(tags, mode);
            auto r = test::parse(out);
            ASSERT_TRUE(r) << r.error().message();
            ASSERT_EQ(r->size(), std::size(tags));
            for (std::size_t i = 0; i < std::size(tags); ++i) EXPECT_EQ((*r)[i], tags[i]) << i << " binary " << bin;
        }
    }
}

}  // namespace
}  // namespace ostrel::dxf
