#include "ostrel/shx/parse.hpp"

#include <gtest/gtest.h>

#include "ostrel/shx/tests/shx_builder.hpp"

namespace ostrel::shx::parse {
namespace {

using namespace ostrel::shx::testing;

std::expected<Font, Error> parse_bytes(const Bytes& b) { return parse(b); }

Bytes signature_only(std::string_view sig) {
    Bytes b;
    put_text(b, sig);
    return b;
}

TEST(ShxParse, RefusesDamagedFilesWithTheRightKind) {
    Bytes shapes_header_only = signature_only("AutoCAD-86 shapes 1.0\r\n\x1a");
    Bytes other_24(24, 'x');
    Bytes shape_index_past_end = shape_file({glyph_entry(65, {0x10, 0})});
    shape_index_past_end[28] = 9;  // count 9, index runs past the end
    Bytes big_short = signature_only("AutoCAD-86 bigfont 1.0\r\n\x1a");
    big_short.resize(30, 0);
    Bytes big_257_ranges = big_font({}, {}, std::nullopt, std::nullopt, 257);
    Bytes big_range_past_end = big_font({}, {}, std::nullopt, std::nullopt, 3);
    Bytes big_both_counts_too_long = big_font({}, {glyph_entry(0x8140, {0x10, 0})}, 5, 6);
    Bytes uni_info_past_end = uni_font("u", {8, 2}, {glyph_entry(65, {0x10, 0})});
    uni_info_past_end[29] = 200;
    Bytes uni_info_only = uni_font("u", {8, 2}, {}, 1);
    Bytes only_def_without_nul = shape_file({{65, {'A', 0x10}}});
    Bytes too_large(MAX_FILE_BYTES + 1, 0);

    struct Case {
        const char* what;
        const Bytes& bytes;
        ErrorKind kind;
    };
    const Case cases[] = {
        {"23 bytes", Bytes(23, 0), ErrorKind::NotShx},
        {"shape-file signature alone", shapes_header_only, ErrorKind::Truncated},
        {"24 bytes of something else", other_24, ErrorKind::NotShx},
        {"shape index past the end", shape_index_past_end, ErrorKind::Truncated},
        {"big font under 31 bytes", big_short, ErrorKind::Truncated},
        {"257 escape ranges", big_257_ranges, ErrorKind::TooLarge},
        {"range table past the end", big_range_past_end, ErrorKind::Truncated},
        {"neither big-font count fits", big_both_counts_too_long, ErrorKind::Truncated},
        {"unicode font-info past the end", uni_info_past_end, ErrorKind::Truncated},
        {"unicode font-info record only", uni_info_only, ErrorKind::NoShapes},
        {"only definition has no NUL", only_def_without_nul, ErrorKind::NoShapes},
        {"over 32 MiB", too_large, ErrorKind::TooLarge},
    };
    for (const auto& c : cases) {
        auto r = parse_bytes(c.bytes);
        ASSERT_FALSE(r.has_value()) << c.what;
        EXPECT_EQ(r.error().kind, c.kind) << c.what;
        EXPECT_FALSE(r.error().message().empty());
    }
}

TEST(ShxParse, ShapeFileIndexesProgramsAndFontInfo) {
    Bytes b = shape_file({info("My Font", {9, 3, 2}), glyph_entry(65, {0x10, 0}), glyph_entry(66, {0x14, 0})}, "1.1");
    auto f = parse_bytes(b);
    ASSERT_TRUE(f.has_value()) << f.error().message();
    EXPECT_EQ(f->kind, KIND_SHAPES);
    EXPECT_EQ(f->name, "My Font");
    EXPECT_EQ(f->above, 9.0);
    EXPECT_EQ(f->below, 3.0);
    EXPECT_EQ(f->width, 9.0);  // no width of its own: above
    EXPECT_TRUE(f->dual);
    EXPECT_TRUE(f->font_info_seen);
    ASSERT_EQ(f->shapes.size(), 2u);
    EXPECT_FALSE(f->shapes.contains(0));
    const Record& a = f->shapes.at(65);
    EXPECT_EQ(f->shape_name(a), "s65");
    auto prog = f->program(a);
    EXPECT_EQ(Bytes(prog.begin(), prog.end()), (Bytes{0x10, 0}));
    EXPECT_EQ(f->data, b);
}

TEST(ShxParse, WalkStopsAtDefinitionPastTheEnd) {
    Bytes b = shape_file({glyph_entry(65, {0x10, 0}), glyph_entry(66, {0x14, 0}), glyph_entry(67, {0x12, 0})});
    b[30 + 4 * 1 + 2] = 200;  // second definition's length runs past the end
    auto f = parse_bytes(b);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->shapes.size(), 1u);
    EXPECT_TRUE(f->shapes.contains(65));
}

TEST(ShxParse, FirstDefinitionOfACodeWinsAndDamagedOnesAreLeftOut) {
    Bytes b = shape_file({glyph_entry(65, {0x10, 0}), glyph_entry(65, {0x14, 0}), {66, {'B', 0x10}}, {67, {}}, glyph_entry(68, {0})});
    auto f = parse_bytes(b);
    ASSERT_TRUE(f.has_value());
    auto prog = f->program(f->shapes.at(65));
    EXPECT_EQ(Bytes(prog.begin(), prog.end()), (Bytes{0x10, 0}));
    EXPECT_FALSE(f->shapes.contains(66));  // no NUL
    EXPECT_FALSE(f->shapes.contains(67));  // empty
    EXPECT_TRUE(f->shapes.contains(68));
    EXPECT_FALSE(f->font_info_seen);
    EXPECT_EQ(f->above, 0.0);
    EXPECT_EQ(f->width, 0.0);
}

TEST(ShxParse, FontInfoValues) {
    struct Case {
        const char* what;
        Bytes values;
        std::uint8_t kind;
        double above, below, width;
        bool dual;
        std::uint8_t encoding;
    };
    const Case cases[] = {
        {"extended big-font header", {8, 0, 0, 10, 0}, KIND_BIGFONT, 8, 0, 10, false, 0},
        {"big font with a depth", {8, 2, 0, 10, 0}, KIND_BIGFONT, 8, 2, 8, false, 0},
        {"modes 1 is not dual", {8, 2, 1}, KIND_SHAPES, 8, 2, 8, false, 0},
        {"modes 2 is dual", {8, 2, 2}, KIND_SHAPES, 8, 2, 8, true, 0},
        {"above only", {7}, KIND_SHAPES, 7, 0, 7, false, 0},
        {"no values", {}, KIND_SHAPES, 0, 0, 0, false, 0},
        {"shape file ignores the width byte", {8, 0, 0, 10, 0}, KIND_SHAPES, 8, 0, 8, false, 0},
        {"unicode encoding byte", {8, 2, 0, 5}, KIND_UNIFONT, 8, 2, 8, false, 5},
        {"unicode without encoding byte", {8, 2, 0}, KIND_UNIFONT, 8, 2, 8, false, 0},
    };
    for (const auto& c : cases) {
        Bytes b;
        if (c.kind == KIND_SHAPES) b = shape_file({info("f", c.values), glyph_entry(65, {0x10, 0})});
        if (c.kind == KIND_BIGFONT) b = big_font({}, {info("f", c.values), glyph_entry(0x8140, {0x10, 0})});
        if (c.kind == KIND_UNIFONT) b = uni_font("f", c.values, {glyph_entry(65, {0x10, 0})});
        auto f = parse_bytes(b);
        ASSERT_TRUE(f.has_value()) << c.what;
        EXPECT_EQ(f->kind, c.kind) << c.what;
        EXPECT_EQ(f->above, c.above) << c.what;
        EXPECT_EQ(f->below, c.below) << c.what;
        EXPECT_EQ(f->width, c.width) << c.what;
        EXPECT_EQ(f->dual, c.dual) << c.what;
        EXPECT_EQ(f->encoding, c.encoding) << c.what;
    }
}

TEST(ShxParse, LongNameIsCutAndReadAsLatin1) {
    std::string name(300, 'n');
    name[0] = static_cast<char>(0xE9);
    auto f = parse_bytes(shape_file({info(name, {8}), glyph_entry(65, {0x10, 0})}));
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->name, "\u00e9" + std::string(254, 'n'));
}

TEST(ShxParse, BigFontRangesAndIndexCounts) {
    Entry a = glyph_entry(0x8140, {0x10, 0});
    Entry b = glyph_entry(0x8141, {0x14, 0});
    // Count B would run past the end, count A fits.
    auto f = parse_bytes(big_font({{0xA1, 0x81}, {0xE0, 0xFC}}, {a, b}, 2, 4000));
    ASSERT_TRUE(f.has_value()) << f.error().message();
    EXPECT_EQ(f->kind, KIND_BIGFONT);
    EXPECT_EQ(f->escape_ranges, (std::vector<EscapeRange>{{0x81, 0xA1}, {0xE0, 0xFC}}));
    EXPECT_EQ(f->shapes.size(), 2u);

    // Count B is used when it fits, even when count A is larger.
    f = parse_bytes(big_font({}, {a, b}, 9, 1));
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->shapes.size(), 1u);
    EXPECT_TRUE(f->escape_ranges.empty());
}

TEST(ShxParse, BigFontSkipsEmptyAndOutOfFileEntries) {
    Bytes b = big_font({}, {glyph_entry(0x8140, {0x10, 0}), glyph_entry(0x8141, {0x14, 0}), glyph_entry(0x8142, {0x12, 0})});
    std::size_t index = 31;
    b[index + 8 * 0 + 2] = 0;  // length 0
    b[index + 8 * 0 + 3] = 0;
    b[index + 8 * 1 + 7] = 0x7F;  // offset far past the end
    auto f = parse_bytes(b);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->shapes.size(), 1u);
    EXPECT_TRUE(f->shapes.contains(0x8142));
}

TEST(ShxParse, UnicodeRecordsStopAtTheEndOrTheCount) {
    Bytes b = uni_font("Uni", {10, 2, 0, 0}, {glyph_entry(0x4E00, {0x10, 0}), glyph_entry(65, {0x14, 0}), glyph_entry(0, {8, 0})});
    auto f = parse_bytes(b);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->name, "Uni");
    EXPECT_EQ(f->above, 10.0);  // the later code-0 record does not replace the font info
    EXPECT_EQ(f->shapes.size(), 2u);

    f = parse_bytes(uni_font("Uni", {10}, {glyph_entry(0x4E00, {0x10, 0}), glyph_entry(65, {0x14, 0})}, 2));
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->shapes.size(), 1u);

    Bytes cut = uni_font("Uni", {10}, {glyph_entry(0x4E00, {0x10, 0}), glyph_entry(65, {0x14, 0})});
    cut.resize(cut.size() - 1);  // the last record's definition runs past the end
    f = parse_bytes(cut);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->shapes.size(), 1u);
    EXPECT_TRUE(f->shapes.contains(0x4E00));
}

}  // namespace
}  // namespace ostrel::shx::parse
