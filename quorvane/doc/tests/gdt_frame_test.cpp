#include "quorvane/doc/gdt/gdt_frame.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "quorvane/doc/gdt/gdt_symbol.hpp"
#include "quorvane/doc/gdt/gdt_symbol_data.hpp"

namespace quorvane::doc::gdt {
namespace {

// Rows as text: cells between '|', rows separated by " / ", symbols by their
// name in capitals and texts in angle quotes.
std::string show(const std::vector<GdtRow>& rows) {
    std::string out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r > 0) out += " / ";
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (c > 0) out += "|";
            for (const GdtRun& run : rows[r][c]) {
                if (const auto* t = std::get_if<GdtRun::Text>(&run.value)) {
                    out += "\u2039" + t->text + "\u203A";
                } else {
                    std::string name{symbol_name(std::get<GdtRun::Symbol>(run.value).symbol)};
                    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                    out += name;
                }
            }
        }
    }
    return out;
}

std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(GdtSymbolTest, TableAndParse) {
    ASSERT_EQ(data::SYMBOLS.size(), GDT_SYMBOL_COUNT);
    ASSERT_EQ(data::DRAWINGS.size(), GDT_SYMBOL_COUNT);
    std::string letters;
    for (std::size_t i = 0; i < GDT_SYMBOL_COUNT; ++i) {
        EXPECT_EQ(static_cast<std::size_t>(data::SYMBOLS[i].symbol), i);
        EXPECT_EQ(static_cast<std::size_t>(data::DRAWINGS[i].symbol), i);
        const auto s = static_cast<GdtSymbol>(i);
        letters += symbol_letter(s);
        EXPECT_EQ(symbol_of_letter(static_cast<char32_t>(symbol_letter(s))), s);
        EXPECT_EQ(parse_symbol(symbol_name(s)), s);
    }
    EXPECT_EQ(letters, "jrifbagceudkhtnmlsp");
    for (char32_t c : {U'o', U'q', U'v', U'w', U'x', U'y', U'z', U'J', U'0'}) EXPECT_EQ(symbol_of_letter(c), std::nullopt);

    struct Case {
        const char* name;
        std::optional<GdtSymbol> symbol;
    };
    const std::vector<Case> cases{
        {"Surface Profile", GdtSymbol::SurfaceProfile},
        {"surface-profile", GdtSymbol::SurfaceProfile},
        {"SURFACE_PROFILE", GdtSymbol::SurfaceProfile},
        {"Profile of a surface", GdtSymbol::SurfaceProfile},
        {"True Position", GdtSymbol::Position},
        {"true_position", GdtSymbol::Position},
        {"POS", GdtSymbol::Position},
        {"%%C", GdtSymbol::Diameter},
        {"\u00D8", GdtSymbol::Diameter},  // the capital takes the full lower-casing
        {"\u2300", GdtSymbol::Diameter},
        {"M", GdtSymbol::Mmc},
        {"coaxiality", GdtSymbol::Concentricity},
        {"pos\t", std::nullopt},
        {"p", std::nullopt},
        {"", std::nullopt},
        {"x", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_symbol(c.name), c.symbol) << c.name;
}

TEST(GdtFrameTest, Parse) {
    struct Case {
        std::string text;
        std::string rows;
    };
    const std::string r9 = repeat("r^J", 9) + "end";
    const std::vector<Case> cases{
        {"", ""},
        {"A%%vB%%vC", "‹A›|‹B›|‹C›"},
        {"A%%v", "‹A›|"},
        {"{\\Fgdt;j}%%v{\\Fgdt;n}0.5{\\Fgdt;m}%%vA", "POSITION|DIAMETER‹0.5›MMC|‹A›"},
        {"{\\fGDT|b0|i0;j}%%v{\\fGDT|b0|i0;n}0.5{\\fGDT|b0|i0;m}%%vA", "POSITION|DIAMETER‹0.5›MMC|‹A›"},
        {"\\Fgd;j", "‹j›"},
        {"\\F gdtxyz ;j", "POSITION"},
        {"\\Fgdt;J1.5", "‹J1.5›"},
        {"\\Fgdt;jvwxoqJ", "POSITION‹vwxoqJ›"},
        {"{\\Fgdt;}jk", "‹jk›"},
        {"{\\Fgdt;{j}k}l", "POSITIONLINEPROFILE‹l›"},
        {"\\Fgdt;}j", "‹j›"},
        {"\\Fgdt;j%%vk", "POSITION|LINEPROFILE"},  // the font carries across cells
        {"%%%", "‹%›"},
        {"%%C5", "DIAMETER‹5›"},
        {"%%d%%p", "‹°±›"},
        {"%%X", "‹%%x›"},
        {"a%%", "‹a›"},
        {"a%", "‹a%›"},
        {"%%%%%", "‹%›"},
        {"a\\~b", "‹a b›"},
        {"a\\\\b", "‹a\\b›"},
        {"a\\{b\\}c", "‹a{b}c›"},
        {"a\\Xb", "‹a\\Xb›"},
        {"a\\Lb\\lc", "‹abc›"},
        {"a\\H2.5x;b\\C1;c\\W0.8;d", "‹abcd›"},
        {"a\\H2.5", "‹a›"},
        {"a\\Fgdt", "‹a›"},
        {"a\\", "‹a›"},
        {"A\rB", "‹AB›"},
        {"A^xB", "‹A^xB›"},
        {"A^JB", "‹A› / ‹B›"},
        {"A^jB", "‹A› / ‹B›"},
        {"A\\PB", "‹A› / ‹B›"},
        {"A\nB", "‹A› / ‹B›"},
        {r9, "‹r› / ‹r› / ‹r› / ‹r› / ‹r› / ‹r› / ‹r› / ‹r›"},
        {repeat("%%v", 13), "|||||||||||"},
        {"1%%v2%%v3%%v4%%v5%%v6%%v7%%v8%%v9%%v10%%v11%%v12%%v13", "‹1›|‹2›|‹3›|‹4›|‹5›|‹6›|‹7›|‹8›|‹9›|‹10›|‹11›|‹1213›"},
        {std::string(4095, 'a') + "^JB", "‹" + std::string(4095, 'a') + "^›"},
        {std::string(4094, 'a') + "^JB", "‹" + std::string(4094, 'a') + "› / "},
        // The 65th saved flag is not kept, so the 65th closing brace turns the font off.
        {"\\Fgdt;" + std::string(65, '{') + std::string(65, '}') + "j", "‹j›"},
        {"\\Fgdt;" + std::string(64, '{') + std::string(64, '}') + "j", "POSITION"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(parse_frame(c.text)), c.rows) << c.text.substr(0, 60);
    // Never empty: one row of one cell at least.
    const auto empty = parse_frame("");
    ASSERT_EQ(empty.size(), 1u);
    ASSERT_EQ(empty[0].size(), 1u);
    EXPECT_TRUE(empty[0][0].empty());
}

TEST(GdtFrameTest, Escape) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases{
        {"a%b", "a%%%b"},
        {"x^y", "x y"},
        {"a\\b{c}d", "a\\\\b\\{c\\}d"},
        {"l\nm\rn", "l m n"},
        {std::string(300, 'q'), std::string(256, 'q')},
        {std::string(300, 'a').replace(0, 2, "\u00E9"), "\u00E9" + std::string(255, 'a')},  // characters, not bytes
    };
    for (const Case& c : cases) EXPECT_EQ(escape(c.in), c.out) << c.in.substr(0, 20);
    // Escaped text reads back as itself.
    EXPECT_EQ(show(parse_frame(escape("50% {x}\\y^Jz"))), "‹50% {x}\\y Jz›");
}

TEST(GdtFrameTest, Compose) {
    GdtLine full;
    full.symbol = GdtSymbol::Position;
    full.tol1 = GdtTol{" 0.5 ", true, "M"};
    full.datums = {{"A", std::nullopt}, {"B", "L"}, {"", std::nullopt}, {"D", std::nullopt}};
    GdtLine only_tol2;
    only_tol2.tol2 = GdtTol{"  ", false, "m"};
    GdtLine unknown_material;
    unknown_material.tol1 = GdtTol{"", false, "x"};
    unknown_material.datums = {{"A", "x"}};
    GdtLine value_escaped;
    value_escaped.symbol = GdtSymbol::Flatness;
    value_escaped.tol1 = GdtTol{"5%", false, "Projected"};  // not a material condition
    struct Case {
        std::string name;
        GdtFrame frame;
        std::string text;
    };
    const std::vector<Case> cases{
        {"full line", GdtFrame{{full}, "2.0", true, "-A-"},
         "{\\Fgdt;j}%%v{\\Fgdt;n}0.5{\\Fgdt;m}%%v%%vA%%vB{\\Fgdt;l}^J2.0{\\Fgdt;p}^J-A-"},
        {"only tol2", GdtFrame{{only_tol2}, "", false, ""}, "%%v%%v{\\Fgdt;m}"},
        {"unknown material gives an empty cell", GdtFrame{{unknown_material}, "", false, ""}, "%%v%%v%%vA"},
        {"escaped value", GdtFrame{{value_escaped}, "", false, ""}, "{\\Fgdt;c}%%v5%%%"},
        {"only projected", GdtFrame{{}, "  ", true, ""}, "{\\Fgdt;p}"},
        {"only height", GdtFrame{{}, " 12 ", false, " "}, "12"},
        {"nothing", GdtFrame{{GdtLine{}, GdtLine{}}, " ", false, " "}, ""},
        {"ten lines, eight written", GdtFrame{std::vector<GdtLine>(10, value_escaped), "", false, ""},
         [] {
             std::string s = "{\\Fgdt;c}%%v5%%%";
             for (int i = 1; i < 8; ++i) s += "^J{\\Fgdt;c}%%v5%%%";
             return s;
         }()},
        {"empty lines give no rows", GdtFrame{{GdtLine{}, value_escaped}, "", false, "X"}, "{\\Fgdt;c}%%v5%%%^JX"},
    };
    for (const Case& c : cases) EXPECT_EQ(compose_frame(c.frame), c.text) << c.name;
    EXPECT_EQ(show(parse_frame(compose_frame(GdtFrame{{full}, "2.0", true, "-A-"}))),
              "POSITION|DIAMETER‹0.5›MMC||‹A›|‹B›LMC / ‹2.0›PROJECTED / ‹-A-›");
}

}  // namespace
}  // namespace quorvane::doc::gdt
