#include <gtest/gtest.h>

#include "quorvane/base/numeric.hpp"
#include "quorvane/io/dxf_read/text.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_read;
using read_test::parse;
using read_test::Pairs;
using read_test::operator+;

doc::Text text_of(const Pairs& pairs) {
    const auto r = parse(Pairs{{0, "TEXT"}} + pairs);
    return text::text_from(RecordView(r.tags()));
}

TEST(ReadText, Alignments) {
    struct Case {
        Pairs pairs;
        doc::HAlign h;
        doc::VAlign v;
        bool align_pt;
    };
    const std::vector<Case> cases{
        {{{72, "1"}, {11, "5"}}, doc::HAlign::Center, doc::VAlign::Baseline, true},
        {{{72, "0"}, {11, "5"}}, doc::HAlign::Left, doc::VAlign::Baseline, false},
        {{{72, "7"}}, doc::HAlign::Left, doc::VAlign::Baseline, false},
        {{{73, "4"}}, doc::HAlign::Left, doc::VAlign::Baseline, false},
        {{{74, "2"}}, doc::HAlign::Left, doc::VAlign::Middle, false},
        {{{73, "0"}, {74, "2"}}, doc::HAlign::Left, doc::VAlign::Baseline, false},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const auto t = text_of(cases[k].pairs);
        EXPECT_EQ(t.halign, cases[k].h) << k;
        EXPECT_EQ(t.valign, cases[k].v) << k;
        EXPECT_EQ(t.align_pt.has_value(), cases[k].align_pt) << k;
    }
}

TEST(ReadText, NumbersAndDefaults) {
    EXPECT_EQ(text_of({{40, "abc"}}).height, 1e-9);
    const auto d = text_of({});
    EXPECT_EQ(d.height, 0.2);
    EXPECT_EQ(d.style, "Standard");
    EXPECT_EQ(d.value, "");
    EXPECT_EQ(text_of({{41, "0"}}).width_factor, 0.0);
    EXPECT_NEAR(text_of({{50, "90"}}).rotation, PI / 2, 1e-12);
    EXPECT_NEAR(text_of({{50, "90"}, {230, "-1"}}).rotation, 3 * PI / 2, 1e-12);
    EXPECT_EQ(text_of({{1, "a^Ib^J"}}).value, "a\tb^J");
}

TEST(ReadText, MirroredTextSwapsItsAlignment) {
    const auto left = text_of({{10, "2"}, {20, "3"}, {210, "0"}, {220, "0"}, {230, "-1"}});
    EXPECT_EQ(left.halign, doc::HAlign::Right);
    EXPECT_NEAR(left.insert.x, -2, 1e-12);
    ASSERT_TRUE(left.align_pt);
    EXPECT_EQ(*left.align_pt, left.insert);

    const auto right = text_of({{10, "2"}, {11, "4"}, {72, "2"}, {230, "-1"}});
    EXPECT_EQ(right.halign, doc::HAlign::Left);
    EXPECT_NEAR(right.insert.x, -4, 1e-12);
    EXPECT_FALSE(right.align_pt);

    const auto fit = text_of({{10, "2"}, {11, "4"}, {72, "5"}, {230, "-1"}});
    EXPECT_NEAR(fit.insert.x, -4, 1e-12);
    EXPECT_NEAR(fit.align_pt->x, -2, 1e-12);

    // A group 230 that is no number reads as 0: not mirrored.
    ostrel::dxf::TagList l;
    l.push(Tag{10, ostrel::dxf::Value::real(2)});
    l.push_str(230, "x");
    EXPECT_EQ(text::text_from(RecordView(l.tags())).insert.x, 2.0);
}

doc::MText mtext_of(const Pairs& pairs, double z = 1.0) {
    const auto r = parse(Pairs{{0, "MTEXT"}} + pairs);
    doc::Common c;
    c.extrusion.z = z;
    return text::mtext_from(r.tags(), c);
}

TEST(ReadText, MTextContentsDirectionAndAttachment) {
    EXPECT_EQ(mtext_of({{3, "abc"}, {1, "ghi"}, {3, "def"}}).contents, "abcdefghi");
    EXPECT_EQ(mtext_of({{3, "a^Jb"}}).contents, "a\nb");
    EXPECT_NEAR(mtext_of({{11, "0"}, {21, "1"}, {50, "45"}}).rotation, PI / 2, 1e-12);
    EXPECT_NEAR(mtext_of({{11, "0"}, {21, "0"}, {50, "45"}}).rotation, PI / 4, 1e-12);
    EXPECT_EQ(mtext_of({{71, "0"}}).attach, 1);
    EXPECT_EQ(mtext_of({{71, "12"}}).attach, 9);
    struct Flip {
        const char* attach;
        int want;
    };
    for (Flip f : {Flip{"1", 3}, Flip{"5", 5}, Flip{"9", 7}, Flip{"4", 6}})
        EXPECT_EQ(mtext_of({{71, f.attach}}, -1.0).attach, f.want) << f.attach;
    EXPECT_NEAR(mtext_of({{50, "0"}}, -1.0).rotation, PI, 1e-12);
}

TEST(ReadText, MTextSpacingAndTheEmbeddedPart) {
    EXPECT_EQ(mtext_of({}).line_spacing, 1.0);
    EXPECT_TRUE(mtext_of({{73, "2"}}).line_spacing_exact);
    EXPECT_FALSE(mtext_of({{73, "1"}}).line_spacing_exact);
    const auto m = mtext_of({{40, "2"}, {1, "x"}, {101, "Embedded Object"}, {40, "9"}, {7, "Other"}, {1, "y"}});
    EXPECT_EQ(m.height, 2.0);
    EXPECT_EQ(m.style, "Standard");
    EXPECT_EQ(m.contents, "x");
    const auto cols = mtext_of({{41, "7"}, {75, "1"}, {76, "2"}, {48, "30"}});
    EXPECT_EQ(cols.width, 30.0);
}

doc::Attrib attdef_of(const Pairs& pairs) {
    const auto r = parse(Pairs{{0, "ATTDEF"}} + pairs);
    return text::attdef(r.tags(), common(RecordView(r.tags())));
}

TEST(ReadText, AttributeDefinitions) {
    const auto a = attdef_of({{70, "3"}, {2, "TAG^J"}, {3, "Say^ "}});
    EXPECT_TRUE(a.invisible);
    EXPECT_TRUE(a.constant);
    EXPECT_EQ(a.tag, "TAG^J");
    EXPECT_EQ(a.prompt, "Say^");
    EXPECT_TRUE(a.props.empty());
    const auto m = attdef_of({{70, "12"}});
    EXPECT_TRUE(m.modes.verify);
    EXPECT_TRUE(m.modes.preset);

    EXPECT_FALSE(attdef_of({{100, "AcDbAttributeDefinition"}, {280, "1"}, {2, "T"}}).modes.lock_position);
    EXPECT_TRUE(attdef_of({{100, "AcDbAttributeDefinition"}, {280, "0"}, {2, "T"}, {280, "1"}}).modes.lock_position);

    const auto ml = attdef_of({{1, "old"}, {2, "T"}, {101, "Embedded Object"}, {1, "two\\Plines"}});
    ASSERT_TRUE(ml.multiline);
    EXPECT_EQ(ml.text.value, ml.multiline->read_as);
    EXPECT_EQ(ml.multiline->read_as, "two\nlines");
}

TEST(ReadText, AttributeProperties) {
    const auto r = parse({{0, "ATTRIB"}, {8, "walls"}, {6, ""}, {62, "3"}});
    const auto p = text::attrib_props(RecordView(r.tags()), "WALLS");
    EXPECT_FALSE(p.layer);
    EXPECT_FALSE(p.linetype);
    EXPECT_EQ(p.color, color::Color::index(3));
    EXPECT_FALSE(p.lineweight);
    const auto r2 = parse({{0, "ATTRIB"}, {8, "Doors"}, {6, "DASHED"}, {370, "25"}});
    const auto p2 = text::attrib_props(RecordView(r2.tags()), "WALLS");
    EXPECT_EQ(p2.layer, "Doors");
    EXPECT_EQ(p2.linetype, "DASHED");
    EXPECT_EQ(p2.lineweight, doc::Lineweight::mm100(25));
}

}  // namespace
