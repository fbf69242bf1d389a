#include "quorvane/doc/entities/text.hpp"

#include <gtest/gtest.h>

#include "quorvane/base/tests/read_cases.hpp"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/doc/entities/mtext.hpp"
#include "quorvane/doc/entities/mtext_literal.hpp"

namespace quorvane::doc {
namespace {

constexpr double PI = std::numbers::pi;

TEST(TextRecordTest, MinimalObjectTakesTheDefaults) {
    const auto t = record::read_text<Text>(R"({"insert":{"x":1,"y":2,"z":3},"height":2.5,"value":"A"})");
    ASSERT_TRUE(t) << t.error().message();
    EXPECT_EQ(t->insert, (geom::Vec3{1, 2, 3}));
    EXPECT_FALSE(t->align_pt);
    EXPECT_EQ(t->height, 2.5);
    EXPECT_EQ(t->value, "A");
    EXPECT_EQ(t->rotation, 0.0);
    EXPECT_EQ(t->width_factor, 1.0);
    EXPECT_EQ(t->oblique, 0.0);
    EXPECT_EQ(t->style, "Standard");
    EXPECT_EQ(t->halign, HAlign::Left);
    EXPECT_EQ(t->valign, VAlign::Baseline);
    EXPECT_EQ(record::write_text(*t),
              R"({"insert":{"x":1.0,"y":2.0,"z":3.0},"alignPt":null,"height":2.5,"value":"A","rotation":0.0,)"
              R"("widthFactor":1.0,"oblique":0.0,"style":"Standard","halign":"left","valign":"baseline"})");
}

TEST(TextRecordTest, ReadRefusals) {
    json_cases::expect_reads<Text>({
        {R"({"insert":[0,0,0],"height":1})", std::nullopt, "missing field `value`"},
        {R"({"insert":[0,0,0]})", std::nullopt, "missing field `height`"},
        {R"({"height":1,"value":""})", std::nullopt, "missing field `insert`"},
        {R"({"insert":[0,0],"height":1,"value":""})", std::nullopt, "invalid length"},
        {R"({"insert":[0,0,0],"height":1,"value":"","halign":"Left"})", std::nullopt, "unknown variant `Left`"},
        {R"({"insert":[0,0,0],"height":1,"value":"","halign":0})", std::nullopt, "invalid type"},
        {R"({"insert":[0,0,0],"height":1,"value":"","halign":"middle","valign":"middle"})", std::nullopt, ""},
        {R"({"insert":[0,0,0],"height":1,"value":"","halign":{"fit":null}})", std::nullopt, ""},
        {R"({"insert":[0,0,0],"height":1,"value":"","rotation":null})", std::nullopt, "invalid type"},
        {R"({"insert":[0,0,0],"height":"1","value":""})", std::nullopt, "invalid type"},
        {R"({"insert":[0,0,0],"height":1,"value":7})", std::nullopt, "invalid type"},
        {R"({"insert":[0,0,0],"height":1,"value":"","mirror":true})", std::nullopt, ""},
        {R"({"insert":[0,0,0],"height":1,"value":"","style":"A","style":"A"})", std::nullopt, "duplicate field `style`"},
        {R"({"insert":[0,0,0],"height":1,"value":"","alignPt":null})", std::nullopt, ""},
        {R"([[1,2,3],null,2,"A"])", std::nullopt, ""},
        {R"([[1,2,3],null,2])", std::nullopt, "invalid length 3"},
        {R"([[1,2,3],null,2,"A",0,1,0,"S","left","baseline",1])", std::nullopt, "fewer elements"},
        {R"("text")", std::nullopt, "invalid type"},
    });
    // An unknown key is skipped, not kept.
    EXPECT_EQ(record::read_text<Text>(R"({"insert":[0,0,0],"height":1,"value":"v","mirror":true})"),
              record::read_text<Text>(R"({"insert":[0,0,0],"height":1,"value":"v"})"));
}

TEST(TextRecordTest, AlignmentNamesInTableOrder) {
    const auto got = record::read_text<Text>(R"({"insert":[0,0,0],"height":1,"value":"","halign":"LEFT"})");
    ASSERT_FALSE(got);
    EXPECT_NE(got.error().message().find("`left`, `center`, `right`, `aligned`, `middle`, `fit`"), std::string::npos)
        << got.error().message();
}

TEST(TextRecordTest, RoundTripsThroughBothWriters) {
    Text t;
    t.insert = {1.5, -2, 0.25};
    t.align_pt = geom::Vec3{4, 5, 6};
    t.height = 0.125;
    t.value = "Gr\xC3\xBC\xC3\x9F {x}";
    t.rotation = 1.0;
    t.width_factor = 0.8;
    t.oblique = 0.2;
    t.style = "Mono";
    t.halign = HAlign::Fit;
    t.valign = VAlign::Top;
    EXPECT_EQ(record::read<Text>(record::to_value(t)), t);
    EXPECT_EQ(record::read_text<Text>(record::write_text(t)), t);
    t.align_pt.reset();
    EXPECT_EQ(record::read_text<Text>(record::write_text(t)), t);
}

TEST(TextRecordTest, TaggedFormSortsItsKeysInTheValueTree) {
    const nlohmann::json v = record::to_value(EntityKind{Text{}});
    std::vector<std::string> keys;
    for (const auto& [k, _] : v.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"alignPt", "halign", "height", "insert", "oblique", "rotation", "style",
                                              "type", "valign", "value", "widthFactor"}));
    EXPECT_EQ(v["type"], "text");
    const auto back = record::read<EntityKind>(v);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(*back, EntityKind{Text{}});
}

TEST(MTextRecordTest, MinimalObjectTakesTheDefaults) {
    const auto m = record::read_text<MText>(R"({"insert":[1,2,3],"height":2,"contents":"A\\PB"})");
    ASSERT_TRUE(m) << m.error().message();
    EXPECT_EQ(m->width, 0.0);
    EXPECT_EQ(m->attach, 1);
    EXPECT_EQ(m->rotation, 0.0);
    EXPECT_EQ(m->style, "Standard");
    EXPECT_EQ(m->contents, "A\\PB");
    EXPECT_EQ(m->line_spacing, 1.0);
    EXPECT_FALSE(m->line_spacing_exact);
    EXPECT_FALSE(m->columns);
    EXPECT_EQ(record::write_text(*m),
              R"({"insert":{"x":1.0,"y":2.0,"z":3.0},"height":2.0,"width":0.0,"attach":1,"rotation":0.0,)"
              R"("style":"Standard","contents":"A\\PB","lineSpacing":1.0,"lineSpacingExact":false})");
    EXPECT_EQ(record::to_value(EntityKind{*m}).size(), 10u);
    EXPECT_EQ(record::to_value(EntityKind{*m})["type"], "mText");
}

TEST(MTextRecordTest, ReadCases) {
    json_cases::expect_reads<MText>({
        {R"({"insert":[0,0,0],"height":1})", std::nullopt, "missing field `contents`"},
        {R"({"insert":[0,0,0],"contents":""})", std::nullopt, "missing field `height`"},
        {R"({"insert":[0,0,0],"height":1,"contents":"","attach":300})", std::nullopt, "invalid value"},
        {R"({"insert":[0,0,0],"height":1,"contents":"","attach":-1})", std::nullopt, "invalid value"},
        {R"({"insert":[0,0,0],"height":1,"contents":"","attach":2.5})", std::nullopt, "invalid type"},
        {R"({"insert":[0,0,0],"height":1,"contents":"","lineSpacingExact":1})", std::nullopt, "invalid type"},
        {R"({"insert":[0,0,0],"height":1,"contents":"","columns":{"count":70000}})", std::nullopt, "invalid value"},
        {R"({"insert":[0,0,0],"height":1,"contents":"","columns":{"type":"Dynamic"}})", std::nullopt, "unknown variant"},
        {R"({"insert":[0,0,0],"height":1,"contents":"","columns":{"heights":[1,null]}})", std::nullopt, "invalid type"},
        {R"({"insert":[0,0,0],"height":1,"contents":"","columns":[]})", std::nullopt, ""},
        {R"({"insert":[0,0,0],"height":1,"contents":"","columns":["static",1,0,0,false,[],false,1]})",
         std::nullopt, "fewer elements"},
        {R"([[0,0,0],1,0,1,0,"Standard"])", std::nullopt, "invalid length 6"},
        {R"([[0,0,0],1,0,1,0,"Standard",""])", std::nullopt, ""},
    });
}

TEST(MTextRecordTest, OddValuesRoundTripUnchanged) {
    const std::vector<std::string_view> cases{
        R"({"insert":{"x":0.0,"y":0.0,"z":0.0},"height":-1.0,"width":0.0,"attach":0,"rotation":0.0,"style":"None",)"
        R"("contents":"","lineSpacing":1.0,"lineSpacingExact":false})",
        R"({"insert":{"x":0.0,"y":0.0,"z":0.0},"height":1.0,"width":0.0,"attach":12,"rotation":0.0,"style":"Standard",)"
        R"("contents":"","lineSpacing":1.0,"lineSpacingExact":true})",
        // Empty columns: every key but the empty heights list.
        R"({"insert":{"x":0.0,"y":0.0,"z":0.0},"height":1.0,"width":0.0,"attach":1,"rotation":0.0,"style":"Standard",)"
        R"("contents":"","lineSpacing":1.0,"lineSpacingExact":false,"columns":{"type":"static","count":0,)"
        R"("gutter":0.0,"height":0.0,"autoHeight":false,"flowReversed":false}})",
        R"({"insert":{"x":0.0,"y":0.0,"z":0.0},"height":1.0,"width":5.0,"attach":5,"rotation":0.0,"style":"Standard",)"
        R"("contents":"","lineSpacing":1.0,"lineSpacingExact":false,"columns":{"type":"dynamic","count":2,)"
        R"("gutter":1.0,"height":0.0,"autoHeight":false,"heights":[10.0,12.5],"flowReversed":true}})",
    };
    for (std::string_view c : cases) {
        const auto m = record::read_text<MText>(c);
        ASSERT_TRUE(m) << c << ": " << m.error().message();
        EXPECT_EQ(record::write_text(*m), c);
        EXPECT_EQ(record::read<MText>(record::to_value(*m)), *m);
    }
}

TEST(MTextRecordTest, ColumnsFromEmptyOrNull) {
    auto m = record::read_text<MText>(R"({"insert":[0,0,0],"height":1,"contents":"","columns":{}})");
    ASSERT_TRUE(m && m->columns);
    EXPECT_EQ(*m->columns, MTextColumns{});
    m = record::read_text<MText>(R"({"insert":[0,0,0],"height":1,"contents":"","columns":null})");
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->columns);
    // Inside the columns, "type" is the column kind.
    m = record::read_text<MText>(R"({"insert":[0,0,0],"height":1,"contents":"","columns":{"type":"dynamic",)"
                                 R"("heights":[]}})");
    ASSERT_TRUE(m && m->columns);
    EXPECT_EQ(m->columns->kind, MTextColumnType::Dynamic);
    EXPECT_EQ(record::write_text(*m->columns),
              R"({"type":"dynamic","count":0,"gutter":0.0,"height":0.0,"autoHeight":false,"flowReversed":false})");
}

TEST(MTextLiteralTest, EscapesWhatMTextReadsAsCodes) {
    struct Case {
        std::string_view in;
        std::string_view out;
    };
    const std::vector<Case> cases{
        {"", ""},
        {"plain", "plain"},
        {"{", "\\{"},
        {"}a{", "\\}a\\{"},
        {"{{}}", "\\{\\{\\}\\}"},
        {"\\", "\\\\"},
        {"a\\\\b\\", "a\\\\\\\\b\\\\"},
        {"\\P", "\\\\P"},
        {"one\r\ntwo", "one\\Ptwo"},
        {"one\ntwo\n", "one\\Ptwo\\P"},
        {"one\rtwo", "onetwo"},
        {"\r\n\r\n", "\\P\\P"},
        {"^I 50% %%c", "^I 50% %%c"},
        {"\xC3\xA9t\xC3\xA9 \xE2\x88\x85 \xF0\x9F\x98\x80", "\xC3\xA9t\xC3\xA9 \xE2\x88\x85 \xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(mtext_literal(c.in), c.out) << c.in;
}

// Matrices: a mirror about the x axis, about the y axis, a rotation and a
// non-uniform scale.
const geom::Mat3 MIRROR_X{{1, 0, 0, -1, 0, 0}};
const geom::Mat3 MIRROR_Y{{-1, 0, 0, 1, 0, 0}};
const geom::Mat3 STRETCH{{2, 0, 0, 1, 0, 0}};

TEST(TextOpsTest, TransformAndZScale) {
    struct Case {
        std::string_view name;
        geom::Mat3 m;
        double text_rotation;   // of a text at rotation 0.5
        double mtext_rotation;  // of an MText at rotation 0.5
        double scale;
    };
    const std::vector<Case> cases{
        {"identity", geom::Mat3::identity(), 0.5, 0.5, 1.0},
        {"mirror x", MIRROR_X, 0.5, 0.5, 1.0},
        {"mirror y", MIRROR_Y, 0.5, 0.5 + PI, 1.0},
        {"rotate", geom::Mat3::rotate(PI / 2), 0.5 + PI / 2, 0.5 + PI / 2, 1.0},
        {"stretch", STRETCH, 0.5, 0.5, std::sqrt(2.0)},
        {"singular", geom::Mat3::scale(0.0), 0.5, 0.5, 0.0},
    };
    for (const Case& c : cases) {
        const Xform x(c.m);
        Text t;
        t.insert = {1, 2, 7};
        t.align_pt = geom::Vec3{3, 4, 8};
        t.height = 2;
        t.rotation = 0.5;
        t.width_factor = 0.7;
        t.oblique = 0.1;
        transform(t, x);
        EXPECT_EQ(t.insert, (geom::Vec3{c.m.apply({1, 2}).x, c.m.apply({1, 2}).y, 7})) << c.name;
        EXPECT_EQ(t.align_pt, (geom::Vec3{c.m.apply({3, 4}).x, c.m.apply({3, 4}).y, 8})) << c.name;
        EXPECT_DOUBLE_EQ(t.height, 2 * c.scale) << c.name;
        EXPECT_NEAR(t.rotation, c.text_rotation, 1e-12) << c.name;
        EXPECT_EQ(t.width_factor, 0.7) << c.name;
        EXPECT_EQ(t.oblique, 0.1) << c.name;

        MText m;
        m.insert = {1, 2, 7};
        m.height = 2;
        m.width = 10;
        m.rotation = 0.5;
        m.line_spacing = 1.5;
        m.columns = MTextColumns{.kind = MTextColumnType::Dynamic, .count = 2, .gutter = 1, .height = 3,
                                 .heights = {4, 5}};
        transform(m, x);
        EXPECT_EQ(m.insert.z, 7) << c.name;
        EXPECT_DOUBLE_EQ(m.height, 2 * c.scale) << c.name;
        EXPECT_DOUBLE_EQ(m.width, 10 * c.scale) << c.name;
        EXPECT_DOUBLE_EQ(m.columns->gutter, 1 * c.scale) << c.name;
        EXPECT_DOUBLE_EQ(m.columns->height, 3 * c.scale) << c.name;
        EXPECT_DOUBLE_EQ(m.columns->heights[1], 5 * c.scale) << c.name;
        EXPECT_NEAR(m.rotation, c.mtext_rotation, 1e-12) << c.name;
        EXPECT_EQ(m.line_spacing, 1.5) << c.name;
    }

    Text t;
    t.rotation = 3 * PI;  // normalised even by the identity
    transform(t, Xform(geom::Mat3::identity()));
    EXPECT_NEAR(t.rotation, PI, 1e-12);
    t.rotation = std::nan("");
    transform(t, Xform(geom::Mat3::identity()));
    EXPECT_EQ(t.rotation, 0.0);

    t.insert = {0, 0, 3};
    t.align_pt = geom::Vec3{0, 0, 1};
    scale_heights(t, ZScale{1, 2});
    EXPECT_EQ(t.insert.z, 5);
    EXPECT_EQ(t.align_pt->z, 1);
    MText m;
    m.insert.z = 3;
    scale_heights(m, ZScale{1, 2});
    EXPECT_EQ(m.insert.z, 5);
}

TEST(TextOpsTest, GripIsTheAnchorAndPrimitiveTheInsertionPoint) {
    struct Case {
        HAlign h;
        VAlign v;
        bool has_align;
        geom::Vec2 grip;
    };
    const geom::Vec2 ins{1, 1};
    const geom::Vec2 al{5, 5};
    const std::vector<Case> cases{
        {HAlign::Left, VAlign::Baseline, true, ins},   {HAlign::Left, VAlign::Middle, true, al},
        {HAlign::Left, VAlign::Middle, false, ins},    {HAlign::Center, VAlign::Baseline, true, al},
        {HAlign::Right, VAlign::Top, true, al},        {HAlign::Middle, VAlign::Baseline, true, al},
        {HAlign::Aligned, VAlign::Baseline, true, ins}, {HAlign::Fit, VAlign::Top, true, ins},
    };
    for (const Case& c : cases) {
        Text t;
        t.insert = {ins.x, ins.y, 9};
        if (c.has_align) t.align_pt = geom::Vec3{al.x, al.y, 9};
        t.halign = c.h;
        t.valign = c.v;
        std::vector<geom::Vec2> g{{-1, -1}};  // appended to, not cleared
        grips(t, g);
        EXPECT_EQ(g, (std::vector<geom::Vec2>{{-1, -1}, c.grip})) << int(c.h) << " " << int(c.v);
        std::vector<Prim> p;
        prims(t, p);
        EXPECT_EQ(p, std::vector<Prim>{Prim::point(ins)});
    }
    MText m;
    m.insert = {3, 4, 5};
    std::vector<geom::Vec2> g;
    grips(m, g);
    EXPECT_EQ(g, (std::vector<geom::Vec2>{{3, 4}}));
    std::vector<Prim> p;
    prims(m, p);
    EXPECT_EQ(p, std::vector<Prim>{Prim::point({3, 4})});
}

}  // namespace
}  // namespace quorvane::doc
