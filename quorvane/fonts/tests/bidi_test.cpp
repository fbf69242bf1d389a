#include "quorvane/fonts/bidi.hpp"

#include <gtest/gtest.h>

#include <set>

namespace quorvane::fonts::bidi {
namespace {

constexpr char32_t ALEF = 0x0627, BEH = 0x0628, LAM = 0x0644, FATHA = 0x064E;
constexpr char32_t TATWEEL = 0x0640, ZWJ = 0x200D, ALEF_MAKSURA = 0x0649;

TEST(BidiRuns, HebrewBetweenLatinWords) {
    // a b ' ' alef bet gimel ' ' c d
    std::u32string text = U"ab \u05D0\u05D1\u05D2 cd";
    struct Case {
        std::uint8_t base;
        std::vector<VisualRun> runs;
    };
    const Case cases[] = {
        {LTR, {{0, 3, false}, {3, 6, true}, {6, 9, false}}},
        // In a right-to-left paragraph the blanks side with it, and the runs come reversed.
        {RTL, {{7, 9, false}, {2, 7, true}, {0, 2, false}}},
        // The first strong character is Latin.
        {AUTO, {{0, 3, false}, {3, 6, true}, {6, 9, false}}},
    };
    for (const auto& c : cases) EXPECT_EQ(visual_runs(text, c.base), c.runs) << int(c.base);
    EXPECT_TRUE(visual_runs(std::u32string_view{}, LTR).empty());
}

TEST(BidiRuns, AutomaticDirectionFollowsFirstStrongCharacter) {
    std::u32string text = U"\u05D0\u05D1 ab";
    std::vector<VisualRun> expect{{3, 5, false}, {0, 3, true}};
    EXPECT_EQ(visual_runs(text, AUTO), expect);
    // Characters beyond Unicode or surrogates are taken as U+FFFD instead of failing.
    std::u32string odd{U'a', char32_t(0xD800), char32_t(0x110000)};
    EXPECT_EQ(visual_runs(odd, LTR), (std::vector<VisualRun>{{0, 3, false}}));
}

TEST(BidiBase, FirstStrongOutsideIsolates) {
    struct Case {
        const char* text;
        std::uint8_t expect;
    };
    const Case cases[] = {
        {"\u2067abc\u2069\u0628\u0627", RTL},  // RLI, Latin, PDI, then Arabic
        {"\u2066\u0628\u2069x", LTR},           // LRI, Arabic, PDI, then Latin
        {"\u2069\u05D0", RTL},                  // a PDI without opener does not go below 0
        {"123 456", 2},
        {"", 2},
        {"abc", LTR},
        {"12 \u05D0 b", RTL},
        {"\u202Eabc", LTR},  // embeddings and overrides are not isolates
    };
    for (const auto& c : cases) EXPECT_EQ(base_rtl(std::string_view(c.text)), c.expect) << c.text;
}

TEST(BidiLevels, OneLevelPerCharacter) {
    EXPECT_EQ(char_levels("a\u05D0b", LTR), (std::vector<std::uint8_t>{0, 1, 0}));
    EXPECT_EQ(char_levels("a\u05D0b", RTL), (std::vector<std::uint8_t>{2, 1, 2}));
    EXPECT_EQ(char_levels("\u05D0 1", AUTO), (std::vector<std::uint8_t>{1, 1, 2}));
    // A tab (segment separator) goes back to the paragraph level, between Latin letters too.
    EXPECT_EQ(char_levels("a\tb", RTL), (std::vector<std::uint8_t>{2, 1, 2}));
    // A character outside the basic plane is one character; a bad byte counts as one.
    EXPECT_EQ(char_levels("\U0001F600a\xFF", LTR).size(), 3u);
    EXPECT_TRUE(char_levels("", RTL).empty());
}

TEST(BidiJoining, JoiningTypes) {
    const std::pair<char32_t, Jt> cases[] = {
        {BEH, Jt::D},     {ALEF, Jt::R},        {TATWEEL, Jt::C}, {ZWJ, Jt::C},
        {FATHA, Jt::T},   {0x0301, Jt::T},      {U'a', Jt::U},    {0x0621, Jt::U},
        {0x06CC, Jt::D},  {0x06D3, Jt::R},      {0x06D4, Jt::U},  {0x077F, Jt::D},
        {ALEF_MAKSURA, Jt::D},
    };
    for (auto [c, jt] : cases) EXPECT_EQ(joining_type(c), jt) << std::hex << unsigned(c);
}

TEST(BidiJoining, ContextualForms) {
    using F = std::optional<Form>;
    const F I = Form::Isolated, Fi = Form::Final, In = Form::Initial, M = Form::Medial, none;
    struct Case {
        std::u32string chars;
        std::vector<F> forms;
    };
    const Case cases[] = {
        {{BEH, BEH, BEH}, {In, M, Fi}},
        {{BEH, ALEF}, {In, Fi}},
        {{ALEF, BEH}, {I, I}},          // alef never joins the next letter
        {{ALEF, BEH, BEH}, {I, In, Fi}},
        {{BEH, FATHA, BEH}, {In, none, Fi}},  // a mark does not break the joining
        {{U' ', BEH}, {none, I}},
        {{TATWEEL, BEH}, {none, Fi}},
        {{BEH, ZWJ}, {In, none}},
        {{ALEF_MAKSURA, BEH}, {In, Fi}},
    };
    for (const auto& c : cases) EXPECT_EQ(joining_forms(c.chars), c.forms);
}

TEST(BidiJoining, PresentationFormOfOneLetter) {
    struct Case {
        char32_t letter;
        Form form;
        std::optional<char32_t> expect;
    };
    const Case cases[] = {
        {ALEF_MAKSURA, Form::Initial, 0xFEEF},  // two forms: initial takes the isolated one
        {ALEF_MAKSURA, Form::Medial, 0xFEF0},
        {ALEF, Form::Final, 0xFE8E},
        {BEH, Form::Medial, 0xFE92},
        {0x06CC, Form::Initial, 0xFBFE},
        {0x0621, Form::Isolated, 0xFE80},
        {0x0621, Form::Final, std::nullopt},  // hamza has one form only
        {U'a', Form::Isolated, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(presentation_form(c.letter, c.form), c.expect);
}

TEST(BidiJoining, PresentationFormsWithLamAlef) {
    struct Case {
        std::u32string chars;
        std::set<char32_t> glyphs;  // what the face has
        std::vector<PresChar> expect;
    };
    const std::set<char32_t> all{0xFEFB, 0xFEFC, 0xFE91, 0xFE92, 0xFEDD, 0xFEDF, 0xFE8E};
    const Case cases[] = {
        {{LAM, ALEF}, {0xFEFB}, {{0xFEFB, 0}}},
        // The mark follows the ligature with its own index.
        {{LAM, FATHA, ALEF}, {0xFEFB}, {{0xFEFB, 0}, {FATHA, 1}}},
        // A lam joined on its right takes the final ligature.
        {{BEH, LAM, ALEF}, all, {{0xFE91, 0}, {0xFEFC, 1}}},
        // Without the ligature the letters take their own forms.
        {{LAM, ALEF}, {0xFEDF, 0xFE8E}, {{0xFEDF, 0}, {0xFE8E, 1}}},
        {{LAM, ALEF}, {}, {{LAM, 0}, {ALEF, 1}}},
        {{LAM}, all, {{0xFEDD, 0}}},
        {{LAM, U'a'}, all, {{0xFEDD, 0}, {U'a', 1}}},
    };
    for (const auto& c : cases) {
        auto has = [&](char32_t ch) { return c.glyphs.count(ch) > 0; };
        EXPECT_EQ(presentation_forms(c.chars, has), c.expect);
    }
}

}  // namespace
}  // namespace quorvane::fonts::bidi
