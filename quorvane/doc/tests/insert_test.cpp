#include "quorvane/doc/entities/insert.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "ostrel/base/testing/expect_near.hpp"
#include "quorvane/base/finite.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/attrib.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {
namespace {

using ostrel::base::testing::expect_near;

constexpr double PI = std::numbers::pi;
constexpr std::uint32_t MAX_COUNT = std::numeric_limits<std::uint32_t>::max();

Text text_at(geom::Vec3 p, std::string value = "V") {
    Text t;
    t.insert = p;
    t.height = 1;
    t.value = std::move(value);
    return t;
}

MultilineAttrib multiline_at(geom::Vec3 p, std::string contents, std::string read_as) {
    MText m;
    m.insert = p;
    m.height = 2;
    m.width = 8;
    m.attach = 5;
    m.rotation = 0.25;
    m.contents = std::move(contents);
    return {m, std::move(read_as)};
}

TEST(InsertPlacementTest, MapsBlockPointsIntoTheDrawing) {
    struct Case {
        std::string name;
        Insert ins;
        geom::Vec2 base;
        geom::Vec2 block_point;
        geom::Vec2 drawing_point;
        bool mirrored;
    };
    const auto make = [](geom::Vec3 p, geom::Vec3 scale, double rotation) {
        Insert i{"B", p};
        i.scale = scale;
        i.rotation = rotation;
        return i;
    };
    const std::vector<Case> cases{
        {"pure move", make({3, 4, 0}, {1, 1, 1}, 0), {0, 0}, {1, 1}, {4, 5}, false},
        {"base onto insertion point", make({3, 4, 0}, {1, 1, 1}, 0), {5, 5}, {5, 5}, {3, 4}, false},
        {"x mirror about the base", make({0, 0, 0}, {-1, 1, 1}, 0), {5, 5}, {7, 6}, {-2, 1}, true},
        {"turn after the scale", make({1, 0, 0}, {2, 3, 1}, PI / 2), {0, 0}, {1, 1}, {-2, 2}, false},
        {"z ignored", make({3, 4, 100}, {1, 1, -7}, 0), {0, 0}, {1, 1}, {4, 5}, false},
    };
    for (const Case& c : cases) {
        const geom::Mat3 m = c.ins.transform(c.base);
        expect_near(m.apply(c.block_point), c.drawing_point, 1e-9, c.name);
        EXPECT_EQ(m.det() < 0, c.mirrored) << c.name;
    }
}

TEST(AttribPropsTest, OverridesOnlyWhatIsSet) {
    Common ref;
    ref.layer = "Ref";
    ref.color = color::Color::by_block();
    ref.ltscale = 3;
    AttribProps props;
    EXPECT_EQ(props.over(ref), ref);

    props.layer = "Own";
    Common want = ref;
    want.layer = "Own";
    EXPECT_EQ(props.over(ref), want);

    props.color = color::Color::by_block();
    props.linetype = "Dashed";
    props.lineweight = Lineweight::ByBlock;
    want.linetype = "Dashed";
    want.lineweight = Lineweight::ByBlock;
    EXPECT_EQ(props.over(ref), want);  // ByBlock is kept, not resolved
}

TEST(AttribTest, MultilineTextFollowsAnEditedValue) {
    struct Case {
        std::string name;
        std::string value;
        std::string read_as;
        std::string want_contents;
    };
    const std::string formatted = "{\\fArial;Big}\\PLine";
    const std::vector<Case> cases{
        {"current", "Big Line", "Big Line", formatted},
        {"differs in case only", "big line", "Big Line", "big line"},
        {"edited with codes", "a{b}\\c\r\nd", "Big Line", "a\\{b\\}\\\\c\\Pd"},
        {"edited to empty", "", "Big Line", ""},
    };
    for (const Case& c : cases) {
        Attrib a{"TAG", text_at({0, 0, 0}, c.value)};
        a.multiline = multiline_at({1, 2, 3}, formatted, c.read_as);
        const auto got = a.multiline_text();
        ASSERT_TRUE(got) << c.name;
        MText want = a.multiline->mtext;
        want.contents = c.want_contents;
        EXPECT_EQ(*got, want) << c.name;
    }
    EXPECT_FALSE((Attrib{"TAG", text_at({0, 0, 0})}.multiline_text()));
}

TEST(InsertJsonTest, MinimalObjectAndWrittenForm) {
    const auto ins = record::read_text<Insert>(R"({"block":"B","insert":[1,2,3]})");
    ASSERT_TRUE(ins) << ins.error().message();
    EXPECT_EQ(*ins, (Insert{"B", {1, 2, 3}}));
    EXPECT_EQ(record::write_text(*ins),
              R"({"block":"B","insert":{"x":1.0,"y":2.0,"z":3.0},"scale":{"x":1.0,"y":1.0,"z":1.0},)"
              R"("rotation":0.0,"attribs":[],"cols":1,"rows":1,"colSpacing":0.0,"rowSpacing":0.0})");

    Attrib a{"T", text_at({0, 0, 0})};
    a.modes.verify = true;
    a.props.layer = "L";
    EXPECT_EQ(record::write_text(a),
              R"({"tag":"T","text":{"insert":{"x":0.0,"y":0.0,"z":0.0},"alignPt":null,"height":1.0,"value":"V",)"
              R"("rotation":0.0,"widthFactor":1.0,"oblique":0.0,"style":"Standard","halign":"left",)"
              R"("valign":"baseline"},"invisible":false,"constant":false,"prompt":"","props":{"layer":"L"},)"
              R"("modes":{"verify":true,"preset":false,"lockPosition":false}})");
}

TEST(InsertJsonTest, ReadCases) {
    struct Case {
        std::string json;
        std::string error;  // empty: the read succeeds
    };
    const std::string text = R"("text":{"insert":[0,0,0],"height":1,"value":""})";
    const std::vector<Case> inserts{
        {R"({"insert":[0,0,0]})", "missing field `block`"},
        {R"({"block":"B"})", "missing field `insert`"},
        {R"({"block":"B","insert":[0,0,0],"rotation":"0"})", "invalid type"},
        {R"({"block":"B","insert":[0,0,0],"cols":-1})", "invalid value"},
        {R"({"block":"B","insert":[0,0,0],"rows":2.5})", "invalid type"},
        {R"({"block":"B","insert":[0,0,0],"cols":4294967296})", "invalid value"},
        {R"({"block":"B","insert":[0,0,0],"cols":4294967295,"rows":0})", ""},
        {R"({"block":"B","insert":[0,0,0],"block":"C"})", "duplicate field `block`"},
        {R"({"block":"B","insert":[0,0,0],"clip":null,"type":"x"})", ""},
        {R"({"block":"B","insert":[0,0,0],"attribs":[{"tag":"T"}]})", "missing field `text`"},
        {R"(["B",[0,0,0]])", ""},
        {R"(["B",[0,0,0],[1,1,1],0,[],1,1,0,0,null,0])", "fewer elements"},
    };
    const std::vector<Case> attribs{
        {"{" + text + "}", "missing field `tag`"},
        {R"({"tag":"T"})", "missing field `text`"},
        {R"({"tag":"T",)" + text + R"(,"multiline":null,"props":{"layer":null,"color":null}})", ""},
        {R"({"tag":"T",)" + text + R"(,"multiline":{"readAs":""}})", "missing field `mtext`"},
        {R"({"tag":"T",)" + text + R"(,"multiline":{"mtext":{"insert":[0,0,0],"height":1,"contents":""}}})",
         "missing field `readAs`"},
        {R"({"tag":"T",)" + text + R"(,"modes":{"preset":1}})", "invalid type"},
        {R"({"tag":"T",)" + text + R"(,"props":{"lineweight":"heavy"}})", "unknown variant `heavy`"},
        {R"({"tag":"T",)" + text + R"(,"props":{"lineweight":{"mm100":25},"linetype":"Dashed"}})", ""},
        {R"(["T",[[0,0,0],null,1,""]])", ""},
    };
    for (const Case& c : inserts) {
        const auto got = record::read_text<Insert>(c.json);
        EXPECT_EQ(bool(got), c.error.empty()) << c.json;
        if (!got) {
            EXPECT_NE(got.error().message().find(c.error), std::string::npos) << got.error().message();
        }
    }
    for (const Case& c : attribs) {
        const auto got = record::read_text<Attrib>(c.json);
        EXPECT_EQ(bool(got), c.error.empty()) << c.json;
        if (!got) {
            EXPECT_NE(got.error().message().find(c.error), std::string::npos) << got.error().message();
        }
    }
    const auto a = record::read_text<Attrib>(attribs[2].json);
    ASSERT_TRUE(a) << a.error().message();
    EXPECT_EQ(a->prompt, "");
    EXPECT_TRUE(a->props.empty());
    EXPECT_FALSE(a->multiline);
    EXPECT_TRUE(a->modes.empty());

    const auto zero = record::read_text<Insert>(R"({"block":"B","insert":[0,0,0],"cols":0})");
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->cols, 0u);
    EXPECT_NE(record::write_text(*zero).find(R"("cols":0,)"), std::string::npos);
}

Insert full_insert() {
    Insert ins{"Door", {10, 20, 1}};
    ins.scale = {2, -3, 1};
    ins.rotation = 0.75;
    ins.cols = 3;
    ins.rows = 2;
    ins.col_spacing = 5;
    ins.row_spacing = -4;
    ins.clip = ClipBoundary{{{0, 0}, {2, 2}}, true, true};
    Attrib single{"NUM", text_at({11, 21, 1}, "12")};
    single.text.align_pt = geom::Vec3{12, 22, 1};
    single.text.halign = HAlign::Center;
    single.props.color = color::Color::by_block();
    single.props.lineweight = Lineweight::ByBlock;
    single.invisible = true;
    single.prompt = "Number?";
    Attrib multi{"NOTE", text_at({11, 25, 1}, "a b")};
    multi.multiline = multiline_at({11, 25, 1}, "a\\Pb", "a b");
    multi.modes.lock_position = true;
    ins.attribs = {single, multi};
    return ins;
}

TEST(InsertJsonTest, RoundTripsInBothFormsAndWriters) {
    const Insert ins = full_insert();
    EXPECT_EQ(record::read<Insert>(record::to_value(ins)), ins);
    EXPECT_EQ(record::read_text<Insert>(record::write_text(ins)), ins);

    const EntityKind kind{ins};
    const std::string tagged = record::write_text(kind);
    EXPECT_EQ(tagged.rfind(R"({"type":"insert","block":"Door",)", 0), 0u) << tagged;
    EXPECT_EQ(record::read_text<EntityKind>(tagged), kind);
    EXPECT_NE(tagged.find(R"("clip":{)"), std::string::npos);

    const EntityKind def{ins.attribs[1]};
    const nlohmann::json v = record::to_value(def);
    EXPECT_EQ(v["type"], "attDef");
    EXPECT_EQ(record::read<EntityKind>(v), def);
}

TEST(InsertJsonTest, FiniteCheckReachesNestedNumbers) {
    EXPECT_TRUE(finite::Check{}.visit(full_insert()));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<void (*)(Insert&, double)> spoil{
        [](Insert& i, double v) { i.scale.y = v; },
        [](Insert& i, double v) { i.row_spacing = v; },
        [](Insert& i, double v) { i.attribs[0].text.align_pt->x = v; },
        [](Insert& i, double v) { i.attribs[1].multiline->mtext.width = v; },
        [](Insert& i, double v) { i.clip->points[1].y = v; },
    };
    for (std::size_t k = 0; k < spoil.size(); ++k) {
        Insert ins = full_insert();
        spoil[k](ins, nan);
        EXPECT_FALSE(finite::Check{}.visit(ins)) << k;
        EXPECT_FALSE(finite::Check{}.visit(EntityKind{ins})) << k;
    }
}

// Similarities (rotations, mirrors, uniform scales and moves) must keep the
// reference's placement in step with the matrix: block geometry, grid copies
// and attributes all land where the matrix sends them.
TEST(InsertTransformTest, SimilaritiesComposeWithThePlacement) {
    struct Case {
        std::string name;
        geom::Mat3 m;
    };
    const std::vector<Case> cases{
        {"move", geom::Mat3::translate({3, -4})},
        {"rotate", geom::Mat3::rotate_about({1, 2}, 0.9)},
        {"mirror x axis", geom::Mat3{{1, 0, 0, -1, 0, 0}}},
        {"mirror y axis", geom::Mat3{{-1, 0, 0, 1, 0, 0}}},
        {"mirror slanted", geom::Mat3::mirror({1, 1}, {3, 4})},
        {"scale and mirror", geom::Mat3::then_before(geom::Mat3::scale(2.5), geom::Mat3::mirror({0, 0}, {0, 1}))},
    };
    const geom::Vec2 base{1, -1};
    const std::vector<geom::Vec2> probes{{0, 0}, {1, 0}, {0, 1}, {-3, 7}};
    for (const Case& c : cases) {
        const Insert before = full_insert();
        Insert after = before;
        transform(after, Xform(c.m));
        const geom::Mat3 want = geom::Mat3::then_before(c.m, before.transform(base));
        const geom::Mat3 got = after.transform(base);
        for (geom::Vec2 q : probes) expect_near(got.apply(q), want.apply(q), 1e-9, c.name);

        // The copy in the last column and row.
        const auto grid = [](const Insert& i) {
            return geom::Vec2::polar(i.rotation) * (i.col_spacing * (i.cols - 1.0)) +
                   geom::Vec2::polar(i.rotation).perp() * (i.row_spacing * (i.rows - 1.0));
        };
        expect_near(grid(after), c.m.apply_dir(grid(before)), 1e-9, c.name + " grid");
        expect_near(after.attribs[0].text.insert.xy(), c.m.apply(before.attribs[0].text.insert.xy()), 1e-9, c.name);
        expect_near(after.attribs[0].text.align_pt->xy(), c.m.apply(before.attribs[0].text.align_pt->xy()), 1e-9, c.name);
        expect_near(after.attribs[1].multiline->mtext.insert.xy(), c.m.apply(before.attribs[1].multiline->mtext.insert.xy()), 1e-9, c.name);
        EXPECT_EQ(after.insert.z, before.insert.z) << c.name;
        EXPECT_EQ(after.block, before.block);
        EXPECT_EQ(after.cols, before.cols);
        EXPECT_EQ(after.clip, before.clip);
        EXPECT_EQ(after.attribs[1].multiline->read_as, before.attribs[1].multiline->read_as);
    }
}

TEST(InsertTransformTest, ExactCases) {
    struct Case {
        std::string name;
        geom::Mat3 m;
        double rotation;       // before
        geom::Vec3 scale;      // after
        double want_rotation;  // after
        double col_spacing;    // after, from 1
        double attrib_rotation;  // after, from 0.5
    };
    const double r2 = std::sqrt(2.0);
    const geom::Mat3 stretch{{2, 0, 0, 1, 0, 0}};
    const std::vector<Case> cases{
        {"identity normalises", geom::Mat3::identity(), -PI / 2, {1, 1, 1}, 3 * PI / 2, 1, 0.5},
        {"mirror y axis", geom::Mat3{{-1, 0, 0, 1, 0, 0}}, 0, {-1, 1, 1}, 0, -1, 0.5 + PI},
        {"mirror x axis", geom::Mat3{{1, 0, 0, -1, 0, 0}}, 0.3, {-1, 1, 1}, PI - 0.3, -1, 0.5},
        {"non-uniform", stretch, 0, {r2, r2, r2}, 0, r2, 0.5},
        {"turn then stretch", geom::Mat3::then_before(stretch, geom::Mat3::rotate(PI / 2)), 0, {r2, r2, r2}, PI / 2,
         r2, 0.5 + PI / 2},
        {"singular", geom::Mat3::scale(0.0), 0.2, {0, 0, 0}, 0.2, 0, 0.5},
    };
    for (const Case& c : cases) {
        Insert ins{"B", {1, 1, 5}};
        ins.rotation = c.rotation;
        ins.col_spacing = 1;
        ins.row_spacing = 1;
        ins.attribs = {Attrib{"T", text_at({0, 0, 0})}};
        ins.attribs[0].text.rotation = 0.5;
        transform(ins, Xform(c.m));
        EXPECT_NEAR(ins.scale.x, c.scale.x, 1e-12) << c.name;
        EXPECT_NEAR(ins.scale.y, c.scale.y, 1e-12) << c.name;
        EXPECT_NEAR(ins.scale.z, c.scale.z, 1e-12) << c.name;
        EXPECT_NEAR(ins.rotation, c.want_rotation, 1e-12) << c.name;
        EXPECT_NEAR(ins.col_spacing, c.col_spacing, 1e-12) << c.name;
        EXPECT_NEAR(std::fabs(ins.row_spacing), std::fabs(c.col_spacing), 1e-12) << c.name;
        EXPECT_NEAR(ins.attribs[0].text.rotation, c.attrib_rotation, 1e-12) << c.name;
        EXPECT_NEAR(ins.attribs[0].text.height, std::fabs(c.scale.z), 1e-12) << c.name;
    }
}

TEST(AttribTransformTest, DefinitionAndMultilinePart) {
    const geom::Mat3 mirror_y{{-1, 0, 0, 1, 0, 0}};
    Attrib def{"T", text_at({2, 0, 1})};
    def.text.rotation = 0.5;
    def.multiline = multiline_at({2, 3, 4}, "x", "V");
    Attrib moved = def;
    transform(moved, Xform(mirror_y));
    // A definition reads left to right after a mirror, as a text does; its
    // MText turns with the matrix.
    EXPECT_EQ(moved.text.insert, (geom::Vec3{-2, 0, 1}));
    EXPECT_EQ(moved.text.rotation, 0.5);
    EXPECT_EQ(moved.multiline->mtext.insert, (geom::Vec3{-2, 3, 4}));
    EXPECT_NEAR(moved.multiline->mtext.rotation, 0.25 + PI, 1e-12);
    EXPECT_EQ(moved.multiline->read_as, "V");

    // Only the multiline part moves.
    Attrib part = def;
    part.transform_multiline(geom::Mat3::translate({1, 1}));
    EXPECT_EQ(part.text, def.text);
    EXPECT_EQ(part.multiline->mtext.insert, (geom::Vec3{3, 4, 4}));
    EXPECT_EQ(part.multiline->read_as, "V");
    EXPECT_EQ(part.multiline, def.multiline->transformed(geom::Mat3::translate({1, 1})));

    Attrib single{"T", text_at({2, 0, 1})};
    Attrib same = single;
    same.transform_multiline(geom::Mat3::translate({1, 1}));
    EXPECT_EQ(same, single);

    scale_heights(def, ZScale{1, 2});
    EXPECT_EQ(def.text.insert.z, 1);
    EXPECT_EQ(def.multiline->mtext.insert.z, 7);

    Insert ins{"B", {0, 0, 3}};
    ins.attribs = {Attrib{"T", text_at({0, 0, 2})}};
    ins.attribs[0].text.align_pt = geom::Vec3{0, 0, 0};
    ins.attribs[0].multiline = multiline_at({0, 0, 4}, "x", "V");
    scale_heights(ins, ZScale{1, 2});
    EXPECT_EQ(ins.insert.z, 5);
    EXPECT_EQ(ins.attribs[0].text.insert.z, 3);
    EXPECT_EQ(ins.attribs[0].text.align_pt->z, -1);
    EXPECT_EQ(ins.attribs[0].multiline->mtext.insert.z, 7);
}

TEST(InsertOpsTest, GripsAndPrimitives) {
    Insert ins = full_insert();
    std::vector<geom::Vec2> g;
    grips(ins, g);
    // The insertion point, then each attribute's anchor: the centred one at its
    // alignment point, the left-aligned one at its insertion point.
    EXPECT_EQ(g, (std::vector<geom::Vec2>{{10, 20}, {12, 22}, {11, 25}}));
    std::vector<Prim> p;
    prims(ins, p);
    EXPECT_EQ(p, std::vector<Prim>{Prim::point({10, 20})});

    Attrib def = ins.attribs[0];
    g.clear();
    grips(def, g);
    EXPECT_EQ(g, (std::vector<geom::Vec2>{{12, 22}}));
    p.clear();
    prims(def, p);
    EXPECT_EQ(p, std::vector<Prim>{Prim::point({11, 21})});
}

// Column and row counts come from files as they are; nothing that walks a
// reference may spend work or memory per copy of its grid.
TEST(InsertOpsTest, HugeGridsStayBounded) {
    Drawing d = Drawing::bare();
    Block b = Block::make("B");
    b.entities.push(Entity{Handle{1}, Common{}, Line{{0, 0, 0}, {1, 1, 0}}});
    d.blocks["B"] = std::make_shared<const Block>(std::move(b));

    struct Case {
        std::uint32_t cols, rows;
        bool empty;
        geom::Vec2 max;
    };
    // Extents measure the whole grid by its corner copies, and a count of 0 as 1.
    const double far = (MAX_COUNT - 1.0) * 10.0;
    const std::vector<Case> cases{
        {MAX_COUNT, MAX_COUNT, false, {far + 1, far + 1}},
        {MAX_COUNT, 1, false, {far + 1, 1}},
        {0, MAX_COUNT, false, {1, far + 1}},
        {MAX_COUNT, 0, false, {far + 1, 1}},
    };
    for (const Case& c : cases) {
        Insert ins{"B", {0, 0, 0}};
        ins.cols = c.cols;
        ins.rows = c.rows;
        ins.col_spacing = 10;
        ins.row_spacing = 10;
        ins.attribs = {Attrib{"T", text_at({0, 0, 0})}};

        std::vector<geom::Vec2> g;
        grips(ins, g);
        EXPECT_EQ(g.size(), 2u);
        std::vector<Prim> p;
        prims(ins, p);
        EXPECT_EQ(p.size(), 1u);

        Drawing one = d;
        one.add(Space::model(), Common{}, ins);
        const geom::Bounds2 box = one.extents(Space::model());
        EXPECT_EQ(box.is_empty(), c.empty) << c.cols << "x" << c.rows;
        if (!c.empty) {
            EXPECT_EQ(box.min, (geom::Vec2{0, 0}));
            EXPECT_EQ(box.max, c.max);
        }
    }
}

}  // namespace
}  // namespace quorvane::doc
