#include "quorvane/doc/store/extents.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/geom/angle.hpp"

namespace quorvane::doc::extents {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

struct Box {
    geom::Vec2 min, max;
};

void expect_box(const geom::Bounds2& got, const std::optional<Box>& want, const std::string& what,
                double tol = 1e-9) {
    if (!want) {
        EXPECT_TRUE(got.is_empty()) << what << ": " << got.min.x << "," << got.min.y << " " << got.max.x << ","
                                    << got.max.y;
        return;
    }
    ASSERT_FALSE(got.is_empty()) << what;
    EXPECT_NEAR(got.min.x, want->min.x, tol) << what;
    EXPECT_NEAR(got.min.y, want->min.y, tol) << what;
    EXPECT_NEAR(got.max.x, want->max.x, tol) << what;
    EXPECT_NEAR(got.max.y, want->max.y, tol) << what;
}

Entity entity(EntityKind kind, Common common = {}) { return Entity{Handle{0x9000}, std::move(common), std::move(kind)}; }

Common on_layer(std::string layer) {
    Common c;
    c.layer = std::move(layer);
    return c;
}

Line line(geom::Vec2 a, geom::Vec2 b) { return Line{{a.x, a.y, 0}, {b.x, b.y, 0}}; }

Text text(geom::Vec2 at, std::string value, double height = 1) {
    Text t;
    t.insert = {at.x, at.y, 0};
    t.value = std::move(value);
    t.height = height;
    return t;
}

void add_block(Drawing& d, const std::string& name, std::vector<Entity> members, geom::Vec3 base = {}) {
    Block b = Block::make(name);
    b.base_point = base;
    std::uint64_t handle = 0x100;
    for (Entity& e : members) {
        e.handle = Handle{handle++};
        b.entities.push(std::move(e));
    }
    d.blocks[name] = std::make_shared<const Block>(std::move(b));
}

Insert ref(std::string block, geom::Vec2 at = {}) {
    Insert i;
    i.block = std::move(block);
    i.insert = {at.x, at.y, 0};
    return i;
}

LwPolyline pline(std::vector<geom::PolyVertex> v, double const_width = 0, bool closed = false) {
    LwPolyline p;
    p.vertices = std::move(v);
    p.const_width = const_width;
    p.closed = closed;
    return p;
}

// ---- kinds measured by their primitives and by their own rules --------------------------

TEST(ExtentsTest, KindsWithoutBlocks) {
    const Drawing d = Drawing::bare();
    struct Case {
        const char* name;
        Entity e;
        std::optional<Box> want;
    };
    Arc top_arc;
    top_arc.radius = 1;
    top_arc.start = geom::PI / 4;
    top_arc.end = 3 * geom::PI / 4;
    const double r2 = std::sqrt(0.5);
    Image image;
    image.insert = {1, 1, 0};
    image.u = {2, 0, 0};
    image.v = {0, 1, 0};
    image.size = {10, 5};
    Table table;
    table.col_widths = {10, 20};
    table.row_heights = {5, 5};
    Table lost_width = table;
    lost_width.col_widths = {10, NaN};
    Table broken = table;
    broken.breaks = TableBreak{};
    broken.breaks->enabled = true;
    broken.breaks->height = 5;
    Table unusable_break = table;
    unusable_break.breaks = TableBreak{};
    unusable_break.breaks->enabled = true;
    unusable_break.breaks->heights = {NaN, -1};
    Common oriented;
    oriented.xdata = {{1001, "AcadAnnoPO"}, {1070, "1"}};
    Text turned = text({0, 0}, "abcd", 2.5);
    turned.rotation = geom::PI / 4;
    Text centred = text({100, 100}, "abcd", 2.5);
    centred.halign = HAlign::Center;
    centred.align_pt = geom::Vec3{10, 0, 0};
    Attrib untagged{"", text({0, 0}, "a long default value")};
    MText blank_mtext;
    blank_mtext.height = 1;
    blank_mtext.contents = " \\~ ";
    Unknown frame{"ole2frame", {{10, "1"}, {20, "4"}, {11, "5"}, {21, "2"}}};

    const std::vector<Case> cases{
        {"an empty line is a point, not empty", entity(line({1, 2}, {1, 2})), Box{{1, 2}, {1, 2}}},
        {"a point", entity(Point{{3, 4, 9}}), Box{{3, 4}, {3, 4}}},
        {"a point at infinity", entity(Point{{INF, 4, 0}}), std::nullopt},
        {"a circle of radius 0", entity(Circle{{1, 1, 0}, 0}), Box{{1, 1}, {1, 1}}},
        {"a circle", entity(Circle{{1, 1, 0}, 2}), Box{{-1, -1}, {3, 3}}},
        {"an arc without its centre", entity(top_arc), Box{{-r2, r2}, {r2, 1}}},
        {"a line with a NaN end keeps the other end on that axis", entity(line({0, 0}, {NaN, 5})),
         Box{{0, 0}, {0, 5}}},
        {"a ray", entity(EntityKind{std::in_place_index<EntityKind::RayKind>, RayLine{{0, 0, 0}, {1, 0, 0}}}),
         std::nullopt},
        {"a construction line",
         entity(EntityKind{std::in_place_index<EntityKind::XLineKind>, RayLine{{0, 0, 0}, {1, 1, 0}}}), std::nullopt},
        {"an empty text", entity(text({0, 0}, "")), std::nullopt},
        {"a text of blanks", entity(text({0, 0}, " \t ")), std::nullopt},
        {"a text of non-breaking space codes", entity(text({0, 0}, "\\~\\~")), std::nullopt},
        {"a text of one character", entity(text({0, 0}, "x", 2)), Box{{0, 0}, {1.8, 2}}},
        {"a centred text around its alignment point", entity(centred), Box{{5.5, 0}, {14.5, 2.5}}},
        {"a turned text marked to follow the layout is measured upright", entity(turned, oriented),
         Box{{0, 0}, {9, 2.5}}},
        {"a blank MText", entity(blank_mtext), std::nullopt},
        {"an attribute definition shows its tag, one character when empty", entity(untagged),
         Box{{0, 0}, {0.9, 1}}},
        {"an image", entity(image), Box{{1, 1}, {21, 6}}},
        {"a table grows right and down", entity(table), Box{{0, -10}, {30, 0}}},
        {"a table whose widths sum to NaN", entity(lost_width), Box{{0, -10}, {0, 0}}},
        {"a broken table covers its parts", entity(broken), Box{{0, -5}, {60.5, 0}}},
        {"a break without a usable height is no break", entity(unusable_break), Box{{0, -10}, {30, 0}}},
        {"an OLE frame in any letter case", entity(frame), Box{{1, 2}, {5, 4}}},
        {"an OLE frame without its second corner",
         entity(Unknown{"OLE2FRAME", {{10, "1"}, {20, "4"}}}), std::nullopt},
        {"an OLE frame with a corner that is no number",
         entity(Unknown{"OLE2FRAME", {{10, "abc"}, {20, "4"}, {11, "5"}, {21, "2"}}}), std::nullopt},
        {"another unknown entity", entity(Unknown{"ACAD_PROXY_ENTITY", frame.tags}), std::nullopt},
    };
    for (const Case& c : cases) expect_box(entity_bounds(d, c.e), c.want, c.name);

    Drawing only_rays = Drawing::bare();
    only_rays.add(Space::model(), Common{}, EntityKind{std::in_place_index<EntityKind::RayKind>, RayLine{}});
    EXPECT_TRUE(only_rays.extents(Space::model()).is_empty());
}

TEST(ExtentsTest, WidePolylines) {
    const Drawing d = Drawing::bare();
    struct Case {
        const char* name;
        LwPolyline pl;
        std::optional<Box> want;
        double tol;
    };
    const double grown = 1.1e-4;  // the arc's tessellation tolerance
    const std::vector<Case> cases{
        {"constant width", pline({{{0, 0}}, {{10, 0}}}, 2), Box{{0, -1}, {10, 1}}, 1e-12},
        {"no width is the centre line", pline({{{0, 0}}, {{10, 0}}}), Box{{0, 0}, {10, 0}}, 1e-12},
        {"tapered", pline({{{0, 0}, 0, 4, 0}, {{10, 0}}}), Box{{0, -2}, {10, 2}}, 1e-12},
        {"negative and NaN widths are none", pline({{{0, 0}, 0, -4, NaN}, {{10, 0}}}), Box{{0, 0}, {10, 0}}, 1e-12},
        {"a vertical piece widens across", pline({{{0, 0}}, {{0, 10}}}, 1), Box{{-0.5, 0}, {0.5, 10}}, 1e-12},
        {"the last vertex's width belongs to no piece when open", pline({{{0, 0}}, {{10, 0}, 0, 4, 4}}),
         Box{{0, 0}, {10, 0}}, 1e-12},
        {"closed: the last vertex's width shapes the closing piece",
         pline({{{0, 0}}, {{10, 0}}, {{10, 10}, 0, 2, 2}}, 0, true), Box{{-0.70711, -0.70711}, {10.70711, 10.70711}}, 1e-5},
        {"a half circle below", pline({{{0, 0}, 1}, {{2, 0}}}, 0.2), Box{{-0.1 - grown, -1.1 - grown}, {2.1 + grown, grown}},
         2e-4},
        {"a half circle above, travelled backwards", pline({{{0, 0}, -1, 0, 0.4}, {{2, 0}}}),
         Box{{-1.2e-4, -1.2e-4}, {2.2 + 1.2e-4, 1.1 + 1.2e-4}}, 3e-3},  // the width is sampled at the arc's points
        {"one vertex", pline({{{3, 3}, 0, 5, 5}}, 0, true), Box{{3, 3}, {3, 3}}, 1e-12},
        {"no vertices", pline({}, 2, true), std::nullopt, 0},
    };
    for (const Case& c : cases) expect_box(entity_bounds(d, entity(c.pl)), c.want, c.name, c.tol);
}

// ---- dimensions -------------------------------------------------------------------------

Dimension linear(std::string style) {
    Dimension dim;
    dim.defpt = {10, 5, 0};
    dim.first_measured = {0, 0, 0};
    dim.second_measured = {10, 0, 0};
    dim.text_mid = {50, 50, 0};
    dim.style = std::move(style);
    return dim;
}

TEST(ExtentsTest, DimensionsGrowByTheirTextSize) {
    struct Case {
        const char* name;
        Dimension dim;
        std::optional<HVal> dimscale;
        bool no_styles;
        double grow;
    };
    Dimension overridden = linear("standard");
    overridden.overrides["textHeight"] = 1.0;
    Dimension unscaled = linear("Standard");
    unscaled.overrides["scale"] = 0.0;
    const std::vector<Case> cases{
        {"no such style, no DIMSCALE", linear("Missing"), std::nullopt, false, 0.45},
        {"no such style, DIMSCALE 10", linear("Missing"), HVal::real(10), false, 4.5},
        {"no such style, DIMSCALE as text", linear("Missing"), HVal::str(" 10 "), false, 4.5},
        {"no such style, DIMSCALE unreadable", linear("Missing"), HVal::str("ten"), false, 0.45},
        {"no such style, DIMSCALE 0 counts as tiny", linear("Missing"), HVal::integer(0), false, 0.45e-9},
        {"no styles at all", linear("Standard"), HVal::integer(2), true, 0.9},
        {"the style's own scale comes first", linear("Standard"), HVal::real(10), false, 0.45},
        {"the style found ignoring case, with overrides", overridden, std::nullopt, false, 2.5},
        {"a style scale of 0 falls back to DIMSCALE", unscaled, HVal::integer(4), false, 1.8},
        {"a style scale of 0 without DIMSCALE counts as 1", unscaled, HVal::point({1, 1, 0}), false, 0.45},
        {"the style name is not trimmed", linear(" Standard"), HVal::real(10), false, 4.5},
    };
    for (const Case& c : cases) {
        Drawing d = Drawing::bare();
        if (c.dimscale) d.header.set("$DIMSCALE", *c.dimscale);
        if (c.no_styles) d.dim_styles.clear();
        expect_box(entity_bounds(d, entity(c.dim)), Box{{-c.grow, -c.grow}, {10 + c.grow, 5 + c.grow}}, c.name, 1e-12);
    }
}

TEST(ExtentsTest, DimensionPointsByKindAndStoredBlock) {
    Drawing d = Drawing::bare();
    add_block(d, "*D1", {entity(line({0, 0}, {1, 1}))}, {100, 100, 0});
    const double g = 0.45;
    struct Case {
        const char* name;
        Dimension dim;
        std::optional<Box> want;
    };
    auto with = [](auto change) {
        Dimension dim = linear("Missing");
        dim.third_measured = {-5, -5, 0};
        dim.arc_point = {20, 20, 0};
        change(dim);
        return dim;
    };
    const std::vector<Case> cases{
        {"linear", with([](Dimension&) {}), Box{{-g, -g}, {10 + g, 5 + g}}},
        {"user text position", with([](Dimension& m) { m.user_text_pos = true; }), Box{{-g, -g}, {50 + g, 50 + g}}},
        {"angular", with([](Dimension& m) { m.kind = DimKind::plain(DimKind::Kind::Angular); }),
         Box{{-5 - g, -5 - g}, {20 + g, 20 + g}}},
        {"three-point angular", with([](Dimension& m) { m.kind = DimKind::plain(DimKind::Kind::Angular3P); }),
         Box{{-5 - g, -5 - g}, {10 + g, 5 + g}}},
        {"radius", with([](Dimension& m) { m.kind = DimKind::plain(DimKind::Kind::Radius); }),
         Box{{-5 - g, -5 - g}, {10 + g, 5 + g}}},
        {"ordinate leaves out its origin", with([](Dimension& m) { m.kind = DimKind::ordinate(true); }),
         Box{{-g, -g}, {10 + g, g}}},
        {"a stored block, moved but not placed at its base point",
         with([](Dimension& m) { m.block = "*d1", m.insertion_point = {30, 0, 0}; }),
         Box{{-g, -g}, {31, 5 + g}}},
        {"a missing block", with([](Dimension& m) { m.block = "*D2"; }), Box{{-g, -g}, {10 + g, 5 + g}}},
        {"no usable point, only the block",
         with([](Dimension& m) { m.defpt.x = m.first_measured.x = m.second_measured.x = NaN, m.block = "*D1"; }), Box{{0, 0}, {1, 1}}},
    };
    for (const Case& c : cases) expect_box(entity_bounds(d, entity(c.dim)), c.want, c.name, 1e-12);

    // A stored block is not measured past the depth limit.
    BlockExtentsCache cache;
    Dimension deep = with([](Dimension& m) { m.block = "*D1"; });
    expect_box(bounds_in(d, entity(deep), 16, cache, false), Box{{-g, -g}, {10 + g, 5 + g}}, "deep", 1e-12);
}

// ---- block references -------------------------------------------------------------------

TEST(ExtentsTest, BlockReferences) {
    Drawing d = Drawing::bare();
    add_block(d, "B", {entity(line({0, 0}, {10, 10}))}, {5, 5, 0});
    add_block(d, "Empty", {});
    Attrib first{"A", text({100, 0}, "ab")};
    Attrib second{"B", text({0, 100}, "abc")};
    Attrib hidden{"C", text({-500, -500}, "x")};
    hidden.invisible = true;
    auto with = [](std::string block, auto change) {
        Insert i = ref(std::move(block), {100, 100});
        change(i);
        return i;
    };
    ClipBoundary big{{{-10, -10}, {20, 20}}};
    ClipBoundary inverted = big;
    inverted.inverted = true;
    ClipBoundary off = big;
    off.enabled = false;
    struct Case {
        const char* name;
        Insert ins;
        std::optional<Box> want;
    };
    const Box attributes{{0, 0}, {101.8, 101}};
    const std::vector<Case> cases{
        {"placed about the base point", with("B", [](Insert&) {}), Box{{95, 95}, {105, 105}}},
        {"found ignoring case", with("b", [](Insert&) {}), Box{{95, 95}, {105, 105}}},
        {"scaled and mirrored", with("B", [](Insert& i) { i.scale = {2, -1, 7}; }), Box{{90, 95}, {110, 105}}},
        {"turned a quarter", with("B", [](Insert& i) { i.rotation = geom::PI / 2, i.insert = {0, 0, 0}; }),
         Box{{-5, -5}, {5, 5}}},
        {"three columns are twenty wider", with("B", [](Insert& i) { i.cols = 3, i.col_spacing = 10; }),
         Box{{95, 95}, {125, 105}}},
        {"zero columns behave as one", with("B", [](Insert& i) { i.cols = 0, i.col_spacing = 10; }),
         Box{{95, 95}, {105, 105}}},
        {"twenty thousand columns reach the last one", with("B", [](Insert& i) { i.cols = 20000, i.col_spacing = 1; }),
         Box{{95, 95}, {20104, 105}}},
        {"the most columns and rows a file can give",
         with("B", [](Insert& i) { i.cols = i.rows = 0xFFFFFFFF, i.col_spacing = i.row_spacing = -1; }),
         Box{{95 - 4294967294.0, 95 - 4294967294.0}, {105, 105}}},
        {"rows turn with the reference",
         with("B", [](Insert& i) { i.rows = 2, i.row_spacing = 10, i.rotation = geom::PI / 2; }),
         Box{{85, 95}, {105, 105}}},
        {"an active clip boundary replaces the contents", with("B", [&](Insert& i) { i.clip = big; }),
         Box{{85, 85}, {115, 115}}},
        {"an inverted boundary leaves the contents", with("B", [&](Insert& i) { i.clip = inverted; }),
         Box{{95, 95}, {105, 105}}},
        {"a disabled boundary leaves the contents", with("B", [&](Insert& i) { i.clip = off; }),
         Box{{95, 95}, {105, 105}}},
        {"attributes are not placed",
         with("B", [&](Insert& i) { i.attribs = {first}, i.scale = {3, 3, 3}; }), Box{{85, 0}, {115, 115}}},
        {"a missing block measures its visible attributes",
         with("Nowhere", [&](Insert& i) { i.attribs = {first, second, hidden}; }), attributes},
        {"an empty block with clip and grid measures its attributes",
         with("Empty", [&](Insert& i) { i.attribs = {first, second}, i.clip = big, i.cols = 5, i.col_spacing = 100; }),
         attributes},
        {"a missing block without attributes", with("Nowhere", [](Insert&) {}), std::nullopt},
    };
    for (const Case& c : cases) expect_box(entity_bounds(d, entity(c.ins)), c.want, c.name);
}

// A block that contains itself, directly or through another, is measured
// to the depth limit and ends; the cache keeps the work to one pass per depth,
// however many references each level holds.
TEST(ExtentsTest, SelfReferencingBlocksEnd) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::vector<Entity>>> blocks;
        Box want;
    };
    std::vector<Entity> many{entity(line({0, 0}, {1, 1}))};
    for (int i = 0; i < 12; ++i) many.push_back(entity(ref("A", {2, 0})));
    const std::vector<Case> cases{
        // Sixteen levels, each one two units further right.
        {"directly", {{"A", {entity(line({0, 0}, {1, 1})), entity(ref("A", {2, 0}))}}}, Box{{0, 0}, {31, 1}}},
        {"many times over", {{"A", many}}, Box{{0, 0}, {31, 1}}},
        {"through another block",
         {{"A", {entity(line({0, 0}, {1, 1})), entity(ref("B", {2, 0}))}}, {"B", {entity(ref("a", {0, 0}))}}},
         Box{{0, 0}, {15, 1}}},
        {"through a dimension's block", {{"A", [] {
              std::vector<Entity> m{entity(line({0, 0}, {1, 1}))};
              Dimension dim = linear("Missing");
              dim.defpt = dim.first_measured = dim.second_measured = {NaN, 0, 0};
              dim.block = "A";
              dim.insertion_point = {2, 0, 0};
              m.push_back(entity(dim));
              return m;
          }()}},
         Box{{0, 0}, {31, 1}}},
    };
    for (const Case& c : cases) {
        Drawing d = Drawing::bare();
        for (const auto& [name, members] : c.blocks) add_block(d, name, members);
        expect_box(entity_bounds(d, entity(ref("A"))), c.want, c.name);
    }
}

TEST(ExtentsTest, OneCacheMeasuresABlockOncePerDepth) {
    Drawing d = Drawing::bare();
    add_block(d, "B", {entity(line({0, 0}, {1, 1}))});
    BlockExtentsCache cache;
    bounds_of(d, entity(ref("B")), 0, true, cache);
    ASSERT_EQ(cache.size(), 1u);
    // A planted entry shows that the second reference does not measure again.
    cache.begin()->second = geom::Bounds2{{0, 0}, {7, 7}};
    expect_box(bounds_of(d, entity(ref("B", {10, 0})), 0, true, cache), Box{{10, 0}, {17, 7}}, "cached");
    expect_box(bounds_of(d, entity(ref("B", {10, 0})), 1, true, cache), Box{{10, 0}, {11, 1}}, "other depth");
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_TRUE(cache.contains({"B", 1}));
    // Too deep: nothing, attributes included.
    Insert deep = ref("B");
    deep.attribs = {Attrib{"T", text({0, 0}, "x")}};
    EXPECT_TRUE(bounds_in(d, entity(deep), 16, cache, true).is_empty());
    expect_box(bounds_in(d, entity(deep), 15, cache, true), Box{{0, 0}, {1, 1}}, "at the limit");
}

TEST(ExtentsTest, MembersAndAttributesOnLayers) {
    Drawing d = Drawing::bare();
    d.layers.push_back(Layer::make("Off"));
    d.layers.back().on = false;
    d.layers.push_back(Layer::make("Frozen"));
    d.layers.back().frozen = true;
    d.layers.push_back(Layer::make("FrozenOff"));
    d.layers.back().frozen = true;
    d.layers.back().on = false;
    Entity invisible = entity(line({0, 0}, {50, 50}));
    invisible.common.visible = false;
    Attrib def{"TAG", text({0, 0}, "default")};
    add_block(d, "B", {entity(line({0, 0}, {1, 1})), entity(line({0, 0}, {2, 2}), on_layer("off")),
                       entity(line({0, 0}, {3, 3}), on_layer("Frozen")), entity(line({0, 0}, {4, 4}), on_layer("FrozenOff")),
                       entity(line({0, 0}, {-5, -5}), on_layer("Unlisted")), invisible,
                       entity(def, on_layer("Frozen"))});
    struct Case {
        const char* name;
        bool include_off;
        Box want;
    };
    for (const Case& c : {Case{"off layers left out", false, {{-5, -5}, {1, 1}}},
                          Case{"off layers counted", true, {{-5, -5}, {2, 2}}}}) {
        BlockExtentsCache cache;
        expect_box(bounds_of(d, entity(ref("B")), 0, c.include_off, cache), c.want, c.name);
    }
    expect_box(entity_bounds(d, entity(ref("B"))), Box{{-5, -5}, {1, 1}}, "entity_bounds");
    Drawing with_ref = d;
    with_ref.add(Space::model(), Common{}, ref("B"));
    expect_box(with_ref.extents(Space::model()), Box{{-5, -5}, {2, 2}}, "drawing extents");

    // An attribute takes its own layer, else its definition's (found by tag
    // ignoring case), else "0".
    struct AttCase {
        const char* name;
        Attrib a;
        bool counted;
    };
    Attrib by_def{"tag", text({100, 100}, "x")};
    Attrib own = by_def;
    own.props.layer = "Unlisted";
    Attrib own_frozen{"OTHER", text({100, 100}, "x")};
    own_frozen.props.layer = "FROZEN";
    Attrib no_def{"OTHER", text({100, 100}, "x")};
    for (const AttCase& c : {AttCase{"on its definition's frozen layer", by_def, false},
                             AttCase{"its own layer wins", own, true},
                             AttCase{"its own frozen layer", own_frozen, false},
                             AttCase{"no definition: layer 0", no_def, true}}) {
        Insert ins = ref("B");
        ins.attribs = {c.a};
        const geom::Bounds2 b = entity_bounds(d, entity(ins));
        EXPECT_EQ(b.max.x > 50, c.counted) << c.name;
    }
}

TEST(ExtentsTest, MultilineAttributesAndMultileaders) {
    Drawing d = Drawing::bare();
    add_block(d, "B", {entity(line({0, 0}, {1, 1}))});
    Attrib multi{"M", text({0, 0}, "abc")};
    multi.multiline = MultilineAttrib{};
    multi.multiline->mtext.insert = {50, 50, 0};
    multi.multiline->mtext.height = 1;
    multi.multiline->mtext.contents = "abc";
    multi.multiline->read_as = "abc";
    Insert ins = ref("Nowhere");
    ins.attribs = {multi};
    expect_box(entity_bounds(d, entity(ins)), Box{{50, 48.34}, {52.4, 50}}, "multiline attribute");

    MLeader ml;
    ml.landing = {10, 10, 0};
    ml.leaders = {{{0, 0, 0}, {5, 5, 0}}, {{20, -3, 0}}};
    expect_box(entity_bounds(d, entity(ml)), Box{{0, -3}, {20, 10}}, "leaders only");
    ml.text = MText{};
    ml.text->insert = {12, 11, 0};
    ml.text->height = 1;
    ml.text->contents = "  ";
    expect_box(entity_bounds(d, entity(ml)), Box{{0, -3}, {20, 11}}, "blank text: its insertion point");
    ml.text->contents = "abcdefghijklmnopqrstuvwxyz";
    expect_box(entity_bounds(d, entity(ml)), Box{{0, -3}, {32.8, 11}}, "text");
    ml.block = ref("B", {-10, 30});
    expect_box(entity_bounds(d, entity(ml)), Box{{-10, -3}, {32.8, 31}}, "block content");
}

TEST(ExtentsTest, FeatureControlFrames) {
    const Drawing d = Drawing::bare();
    auto frame = [](std::string text, geom::Vec3 dir) {
        Tolerance t;
        t.insert = {10, 20, 0};
        t.dir = dir;
        t.text = std::move(text);
        return entity(t);
    };
    const geom::Bounds2 flat = entity_bounds(d, frame("0.1", {1, 0, 0}));
    ASSERT_FALSE(flat.is_empty());
    EXPECT_NEAR(flat.min.x, 10, 1e-12);
    EXPECT_TRUE(flat.min.y < 20 && flat.max.y > 20);
    // Texts are measured 0.9 of the height (0.18 by the default style) per character.
    const geom::Bounds2 longer = entity_bounds(d, frame("0.1000", {1, 0, 0}));
    EXPECT_NEAR(longer.width() - flat.width(), 3 * 0.9 * 0.18, 1e-9);
    struct Case {
        const char* name;
        geom::Vec3 dir;
        bool turned;
    };
    for (const Case& c : {Case{"no direction", {0, 0, 0}, false}, Case{"NaN direction", {NaN, 1, 0}, false},
                          Case{"too short", {1e-13, 0, 0}, false}, Case{"up", {0, 2, 0}, true},
                          Case{"down", {0, -1, 0}, true}}) {
        const geom::Bounds2 b = entity_bounds(d, frame("0.1", c.dir));
        EXPECT_NEAR(b.width(), c.turned ? flat.height() : flat.width(), 1e-9) << c.name;
        EXPECT_NEAR(b.height(), c.turned ? flat.width() : flat.height(), 1e-9) << c.name;
    }
}

// ---- annotative objects -----------------------------------------------------------------

TEST(ExtentsTest, AnnotativeTextFollowsTheCurrentScale) {
    Drawing d = Drawing::bare();
    d.header.set("CANNOSCALE", HVal::str("1:50"));
    d.header.set("ANNOALLVISIBLE", HVal::integer(0));
    Entity t = entity(text({0, 0}, "abcd", 2.5));
    t.common.anno_scales = {AnnoScale{"1:100", 1, 100}};
    BlockExtentsCache cache;
    EXPECT_TRUE(entity_bounds(d, t).is_empty());
    EXPECT_TRUE(bounds_of(d, t, 0, true, cache).is_empty());
    // Not hidden below the top level, nor through the rules per kind.
    expect_box(bounds_of(d, t, 1, true, cache), Box{{0, 0}, {9, 2.5}}, "depth 1");
    expect_box(bounds_in(d, t, 0, cache, true), Box{{0, 0}, {9, 2.5}}, "bounds_in");

    d.header.set("CANNOSCALE", HVal::str("1:100"));
    expect_box(entity_bounds(d, t), Box{{0, 0}, {900, 250}}, "scaled");
}

}  // namespace
}  // namespace quorvane::doc::extents
