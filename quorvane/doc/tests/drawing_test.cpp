#include "quorvane/doc/drawing.hpp"

#include <gtest/gtest.h>

#include "quorvane/base/cow.hpp"
#include "quorvane/base/record_json.hpp"

namespace quorvane::doc {
namespace {

constexpr std::uint64_t C = Drawing::HANDLE_CEILING;
constexpr std::uint64_t MAX = ~0ULL;

EntityKind unit_line(double x = 0.0) { return Line{{x, 0.0, 0.0}, {x + 1.0, 1.0, 0.0}}; }

Common on_layer(std::string layer) {
    Common c;
    c.layer = std::move(layer);
    return c;
}

std::shared_ptr<const Block> empty_block(std::string name) {
    return std::make_shared<const Block>(Block::make(std::move(name)));
}

TEST(DrawingTest, BareDrawingContents) {
    const Drawing d = Drawing::bare();
    EXPECT_EQ(d.header.size(), 0u);
    ASSERT_EQ(d.layers.size(), 2u);
    EXPECT_EQ(d.layers[0], Layer::make("0"));
    EXPECT_EQ(d.layers[1].name, "Defpoints");
    EXPECT_FALSE(d.layers[1].plot);
    ASSERT_EQ(d.linetypes.size(), 3u);
    EXPECT_EQ(d.linetypes[2].name, "Continuous");
    EXPECT_EQ(d.linetypes[2].description, "Solid line");
    EXPECT_EQ(d.text_styles.size(), 1u);
    ASSERT_EQ(d.dim_styles.size(), 1u);
    EXPECT_EQ(d.dim_styles[0].name, "Standard");
    EXPECT_EQ(d.mline_styles, std::vector<MLineStyle>{MLineStyle::default_style()});
    EXPECT_EQ(d.mline_styles[0].name, "STANDARD");
    ASSERT_EQ(d.layouts.size(), 2u);
    EXPECT_EQ(d.layouts[1].name, "Layout2");
    EXPECT_EQ(d.layouts[1].tab_order, 2u);
    ASSERT_EQ(d.anno_scales.size(), 33u);
    EXPECT_EQ(d.anno_scales[17].name, "1/128\" = 1'-0\"");
    EXPECT_EQ(d.anno_scales[29].name, "1-1/2\" = 1'-0\"");
    EXPECT_EQ(d.parametric.settings.auto_types.size(), 9u);
    EXPECT_EQ(d.parametric.settings.bar_transparency, 50);
    EXPECT_EQ(d.handle_seed, 0x100u);
    EXPECT_FALSE(d.refedit);
    EXPECT_TRUE(d.blocks.empty());
}

TEST(DrawingTest, MetricDrawingContents) {
    const Drawing d = Drawing::new_metric();
    Header expected = Header::metric();
    expected.set("DIMSTYLE", HVal::str("ISO-25"));
    EXPECT_EQ(d.header, expected);
    ASSERT_EQ(d.dim_styles.size(), 2u);
    EXPECT_EQ(d.dim_styles[0].name, "Standard");
    EXPECT_EQ(d.dim_styles[1].name, "ISO-25");
    ASSERT_EQ(d.anno_scales.size(), 17u);
    EXPECT_EQ(d.anno_scales[11].name, "1:100");
    EXPECT_EQ(d.anno_scales[16].name, "100:1");
    EXPECT_EQ(d.anno_scales[16].paper_units, 100.0);
    EXPECT_EQ(d.mleader_styles.at(0).dogleg, 5.0);
    EXPECT_EQ(d.table_styles.at(0).margin, 1.0);
    EXPECT_EQ(d.layers, Drawing::bare().layers);
}

TEST(DrawingTest, IssuesHandlesFromTheSeed) {
    Drawing d = Drawing::bare();
    EXPECT_EQ(d.next_handle(), Handle{0x100});
    ASSERT_EQ(d.add(Space::model(), Common{}, unit_line()), Handle{0x100});
    EXPECT_EQ(d.next_handle(), Handle{0x101});
    EXPECT_EQ(d.handle_seed, 0x101u);
}

TEST(DrawingTest, HandleSearchCases) {
    struct Case {
        const char* what;
        std::uint64_t seed;
        std::vector<std::uint64_t> model;     // handles model space holds
        std::vector<std::uint64_t> reserved;  // kept records' handles
        std::vector<std::uint64_t> taken;     // recorded by a reader
        std::uint64_t want;
    };
    const std::vector<Case> cases{
        {"seed 0 skips 0", 0, {}, {}, {}, 1},
        {"reserved handles are skipped", 0x100, {}, {0x100, 0x101}, {}, 0x102},
        {"below the ceiling only the seed counts", 0x100, {}, {}, {0x100}, 0x100},
        {"the last value is issued when free", MAX, {}, {}, {}, MAX},
        {"held values are skipped in the top range", C, {C}, {}, {}, C + 1},
        {"taken values are skipped in the top range", C, {}, {}, {C, C + 1}, C + 2},
        {"the search wraps within the top range", MAX, {MAX}, {}, {}, C},
        {"wraps past held values too", MAX - 1, {MAX - 1, MAX, C}, {}, {}, C + 1},
    };
    for (const Case& c : cases) {
        Drawing d = Drawing::bare();
        d.handle_seed = c.seed;
        for (std::uint64_t h : c.model) d.model.push(Entity{Handle{h}, Common{}, unit_line()});
        Foreign& f = make_mut(d.foreign);
        for (std::uint64_t h : c.reserved) f.reserved_handles[Handle{h}] = {"", ""};
        d.taken_handles.insert(c.taken.begin(), c.taken.end());
        EXPECT_EQ(d.next_handle(), Handle{c.want}) << c.what;
    }
}

TEST(DrawingTest, AddMovesTheSeedAndWrapsAtTheTop) {
    Drawing d = Drawing::bare();
    d.handle_seed = MAX;
    ASSERT_EQ(d.add(Space::model(), Common{}, unit_line()), Handle{MAX});
    EXPECT_EQ(d.handle_seed, C);
    ASSERT_EQ(d.add(Space::model(), Common{}, unit_line()), Handle{C});
    EXPECT_EQ(d.handle_seed, C + 1);
    EXPECT_EQ(d.held_handle_count(), 2u);
}

TEST(DrawingTest, AddNeverOverwritesAnEntityLeftAboveTheSeed) {
    Drawing d = Drawing::bare();
    const Entity placed{Handle{0x100}, on_layer("Kept"), unit_line(5.0)};
    d.model.push(placed);  // placed without raising the seed
    const auto clash = d.add(Space::model(), on_layer("Refused"), unit_line());
    ASSERT_FALSE(clash);
    EXPECT_EQ(clash.error().message(), "the handle Handle(256) is already in use");
    EXPECT_EQ(*d.model.get(Handle{0x100}), placed);
    EXPECT_EQ(d.layer_mut("Refused"), nullptr);  // the refused entity's layer was not made
    EXPECT_EQ(d.add(Space::model(), Common{}, unit_line()), Handle{0x101});
}

TEST(DrawingTest, AddToPaperSpaceNeedsTheExactLayoutName) {
    Drawing d = Drawing::bare();
    const auto wrong = d.add(Space::paper("layout1"), on_layer("New"), unit_line());
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error(), DocError::other("no such space Paper(\"layout1\")"));
    // Refused before anything changed: no seed moved, no layer made.
    const Drawing fresh = Drawing::bare();
    EXPECT_EQ(d.handle_seed, fresh.handle_seed);
    EXPECT_EQ(d.layers, fresh.layers);
    EXPECT_NE(d.layout("layout1"), nullptr);

    const auto h = d.add(Space::paper("Layout1"), on_layer("new"), unit_line());
    ASSERT_TRUE(h);
    EXPECT_EQ(*h, Handle{0x100});
    EXPECT_EQ(d.layers.size(), fresh.layers.size() + 1);
    EXPECT_EQ(d.space_of(*h), Space::paper("Layout1"));
    EXPECT_EQ(d.layouts[0].paper.len(), 1u);
}

TEST(DrawingTest, FindsChangesAndRemovesEntitiesAcrossSpaces) {
    Drawing d = Drawing::bare();
    const Handle m = *d.add(Space::model(), Common{}, unit_line());
    const Handle p = *d.add(Space::paper("Layout2"), Common{}, unit_line());
    EXPECT_EQ(d.entity(p)->handle, p);
    EXPECT_EQ(d.space_of(m), Space::model());
    EXPECT_EQ(d.space_of(p), Space::paper("Layout2"));

    EXPECT_TRUE(d.modify_entity(p, [](Entity& e) { e.common.layer = "Defpoints"; }));
    EXPECT_EQ(d.entity(p)->common.layer, "Defpoints");
    const auto missing = d.modify_entity(Handle{5}, [](Entity&) {});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "no such entity Handle(5)");

    EXPECT_EQ(d.remove_entity(p)->handle, p);
    EXPECT_EQ(d.entity(p), nullptr);
    EXPECT_EQ(d.remove_entity(p), nullptr);
    EXPECT_FALSE(d.space_of(p));
}

TEST(DrawingTest, BlockLookupPrefersTheExactName) {
    Drawing d = Drawing::bare();
    d.blocks["MyBlock"] = empty_block("MyBlock");
    ASSERT_NE(d.block("MYBLOCK"), nullptr);
    EXPECT_EQ(d.block("MYBLOCK")->name, "MyBlock");
    d.blocks["MYBLOCK"] = empty_block("MYBLOCK");
    EXPECT_EQ(d.block("MYBLOCK")->name, "MYBLOCK");
    EXPECT_EQ(d.block("myblock")->name, "MYBLOCK");  // first in name order: "MYBLOCK" < "MyBlock"
    EXPECT_EQ(d.block("Other"), nullptr);
}

TEST(DrawingTest, AnonymousBlockNames) {
    Drawing d = Drawing::bare();
    d.blocks["X1"] = empty_block("X1");
    d.blocks["x2"] = empty_block("x2");
    EXPECT_EQ(d.anonymous_block_name("X"), "X3");
    EXPECT_EQ(d.anonymous_block_name("*U"), "*U1");
}

TEST(DrawingTest, AnonymousBlockNameGivesNoneWhenEveryNumberIsTaken) {
    Drawing d = Drawing::bare();
    const auto shared = empty_block("B");
    for (std::uint64_t n = 1; n <= Drawing::MAX_ANONYMOUS; ++n) d.blocks.emplace_hint(d.blocks.end(), "B" + std::to_string(n), shared);
    EXPECT_EQ(d.anonymous_block_name("B"), std::nullopt);
}

TEST(DrawingTest, PaperSpaceLayoutsByTabOrderActiveFirst) {
    Drawing d = Drawing::bare();
    d.layouts = {Layout::make("A", 2), Layout::make("B", 1), Layout::make("C", 1)};
    const auto names = [&] {
        std::vector<std::string> out;
        for (const Layout* l : d.paper_space_layouts()) out.push_back(l->name);
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "C", "A"}));
    d.active_layout = "a";
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    d.active_layout = "C";
    EXPECT_EQ(names(), (std::vector<std::string>{"C", "B", "A"}));
}

TEST(DrawingTest, VisibilityAndExtents) {
    Drawing d = Drawing::bare();
    d.layers.push_back(Layer::make("Off"));
    d.layers.back().on = false;
    d.layers.push_back(Layer::make("Frozen"));
    d.layers.back().frozen = true;

    const Handle off = *d.add(Space::model(), on_layer("Off"), unit_line(0.0));
    EXPECT_FALSE(d.is_visible(*d.entity(off)));
    EXPECT_TRUE(d.in_extents(*d.entity(off)));
    const geom::Bounds2 b = d.extents(Space::model());
    EXPECT_EQ(b.min, (geom::Vec2{0.0, 0.0}));
    EXPECT_EQ(b.max, (geom::Vec2{1.0, 1.0}));

    Drawing hidden = Drawing::bare();
    hidden.layers = d.layers;
    hidden.add(Space::model(), on_layer("Frozen"), unit_line());
    const Handle h = *hidden.add(Space::model(), Common{}, unit_line());
    hidden.hidden.insert(h);
    EXPECT_TRUE(hidden.extents(Space::model()).is_empty());
    EXPECT_TRUE(hidden.extents(Space::paper("Nowhere")).is_empty());

    const Entity stray{Handle{1}, on_layer("NotInTable"), unit_line()};
    EXPECT_TRUE(d.is_visible(stray));
    Entity invisible = stray;
    invisible.common.visible = false;
    EXPECT_FALSE(d.is_visible(invisible));
    EXPECT_FALSE(d.in_extents(invisible));
}

TEST(DrawingTest, ExtentsMeasureBlockReferences) {
    Drawing d = Drawing::bare();
    Block b = Block::make("B");
    b.entities.push(Entity{Handle{1}, Common{}, Line{{0, 0, 0}, {2, 1, 0}}});
    d.blocks["B"] = std::make_shared<const Block>(std::move(b));
    Insert ins{"B", {10, 10, 0}};
    ins.scale = {2, 2, 1};
    d.add(Space::model(), Common{}, ins);
    const geom::Bounds2 box = d.extents(Space::model());
    EXPECT_EQ(box.min, (geom::Vec2{10, 10}));
    EXPECT_EQ(box.max, (geom::Vec2{14, 12}));
}

TEST(DrawingTest, CloneSharesTheBigPieces) {
    Drawing d = Drawing::bare();
    d.blocks["B"] = empty_block("B");
    for (int i = 0; i < 10; ++i) d.add(Space::model(), Common{}, unit_line(i));
    Drawing copy = d;
    EXPECT_TRUE(same_object(copy.blocks["B"], d.blocks["B"]));
    EXPECT_TRUE(same_object(copy.foreign, d.foreign));
    EXPECT_TRUE(same_object(copy.rasters.map(), d.rasters.map()));
    EXPECT_TRUE(same_object(copy.model.chunks()[0], d.model.chunks()[0]));
    copy.add(Space::model(), Common{}, unit_line());
    EXPECT_EQ(d.model.len(), 10u);
    EXPECT_EQ(copy.model.len(), 11u);
}

TEST(DrawingTest, NewDrawingParametricSettingsJson) {
    EXPECT_EQ(record::write_text(Drawing::bare().parametric),
              "{\"parameters\":[],\"settings\":{\"infer\":false,\"distanceTolerance\":0.05,\"angleTolerance\":1.0,"
              "\"autoTypes\":[\"Coincident\",\"Collinear\",\"Parallel\",\"Perpendicular\",\"Horizontal\",\"Vertical\","
              "\"Tangent\",\"Concentric\",\"Equal\"],\"barsVisible\":true,\"barExceptions\":[],\"dimsVisible\":true,"
              "\"dimExceptions\":[],\"barTransparency\":50}}");
}

TEST(DrawingTest, ErrorAndSpaceTexts) {
    EXPECT_EQ(DocError::no_layer("L").message(), "no such layer `L`");
    EXPECT_EQ(DocError::no_block("B").message(), "no such block `B`");
    EXPECT_EQ(DocError::no_entity(Handle{0x10}).message(), "no such entity Handle(16)");
    EXPECT_EQ(DocError::other("text").message(), "text");
    EXPECT_EQ(Space::model().debug(), "Model");
    EXPECT_EQ(Space::paper("A \"q\" \\ b\n").debug(), "Paper(\"A \\\"q\\\" \\\\ b\\n\")");
}

}  // namespace
}  // namespace quorvane::doc
