#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ostrel/dxf/reader.hpp"
#include "test_util.hpp"

namespace ostrel::dxf {
namespace {

using test::BinaryBuilder;
using test::parse;

TEST(DxfBinaryRead, Errors) {
    struct Case {
        std::string data;
        std::string message;
    };
    const Case cases[] = {
        {"", "not a DXF file"},
        {std::string("\x01", 1), "unexpected end of file"},          // half a 2-byte code
        {std::string("\x0A\x00\x01\x02", 4), "unexpected end of file"},  // a short real
        {std::string("\x01\x00" "abc", 5), "unexpected end of file"},    // a text without its 0 byte
        {std::string("\x36\x01\x05\x01\x02", 5), "unexpected end of file"},  // a chunk shorter than its length
        {std::string("\x36\x01", 2), "unexpected end of file"},          // no length byte
    };
    for (const auto& c : cases) {
        const std::string file = std::string(kBinarySentinel) + c.data;
        auto r = parse(file);
        ASSERT_FALSE(r) << c.data.size();
        EXPECT_EQ(r.error().message(), c.message) << c.data.size();
    }
}

TEST(DxfBinaryRead, OneAndTwoByteCodesGiveTheSameTags) {
    for (bool one : {false, true}) {
        BinaryBuilder b;
        b.one_byte = one;
        b.text(0, "SECTION").text(2, "HEADER");
        b.code(60).le<std::int16_t>(7);
        b.code(1003).data += std::string("L\0", 2);
        b.code(-1).data += std::string("h\0", 2);
        b.text(0, "EOF");
        const std::string file = b.file();
        auto r = parse(file);
        ASSERT_TRUE(r) << one << " " << r.error().message();
        ASSERT_EQ(r->size(), 6u);
        EXPECT_EQ((*r)[0], (Tag{0, Value::str("SECTION")}));
        EXPECT_EQ((*r)[2], (Tag{60, Value::integer(7)}));
        EXPECT_EQ((*r)[3].code, 1003);
        EXPECT_EQ((*r)[4].code, -1);
    }
    // The 1-byte form's escape 255 with the code in the next two bytes; a file
    // that opens with such an escape to codes 255-1071 is in the 1-byte form.
    const std::string escaped = std::string(kBinarySentinel) +
                                std::string("\x00SECTION\x00\xFF\x3C\x00\x05\x00\xFF\xEB\x03x\x00", 19);
    const std::string opening = std::string(kBinarySentinel) + std::string("\xFF\xEB\x03x\x00\x3C\x05\x00", 8);
    auto r = parse(escaped);
    auto o = parse(opening);
    ASSERT_TRUE(r && o);
    ASSERT_EQ(r->size(), 3u);
    EXPECT_EQ((*r)[1], (Tag{60, Value::integer(5)}));
    EXPECT_EQ((*r)[2], (Tag{1003, Value::str("x")}));
    ASSERT_EQ(o->size(), 2u);
    EXPECT_EQ((*o)[0], (Tag{1003, Value::str("x")}));
    EXPECT_EQ((*o)[1], (Tag{60, Value::integer(5)}));
}

TEST(DxfBinaryRead, ValuesAreReadByClass) {
    BinaryBuilder b;
    b.code(70).le<std::uint16_t>(0xFFFF);
    b.code(90).le<std::uint32_t>(0xFFFFFFFF);
    b.code(160).le<std::int64_t>(-5);
    b.code(40).le<double>(std::numeric_limits<double>::quiet_NaN());
    b.code(41).le<double>(2.5);
    b.code(290).le<std::uint8_t>(7);
    b.code(291).le<std::uint8_t>(0);
    b.code(310).data += std::string("\x03\x01\xAB\xFF", 4);
    b.code(311).data += std::string("\x00", 1);
    b.text(1, "\\U+0041");
    b.text(0, "EOF ");
    b.data += "garbage after the end";
    const std::string file = b.file();
    auto r = parse(file);
    ASSERT_TRUE(r) << r.error().message();
    const Value want[] = {Value::integer(-1), Value::integer(-1), Value::integer(-5), Value::real(0.0),
                          Value::real(2.5), Value::boolean(true), Value::boolean(false), Value::binary("01ABFF"),
                          Value::binary(""), Value::str("A"), Value::str("EOF ")};
    ASSERT_EQ(r->size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) EXPECT_EQ((*r)[i].value, want[i]) << i;
}

TEST(DxfBinaryRead, ChunksOfFullLength) {
    std::string bytes;
    for (int i = 0; i < 127; ++i) bytes += static_cast<char>(i * 2);
    BinaryBuilder b;
    b.code(310).data += std::string(1, '\x7F') + bytes;
    b.code(310).data += std::string(1, '\xFF') + std::string(255, '\xEE');
    const std::string file = b.file();
    auto r = parse(file);
    ASSERT_TRUE(r) << r.error().message();
    ASSERT_EQ(r->size(), 2u);  // the data ends right after a tag: accepted without EOF
    EXPECT_EQ((*r)[0].text().size(), 254u);
    EXPECT_EQ((*r)[0].text().substr(0, 6), "000204");
    EXPECT_EQ((*r)[1].text(), std::string(510, 'E'));
}

TEST(DxfBinaryRead, TagLimit) {
    BinaryBuilder b;
    for (int i = 0; i < 3; ++i) b.text(999, "c");
    b.text(0, "EOF");
    const std::string file = b.file();
    EXPECT_TRUE(parse(file, 4));
    auto r = parse(file, 3);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(),
              "drawing too large: 4 DXF group codes, more than the 3 Quorvane reads (set QUORVANE_MAX_DXF_TAGS to "
              "read more)");
}

// A header naming the code page (and the release, when given) before the texts.
BinaryBuilder with_header(std::string_view page, std::string_view acadver = {}) {
    BinaryBuilder b;
    b.text(0, "SECTION").text(2, "HEADER");
    if (!acadver.empty()) b.text(9, "$ACADVER").text(1, acadver);
    b.text(9, "$DWGCODEPAGE").text(3, page);
    b.text(0, "ENDSEC");
    return b;
}

TEST(DxfBinaryRead, MixedShiftJisFileTakesTwoPasses) {
    BinaryBuilder b = with_header("ANSI_932");
    b.text(1, "\xC3\xA9");      // valid UTF-8 ("é"), and two half-width katakana in Shift_JIS
    b.text(1, "\x82\xA0\\x");   // Shift_JIS only
    b.text(0, "EOF");
    const std::string file = b.file();
    auto r = parse(file);
    ASSERT_TRUE(r) << r.error().message();
    ASSERT_EQ(r->size(), 8u);
    EXPECT_EQ((*r)[5].text(), "\uFF83\uFF69");
    EXPECT_EQ((*r)[6].text(), "\u3042\\x");

    // Without the second kind of string, UTF-8 texts stay UTF-8.
    BinaryBuilder u = with_header("ANSI_932");
    u.text(1, "\xC3\xA9").text(0, "EOF");
    const std::string only_utf8 = u.file();
    auto k = parse(only_utf8);
    ASSERT_TRUE(k);
    EXPECT_EQ((*k)[5].text(), "\u00E9");
}

TEST(DxfBinaryRead, ReleaseDecidesUtf8) {
    BinaryBuilder b = with_header("ANSI_1251", "AC1024");
    b.text(1, "\xC3\xA9").text(1, "\xE9").text(0, "EOF");
    const std::string file = b.file();
    auto r = parse(file);
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[7].text(), "\u00E9");  // UTF-8
    EXPECT_EQ((*r)[8].text(), "\u00E9");  // not UTF-8: windows-1252, not the file's 1251

    BinaryBuilder old = with_header("ANSI_1251", "AC1015");
    old.text(1, "\xE9").text(0, "EOF");
    const std::string old_file = old.file();
    auto o = parse(old_file);
    ASSERT_TRUE(o);
    EXPECT_EQ((*o)[7].text(), "\u0439");  // windows-1251
}

}  // namespace
}  // namespace ostrel::dxf
