#include "quorvane/engine/mtext_edit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "ostrel/base/utf8.hpp"

namespace quorvane::engine::mtext_edit {
namespace {

std::string written(std::string_view contents, std::optional<double> base = std::nullopt) {
    return Formatted::parse(contents, base).model.to_contents();
}

CharFmt index_color(std::uint16_t i) {
    CharFmt f;
    f.color = CharColor::index(i);
    return f;
}

CharFmt bold() {
    CharFmt f;
    f.bold = true;
    return f;
}

std::string repeat(std::string_view s, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

TEST(MTextModel, ContentsTheModelCarryWriteBackUnchanged) {
    const char* cases[] = {
        "",
        "ab\\Pcd",
        "{\\H2.5;a}b",
        "{\\H2x;a}",
        "{\\fArial|b1|i0;a}b",
        "{\\L\\O\\C7;ab}{\\c255;c}",
        "{\\L\\Bfoo;a}",  // an unknown code stays in its group
        "x\\S1/2;y\\A1;z\\~\\K\\N",
        "a\\\\b\\{c\\}",
        "\\pxi-3,l3,t3;a\\Pb",
        "x\xEE\x80\x80y\\~\xEE\x80\x81",  // literal U+E000 and U+E001 beside a real code
    };
    for (const char* c : cases) EXPECT_EQ(written(c, 2.5), c) << c;
}

TEST(MTextModel, ContentsTheModelNormaliseWriteBackInItsOwnForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"ab\ncd", "ab\\Pcd"},
        {"a\r\nb", "a\\Pb"},
        {"{\\H2x;{\\H1.5x;a}}", "{\\H3x;a}"},
        {"{\\fArial|b1|i0|c0|p34;a}", "{\\fArial|b1|i0;a}"},
        {"{\\Fromans.shx;a}", "{\\fromans.shx|b0|i0;a}"},
        {"{\\f|b1;a}", "a"},  // no font name: nothing changes
        {"a}b", "ab"},
        {"ab\\", "ab"},
        {"{\\H0;a}{\\H-1;b}{\\H1000000;c}{\\H0x;d}", "abcd"},
        {"{\\C0;a}{\\C256;b}{\\C7;\\C256;c}{\\C+7;d}", "abc{\\C7;d}"},
        {"{\\c16777216;a}{\\c-5;b}{\\c;c}", "{\\c0;a}bc"},
        {"\\pxqc;a\\Pb", "\\pxi0,l0,qc;a\\Pb"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(written(in), out) << in;
}

TEST(MTextModel, HeightCodesSetAbsoluteOrRelativeHeights) {
    auto f = Formatted::parse("{\\H2x;a}", 2.5).model.formats.at(0);
    EXPECT_EQ(f.rel_height, 2.0);
    EXPECT_EQ(f.height, 5.0);
    f = Formatted::parse("{\\H2;\\H1.5x;a}", 2.5).model.formats.at(0);
    EXPECT_EQ(f.height, 3.0);
    EXPECT_FALSE(f.rel_height);
    f = Formatted::parse("{\\H2.5;a}", std::nullopt).model.formats.at(0);
    EXPECT_EQ(f.height, 2.5);
}

TEST(MTextModel, UnknownCodesTravelAsOneMarkerEach) {
    const auto m = Formatted::parse("\\Kab;{\\Bfoo;c}\\S1^2;", std::nullopt).model;
    EXPECT_EQ(m.codes, (std::vector<std::string>{"\\K", "\\Bfoo;", "\\S1^2;"}));
    EXPECT_EQ(m.text, "\uE000ab;\uE001c\uE002");
    EXPECT_EQ(m.formats.size(), 7u);
}

TEST(MTextModel, EmptyContentsGiveOneEmptyParagraph) {
    const auto [m, fits] = Formatted::parse("", std::nullopt);
    EXPECT_TRUE(fits);
    EXPECT_EQ(m.text, "");
    EXPECT_EQ(m.paras.size(), 1u);
    EXPECT_EQ(m.to_contents(), "");
}

TEST(MTextModel, LimitsKeepAUsableModelThatDoesNotFit) {
    auto p = Formatted::parse(repeat("\\~", 1001), std::nullopt);
    EXPECT_FALSE(p.fits);
    EXPECT_EQ(p.model.codes.size(), 1000u);

    // The 65th group overflows; its closing brace is absorbed, so underline stays on.
    p = Formatted::parse(repeat("{", 65) + "\\L}a", std::nullopt);
    EXPECT_FALSE(p.fits);
    EXPECT_TRUE(p.model.formats.at(0).underline);

    p = Formatted::parse(repeat("\\P", 20000), std::nullopt);
    EXPECT_FALSE(p.fits);
    EXPECT_EQ(p.model.paras.size(), 20000u);

    const std::string full(100000, 'a');
    EXPECT_TRUE(Formatted::fits(full + "{}\r"));
    p = Formatted::parse(full + "b", std::nullopt);
    EXPECT_FALSE(p.fits);
    EXPECT_EQ(p.model.formats.size(), 100000u);
    EXPECT_FALSE(Formatted::fits(full + "\\L"));
}

TEST(MTextModel, WhatTheModelLosesShowsAsAChange) {
    EXPECT_TRUE(Formatted::fits("a\nb}"));
    EXPECT_TRUE(Formatted::leaves_unchanged("a\nb}", std::nullopt, "a\nb}"));
    EXPECT_TRUE(Formatted::leaves_unchanged("a\nb}", std::nullopt, "a\\Pb"));
    EXPECT_FALSE(Formatted::leaves_unchanged("a\nb}", std::nullopt, "a\\Pc"));
}

TEST(MTextModel, ADefaultParagraphAfterACodedOneIsWrittenWithItsCode) {
    auto m = Formatted::parse("\\pxqc;a\\Pb", std::nullopt).model;
    m.paras.at(1) = ParaProps{};
    EXPECT_EQ(m.to_contents(), "\\pxi0,l0,qc;a\\P\\pxi0,l0;b");
}

TEST(MTextModel, TrimWritesFourDecimalsAtMost) {
    const std::pair<double, const char*> cases[] = {
        {2.5, "2.5"}, {3, "3"}, {1.23456, "1.2346"}, {0.00004, "0"}, {-0.00001, "-0"}, {100, "100"}};
    for (const auto& [v, s] : cases) EXPECT_EQ(trim(v), s) << v;
}

// "ก่" is two characters (a consonant and a tone mark), each CJK letter one: three
// bytes each, but one position each in the model.
TEST(MTextModel, PositionsCountCharactersInThaiAndCjk) {
    auto m = Formatted::parse("{\\C1;ก่}ข\\P中文", std::nullopt).model;
    ASSERT_EQ(m.formats.size(), 6u);
    EXPECT_EQ(m.formats[1], index_color(1));
    EXPECT_EQ(m.formats[2], CharFmt{});
    EXPECT_EQ(m.paras_of(4, 4), std::make_pair(std::size_t{1}, std::size_t{2}));
    EXPECT_EQ(m.paras_of(0, 3), std::make_pair(std::size_t{0}, std::size_t{1}));

    ASSERT_TRUE(m.set_text("ก่ข\n中字文", bold()));
    ASSERT_EQ(m.formats.size(), 7u);
    EXPECT_EQ(m.formats[5], bold());
    EXPECT_EQ(m.formats[6], CharFmt{});
    EXPECT_EQ(m.to_contents(), "{\\C1;ก่}ข\\P中{\\fArial|b1|i0;字}文");

    m.add_tab(5, 5, TabKind::Left, 4.0);
    EXPECT_TRUE(m.paras[0].tabs.empty());
    EXPECT_EQ(m.paras[1].tabs.size(), 1u);
}


// A model of the given text with one paragraph record per paragraph whose left
// indent numbers it (1, 2, ...), and every character in its own colour index.
Formatted numbered(std::string_view text) {
    Formatted m;
    m.paras.clear();
    m.paras.emplace_back();
    m.paras.back().left_indent = 1;
    std::uint16_t i = 0;
    for (const char32_t c : ostrel::base::to_utf32(text)) {
        m.push_char(c, index_color(++i));
        if (c == '\n') {
            m.paras.emplace_back();
            m.paras.back().left_indent = static_cast<double>(m.paras.size());
        }
    }
    return m;
}

std::vector<double> indents(const Formatted& m) {
    std::vector<double> out;
    for (const auto& p : m.paras) out.push_back(p.left_indent);
    return out;
}

std::vector<std::uint32_t> colors(const Formatted& m) {
    std::vector<std::uint32_t> out;
    for (const auto& f : m.formats) out.push_back(f.bold ? 0 : f.color.value);
    return out;
}

TEST(MTextEdit, SetTextPlacesTheChangeAfterTheCommonPrefix) {
    auto m = numbered("abcd");
    EXPECT_TRUE(m.set_text("abcd", bold()));
    EXPECT_EQ(colors(m), (std::vector<std::uint32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(m.set_text("abXcd", bold()));
    EXPECT_EQ(colors(m), (std::vector<std::uint32_t>{1, 2, 0, 3, 4}));

    m = numbered("aa");
    EXPECT_TRUE(m.set_text("aaa", bold()));
    EXPECT_EQ(colors(m), (std::vector<std::uint32_t>{1, 2, 0}));
    m = numbered("aaa");
    EXPECT_TRUE(m.set_text("aa", bold()));
    EXPECT_EQ(colors(m), (std::vector<std::uint32_t>{1, 2}));
}

TEST(MTextEdit, SetTextKeepsOneRecordPerParagraph) {
    // Deleting "\nb\n" removes the paragraphs that began after the two line feeds.
    auto m = numbered("a\nb\nc\nd");
    EXPECT_TRUE(m.set_text("ac\nd", bold()));
    EXPECT_EQ(indents(m), (std::vector<double>{1, 4}));
    EXPECT_EQ(colors(m), (std::vector<std::uint32_t>{1, 5, 6, 7}));

    // Pasting three line feeds into paragraph 2 copies its record three times.
    m = numbered("a\nb\nc");
    EXPECT_TRUE(m.set_text("a\nb\ncx\ny\nz\nw", bold()));
    EXPECT_EQ(indents(m), (std::vector<double>{1, 2, 3, 3, 3, 3}));
    EXPECT_EQ(m.formats.size(), 12u);

    m = numbered("a\nb");
    EXPECT_TRUE(m.set_text("", bold()));
    EXPECT_EQ(indents(m), (std::vector<double>{1}));
    EXPECT_TRUE(m.formats.empty());
}

TEST(MTextEdit, SetTextRefusesTextsOverTheLimits) {
    auto m = numbered("ab");
    EXPECT_FALSE(m.set_text(std::string(100001, 'a'), bold()));
    EXPECT_FALSE(m.set_text(std::string(20000, '\n'), bold()));
    EXPECT_EQ(m.text, "ab");
    EXPECT_EQ(colors(m), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_TRUE(m.set_text(std::string(19999, '\n'), bold()));
    EXPECT_EQ(m.paras.size(), 20000u);
}

TEST(MTextEdit, ParasOfFindsTheParagraphsASelectionTouches) {
    const auto m = numbered("ab\ncd\nef");
    const std::tuple<std::size_t, std::size_t, std::size_t, std::size_t> cases[] = {
        {0, 0, 0, 1}, {4, 4, 1, 2}, {1, 4, 0, 2}, {4, 1, 1, 2},  // the start decides the first
        {0, 3, 0, 2},  // ends just after a line feed
        {50, 60, 2, 3}, {2, 2, 0, 1},
    };
    for (const auto& [s, e, first, past] : cases) {
        EXPECT_EQ(m.paras_of(s, e), std::make_pair(first, past)) << s << ".." << e;
    }
}

TEST(MTextEdit, AddTabKeepsStopsOrderedAndDistinct) {
    auto m = numbered("ab\ncd");
    m.add_tab(0, 0, TabKind::Left, 10);
    m.add_tab(0, 0, TabKind::Right, 10.0000005);
    m.add_tab(0, 0, TabKind::Center, 5);
    m.add_tab(0, 0, TabKind::Left, -1);
    m.add_tab(0, 0, TabKind::Left, 1000001);
    m.add_tab(0, 0, TabKind::Left, std::nan(""));
    const std::vector<fonts::mtext::para::TabStop> want{{5, TabKind::Center}, {10, TabKind::Left}};
    EXPECT_EQ(m.paras[0].tabs, want);
    EXPECT_TRUE(m.paras[1].tabs.empty());

    for (int i = 0; i < 70; ++i) m.add_tab(0, 5, TabKind::Left, 20.0 + i);
    EXPECT_EQ(m.paras[0].tabs.size(), 64u);
    EXPECT_EQ(m.paras[1].tabs.size(), 64u);
}

TEST(MTextEdit, MakeListLabelsTheSelectedParagraphs) {
    auto m = numbered("a\nb\nc\nd");
    m.make_list(2, 4, ListStyle::Number, 0);
    EXPECT_EQ(m.text, "a\n1.\tb\n2.\tc\nd");
    // The label and tab take the format of the paragraph's first character.
    EXPECT_EQ(colors(m), (std::vector<std::uint32_t>{1, 2, 3, 3, 3, 3, 4, 5, 5, 5, 5, 6, 7}));
    ParaProps list;
    list.tabs.push_back({3, TabKind::Left});
    list.first_indent = -3;
    list.left_indent = 3;
    EXPECT_EQ(m.paras[1], list);
    EXPECT_EQ(m.paras[2], list);
    EXPECT_EQ(m.paras[3].left_indent, 4);

    m = numbered(repeat("x\n", 26) + "x");
    m.make_list(0, 100, ListStyle::LowerLetter, 7.5);
    EXPECT_TRUE(m.text.ends_with("\naa.\tx"));
    EXPECT_EQ(m.paras[26].left_indent, 7.5);

    Formatted empty;
    empty.make_list(0, 0, ListStyle::Bullet, -1);
    EXPECT_EQ(empty.text, "\u2022\t");
    EXPECT_EQ(empty.formats, std::vector<CharFmt>(2));

    // An empty last paragraph takes the format of the text's last character.
    m = numbered("a\n");
    m.make_list(2, 2, ListStyle::UpperLetter, 1);
    EXPECT_EQ(m.text, "a\nA.\t");
    EXPECT_EQ(colors(m), (std::vector<std::uint32_t>{1, 2, 2, 2, 2}));
}

TEST(MTextEdit, MakeListGivesUpPastTheCharacterLimit) {
    auto m = Formatted::parse(std::string(99999, 'a'), std::nullopt).model;
    m.make_list(0, 0, ListStyle::Number, 3);
    EXPECT_EQ(m.formats.size(), 99999u);
    EXPECT_EQ(m.paras[0], ParaProps{});
}

}  // namespace
}  // namespace quorvane::engine::mtext_edit
