#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_write/common_groups.hpp"
#include "quorvane/io/tests/ext_tags.hpp"

namespace quorvane::io {
namespace {

using namespace dxf_write;
using ext_test::Pairs;
using ext_test::pairs_of;

doc::Entity line(std::uint64_t handle) {
    doc::Entity e{doc::Handle{handle}, doc::Common{}, doc::EntityKind{doc::Line{}}};
    return e;
}

Pairs tail_from(const Pairs& all, int code) {
    for (std::size_t k = 0; k < all.size(); ++k) {
        if (all[k].first == code) return Pairs(all.begin() + static_cast<std::ptrdiff_t>(k), all.end());
    }
    return {};
}

TEST(WriteCommonRun, PlainEntityStartsWithHandleOwnerAndEntityMarker) {
    TagWriter w;
    common::common_x(w, line(0x2A), "1F", false, "AcDbLine");
    const Pairs want = {{5, "2A"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"}};
    EXPECT_EQ(pairs_of(w.tags), want);
}

TEST(WriteCommonRun, ReactorsDictionaryOwnerAndPaperSpace) {
    TagWriter w;
    w.reactors[doc::Handle{0x2A}] = {"C1"};
    ctx::AssocObj assoc{"D0", "D1", 0, {}};
    common::common_x(w, line(0x2A), "", true, "", &assoc);
    const Pairs want = {{5, "2A"},     {102, "{ACAD_REACTORS"},    {330, "D1"},          {330, "C1"},
                        {102, "}"},    {102, "{ACAD_XDICTIONARY"}, {360, "D0"},          {102, "}"},
                        {330, ""},     {100, "AcDbEntity"},        {67, "1"},            {8, "0"}};
    EXPECT_EQ(pairs_of(w.tags), want);

    TagWriter stored_only;
    stored_only.reactors[doc::Handle{0x2A}] = {"C1", "C2"};
    common::common_x(stored_only, line(0x2A), "1F", false, "AcDbLine");
    const Pairs want2 = {{5, "2A"},  {102, "{ACAD_REACTORS"}, {330, "C1"}, {330, "C2"}, {102, "}"},
                         {330, "1F"}, {100, "AcDbEntity"},    {8, "0"},    {100, "AcDbLine"}};
    EXPECT_EQ(pairs_of(stored_only.tags), want2);
}

TEST(WriteCommonRun, PropertyGroupsAfterTheLayer) {
    struct Case {
        const char* what;
        void (*set)(doc::Common&);
        Pairs want;  // the groups after (8, layer), up to the subclass marker
    };
    const std::vector<Case> cases = {
        {"bylayer linetype any case", [](doc::Common& c) { c.linetype = "bYlAyEr"; }, {}},
        {"blank before bylayer", [](doc::Common& c) { c.linetype = " ByLayer"; }, {{6, " ByLayer"}}},
        {"named linetype", [](doc::Common& c) { c.linetype = "DASHED"; }, {{6, "DASHED"}}},
        {"byblock colour", [](doc::Common& c) { c.color = color::Color::by_block(); }, {{62, "0"}}},
        {"index colour", [](doc::Common& c) { c.color = color::Color::index(5); }, {{62, "5"}}},
        {"true colour", [](doc::Common& c) { c.color = color::Color::true_color(255, 0, 0); },
         {{62, "1"}, {420, "16711680"}}},
        {"lineweight capped", [](doc::Common& c) { c.lineweight = doc::Lineweight::mm100(250); }, {{370, "211"}}},
        {"lineweight byblock", [](doc::Common& c) { c.lineweight = doc::Lineweight::ByBlock; }, {{370, "-2"}}},
        {"lineweight default", [](doc::Common& c) { c.lineweight = doc::Lineweight::Default; }, {{370, "-3"}}},
        {"ltscale near 1", [](doc::Common& c) { c.ltscale = 1.0000000000001; }, {}},
        {"ltscale 1.5", [](doc::Common& c) { c.ltscale = 1.5; }, {{48, "1.5"}}},
        {"ltscale nan", [](doc::Common& c) { c.ltscale = std::nan(""); }, {}},
        {"ltscale inf", [](doc::Common& c) { c.ltscale = HUGE_VAL; }, {{48, "0.0"}}},
        {"invisible", [](doc::Common& c) { c.visible = false; }, {{60, "1"}}},
        {"transparency 100", [](doc::Common& c) { c.transparency = doc::Transparency::percent(100); },
         {{440, std::to_string(0x02000000 + 25)}}},
        {"transparency 50", [](doc::Common& c) { c.transparency = doc::Transparency::percent(50); },
         {{440, std::to_string(0x02000000 + 127)}}},
        {"transparency 0", [](doc::Common& c) { c.transparency = doc::Transparency::percent(0); },
         {{440, std::to_string(0x02000000 + 255)}}},
        {"transparency byblock", [](doc::Common& c) { c.transparency = doc::Transparency::ByBlock; },
         {{440, "16777216"}}},
        {"plot style byblock", [](doc::Common& c) { c.plot_style = "  byblock "; }, {{380, "1"}, {390, "B0"}}},
        {"plot style bylayer", [](doc::Common& c) { c.plot_style = "ByLayer"; }, {}},
        {"named plot style", [](doc::Common& c) { c.plot_style = " Fine "; }, {{390, "B1"}}},
        {"unknown plot style", [](doc::Common& c) { c.plot_style = "Coarse"; }, {}},
    };
    for (const Case& c : cases) {
        TagWriter w;
        w.plot_styles = {{"BYBLOCK", "B0"}, {"FINE", "B1"}};
        doc::Entity e = line(0x2A);
        c.set(e.common);
        common::common_x(w, e, "1F", false, "AcDbLine");
        Pairs got = tail_from(pairs_of(w.tags), 8);
        ASSERT_GE(got.size(), 2u) << c.what;
        EXPECT_EQ(got.back(), (std::pair<int, std::string>{100, "AcDbLine"})) << c.what;
        EXPECT_EQ(Pairs(got.begin() + 1, got.end() - 1), c.want) << c.what;
    }
}

TEST(WriteCommonProps, BaseTurnsByLayerIntoExplicitGroups) {
    doc::Common base;
    base.linetype = "DASHED";
    base.color = color::Color::index(1);
    base.lineweight = doc::Lineweight::mm100(50);
    TagList tags;
    common::layer_and_props(tags, doc::Common{}, &base);
    const Pairs want = {{8, "0"}, {6, "ByLayer"}, {62, "256"}, {370, "-1"}};
    EXPECT_EQ(pairs_of(tags), want);

    TagList same;
    doc::Common plain;
    plain.layer = "";
    common::layer_and_props(same, plain, &plain);
    EXPECT_EQ(pairs_of(same), (Pairs{{8, ""}}));
}

struct AttribFixture {
    doc::Drawing drawing = doc::Drawing::bare();
    doc::Entity reference = line(0x50);
    doc::Insert insert;

    AttribFixture(const color::Color& def_color, std::string def_layer) {
        doc::Block block;
        block.name = "Door";
        doc::Attrib def;
        def.tag = "NUMBER";
        doc::Entity de{doc::Handle{0x60}, doc::Common{}, doc::EntityKind{std::in_place_index<doc::EntityKind::AttDefKind>, def}};
        de.common.color = def_color;
        de.common.layer = std::move(def_layer);
        block.entities.push(de);
        drawing.blocks["Door"] = std::make_shared<const doc::Block>(std::move(block));
        reference.common.layer = "Walls";
        insert.block = "DOOR";  // found ignoring case
    }
};

TEST(WriteCommonAttrib, EffectivePropertiesAndBase) {
    doc::Attrib a;
    a.tag = "number";
    {
        AttribFixture f(color::Color::by_layer(), "0");
        const auto got = common::attrib_common(f.drawing, f.reference, f.insert, a);
        EXPECT_EQ(got.effective.layer, "Walls");
        EXPECT_EQ(got.base.layer, "0");
    }
    {
        AttribFixture f(color::Color::index(1), "0");
        const auto got = common::attrib_common(f.drawing, f.reference, f.insert, a);
        TagList tags;
        common::layer_and_props(tags, got.effective, &got.base);
        // The definition is red; a ByLayer attribute therefore says so.
        EXPECT_EQ(pairs_of(tags), (Pairs{{8, "Walls"}, {62, "1"}}));
        doc::Attrib own = a;
        own.props.color = color::Color::by_layer();
        const auto mine = common::attrib_common(f.drawing, f.reference, f.insert, own);
        TagList tags2;
        common::layer_and_props(tags2, mine.effective, &mine.base);
        EXPECT_EQ(pairs_of(tags2), (Pairs{{8, "Walls"}, {62, "256"}}));
    }
    {
        AttribFixture f(color::Color::by_layer(), "Doors");
        doc::Attrib own = a;
        own.props.layer = "Text";
        EXPECT_EQ(common::attrib_common(f.drawing, f.reference, f.insert, own).effective.layer, "Text");
        EXPECT_EQ(common::attrib_common(f.drawing, f.reference, f.insert, a).effective.layer, "Doors");
        doc::Insert missing;
        missing.block = "Window";
        const auto none = common::attrib_common(f.drawing, f.reference, missing, a);
        EXPECT_EQ(none.base, doc::Common{});
        EXPECT_EQ(none.effective.layer, "Walls");
    }
    // An attribute that names layer "0" itself stays there, whatever layer
    // its definition or its reference is on; a reader gives it back as its own.
    for (const char* def_layer : {"0", "Doors"}) {
        AttribFixture f(color::Color::by_layer(), def_layer);
        doc::Attrib own = a;
        own.props.layer = "0";
        EXPECT_EQ(common::attrib_common(f.drawing, f.reference, f.insert, own).effective.layer, "0") << def_layer;
    }
}

ctx::WriteContext arrows() {
    ctx::WriteContext c;
    c.arrow_blocks = {{"_OPEN30", "2F"}};
    return c;
}

TEST(WriteCommonDim, SeparateArrowheadOverrideClosesWithDimsah) {
    doc::Dimension d;
    d.overrides["DIMBLK1"] = "_Open30";
    TagWriter w;
    common::dim_xdata(w, d, arrows());
    const Pairs want = {{1001, "ACAD"},  {1000, "DSTYLE"}, {1002, "{"},   {1070, "343"}, {1005, "2F"},
                        {1070, "173"},   {1070, "1"},      {1002, "}"}};
    EXPECT_EQ(pairs_of(w.tags), want);
}

TEST(WriteCommonDim, OverridesInNameOrderSkippingUnusable) {
    doc::Dimension d;
    d.overrides["DIMSCALE"] = 2.0;
    d.overrides["DIMASZ"] = 0.25;
    d.overrides["NOTAVARIABLE"] = 1;
    d.overrides["DIMLTYPE"] = "Hidden";  // no LTYPE record for it
    TagWriter w;
    common::dim_xdata(w, d, arrows());
    const Pairs want = {{1001, "ACAD"}, {1000, "DSTYLE"}, {1002, "{"},   {1070, "41"},
                        {1040, "0.25"}, {1070, "40"},     {1040, "2.0"}, {1002, "}"}};
    EXPECT_EQ(pairs_of(w.tags), want);
}

TEST(WriteCommonDim, OwnRecordsFollowTheStyleList) {
    doc::Dimension plain;
    TagWriter none;
    common::dim_xdata(none, plain, ctx::WriteContext{});
    EXPECT_TRUE(none.tags.empty());

    doc::Dimension d;
    d.kind = doc::DimKind::plain(doc::DimKind::Kind::ArcLength);
    d.third_measured = {1.0, 2.0, 0.0};
    d.assoc.push_back(doc::DimAssoc{"p13", doc::Handle{0x2A}, doc::AssocSnap{}});
    TagWriter w;
    common::dim_xdata(w, d, ctx::WriteContext{});
    Pairs want = {{1001, "QUORVANE"}};
    for (const auto& p : pairs_of(dxf_ext::arclen_xdata(d.third_measured))) want.push_back(p);
    for (const auto& p : pairs_of(dxf_ext::assoc_xdata(d.assoc))) want.push_back(p);
    EXPECT_EQ(pairs_of(w.tags), want);
    EXPECT_GT(want.size(), 2u);
}

TEST(WriteCommonLists, TextPiecesCountCharacters) {
    EXPECT_TRUE(common::text_pieces("", 250).empty());
    const std::string text = "aé€😀b";  // five characters of 1 to 4 bytes
    const std::vector<std::string> want = {"aé", "€😀", "b"};
    EXPECT_EQ(common::text_pieces(text, 2), want);
    EXPECT_EQ(common::text_pieces(std::string(600, 'x'), 250).size(), 3u);
    EXPECT_EQ(common::text_pieces(std::string(500, 'x'), 250).size(), 2u);
}

TEST(WriteCommonLists, SourcesAndFacesKeepOrderAndDropRejects) {
    const std::vector<doc::Handle> sources = {doc::Handle{0x1A}, doc::Handle{0x2B}, doc::Handle{0xFF}};
    const auto kept = common::source_handles(sources, [](doc::Handle h) { return h.value != 0x2B; });
    EXPECT_EQ(kept, (std::vector<std::string>{"1A", "FF"}));

    doc::PolyfaceMesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    mesh.faces = {{1, 2, 3, 0}, {1, 0, 3, 0}, {1, 2, 9, 0}, {3, 2, 1, 0}};
    EXPECT_EQ(common::polyface_faces(mesh), (std::vector<doc::MeshFace>{{1, 2, 3, 0}, {3, 2, 1, 0}}));
}

}  // namespace
}  // namespace quorvane::io
