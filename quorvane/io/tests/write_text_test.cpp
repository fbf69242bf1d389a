#include <gtest/gtest.h>

#include <cmath>

#include "quorvane/fonts/text_font.hpp"
#include "quorvane/io/dxf_write/text_groups.hpp"
#include "quorvane/io/tests/ext_tags.hpp"

namespace quorvane::io {
namespace {

using namespace dxf_write;
using ext_test::Pairs;
using ext_test::pairs_of;

// The start the stroke font gives for a text anchored at its alignment point.
geom::Vec2 stroke_start(const doc::Text& t) {
    fonts::TextParams p;
    p.align_pt = geom::Vec2{t.align_pt->x, t.align_pt->y};
    p.insert = *p.align_pt;
    p.height = t.height;
    p.rotation = t.rotation;
    p.width_factor = t.width_factor;
    p.halign = static_cast<fonts::HAlign>(t.halign);
    p.valign = static_cast<fonts::VAlign>(t.valign);
    return fonts::baseline_start(fonts::TextFont::resolve_style(doc::STROKE_FONT, "", false), t.value, p);
}

doc::Text centred(geom::Vec3 insert, geom::Vec3 align) {
    doc::Text t;
    t.insert = insert;
    t.align_pt = align;
    t.height = 2.0;
    t.value = "ABCD";
    t.halign = doc::HAlign::Center;
    return t;
}

TEST(WriteTextGroups, LeftBaselineTextWritesItsStoredPointOnly) {
    doc::Text t;
    t.insert = {1.0, 2.0, 3.0};
    t.height = 2.5;
    t.value = "a^b\tc";
    t.width_factor = 1.0000000000001;
    TagWriter w;
    common::text_tags(w, doc::Drawing::bare(), t, nullptr, common::TEXT_RECORD);
    const Pairs want = {{10, "1.0"}, {20, "2.0"}, {30, "3.0"}, {40, "2.5"},
                        {1, "a^ b^Ic"},  {7, "Standard"}, {100, "AcDbText"}};
    EXPECT_EQ(pairs_of(w.tags), want);
}

TEST(WriteTextGroups, AnglesAlignmentAndSecondPoint) {
    doc::Text t = centred({0, 0, 0}, {5.0, 1.0, 0.5});
    t.valign = doc::VAlign::Top;
    t.rotation = M_PI / 2;
    t.oblique = -M_PI / 4;
    t.width_factor = 0.8;
    TagWriter w;
    common::text_tags(w, doc::Drawing::bare(), t, nullptr, common::TEXT_RECORD);
    Pairs got = pairs_of(w.tags);
    got.erase(got.begin(), got.begin() + 3);  // the computed point
    const Pairs want = {{40, "2.0"},  {1, "ABCD"}, {50, "90.0"}, {41, "0.8"}, {51, "-45.0"},  {7, "Standard"},
                        {72, "1"},    {11, "5.0"}, {21, "1.0"},  {31, "0.5"}, {100, "AcDbText"}, {73, "3"}};
    EXPECT_EQ(got, want);
}

TEST(WriteTextInsert, WhenTheStoredPointServes) {
    const std::vector<doc::TextStyle> styles;
    doc::Text aligned = centred({1, 2, 3}, {9, 2, 3});
    aligned.halign = doc::HAlign::Aligned;
    doc::Text fit = aligned;
    fit.halign = doc::HAlign::Fit;
    doc::Text no_second = centred({1, 2, 3}, {9, 2, 3});
    no_second.align_pt.reset();
    doc::Text left = centred({1, 2, 3}, {9, 2, 3});
    left.halign = doc::HAlign::Left;
    for (const doc::Text& t : {aligned, fit, no_second, left}) {
        const geom::Vec3 got = common::text_insert(styles, t);
        EXPECT_EQ(got.x, 1.0);
        EXPECT_EQ(got.y, 2.0);
        EXPECT_EQ(got.z, 3.0);
    }
}

TEST(WriteTextInsert, CentredTextAtItsAlignmentPointGetsTheComputedStart) {
    const doc::Text t = centred({10, 5, 7}, {10, 5, 1});
    const geom::Vec2 s = stroke_start(t);
    ASSERT_LT(s.x, 10.0);  // centred: the start lies left of the anchor
    const geom::Vec3 got = common::text_insert({}, t);
    EXPECT_DOUBLE_EQ(got.x, s.x);
    EXPECT_DOUBLE_EQ(got.y, s.y);
    EXPECT_EQ(got.z, 7.0);  // the stored z

    TagWriter w;
    common::text_tags(w, doc::Drawing::bare(), t, nullptr, common::TEXT_RECORD);
    const Pairs all = pairs_of(w.tags);
    EXPECT_EQ(all[0].second, ostrel::dxf::format_real(s.x));
    EXPECT_EQ(Pairs(all.end() - 4, all.end() - 1), (Pairs{{11, "10.0"}, {21, "5.0"}, {31, "1.0"}}));
}

TEST(WriteTextInsert, StoredPointNearTheComputedStartIsKept) {
    const doc::Text base = centred({0, 0, 0}, {10, 5, 0});
    const geom::Vec2 s = stroke_start(base);
    const double h = base.height;
    const double w = fonts::line_width(base.value, h, 1.0);
    struct Case {
        double along, across;
        bool kept;
    };
    const std::vector<Case> cases = {
        {0.0, 0.0, true},
        {0.5 * h + 0.1 * w - 1e-9, 0.0, true},
        {-(0.5 * h + 0.1 * w) + 1e-9, 0.2 * h - 1e-9, true},
        {0.5 * h + 0.1 * w + 1e-6, 0.0, false},
        {0.0, 0.2 * h + 1e-6, false},
    };
    for (const Case& c : cases) {
        doc::Text t = base;
        t.insert = {s.x + c.along, s.y + c.across, 4.0};
        const geom::Vec3 got = common::text_insert({}, t);
        if (c.kept) {
            EXPECT_EQ(got.x, t.insert.x) << c.along << " " << c.across;
            EXPECT_EQ(got.y, t.insert.y) << c.along << " " << c.across;
        } else {
            EXPECT_DOUBLE_EQ(got.x, s.x) << c.along << " " << c.across;
            EXPECT_DOUBLE_EQ(got.y, s.y) << c.along << " " << c.across;
        }
        EXPECT_EQ(got.z, 4.0);
    }
}

TEST(WriteTextInsert, MissingStyleFallsBackToTheStrokeFont) {
    doc::Text t = centred({3, 3, 0}, {3, 3, 0});
    t.style = "NoSuchStyle";
    const geom::Vec2 s = stroke_start(t);
    const geom::Vec3 got = common::text_insert({}, t);
    EXPECT_DOUBLE_EQ(got.x, s.x);
    EXPECT_DOUBLE_EQ(got.y, s.y);
}

doc::Attrib attribute() {
    doc::Attrib a;
    a.tag = "NUMBER";
    a.text.insert = {1, 1, 0};
    a.text.height = 1.0;
    a.text.value = "12";
    a.modes.lock_position = true;
    return a;
}

Pairs after_marker(const TagWriter& w) {
    const Pairs all = pairs_of(w.tags);
    for (std::size_t k = 0; k < all.size(); ++k) {
        if (all[k].first == 100) return Pairs(all.begin() + static_cast<std::ptrdiff_t>(k), all.end());
    }
    return {};
}

TEST(WriteTextAttrib, ReleaseDecidesThe280Groups) {
    struct Case {
        Version release;
        Pairs want;
    };
    const std::vector<Case> cases = {
        {Version::R2004, {{100, "AcDbAttribute"}, {2, "NUMBER"}, {70, "0"}}},
        {Version::R2007, {{100, "AcDbAttribute"}, {2, "NUMBER"}, {70, "0"}, {280, "1"}}},
        {Version::R2010, {{100, "AcDbAttribute"}, {280, "0"}, {2, "NUMBER"}, {70, "0"}, {280, "1"}}},
        {Version::R2018, {{100, "AcDbAttribute"}, {280, "0"}, {2, "NUMBER"}, {70, "0"}, {280, "1"}}},
    };
    const doc::Attrib a = attribute();
    for (const Case& c : cases) {
        TagWriter w;
        common::text_tags(w, doc::Drawing::bare(), a.text, &a, common::release_number(c.release));
        EXPECT_EQ(after_marker(w), c.want) << static_cast<int>(c.release);
    }
}

TEST(WriteTextAttrib, DefinitionFlagsPromptAndVerticalAlignment) {
    doc::Attrib a = attribute();
    a.invisible = true;
    a.modes.preset = true;
    a.modes.lock_position = false;
    a.text.valign = doc::VAlign::Bottom;
    a.text.align_pt = a.text.insert;
    TagWriter w;
    common::text_tags(w, doc::Drawing::bare(), a.text, &a, common::release_number(Version::R2007), "Door ^number");
    const Pairs want = {{100, "AcDbAttributeDefinition"}, {3, "Door ^ number"}, {2, "NUMBER"},
                        {70, "9"},                        {74, "1"},             {280, "0"}};
    EXPECT_EQ(after_marker(w), want);

    doc::Attrib all = attribute();
    all.invisible = all.constant = all.modes.verify = all.modes.preset = true;
    TagWriter w2;
    common::text_tags(w2, doc::Drawing::bare(), all.text, &all, 0, "");
    EXPECT_EQ(after_marker(w2)[3], (std::pair<int, std::string>{70, "15"}));
}

TEST(WriteTextAttrib, EmptyDefaultIsPlacedByTheWidthOfItsTag) {
    doc::Attrib a = attribute();
    a.tag = "A_LONG_TAG_NAME";
    a.text.value = "";
    a.text.halign = doc::HAlign::Center;
    // The stored point is far from where the empty value would start, so the
    // computed start is used.
    a.text.insert = {0, 10, 0};
    a.text.align_pt = geom::Vec3{20, 0, 0};
    doc::Text shown = a.text;
    shown.value = a.tag;
    const geom::Vec2 by_tag = stroke_start(shown);
    ASSERT_LT(by_tag.x, 19.0);

    TagWriter def;
    common::text_tags(def, doc::Drawing::bare(), a.text, &a, 5, "Prompt");
    EXPECT_EQ(pairs_of(def.tags)[0].second, ostrel::dxf::format_real(by_tag.x));

    // An attribute (no prompt) keeps the placement of its own empty value.
    TagWriter att;
    common::text_tags(att, doc::Drawing::bare(), a.text, &a, 5);
    EXPECT_EQ(pairs_of(att.tags)[0].second, "20.0");
}

doc::Attrib multiline(std::string contents) {
    doc::Attrib a = attribute();
    a.text.align_pt = geom::Vec3{4, 5, 6};
    doc::MultilineAttrib m;
    m.mtext.insert = {1, 2, 3};
    m.mtext.height = 0.5;
    m.mtext.width = 10.0;
    m.mtext.attach = 7;
    m.mtext.style = "Notes";
    m.mtext.contents = contents;
    m.mtext.line_spacing = 1.5;
    m.read_as = contents;
    a.text.value = contents;
    a.multiline = m;
    return a;
}

TEST(WriteTextMultiline, EmbeddedMTextGroups) {
    TagList none;
    common::multiline_tags(none, attribute(), false);
    EXPECT_TRUE(none.empty());

    doc::Attrib a = multiline("Hi");
    a.multiline->mtext.rotation = M_PI;
    a.multiline->mtext.line_spacing_exact = true;
    TagList tags;
    common::multiline_tags(tags, a, true);
    const Pairs want = {{71, "4"},  {72, "0"},    {11, "4.0"}, {21, "5.0"},  {31, "6.0"}, {101, "Embedded Object"},
                        {10, "1.0"}, {20, "2.0"}, {30, "3.0"}, {40, "0.5"},  {41, "10.0"}, {46, "0.0"},
                        {71, "7"},  {72, "5"},    {1, "Hi"},   {7, "Notes"}, {11, "-1.0"},
                        {21, ostrel::dxf::format_real(std::sin(M_PI))},      {31, "0.0"}, {73, "2"},
                        {44, "1.5"}};
    EXPECT_EQ(pairs_of(tags), want);

    TagList att;
    common::multiline_tags(att, multiline("Hi"), false);
    const Pairs head = pairs_of(att);
    EXPECT_EQ(Pairs(head.begin(), head.begin() + 2), (Pairs{{71, "2"}, {72, "1"}}));
    EXPECT_EQ(Pairs(head.end() - 2, head.end()), (Pairs{{73, "1"}, {44, "1.5"}}));
}

TEST(WriteTextMultiline, LongContentsAreCutIn250CharacterPieces) {
    TagList tags;
    common::multiline_tags(tags, multiline(std::string(600, 'x')), false);
    std::vector<std::pair<int, std::size_t>> pieces;
    for (const auto& [code, text] : pairs_of(tags)) {
        if (code == 1 || code == 3) pieces.emplace_back(code, text.size());
    }
    EXPECT_EQ(pieces, (std::vector<std::pair<int, std::size_t>>{{3, 250}, {3, 250}, {1, 100}}));

    TagList empty;
    common::multiline_tags(empty, multiline(""), false);
    std::size_t ones = 0;
    for (const auto& [code, text] : pairs_of(empty)) {
        if (code == 1) {
            ++ones;
            EXPECT_EQ(text, "");
        }
        EXPECT_NE(code, 3);
    }
    EXPECT_EQ(ones, 1u);
}

}  // namespace
}  // namespace quorvane::io
