#include "quorvane/doc/entities/annotative.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "quorvane/doc/drawing.hpp"

namespace quorvane::doc {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

const AnnoScale S1_100 = AnnoScale::make("1:100", 1, 100);
const AnnoScale S1_50 = AnnoScale::make("1:50", 1, 50);
const AnnoScale S1_20 = AnnoScale::make("1:20", 1, 20);

Text text_of_height(double h) {
    Text t;
    t.height = h;
    t.insert = {5, 5, 0};
    return t;
}

AnnoDraw scaled(double f) { return {AnnoDraw::Scaled{f}}; }
const AnnoDraw PLAIN{AnnoDraw::Plain{}};
const AnnoDraw HIDDEN{AnnoDraw::Hidden{}};

TEST(AnnotativeTest, DrawDecision) {
    struct Case {
        std::string name;
        EntityKind kind;
        std::vector<AnnoScale> scales;
        std::optional<std::string> current;  // CANNOSCALE
        std::optional<HVal> all_visible;     // ANNOALLVISIBLE
        bool on_paper;
        AnnoDraw expected;
    };
    const std::vector<AnnoScale> none;
    const std::vector<Case> cases{
        {"line with scales", Line{}, {S1_100}, "1:100", std::nullopt, false, PLAIN},
        {"leader with scales", Leader{}, {S1_100}, "1:100", std::nullopt, false, PLAIN},
        {"text without scales", text_of_height(2.5), none, "1:100", std::nullopt, false, PLAIN},
        {"matching scale", text_of_height(2.5), {S1_100}, "1:100", std::nullopt, false, scaled(100)},
        {"same ratio, other name", text_of_height(2.5), {AnnoScale::make("ten", 10, 1000)}, "1:100",
         std::nullopt, false, scaled(100)},
        {"unmatched, shown (unset)", text_of_height(2.5), {S1_100}, "1:50", std::nullopt, false, scaled(100)},
        {"unmatched, shown (1)", text_of_height(2.5), {S1_100}, "1:50", HVal::integer(1), false, scaled(100)},
        {"unmatched, shown (text)", text_of_height(2.5), {S1_100}, "1:50", HVal::str("yes"), false, scaled(100)},
        {"unmatched, hidden (0)", text_of_height(2.5), {S1_100}, "1:50", HVal::integer(0), false, HIDDEN},
        {"unmatched, hidden (\" 0 \")", text_of_height(2.5), {S1_100}, "1:50", HVal::str(" 0 "), false, HIDDEN},
        {"first of the list", text_of_height(2.5), {S1_50, S1_20}, "1:1", std::nullopt, false, scaled(50)},
        {"second matches", text_of_height(2.5), {S1_50, S1_20}, "1:20", HVal::integer(0), false, scaled(20)},
        {"within a part in 1e9", text_of_height(2.5), {AnnoScale::make("x", 1, 100.00000001)}, "1:100",
         HVal::integer(0), false, scaled(100)},
        {"outside a part in 1e9", text_of_height(2.5), {AnnoScale::make("x", 1, 100.000001)}, "1:100",
         HVal::integer(0), false, HIDDEN},
        {"invalid object scale counts as 1", text_of_height(2.5), {AnnoScale::make("x", 0, 5)}, "1:1",
         HVal::integer(0), false, scaled(1)},
        {"paper space", text_of_height(2.5), {S1_100}, "1:50", HVal::integer(0), true, scaled(1)},
        {"hatch", Hatch{}, {S1_50}, "1:50", std::nullopt, false, scaled(50)},
    };
    for (const Case& c : cases) {
        Drawing d = Drawing::bare();
        if (c.current) d.header.set("CANNOSCALE", HVal::str(*c.current));
        if (c.all_visible) d.header.set("$annoallvisible", *c.all_visible);
        Common common;
        common.anno_scales = c.scales;
        const Space space = c.on_paper ? Space::paper("Layout1") : Space::model();
        const auto h = d.add(space, common, c.kind);
        ASSERT_TRUE(h) << c.name;
        EXPECT_EQ(anno_draw(d, *d.entity(*h)), c.expected) << c.name;
    }
}

TEST(AnnotativeTest, ObjectsInNoSpaceFollowTheCurrentScale) {
    Drawing d = Drawing::bare();
    d.header.set("CANNOSCALE", HVal::str("1:50"));
    Entity e{Handle{0x9999}, Common{}, text_of_height(1)};
    e.common.anno_scales = {S1_20, S1_50};
    EXPECT_EQ(anno_draw(d, e), scaled(50));
}

TEST(AnnotativeTest, ScaledCopies) {
    const double f = 10;
    {
        Entity e{Handle{1}, Common{}, text_of_height(2.5)};
        e.common.anno_scales = {S1_100};
        const Entity s = anno_scaled(e, 100);
        const Text& t = doc::kind_get<doc::Text>(s.kind);
        EXPECT_EQ(t.height, 250.0);
        EXPECT_EQ(t.insert, (geom::Vec3{5, 5, 0}));
        EXPECT_EQ(s.common, e.common);
        EXPECT_EQ(s.handle, e.handle);
    }
    {
        MText m;
        m.insert = {1, 2, 3};
        m.height = 2;
        m.width = 30;
        m.columns = MTextColumns{};
        m.columns->gutter = 1;
        m.columns->height = 40;
        m.columns->heights = {10, 20};
        const Entity copy = anno_scaled(Entity{Handle{1}, {}, m}, 4);
        const MText& s = doc::kind_get<doc::MText>(copy.kind);
        EXPECT_EQ(s.height, 8.0);
        EXPECT_EQ(s.width, 120.0);
        EXPECT_EQ(s.columns->gutter, 4.0);
        EXPECT_EQ(s.columns->height, 160.0);
        EXPECT_EQ(s.columns->heights, (std::vector<double>{40, 80}));
        EXPECT_EQ(s.insert, m.insert);
    }
    {
        Insert i;
        i.insert = {10, 10, 0};
        i.rotation = 0.3;
        i.col_spacing = 2;
        i.row_spacing = 3;
        Attrib a;
        a.text.insert = {12, 10, 0};
        a.text.align_pt = geom::Vec3{11, 11, 1};
        a.text.height = 2.5;
        MultilineAttrib ml;
        ml.mtext.insert = {10, 12, 0};
        ml.mtext.height = 1;
        ml.mtext.width = 5;
        ml.mtext.columns = MTextColumns{};
        ml.mtext.columns->gutter = 1;
        a.multiline = ml;
        i.attribs = {a};
        const Entity copy = anno_scaled(Entity{Handle{1}, {}, i}, f);
        const Insert& s = doc::kind_get<doc::Insert>(copy.kind);
        EXPECT_EQ(s.scale, (geom::Vec3{10, 10, 10}));
        EXPECT_EQ(s.insert, i.insert);
        EXPECT_EQ(s.rotation, 0.3);
        EXPECT_EQ(s.col_spacing, 20.0);
        EXPECT_EQ(s.row_spacing, 30.0);
        const Attrib& sa = s.attribs[0];
        EXPECT_EQ(sa.text.insert, (geom::Vec3{30, 10, 0}));
        EXPECT_EQ(sa.text.align_pt, (geom::Vec3{20, 20, 10}));
        EXPECT_EQ(sa.text.height, 25.0);
        EXPECT_EQ(sa.multiline->mtext.insert, (geom::Vec3{10, 30, 0}));
        EXPECT_EQ(sa.multiline->mtext.height, 10.0);
        EXPECT_EQ(sa.multiline->mtext.width, 50.0);
        EXPECT_EQ(sa.multiline->mtext.columns, ml.mtext.columns);  // the attribute's columns stay
    }
    {
        MLeader m;
        m.landing = {0, 0, 0};
        m.leaders = {{{-5, -5, 0}, {0, 0, 0}}};
        m.dogleg = 1;
        m.arrow_size = 0.5;
        MText t;
        t.insert = {5, 2, 0};
        t.height = 2.5;
        m.text = t;
        Insert b;
        b.insert = {1, 1, 0};
        b.col_spacing = 3;
        m.block = b;
        const Entity copy = anno_scaled(Entity{Handle{1}, {}, m}, 4);
        const MLeader& s = doc::kind_get<MLeader>(copy.kind);
        EXPECT_EQ(s.text->insert, (geom::Vec3{20, 8, 0}));
        EXPECT_EQ(s.text->height, 10.0);
        EXPECT_EQ(s.dogleg, 4.0);
        EXPECT_EQ(s.arrow_size, 2.0);
        EXPECT_EQ(s.leaders, m.leaders);
        EXPECT_EQ(s.landing, m.landing);
        EXPECT_EQ(s.block->insert, (geom::Vec3{4, 4, 0}));
        EXPECT_EQ(s.block->scale, (geom::Vec3{4, 4, 4}));
        EXPECT_EQ(s.block->col_spacing, 3.0);
    }
    {
        Hatch solid;
        solid.solid = true;
        solid.scale = 2;
        EXPECT_EQ(anno_scaled(Entity{Handle{1}, {}, solid}, 50).kind, EntityKind{solid});
        Hatch pattern;
        pattern.scale = 2;
        EXPECT_EQ(doc::kind_get<doc::Hatch>(anno_scaled(Entity{Handle{1}, {}, pattern}, 50).kind).scale, 100.0);
    }
    {
        Dimension dim;
        dim.overrides["scale"] = 3;
        dim.overrides["textHeight"] = 2;
        dim.block = "*D1";
        for (double factor : {7.0, 1.0}) {
            const Entity copy = anno_scaled(Entity{Handle{1}, {}, dim}, factor);
            const Dimension& s = doc::kind_get<Dimension>(copy.kind);
            EXPECT_EQ(s.overrides.at("scale"), nlohmann::json(factor));
            EXPECT_EQ(s.overrides.at("textHeight"), nlohmann::json(2));
            EXPECT_FALSE(s.block.has_value());
        }
    }
    {
        const Entity line{Handle{1}, {}, Line{}};
        EXPECT_EQ(anno_scaled(line, 5), line);
    }
}

TEST(AnnotativeTest, UnusableFactorsScaleByOne) {
    const Entity e{Handle{1}, {}, text_of_height(2.5)};
    for (double f : {0.0, -0.0, -3.0, INF, -INF, NaN}) EXPECT_EQ(anno_scaled(e, f), e) << f;
}

TEST(AnnotativeTest, SetAnnotative) {
    struct Case {
        std::string name;
        EntityKind kind;
        std::vector<AnnoScale> before;
        bool on;
        std::vector<AnnoScale> after;
    };
    const std::vector<Case> cases{
        {"text gains the scale", text_of_height(1), {}, true, {S1_100}},
        {"text keeps its two scales", text_of_height(1), {S1_50, S1_20}, true, {S1_50, S1_20}},
        {"line stays plain", Line{}, {}, true, {}},
        {"leader stays plain", Leader{}, {}, true, {}},
        {"tolerance stays plain", Tolerance{}, {}, true, {}},
        {"insert gains the scale", Insert{}, {}, true, {S1_100}},
        {"off empties a text", text_of_height(1), {S1_50}, false, {}},
        {"off empties a line", Line{}, {S1_50}, false, {}},
    };
    for (const Case& c : cases) {
        Entity e{Handle{1}, {}, c.kind};
        e.common.anno_scales = c.before;
        set_annotative(e, c.on, S1_100);
        EXPECT_EQ(e.common.anno_scales, c.after) << c.name;
        EXPECT_EQ(e.kind, c.kind) << c.name;
    }
}

TEST(AnnotativeTest, ByStyle) {
    Drawing d = Drawing::bare();
    TextStyle ts;
    ts.name = "Anno";
    ts.annotative = true;
    d.text_styles.push_back(ts);
    DimStyle ds;
    ds.name = "AnnoDim";
    ds.annotative = true;
    d.dim_styles.push_back(ds);
    DimStyle shadow = ds;  // a later style of an equal name is never reached
    shadow.name = "ANNODIM";
    shadow.annotative = false;
    d.dim_styles.push_back(shadow);
    MLeaderStyle ms;
    ms.name = "Callout";
    ms.annotative = true;
    d.mleader_styles.push_back(ms);
    Block b = Block::make("Tag");
    b.annotative = true;
    d.blocks["Tag"] = std::make_shared<const Block>(std::move(b));

    const auto text = [](std::string style) {
        Text t;
        t.style = std::move(style);
        return EntityKind{t};
    };
    const auto mtext = [](std::string style) {
        MText t;
        t.style = std::move(style);
        return EntityKind{t};
    };
    const auto dim = [](std::string style) {
        Dimension x;
        x.style = std::move(style);
        return EntityKind{x};
    };
    const auto mleader = [](std::string style) {
        MLeader x;
        x.style = std::move(style);
        return EntityKind{x};
    };
    const auto insert = [](std::string block) {
        Insert x;
        x.block = std::move(block);
        return EntityKind{x};
    };
    struct Case {
        std::string name;
        EntityKind kind;
        std::optional<HVal> hpannotative;
        bool expected;
    };
    const std::vector<Case> cases{
        {"text, annotative style", text("Anno"), std::nullopt, true},
        {"text, other case", text("ANNO"), std::nullopt, true},
        {"text, padded name is not trimmed", text(" Anno"), std::nullopt, false},
        {"text, missing style", text("Nope"), std::nullopt, false},
        {"text, plain style", text("Standard"), std::nullopt, false},
        {"mtext", mtext("anno"), std::nullopt, true},
        {"dimension, other case", dim("annodim"), std::nullopt, true},
        {"dimension, plain", dim("Standard"), std::nullopt, false},
        {"mleader", mleader("CALLOUT"), std::nullopt, true},
        {"mleader, default style", mleader("Standard"), std::nullopt, false},
        {"insert", insert("tag"), std::nullopt, true},
        {"insert, missing block", insert("Other"), std::nullopt, false},
        {"hatch, unset", Hatch{}, std::nullopt, false},
        {"hatch, 1", Hatch{}, HVal::integer(1), true},
        {"hatch, 0", Hatch{}, HVal::integer(0), false},
        {"hatch, text 2", Hatch{}, HVal::str(" 2 "), true},
        {"hatch, unreadable", Hatch{}, HVal::str("yes"), false},
        {"hatch, real 0.4", Hatch{}, HVal::real(0.4), false},
        {"line", Line{}, HVal::integer(1), false},
    };
    for (const Case& c : cases) {
        Drawing dd = d;
        if (c.hpannotative) dd.header.set("HPANNOTATIVE", *c.hpannotative);
        EXPECT_EQ(annotative_by_style(dd, c.kind), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace quorvane::doc
