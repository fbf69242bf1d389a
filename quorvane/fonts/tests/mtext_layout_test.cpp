// The plain MText layout: wrapping, spaces, baselines, attachment, placement, Thai
// splitting, bidirectional line order, colour pieces and the geometry bound.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "quorvane/base/numeric.hpp"
#include "quorvane/fonts/mtext_layout.hpp"
#include "quorvane/fonts/mtext_measure.hpp"
#include "quorvane/fonts/mtext_plain_lines.hpp"

namespace quorvane::fonts::mtext {
namespace {

constexpr double H = 2.5;
constexpr double PITCH = H * 5.0 / 3.0;

MTextParams params(double ref_width = 0.0, std::uint8_t attachment = 1) {
    MTextParams p;
    p.height = H;
    p.reference_width = ref_width;
    p.attachment = attachment;
    return p;
}

Fmt base_fmt() {
    Fmt f;
    f.height = H;
    return f;
}

std::vector<Line> lines_of(std::string_view contents, double r) {
    return build_lines(parse(contents, base_fmt()), r);
}

std::vector<Vec2> points_of(const MTextLayout& l) {
    std::vector<Vec2> pts;
    for (const auto& pl : l.polylines) pts.insert(pts.end(), pl.begin(), pl.end());
    return pts;
}

std::vector<Vec2> points_of(const Shaped& s) {
    std::vector<Vec2> pts;
    for (const auto& pl : s.lines) pts.insert(pts.end(), pl.begin(), pl.end());
    for (const auto& g : s.outlines) {
        for (const auto& c : g) pts.insert(pts.end(), c.begin(), c.end());
    }
    return pts;
}

std::string item_texts(const Line& line) {
    std::string s;
    for (const auto& item : line.items) {
        s += "[" + (item.seg ? seg_text(*item.seg) : std::string(" ")) + "]";
    }
    return s;
}

TEST(MTextLayout, EmptyContentsGiveOneEmptyLineOfBaseHeight) {
    auto p = params();
    p.insertion = {5, 7};
    const auto l = layout_mtext_with("", p);
    EXPECT_TRUE(l.pieces.empty());
    EXPECT_TRUE(l.polylines.empty());
    EXPECT_EQ(l.line_texts, std::vector<std::string>{""});
    EXPECT_FALSE(l.truncated);
    EXPECT_NEAR(l.frame_min.x, 5, 1e-12);
    EXPECT_NEAR(l.frame_max.x, 5, 1e-12);
    EXPECT_NEAR(l.frame_min.y, 7 - H, 1e-12);
    EXPECT_NEAR(l.frame_max.y, 7, 1e-12);
}

TEST(MTextLayout, WrapsWhenTheNextWordPassesTheWidth) {
    const double word = line_width("ABCD", H, 1.0);
    const double space = space_width(base_fmt());
    const double fits_two = word + space + word;
    struct Case {
        double r;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {fits_two, {"ABCD ABCD", "ABCD"}},
        {fits_two + 0.5e-9, {"ABCD ABCD", "ABCD"}},
        {fits_two - 1e-6, {"ABCD", "ABCD", "ABCD"}},
        {word * 0.5, {"ABCD", "ABCD", "ABCD"}},  // too wide alone: each overflows on its own line
        {0.0, {"ABCD ABCD ABCD"}},
        {std::numeric_limits<double>::infinity(), {"ABCD ABCD ABCD"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layout_mtext_with("ABCD ABCD ABCD", params(c.r)).line_texts, c.texts) << c.r;
    }
}

TEST(MTextLayout, SpacesCollapseAndVanishAtLineEdges) {
    const auto lines = lines_of("   a    b   \\P  c", 0.0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(item_texts(lines[0]), "[a][ ][b]");
    EXPECT_EQ(lines[0].text, "a b");
    EXPECT_EQ(lines[0].items[1].fmt, 0u);
    EXPECT_NEAR(lines[0].items[2].x, line_width("a", H, 1) + space_width(base_fmt()), 1e-12);
    EXPECT_EQ(item_texts(lines[1]), "[c]");
    EXPECT_EQ(lines[1].para, 1u);
    // A wrapped line does not start with the space that preceded its first word.
    const double r = line_width("aa", H, 1);
    const auto wrapped = lines_of("aa aa", r);
    ASSERT_EQ(wrapped.size(), 2u);
    EXPECT_EQ(item_texts(wrapped[1]), "[aa]");
    EXPECT_EQ(wrapped[1].para, 0u);
}

TEST(MTextLayout, LineTextsAndCharacterIndices) {
    const auto lines = lines_of("x\\~y 1\\S1/2;", 0.0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "x y 11/2");
    ASSERT_EQ(lines[0].items.size(), 4u);
    EXPECT_EQ(lines[0].items[2].char_index, 4u);
    EXPECT_EQ(lines[0].items[3].char_index, 5u);
    EXPECT_EQ(lines[0].chars, 8u);
}

TEST(MTextLayout, BaselinesAndLineSpacing) {
    struct Case {
        std::string_view contents;
        bool exact;
        double factor;
        double depth;  // of the last baseline
    };
    const std::vector<Case> cases = {
        {"I\\PI", false, 1.0, H + PITCH},
        {"I\\P\\H5;I", false, 1.0, H + 5.0 * 5.0 / 3.0},
        {"I\\P\\H5;I", true, 1.0, H + PITCH},
        {"\\H5;I\\PI", true, 1.0, 5.0 + PITCH},
        {"I\\PI", false, 2.0, H + 2.0 * PITCH},
        {"I\\PI", false, 10.0, H + 4.0 * PITCH},
        {"I\\PI", false, 0.1, H + 0.25 * PITCH},
        {"I\\PI", false, -1.0, H + PITCH},
        {"I\\P\\PI", false, 1.0, H + 2.0 * PITCH},
        {"\\H4;\\P\\H2.5;I", false, 1.0, 4.0 + PITCH},  // an empty line takes its break's format height
    };
    for (const auto& c : cases) {
        auto p = params();
        p.exact_spacing = c.exact;
        p.line_spacing_factor = c.factor;
        const auto l = layout_mtext_with(c.contents, p);
        EXPECT_NEAR(l.frame_min.y, -c.depth, 1e-9) << c.contents;
        EXPECT_NEAR(l.frame_max.y, 0.0, 1e-12) << c.contents;
        // "I" stands on its baseline: the lowest ink is the last baseline.
        double low = 0.0;
        for (const auto& pt : points_of(l)) low = std::min(low, pt.y);
        EXPECT_NEAR(low, -c.depth, 1e-9) << c.contents;
    }
}

TEST(MTextLayout, AttachmentMovesLinesAndFrame) {
    // Colours keep the two lines in separate pieces, so each line's shift can be checked.
    const std::string contents = "\\C1;AB\\P\\C2;ABCD";
    const double w1 = line_width("AB", H, 1);
    const double w2 = line_width("ABCD", H, 1);
    const double depth = H + PITCH;
    const auto top_left = layout_mtext_with(contents, params());
    struct Case {
        std::uint8_t attachment;
        int row, col;
    };
    const std::vector<Case> cases = {{1, 0, 0}, {0, 0, 0}, {2, 0, 1}, {3, 0, 2}, {4, 1, 0},
                                     {5, 1, 1}, {6, 1, 2}, {7, 2, 0}, {9, 2, 2}, {42, 2, 2}};
    for (const auto& c : cases) {
        const auto l = layout_mtext_with(contents, params(0.0, c.attachment));
        ASSERT_EQ(l.pieces.size(), 2u);
        const double dy = c.row * depth / 2.0;
        const double widths[] = {w1, w2};
        for (std::size_t k = 0; k < 2; ++k) {
            const auto got = points_of(l.pieces[k].shaped);
            const auto base = points_of(top_left.pieces[k].shaped);
            ASSERT_EQ(got.size(), base.size());
            const double dx = -c.col * widths[k] / 2.0;
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_NEAR(got[i].x, base[i].x + dx, 1e-9) << int(c.attachment);
                EXPECT_NEAR(got[i].y, base[i].y + dy, 1e-9) << int(c.attachment);
            }
        }
        EXPECT_NEAR(l.frame_min.x, -c.col * w2 / 2.0, 1e-9) << int(c.attachment);
        EXPECT_NEAR(l.frame_max.x, -c.col * w2 / 2.0 + w2, 1e-9) << int(c.attachment);
        EXPECT_NEAR(l.frame_max.y, dy, 1e-9) << int(c.attachment);
        EXPECT_NEAR(l.frame_min.y, dy - depth, 1e-9) << int(c.attachment);
    }
}

TEST(MTextLayout, RotationAndInsertionMapEveryPoint) {
    auto p = params(20.0, 5);
    const auto flat = layout_mtext_with("Rotate me\\Pplease", p);
    p.rotation = PI / 2;
    p.insertion = {10, -3};
    const auto turned = layout_mtext_with("Rotate me\\Pplease", p);
    const auto a = points_of(flat);
    const auto b = points_of(turned);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(b[i].x, 10 - a[i].y, 1e-9);
        EXPECT_NEAR(b[i].y, -3 + a[i].x, 1e-9);
    }
    // The frame of a quarter turn is the turned frame.
    EXPECT_NEAR(turned.frame_min.x, 10 - flat.frame_max.y, 1e-9);
    EXPECT_NEAR(turned.frame_max.y, -3 + flat.frame_max.x, 1e-9);
}

TEST(MTextLayout, ThaiWordsSplitWhereTooWideLatinStaysWhole) {
    const std::string thai = "\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A\u0E1C\u0E21\u0E0A\u0E37\u0E48\u0E2D"
                             "\u0E2A\u0E21\u0E0A\u0E32\u0E22";
    const double r = 3.0 * H;
    const auto split = layout_mtext_with(thai, params(r)).line_texts;
    EXPECT_GT(split.size(), 1u);
    std::string joined;
    for (const auto& t : split) joined += t;
    EXPECT_EQ(joined, thai);

    EXPECT_EQ(layout_mtext_with("ABCDEFGHIJKLMNOP", params(r)).line_texts.size(), 1u);
    // Narrow enough for the whole word: no split.
    EXPECT_EQ(layout_mtext_with(thai, params(1000.0)).line_texts.size(), 1u);
}

TEST(MTextLayout, SplitThaiKeepsFormatsAndStacks) {
    const Word latin = {WordSeg{TextRun{"abc"}, 0}};
    EXPECT_EQ(split_thai(latin), std::vector<Word>{latin});
    // Two Thai words with a format change inside the first and a stack after the second.
    const std::string first_a = "\u0E2A\u0E27\u0E31";
    const std::string first_b = "\u0E2A\u0E14\u0E35";
    const std::string second = "\u0E04\u0E23\u0E31\u0E1A";
    const Word word = {WordSeg{TextRun{first_a}, 0}, WordSeg{TextRun{first_b + second}, 1},
                       WordSeg{StackSeg{"1", "2", '/'}, 1}};
    const auto pieces = split_thai(word);
    ASSERT_GE(pieces.size(), 2u);
    Word rejoined;
    for (const auto& piece : pieces) {
        ASSERT_FALSE(piece.empty());
        rejoined.insert(rejoined.end(), piece.begin(), piece.end());
    }
    // Cutting only splits runs; the formats and the stack survive in order.
    std::string text0, text1;
    std::size_t stacks = 0;
    for (const auto& s : rejoined) {
        if (const auto* run = std::get_if<TextRun>(&s.seg)) {
            (s.fmt == 0 ? text0 : text1) += run->text;
        } else {
            ++stacks;
            EXPECT_EQ(s.fmt, 1u);
        }
    }
    EXPECT_EQ(text0, first_a);
    EXPECT_EQ(text1, first_b + second);
    EXPECT_EQ(stacks, 1u);
    EXPECT_TRUE(std::holds_alternative<StackSeg>(pieces.back().back().seg));
}

TEST(MTextLayout, RightToLeftLinesAreReordered) {
    struct Case {
        std::string_view contents;
        std::string order;
    };
    const std::vector<Case> cases = {
        {"\u05E9\u05DC\u05D5\u05DD 123", "[123][ ][\u05E9\u05DC\u05D5\u05DD]"},
        {"abc \u05D0\u05D1 \u05D2\u05D3 def", "[abc][ ][\u05D2\u05D3][ ][\u05D0\u05D1][ ][def]"},
        {"abc 123 def", "[abc][ ][123][ ][def]"},
    };
    for (const auto& c : cases) {
        auto lines = lines_of(c.contents, 0.0);
        reorder_bidi(lines);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(item_texts(lines[0]), c.order) << c.contents;
        double x = 0.0;
        for (const auto& item : lines[0].items) {
            EXPECT_DOUBLE_EQ(item.x, x);
            x += item.width;
        }
        EXPECT_EQ(lines[0].text, std::string(c.contents));
    }
}

TEST(MTextLayout, ParagraphDirectionComesFromItsFirstStrongLine) {
    // The first line has no strong character; the second (same paragraph) is Hebrew, so
    // the paragraph runs right to left and the digits of the first line keep their place.
    const double r = line_width("12 34 56 78", H, 1.0) + 0.01;
    auto lines = lines_of("12 34 56 78 \u05D0\u05D1 9", r);
    reorder_bidi(lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(item_texts(lines[0]), "[12][ ][34][ ][56][ ][78]");  // no right-to-left character: untouched
    EXPECT_EQ(item_texts(lines[1]), "[9][ ][\u05D0\u05D1]");
}

TEST(MTextLayout, ColourChangesStartPieces) {
    struct Case {
        std::string_view contents;
        std::vector<ColorChoice> colors;
    };
    const std::vector<Case> cases = {
        {"a\\C1;b\\C0;c", {ColorChoice{}, ColorIndex{1}, ColorChoice{}}},
        {"a\\C1;b\\C1;c", {ColorChoice{}, ColorIndex{1}}},
        {"\\c255;a b", {TrueColor{255}}},
        {"a{\\C3;b}c\\Pd", {ColorChoice{}, ColorIndex{3}, ColorChoice{}}},
    };
    for (const auto& c : cases) {
        const auto l = layout_mtext_with(c.contents, params());
        std::vector<ColorChoice> got;
        for (const auto& piece : l.pieces) got.push_back(piece.color);
        EXPECT_EQ(got, c.colors) << c.contents;
    }
}

TEST(MTextLayout, GeometryBoundDropsEverythingAfterIt) {
    // "6" is one stroke of twelve points; 400,000 of them exceed the bound of 8,000,000
    // points counted twice.
    const std::string big(400000, '6');
    const auto l = layout_mtext_with("AB " + big + " CD", params());
    EXPECT_TRUE(l.truncated);
    ASSERT_EQ(l.pieces.size(), 1u);
    const auto ab = layout_mtext_with("AB", params());
    EXPECT_EQ(points_of(l.pieces[0].shaped).size(), points_of(ab.pieces[0].shaped).size());
    EXPECT_EQ(l.line_texts.size(), 1u);
    EXPECT_EQ(l.line_texts[0].size(), big.size() + 6);
    EXPECT_FALSE(ab.truncated);
}

TEST(MTextLayout, PolylinesListStrokesThenOutlinesPieceByPiece) {
    const auto l = layout_mtext_with("A\\C1;B", params());
    std::vector<Polyline> expected;
    for (const auto& piece : l.pieces) {
        expected.insert(expected.end(), piece.shaped.lines.begin(), piece.shaped.lines.end());
        for (const auto& g : piece.shaped.outlines) expected.insert(expected.end(), g.begin(), g.end());
    }
    EXPECT_EQ(l.polylines, expected);
    EXPECT_EQ(l.pieces.size(), 2u);
}

TEST(MTextLayout, UnusableParametersAreReplaced) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto bad = params();
    bad.height = nan;
    bad.rotation = std::numeric_limits<double>::infinity();
    bad.width_factor = -2;
    bad.oblique = nan;
    bad.reference_width = -5;
    auto good = params();
    good.height = 1.0;
    const auto a = layout_mtext_with("Some text\\Pmore", bad);
    const auto b = layout_mtext_with("Some text\\Pmore", good);
    EXPECT_EQ(a.polylines, b.polylines);
    EXPECT_EQ(a.frame_min, b.frame_min);
    EXPECT_EQ(a.frame_max, b.frame_max);
}

TEST(MTextLayout, NeededOnlyForParagraphCodesTabsOrColumns) {
    EXPECT_FALSE(para::needed("plain \\P text \\H2;", params()));
    EXPECT_TRUE(para::needed("a\tb", params()));
    EXPECT_TRUE(para::needed("\\pxi1;a", params()));
    auto p = params();
    p.columns = MTextColumns{};
    EXPECT_TRUE(para::needed("plain", p));
}

}  // namespace
}  // namespace quorvane::fonts::mtext
