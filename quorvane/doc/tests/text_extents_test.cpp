#include "quorvane/doc/store/text_extents.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "quorvane/geom/angle.hpp"

namespace quorvane::doc::extents {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

void expect_box(const geom::Bounds2& got, geom::Vec2 min, geom::Vec2 max, const std::string& what) {
    ASSERT_FALSE(got.is_empty()) << what;
    EXPECT_NEAR(got.min.x, min.x, 1e-12) << what;
    EXPECT_NEAR(got.min.y, min.y, 1e-12) << what;
    EXPECT_NEAR(got.max.x, max.x, 1e-12) << what;
    EXPECT_NEAR(got.max.y, max.y, 1e-12) << what;
}

// Height 2.5, width factor 1, left and baseline at the origin.
Text text() {
    Text t;
    t.height = 2.5;
    return t;
}

TEST(TextExtentsTest, SingleLineText) {
    struct Case {
        const char* name;
        Text text;
        std::size_t chars;
        geom::Vec2 min, max;
    };
    auto with = [](auto change) {
        Text t = text();
        change(t);
        return t;
    };
    const std::vector<Case> cases{
        {"left baseline", text(), 4, {0, 0}, {9, 2.5}},
        {"count 0 measures one character", text(), 0, {0, 0}, {2.25, 2.5}},
        {"right at its alignment point",
         with([](Text& t) { t.halign = HAlign::Right, t.align_pt = geom::Vec3{10, 0, 0}; }), 4, {1, 0}, {10, 2.5}},
        {"right without alignment point is measured from insert",
         with([](Text& t) { t.halign = HAlign::Right; }), 4, {-9, 0}, {0, 2.5}},
        {"center around its alignment point",
         with([](Text& t) { t.halign = HAlign::Center, t.align_pt = geom::Vec3{10, 5, 0}, t.insert = {99, 99, 0}; }),
         4, {5.5, 5}, {14.5, 7.5}},
        {"left baseline ignores the alignment point",
         with([](Text& t) { t.align_pt = geom::Vec3{50, 50, 0}; }), 4, {0, 0}, {9, 2.5}},
        {"aligned is measured from insert by its count",
         with([](Text& t) { t.halign = HAlign::Aligned, t.align_pt = geom::Vec3{100, 0, 0}; }), 4, {0, 0}, {9, 2.5}},
        {"top hangs below", with([](Text& t) { t.valign = VAlign::Top; }), 4, {0, -2.5}, {9, 0}},
        {"bottom lifts the baseline by a third",
         with([](Text& t) { t.valign = VAlign::Bottom; }), 4, {0, 2.5 / 3}, {9, 2.5 + 2.5 / 3}},
        {"valign middle", with([](Text& t) { t.valign = VAlign::Middle; }), 4, {0, -1.25}, {9, 1.25}},
        {"halign middle centres both ways whatever valign",
         with([](Text& t) { t.halign = HAlign::Middle, t.valign = VAlign::Top; }), 4, {-4.5, -1.25}, {4.5, 1.25}},
        {"negative width factor", with([](Text& t) { t.width_factor = -2; }), 4, {0, 0}, {18, 2.5}},
        {"zero width factor", with([](Text& t) { t.width_factor = 0; }), 4, {0, 0}, {0.09, 2.5}},
        {"NaN width factor", with([](Text& t) { t.width_factor = NaN; }), 4, {0, 0}, {0.09, 2.5}},
        {"quarter turn", with([](Text& t) { t.rotation = geom::PI / 2; }), 4, {-2.5, 0}, {0, 9}},
    };
    for (const Case& c : cases) expect_box(text_box(c.text, c.chars), c.min, c.max, c.name);

    Text lost = text();
    lost.insert.x = NaN;
    EXPECT_TRUE(text_box(lost, 4).is_empty());
}

MText mtext(std::string contents) {
    MText m;
    m.height = 1;
    m.contents = std::move(contents);
    return m;
}

TEST(TextExtentsTest, MultilineText) {
    struct Case {
        const char* name;
        MText mtext;
        geom::Vec2 min, max;
    };
    auto with = [](std::string contents, auto change) {
        MText m = mtext(std::move(contents));
        change(m);
        return m;
    };
    auto columns = [](std::uint16_t count, double gutter, double height, std::vector<double> heights) {
        MTextColumns c;
        c.count = count;
        c.gutter = gutter;
        c.height = height;
        c.heights = std::move(heights);
        return c;
    };
    const std::vector<Case> cases{
        {"two lines, three characters at most", mtext("ab\\Pabc"), {0, -3.32}, {2.4, 0}},
        {"a defined width narrower than the estimate",
         with("ab\\Pabc", [](MText& m) { m.width = 1; }), {0, -3.32}, {1, 0}},
        {"a defined width wider than the estimate",
         with("ab\\Pabc", [](MText& m) { m.width = 10; }), {0, -3.32}, {2.4, 0}},
        {"lower-case \\p does not split", mtext("ab\\pc"), {0, -1.66}, {4, 0}},
        {"characters, not bytes", mtext("\xC3\xA4\xC3\xB6\xC3\xBC"), {0, -1.66}, {2.4, 0}},
        {"empty text is one empty line", mtext(""), {0, -1.66}, {0, 0}},
        {"middle centre", with("ab\\Pabc", [](MText& m) { m.attach = 5; }), {-1.2, -1.66}, {1.2, 1.66}},
        {"bottom right", with("ab\\Pabc", [](MText& m) { m.attach = 9; }), {-2.4, 0}, {0, 3.32}},
        {"attachment out of range is top left", with("ab\\Pabc", [](MText& m) { m.attach = 12; }), {0, -3.32}, {2.4, 0}},
        {"columns", with("abc", [&](MText& m) { m.width = 5, m.columns = columns(3, 1, 20, {}); }), {0, -20}, {17, 0}},
        {"tallest given column height, NaN ignored",
         with("abc", [&](MText& m) { m.width = 5, m.columns = columns(2, NaN, 20, {NaN, 30}); }), {0, -30}, {10, 0}},
        {"columns without height keep the estimate",
         with("abc", [&](MText& m) { m.width = 5, m.columns = columns(0, -1, NaN, {}); }), {0, -1.66}, {5, 0}},
        {"columns without a defined width play no part",
         with("abc", [&](MText& m) { m.columns = columns(3, 1, 20, {}); }), {0, -1.66}, {2.4, 0}},
        {"quarter turn", with("abc", [](MText& m) { m.rotation = geom::PI / 2, m.insert = {1, 1, 0}; }),
         {1, 1}, {2.66, 3.4}},
    };
    for (const Case& c : cases) expect_box(mtext_box(c.mtext), c.min, c.max, c.name);
}

TEST(TextExtentsTest, Blank) {
    struct Case {
        std::string text;
        bool blank;
    };
    const std::vector<Case> cases{
        {"", true},
        {"   ", true},
        {"\\~\\~", true},
        {"\t\n\r\v\f", true},
        {"\xC2\xA0\xE3\x80\x80 \\~", true},  // no-break and ideographic spaces
        {"x", false},
        {"\\P", false},
        {"\\\\~", false},  // an escaped backslash before a tilde
        {" \xFF ", false},  // a stray byte shows as a character
    };
    for (const Case& c : cases) EXPECT_EQ(blank(c.text), c.blank) << c.text;
}

}  // namespace
}  // namespace quorvane::doc::extents
