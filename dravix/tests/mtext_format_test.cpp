#include <gtest/gtest.h>

#include "dravix/entities/mtext_format/parser.hpp"

namespace dravix::mtext_format {
namespace {

std::vector<std::string> paragraph_texts(const MTextDocument& d) {
    std::vector<std::string> out;
    for (const auto& p : d.paragraphs) out.push_back(p.to_plain_text());
    return out;
}

TEST(MTextFormat, ParagraphsAndLiteralCharacters) {
    const struct {
        std::string_view text;
        std::vector<std::string> paragraphs;
    } cases[] = {
        {"", {}},
        {"abc", {"abc"}},
        {"A\\PB", {"A", "B"}},
        {"A\\P", {"A"}},
        {"A\\P\\PB", {"A", "", "B"}},
        {"A\r\nB", {"A ", "B"}},
        {"A^JB^Ic^M", {"A", "B\tc"}},
        {"^", {"^"}},
        {"%%c%%d%%p", {"\u00D8\u00B0\u00B1"}},
        {"100%%%", {"100%"}},
        {"5%%%%", {"5%"}},
        {"%%x", {"%%x"}},
        {"%%\\P", {"%%\\P"}},
        {"50%%", {"50"}},
        {"\\Z\\5", {"\\Z\\5"}},
        {"end\\", {"end\\"}},
        {"a\\\\b\\{c\\}\\;", {"a\\b{c};"}},
        {"\\U+00e9t\\U+D800x\\U+", {"\u00E9tx"}},
        {"\\M+1955C", {"\u8868"}},
        {"\\M+1", {"\\M+1"}},
        {"\\Xa\\Bskipped;b\\tgone", {"ab"}},
    };
    for (const auto& c : cases) EXPECT_EQ(paragraph_texts(parse_mtext(c.text, false)), c.paragraphs) << c.text;

    const auto column = parse_mtext("A\\NB", false);
    ASSERT_EQ(column.paragraphs.size(), 2u);
    EXPECT_TRUE(column.paragraphs[1].column_break);
    EXPECT_FALSE(column.paragraphs[0].column_break);
    EXPECT_EQ(parse_mtext("A\\PB", false).to_plain_text(), "A\nB");
}

TEST(MTextFormat, SpansSplitAtCodesAndMergeOnRequest) {
    const auto split = parse_mtext("A\\~B", false);
    ASSERT_EQ(split.paragraphs[0].spans.size(), 2u);
    EXPECT_EQ(split.paragraphs[0].spans[1].text, "\u00A0B");
    const auto merged = parse_mtext("A\\~B", true);
    ASSERT_EQ(merged.paragraphs[0].spans.size(), 1u);
    EXPECT_EQ(merged.paragraphs[0].spans[0].text, "A\u00A0B");

    const auto braces = parse_mtext("{\\H2x;A}B}", false);
    const auto& spans = braces.paragraphs[0].spans;
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].properties.height, (MTextHeight{MTextHeight::Relative, 2}));
    EXPECT_FALSE(spans[1].properties.height);
    EXPECT_EQ(spans[1].text, "B");
}

SpanProperties last_props(std::string_view text) {
    const auto d = parse_mtext(text, false);
    return d.paragraphs.back().spans.back().properties;
}

TEST(MTextFormat, CharacterProperties) {
    EXPECT_EQ(last_props("\\H2;\\H0.5x;A").height, (MTextHeight{MTextHeight::Absolute, 1}));
    EXPECT_EQ(last_props("\\H-3;A").height, (MTextHeight{MTextHeight::Absolute, 3}));
    EXPECT_EQ(last_props("\\W2;\\w1.5x;A").width_factor, 3.0);
    EXPECT_EQ(last_props("\\T-0.5;A").tracking, -0.5);
    EXPECT_EQ(last_props("\\Q-15;A").oblique_angle, -15.0);
    EXPECT_EQ(last_props("\\A1;A").alignment, CharacterAlignment::Center);
    EXPECT_EQ(last_props("\\A 2;A").alignment, CharacterAlignment::Bottom);
    EXPECT_EQ(last_props("\\L\\K\\OA\\oB").decorations, SpanProperties::UNDERLINE | SpanProperties::STRIKETHROUGH);
    EXPECT_EQ(last_props("\\b1;A").decorations, SpanProperties::STRIKETHROUGH);

    const struct {
        std::string_view text;
        std::optional<MTextColor> color, secondary;
        std::string plain;
    } colors[] = {
        {"\\C1;Red", MTextColor{MTextColor::Index, 1}, std::nullopt, "Red"},
        {"\\C0;A", MTextColor{MTextColor::ByBlock, 0}, std::nullopt, "A"},
        {"\\C256;A", MTextColor{MTextColor::ByLayer, 0}, std::nullopt, "A"},
        {"\\C300;A", std::nullopt, std::nullopt, "A"},
        {"\\C1;5;X", MTextColor{MTextColor::Index, 1}, MTextColor{MTextColor::Index, 5}, "X"},
    };
    for (const auto& c : colors) {
        const auto d = parse_mtext(c.text, true);
        EXPECT_EQ(d.paragraphs[0].spans.back().properties.color, c.color) << c.text;
        EXPECT_EQ(d.paragraphs[0].spans.back().properties.secondary_color, c.secondary) << c.text;
        EXPECT_EQ(d.to_plain_text(), c.plain) << c.text;
    }
    const auto tc = last_props("\\C3;\\c16711850;A");
    EXPECT_EQ(tc.true_color, (std::array<std::uint8_t, 3>{0xAA, 0x00, 0xFF}));
    EXPECT_FALSE(tc.color);
}

TEST(MTextFormat, Fonts) {
    const auto f = last_props("\\fArial|b1|i0|c0|p34;A").font;
    ASSERT_TRUE(f);
    EXPECT_EQ(f->name, "Arial");
    EXPECT_TRUE(f->bold && f->bold_given && !f->italic && f->italic_given);
    EXPECT_EQ(f->charset, 0);
    EXPECT_EQ(f->pitch, 34);
    EXPECT_TRUE(f->extra_fields.empty());
    EXPECT_EQ(last_props("\\fArial|z9;A").font->extra_fields, std::vector<std::string>{"z9"});
    EXPECT_FALSE(last_props("\\f;A").font);
    EXPECT_EQ(last_props("\\FNtxt.shx;A").font->name, "txt.shx");
    EXPECT_EQ(last_props("\\F simplex | b1;A").font->name, "simplex");
}

TEST(MTextFormat, Stacking) {
    const struct {
        std::string_view text;
        StackingData stack;
        std::string plain;
    } cases[] = {
        {"\\S1/2;", {"1", "2", StackType::Horizontal}, "1/2"},
        {"\\S1^ 2;", {"1", "2", StackType::Tolerance}, "1 2"},
        {"\\S1/2/3;", {"1", "2/3", StackType::Horizontal}, "1/2/3"},
        {"\\S3#4;", {"3", "4", StackType::Diagonal}, "3/4"},
        {"\\S12;", {"12", "", StackType::Horizontal}, "12/"},
    };
    for (const auto& c : cases) {
        const auto d = parse_mtext(c.text, true);
        ASSERT_EQ(d.paragraphs.size(), 1u) << c.text;
        EXPECT_EQ(d.paragraphs[0].spans[0].stacking, c.stack) << c.text;
        EXPECT_EQ(d.to_plain_text(), c.plain) << c.text;
    }
}

TEST(MTextFormat, ParagraphProperties) {
    const auto d = parse_mtext("\\pxi-2,l5,qc,t10,c20,d.30;Text", false);
    ASSERT_EQ(d.paragraphs.size(), 1u);
    const auto& p = d.paragraphs[0];
    EXPECT_EQ(p.indent, -2.0);
    EXPECT_EQ(p.left_margin, 5.0);
    EXPECT_EQ(p.alignment, ParagraphAlignment::Center);
    EXPECT_EQ(p.tab_stops, (std::vector<TabStop>{{TabStop::Left, 10}, {TabStop::Center, 20},
                                                 {TabStop::DecimalWithSeparator, 30, U'.'}}));
    const auto s = parse_mtext("\\pxsm1.5,r-1,b2,td,4,R8;A", false).paragraphs[0];
    EXPECT_EQ(s.line_spacing, (MTextLineSpacing{MTextLineSpacing::Multiple, 1.5}));
    EXPECT_FALSE(s.right_margin);
    EXPECT_EQ(s.space_before, 2.0);
    EXPECT_EQ(s.tab_stops, (std::vector<TabStop>{{TabStop::DecimalWithSeparator, 4, U','}, {TabStop::Right, 8}}));

    const auto reset = parse_mtext("{\\H2;\\p;A}", false);
    ASSERT_EQ(reset.paragraphs.size(), 2u);
    EXPECT_TRUE(reset.paragraphs[0].spans.empty());
    EXPECT_EQ(reset.paragraphs[1].spans[0].text, ";A");
    EXPECT_FALSE(reset.paragraphs[1].spans[0].properties.height);
}

}  // namespace
}  // namespace dravix::mtext_format
