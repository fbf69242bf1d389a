#include <gtest/gtest.h>

#include "ostrel/dxf/slices.hpp"
#include "quorvane/base/numeric.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_read/entities.hpp"
#include "quorvane/io/dxf_read/extras.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io;
using namespace quorvane::io::dxf_read;
using read_test::parse;
using read_test::Pairs;
using read_test::operator+;

// A record whose tags are the fixture followed by the program's own extended data.
struct WithOwn {
    read_test::Rec head;
    ostrel::dxf::TagList all;
};
std::unique_ptr<WithOwn> with_own(const Pairs& pairs, const ostrel::dxf::TagList& own) {
    auto w = std::make_unique<WithOwn>();
    w->head = parse(pairs);
    for (const Tag& t : w->head.tags()) w->all.push(t);
    w->all.push_str(1001, "QUORVANE");
    // The list the caller hands over may be a temporary: its texts are copied.
    for (const Tag& t : own) {
        if (t.value.is_text()) w->all.push_str(t.code, t.text());
        else w->all.push(t);
    }
    return w;
}

doc::Dimension dim_extras(std::span<const Tag> tags, doc::Dimension d) {
    doc::EntityKind k{std::move(d)};
    ReaderState state;
    entities::entity_extras("DIMENSION", tags, doc::Handle{1}, k, state);
    return doc::kind_get<doc::Dimension>(k);
}

TEST(ReadExtras, ObliqueAngleOfLinearAndAlignedDimensions) {
    struct Case {
        const char* what;
        doc::DimKind kind;
        std::string angle;
        std::optional<double> want;
    };
    using K = doc::DimKind::Kind;
    const std::vector<Case> cases{
        {"linear 30", doc::DimKind::linear(0), "30", PI / 6},
        {"linear 180", doc::DimKind::linear(0), "180", std::nullopt},
        {"linear 0", doc::DimKind::linear(0), "0", std::nullopt},
        {"aligned upwards 45", doc::DimKind::plain(K::Aligned), "45", 3 * PI / 4},
        {"angular", doc::DimKind::plain(K::Angular), "45", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto r = parse({{0, "DIMENSION"}, {52, c.angle}});
        doc::Dimension d;
        d.kind = c.kind;
        d.second_measured = {0, 5, 0};
        const auto got = dim_extras(r.tags(), d).marks.oblique;
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.what;
        if (got) EXPECT_NEAR(*got, *c.want, 1e-12) << c.what;
    }
}

TEST(ReadExtras, ArcLengthRecordWinsOverTheObliqueAngle) {
    const auto w = with_own({{0, "DIMENSION"}, {52, "30"}}, dxf_ext::arclen_xdata({1, 2, 0}));
    const doc::Dimension d = dim_extras(w->all.tags(), doc::Dimension{});
    EXPECT_EQ(d.kind.kind(), doc::DimKind::Kind::ArcLength);
    EXPECT_EQ(d.third_measured, (geom::Vec3{1, 2, 0}));
    EXPECT_FALSE(d.marks.oblique);
}

TEST(ReadExtras, ViewportFrozenLayersFromHandlesThenOwnList) {
    const auto r = parse({{0, "VIEWPORT"}, {102, "{ACAD_REACTORS"}, {341, "2F"}, {102, "}"}, {341, " 1f "}, {341, "99"}});
    doc::Viewport v;
    v.frozen_layers = {"WALLS", "Doors"};
    doc::EntityKind k{v};
    ReaderState state;
    state.layers = {{"1F", "Walls"}, {"2F", "Inside"}};
    entities::entity_extras("VIEWPORT", r.tags(), doc::Handle{1}, k, state);
    EXPECT_EQ(doc::kind_get<doc::Viewport>(k).frozen_layers, (std::vector<std::string>{"Walls", "Doors"}));
}

TEST(ReadExtras, NotesForLaterPasses) {
    ReaderState state;
    doc::EntityKind ins{doc::Insert{}};
    doc::kind_get<doc::Insert>(ins).block = "door";
    entities::entity_extras("INSERT", {}, doc::Handle{1}, ins, state);
    const auto table = parse({{0, "ACAD_TABLE"}, {2, "*t3"}, {342, " 2a "}});
    doc::EntityKind t{doc::Table{}};
    entities::entity_extras("ACAD_TABLE", table.tags(), doc::Handle{7}, t, state);
    EXPECT_EQ(state.referenced_blocks, (std::set<std::string, std::less<>>{"DOOR"}));
    EXPECT_EQ(state.table_blocks, (std::set<std::string, std::less<>>{"*T3"}));
    ASSERT_EQ(state.pending_table_styles.size(), 1u);
    EXPECT_EQ(state.pending_table_styles[0], (std::pair{doc::Handle{7}, std::string("2A")}));

    ostrel::dxf::TagList own;
    own.push_str(1000, "TABLE");
    const auto w = with_own({{0, "ACAD_TABLE"}, {2, "*T4"}}, own);
    entities::entity_extras("ACAD_TABLE", w->all.tags(), doc::Handle{8}, t, state);
    EXPECT_EQ(state.pending_table_styles.size(), 1u);
    EXPECT_EQ(state.table_blocks.size(), 2u);
}

TEST(ReadExtras, InsertAttributesUpToTheirSeqend) {
    const Pairs attrib1{{0, "ATTRIB"}, {8, "0"}, {100, "AcDbText"}, {1, "v1"}, {100, "AcDbAttribute"}, {2, "A"}, {70, "3"}};
    const Pairs attrib2{{0, "ATTRIB"}, {8, "Walls"}, {1, "old"}, {2, "B"}, {101, "Embedded Object"}, {1, "x\\Py"}};
    const auto r = parse(Pairs{{0, "INSERT"}, {66, "1"}} + attrib1 + attrib2 + Pairs{{0, "SEQEND"}, {0, "LINE"}});
    const auto records = r.records();
    std::size_t index = 1;
    const auto attribs = entities::insert_attribs(records, index, "0");
    ASSERT_EQ(attribs.size(), 2u);
    EXPECT_EQ(index, 4u);
    EXPECT_EQ(attribs[0].tag, "A");
    EXPECT_TRUE(attribs[0].invisible && attribs[0].constant);
    EXPECT_EQ(attribs[0].text.value, "v1");
    EXPECT_FALSE(attribs[0].props.layer);
    EXPECT_EQ(attribs[1].props.layer, "Walls");
    ASSERT_TRUE(attribs[1].multiline);
    EXPECT_EQ(attribs[1].text.value, "x\ny");

    const auto bare = parse({{0, "INSERT"}, {66, "1"}, {0, "LINE"}});
    const auto bare_records = bare.records();
    std::size_t at = 1;
    EXPECT_TRUE(entities::insert_attribs(bare_records, at, "0").empty());
    EXPECT_EQ(at, 1u);
}

TEST(ReadExtras, PlotStyleNames) {
    const Pairs objects{{0, "SECTION"}, {2, "OBJECTS"}, {0, "DICTIONARY"}, {5, "C"}, {3, "ACAD_GROUP"}, {350, "D"},
                        {3, "acad_plotstylename"}, {350, "e"}, {0, "ACDBDICTIONARYWDFLT"}, {5, " E "}, {3, "Normal"},
                        {350, "f"}, {3, "   "}, {350, "10"}, {3, "Ink"}, {360, "11"}, {0, "ENDSEC"}, {0, "EOF"}};
    const auto r = parse(objects);
    ReaderState state;
    state.plot_styles = entities::plot_style_names(ostrel::dxf::section_slices(r.all()));
    EXPECT_EQ(state.plot_styles, (HandleNames{{"F", "Normal"}, {"11", "Ink"}}));

    const auto lacking = parse({{0, "SECTION"}, {2, "OBJECTS"}, {0, "DICTIONARY"}, {3, "ACAD_GROUP"}, {350, "D"},
                                {0, "ENDSEC"}});
    EXPECT_TRUE(entities::plot_style_names(ostrel::dxf::section_slices(lacking.all())).empty());

    struct Case {
        Pairs pairs;
        std::optional<std::string> want;
    };
    const std::vector<Case> cases{
        {{{100, "AcDbEntity"}, {380, "1"}}, "ByBlock"},
        {{{100, "AcDbEntity"}, {380, "1"}, {390, "77"}}, std::nullopt},
        {{{100, "AcDbEntity"}, {390, " f "}}, "Normal"},
        {{{390, "f"}, {100, "AcDbEntity"}, {100, "AcDbLine"}, {390, "f"}}, std::nullopt},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const auto e = parse(Pairs{{0, "LINE"}} + cases[k].pairs);
        EXPECT_EQ(entities::entity_plot_style(e.tags(), state), cases[k].want) << k;
    }
}

}  // namespace
