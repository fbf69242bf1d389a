#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "ostrel/linpat/lin_pat.hpp"

namespace ostrel::linpat {
namespace {

std::vector<double> lengths(const LinDefinition& d) {
    std::vector<double> out;
    for (const auto& e : d.elements) out.push_back(e.length);
    return out;
}

TEST(DxfLinFile, EmptyAndComments) {
    for (auto text : {"", "; only a comment\n\n   \n;another\r\n"}) {
        const auto p = parse_lin(text);
        EXPECT_TRUE(p.definitions.empty());
        EXPECT_TRUE(p.warnings.empty());
    }
}

TEST(DxfLinFile, SimpleLinetypes) {
    const auto p = parse_lin("\xEF\xBB\xBF\xEF\xBB\xBF*DASHED,Dashed __ __\r\nA,.5,-.25\n*Two\na, 0.5 ,-0.25\n");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings[0];
    ASSERT_EQ(p.definitions.size(), 2u);
    EXPECT_EQ(p.definitions[0].name, "DASHED");
    EXPECT_EQ(p.definitions[0].description, "Dashed __ __");
    EXPECT_EQ(lengths(p.definitions[0]), (std::vector<double>{0.5, -0.25}));
    const auto q = parse_lin("*DASHED,Dashed __ __\n.5,-.25\n");
    ASSERT_EQ(q.definitions.size(), 1u);
    EXPECT_EQ(q.definitions[0], p.definitions[0]);
}

TEST(DxfLinFile, TextElements) {
    const auto p = parse_lin("*HOT_WATER,Hot water\nA,.5,-.2,[\"HW\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.2\n");
    ASSERT_TRUE(p.warnings.empty()) << p.warnings[0];
    ASSERT_EQ(p.definitions.size(), 1u);
    const auto& e = p.definitions[0].elements;
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].length, 0.5);
    EXPECT_FALSE(e[0].text);
    EXPECT_EQ(e[1].length, -0.2);
    EXPECT_EQ(e[1].text, "HW");
    EXPECT_EQ(e[1].style, "STANDARD");
    EXPECT_EQ(e[1].scale, 0.1);
    EXPECT_EQ(e[1].rotation, 0.0);
    EXPECT_EQ(e[1].x_offset, -0.1);
    EXPECT_EQ(e[1].y_offset, -0.05);
    EXPECT_FALSE(e[1].absolute_rotation);
    EXPECT_EQ(e[2].length, -0.2);

    // A text first, or right after another text, is an element of its own; a
    // comma inside the quotes does not split the line.
    const auto q = parse_lin("*T\nA,[\"a,b\",S1, a=100g ],[\"c\" , S2,u=1.5r],0\n");
    ASSERT_TRUE(q.warnings.empty()) << q.warnings[0];
    const auto& f = q.definitions.at(0).elements;
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].text, "a,b");
    EXPECT_EQ(f[0].length, 0.0);
    EXPECT_DOUBLE_EQ(f[0].rotation, std::numbers::pi / 2);
    EXPECT_TRUE(f[0].absolute_rotation);
    EXPECT_EQ(f[1].text, "c");
    EXPECT_EQ(f[1].style, "S2");
    EXPECT_EQ(f[1].rotation, 1.5);
    EXPECT_EQ(f[1].length, 0.0);
    EXPECT_FALSE(f[2].text);  // a dot after the texts
}

TEST(DxfLinFile, Angles) {
    EXPECT_DOUBLE_EQ(*angle("100g"), std::numbers::pi / 2);
    EXPECT_EQ(*angle(" 1.5R "), 1.5);
    EXPECT_DOUBLE_EQ(*angle("90"), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(*angle("90 d"), std::numbers::pi / 2);
    EXPECT_EQ(angle("100001"), std::nullopt);
    EXPECT_EQ(angle("x"), std::nullopt);
    EXPECT_EQ(angle("inf"), std::nullopt);
    EXPECT_EQ(number("1000000"), 1e6);
    EXPECT_EQ(number("1000000.1"), std::nullopt);
}


TEST(DxfLinFile, Problems) {
    struct Case {
        std::string text;
        std::vector<std::string> warnings;
        std::size_t kept;
    };
    const std::string long_line(5000, '1');
    const std::string just(4094, '1');  // with "A,": exactly 4096 characters
    const Case cases[] = {
        {"*X\nB,.5\n", {"line 2: linetype X: unknown alignment `B` (expected A); skipped"}, 0},
        {"*X\nA,0,0\n", {"line 2: linetype X: every element has zero length; skipped"}, 0},
        {"*X\nA,0,[\"t\",S]\n", {}, 1},
        {"*X\nA,.5,[SHP,ltypeshp.shx],-.2\n",
         {"line 2: linetype X: shape SHP needs an SHX shape file, which is not supported here; left out"}, 1},
        {"*X\nA,[BOX,ltypeshp.shx]\n",
         {"line 2: linetype X: shape BOX needs an SHX shape file, which is not supported here; left out",
          "line 2: linetype X: no dashes; skipped"},
         0},
        {"*X\n*Y\nA,1\n", {"line 1: linetype X has no pattern line; skipped"}, 1},
        {"*X\nA,1\n*x\nA,2\n", {"line 4: linetype x is defined twice; the first definition is kept"}, 1},
        {"A,1\n", {"line 1: pattern line without a *NAME line before it; skipped"}, 0},
        {"*X\n", {"line 1: linetype X has no pattern line; skipped"}, 0},
        {"*X\nA,1\nA,2\n", {"line 3: pattern line without a *NAME line before it; skipped"}, 1},
        {"*X\nA,.5,-.2 ;comment\n", {"line 2: linetype X: `-.2 ;comment` is not a dash length; skipped"}, 0},
        {"*,desc\n", {"line 1: a definition without a name; skipped"}, 0},
        {"*" + std::string(256, 'N') + "\n", {"line 1: a definition name that is too long or has control characters; skipped"}, 0},
        {"*X\nA,]\n", {"line 2: linetype X: a ] without its [; skipped"}, 0},
        {"*X\nA,[\"t,S\n", {"line 2: linetype X: an unclosed [ or \"; skipped"}, 0},
        {"*X\nA,[1\n", {"line 2: linetype X: an unclosed [ or \"; skipped"}, 0},
        {"*X\nA,1,[]\n", {"line 2: linetype X: `[]` is not a dash length; skipped"}, 0},
        {"*X\nA,1,[x]y\n", {"line 2: linetype X: `[x]y` is not a complete [ ] element; skipped"}, 0},
        {"*X\nA,1,[\"t\"]\n", {"line 2: linetype X: text element: the text style is missing; skipped"}, 0},
        {"*X\nA,1,[\"t\"x,S]\n", {"line 2: linetype X: text element: expected a comma after the text; skipped"}, 0},
        {"*X\nA,1,[\"t\",S=1]\n", {"line 2: linetype X: text element: the text style is missing; skipped"}, 0},
        {"*X\nA,1,[\"t\",S,Q]\n", {"line 2: linetype X: text element: `Q` is not key=value; skipped"}, 0},
        {"*X\nA,1,[\"t\",S,s=0]\n", {"line 2: linetype X: text element: bad scale `0`; skipped"}, 0},
        {"*X\nA,1,[\"t\",S,r=x]\n", {"line 2: linetype X: text element: bad rotation `x`; skipped"}, 0},
        {"*X\nA,1,[\"t\",S,x=2e6]\n", {"line 2: linetype X: text element: bad X offset `2e6`; skipped"}, 0},
        {"*X\nA,1,[\"t\",S,Y=nan]\n", {"line 2: linetype X: text element: bad Y offset `nan`; skipped"}, 0},
        {"*X\nA,1,[\"t\",S,zz=1]\n", {"line 2: linetype X: text element: unknown option `ZZ`; skipped"}, 0},
        {"*X\nA,1,[\"t\x01\",S]\n",
         {"line 2: linetype X: embedded text that is too long or has control characters; skipped"}, 0},
        {"*X\nA," + long_line + "\n", {"line 2: line too long; skipped", "line 1: linetype X has no pattern line; skipped"}, 0},
        {"*X\nA," + just + "\n", {"line 2: linetype X: `" + just + "` is not a dash length; skipped"}, 0},
    };
    for (const auto& c : cases) {
        const auto p = parse_lin(c.text);
        EXPECT_EQ(p.warnings, c.warnings) << c.text.substr(0, 80);
        EXPECT_EQ(p.definitions.size(), c.kept) << c.text.substr(0, 80);
    }
}

TEST(DxfLinFile, Limits) {
    std::string many;
    for (int i = 0; i <= 4096; ++i) many += "*L" + std::to_string(i) + "\nA,1\n";
    many += "junk\n";
    const auto p = parse_lin(many);
    EXPECT_EQ(p.definitions.size(), 4096u);
    ASSERT_EQ(p.warnings.size(), 1u);
    EXPECT_EQ(p.warnings[0], "line 8194: more than 4096 linetypes; the rest are skipped");

    std::string dashes = "*X\nA";
    for (int i = 0; i < 256; ++i) dashes += ",1";
    EXPECT_EQ(parse_lin(dashes).definitions.at(0).elements.size(), 256u);
    EXPECT_EQ(parse_lin(dashes + ",1").warnings.at(0), "line 2: linetype X: more than 256 elements; skipped");
    std::string commas = "*X\nA";
    for (int i = 0; i < 600; ++i) commas += ",";
    EXPECT_EQ(parse_lin(commas).warnings.at(0), "line 2: linetype X: more than 256 elements; skipped");

    std::string noisy;
    for (int i = 0; i < 150; ++i) noisy += "A,1\n";
    const auto w = parse_lin(noisy).warnings;
    ASSERT_EQ(w.size(), 101u);
    EXPECT_EQ(w[99], "line 100: pattern line without a *NAME line before it; skipped");
    EXPECT_EQ(w[100], "more problems not listed");
}

TEST(DxfLinFile, Header) {
    auto h = header(" NAME , desc\x01ription ");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->first, "NAME");
    EXPECT_EQ(h->second, "description");
    EXPECT_EQ(header(std::string(300, 'n') + "x").error().message(),
              "a definition name that is too long or has control characters");
    EXPECT_EQ(header("N," + std::string(300, 'd'))->second.size(), 255u);
    EXPECT_EQ(header("N")->second, "");
}

TEST(DxfPatFile, Patterns) {
    const auto p = parse_pat(
        "*ansi31, ANSI Iron\n45, 0,0, 0,.125\n*Dash\n0, 0,0, 0,.5, .25,-.25 ; a comment\n*Tiny\n0,0,0,0,1e-9,\n");
    ASSERT_TRUE(p.warnings.empty()) << p.warnings[0];
    ASSERT_EQ(p.definitions.size(), 3u);
    EXPECT_EQ(p.definitions[0].name, "ANSI31");
    EXPECT_EQ(p.definitions[0].description, "ANSI Iron");
    EXPECT_EQ(p.definitions[0].families,
              (std::vector<PatLineFamily>{{45, 0, 0, 0, 0.125, {}}}));
    EXPECT_EQ(p.definitions[1].families.at(0).dashes, (std::vector<double>{0.25, -0.25}));
    EXPECT_EQ(p.definitions[2].families.at(0).delta_y, 1e-9);
}

TEST(DxfPatFile, Problems) {
    struct Case {
        std::string text;
        std::vector<std::string> warnings;
        std::size_t kept;
    };
    const Case cases[] = {
        {"*P\n0,0,0,0,1\n0,0,0,1\n0,0,0,0,1\n",
         {"line 3: pattern P: a line family needs angle, x, y, delta-x and delta-y; skipped"}, 0},
        {"*P\n0,0,0,0,0\n", {"line 2: pattern P: a line family with zero spacing (delta-y); skipped"}, 0},
        {"*P\n0,,0,0,1\n", {"line 2: pattern P: `` is not a number; skipped"}, 0},
        {"*P\n0,0,0,0,1,x\n", {"line 2: pattern P: `x` is not a number; skipped"}, 0},
        {"*A\n*B\n0,0,0,0,1\n", {"line 1: pattern A has no line families; skipped"}, 1},
        {"*Brick\n0,0,0,0,1\n*BRICK\n0,0,0,0,2\n", {"line 3: pattern BRICK is defined twice; the first definition is kept"}, 1},
        {"0,0,0,0,1\n", {"line 1: line family without a *NAME line before it; skipped"}, 0},
        {"*\n0,0,0,0,1\n",
         {"line 1: a definition without a name; skipped", "line 2: line family without a *NAME line before it; skipped"},
         0},
    };
    for (const auto& c : cases) {
        const auto p = parse_pat(c.text);
        EXPECT_EQ(p.warnings, c.warnings) << c.text;
        EXPECT_EQ(p.definitions.size(), c.kept) << c.text;
    }
    const auto brick = parse_pat("*Brick\n0,0,0,0,1\n*BRICK\n0,0,0,0,2\n");
    EXPECT_EQ(brick.definitions.at(0).name, "BRICK");
    EXPECT_EQ(brick.definitions.at(0).families.at(0).delta_y, 1.0);
}

TEST(DxfPatFile, Limits) {
    std::string fam = "0,0,0,0,1";
    for (int i = 0; i < 256; ++i) fam += ",1";
    EXPECT_EQ(parse_pat("*P\n" + fam + "\n").definitions.at(0).families.at(0).dashes.size(), 256u);
    EXPECT_EQ(parse_pat("*P\n" + fam + ",1\n").warnings,
              (std::vector<std::string>{"line 2: pattern P: more than 256 dashes in a line family; skipped"}));

    std::string big = "*P\n";
    for (int i = 0; i < 1025; ++i) big += "0,0,0,0,1\n";
    big += "0,0,0,0,1\n";
    const auto b = parse_pat(big);
    EXPECT_TRUE(b.definitions.empty());
    EXPECT_EQ(b.warnings, (std::vector<std::string>{"line 1026: pattern P: more than 1024 line families; skipped"}));

    std::string many;
    for (int i = 0; i < 4098; ++i) many += "*P" + std::to_string(i) + "\n0,0,0,0,1\n";
    const auto m = parse_pat(many);
    EXPECT_EQ(m.definitions.size(), 4096u);
    EXPECT_EQ(m.warnings, (std::vector<std::string>{"line 8193: more than 4096 patterns; P4096 skipped",
                                                    "line 8195: more than 4096 patterns; P4097 skipped"}));
}

// Random text from the characters both grammars care about never stops either
// parser, and the warnings stay within their bound.
TEST(LinPatRobustness, RandomText) {
    std::mt19937 rng(777);
    const std::string alphabet = "*;,[]\"=AaRrSsXxYy0123456789.-+eE \t\r\n\\{}^/#UMP\x82\xA0\xC3";
    for (int k = 0; k < 2000; ++k) {
        std::string s;
        const std::size_t n = rng() % 80;
        for (std::size_t i = 0; i < n; ++i) s += alphabet[rng() % alphabet.size()];
        EXPECT_LE(parse_lin(s).warnings.size(), kMaxWarnings + 1);
        EXPECT_LE(parse_pat(s).warnings.size(), kMaxWarnings + 1);
    }
}

}  // namespace
}  // namespace ostrel::linpat
