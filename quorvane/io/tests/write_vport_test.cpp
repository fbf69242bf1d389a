#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_write/tables.hpp"
#include "quorvane/io/dxf_write/vport.hpp"
#include "write_tables_support.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_write;
using write_tables_test::named;
using write_tables_test::Record;
using write_tables_test::records;

using Pairs = std::vector<std::pair<int, std::string>>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<Record> vports(const doc::Drawing& d, const geom::Bounds2& extents) {
    TagWriter w;
    layout::vport_table(w, d, extents);
    return records(w.tags);
}

Record active(const doc::Drawing& d, const geom::Bounds2& extents) {
    const auto recs = named(vports(d, extents), "VPORT");
    EXPECT_FALSE(recs.empty());
    return recs.empty() ? Record{} : recs.front();
}

TEST(WriteVport, ActiveViewFromHeaderOrExtents) {
    struct Case {
        const char* what;
        geom::Bounds2 extents;
        bool saved_view;
        double cx, cy, height;
    };
    const std::vector<Case> cases = {
        {"fitted to the extents, width decides", {{0, 0}, {160, 90}}, false, 80.0, 45.0, 100.0 * 1.1},
        {"fitted to the extents, height decides", {{-10, 0}, {10, 50}}, false, 0.0, 25.0, 50.0 * 1.1},
        {"empty extents", geom::Bounds2{}, false, 6.0, 4.5, 9.0},
        {"NaN in the extents", {{0, kNaN}, {10, 10}}, false, 6.0, 4.5, 9.0},
        {"a point has the smallest height", {{3, 3}, {3, 3}}, false, 3.0, 3.0, 1e-6},
        {"saved view wins", {{0, 0}, {160, 90}}, true, 10.0, 20.0, 50.0},
    };
    for (const Case& c : cases) {
        doc::Drawing d = doc::Drawing::bare();
        if (c.saved_view) {
            d.header.set("VIEWCTR", doc::HVal::point({10, 20, 0}));
            d.header.set("VIEWSIZE", doc::HVal::real(50.0));
        }
        const auto all = vports(d, c.extents);
        const auto recs = named(all, "VPORT");
        ASSERT_EQ(recs.size(), 1u) << c.what;
        const Record& r = recs[0];
        EXPECT_EQ(r.s(2), "*Active");
        EXPECT_EQ(r.f(12), c.cx) << c.what;
        EXPECT_EQ(r.f(22), c.cy) << c.what;
        EXPECT_EQ(r.f(40), c.height) << c.what;
        EXPECT_EQ(r.f(41), 1.6) << c.what;
        EXPECT_EQ(r.f(51), 0.0) << c.what;
        EXPECT_EQ(write_tables_test::table(all, "VPORT")->i(70), 1);
    }
}

TEST(WriteVport, HugeExtentsStayFinite) {
    const double big = std::numeric_limits<double>::max();
    const Record r = active(doc::Drawing::bare(), {{-big, -big}, {big, big}});
    EXPECT_EQ(r.f(12), 0.0);
    EXPECT_EQ(r.f(22), 0.0);
    EXPECT_TRUE(std::isfinite(r.f(40)));
    EXPECT_GT(r.f(40), 0.0);
}

TEST(WriteVport, DefaultRecordGroups) {
    doc::Drawing d = doc::Drawing::bare();
    d.header.set("SNAPBASE", doc::HVal::point({1, 2, 0}));
    d.header.set("SNAPUNIT", doc::HVal::point({0, 10, 0}));
    d.header.set("GRIDUNIT", doc::HVal::point({0, 10, 0}));
    d.header.set("SNAPANG", doc::HVal::str("0.25"));
    const Record r = active(d, {{0, 0}, {16, 10}});
    EXPECT_EQ(r.from(2), (Pairs{{2, "*Active"},   {70, "0"},      {10, "0.0"},   {20, "0.0"},  {11, "1.0"},
                                {21, "1.0"},       {12, "8.0"},    {22, "5.0"},   {13, "1.0"},  {23, "2.0"},
                                {14, "0.5"},       {24, "0.5"},    {15, "0.0"},   {25, "10.0"}, {16, "0.0"},
                                {26, "0.0"},       {36, "1.0"},    {17, "0.0"},   {27, "0.0"},  {37, "0.0"},
                                {40, "11.0"},       {41, "1.6"},   {42, "50.0"}, {50, "0.25"},
                                {51, "0.0"},       {74, "3"},      {65, "1"},     {110, "0.0"}, {120, "0.0"},
                                {130, "0.0"},      {111, "1.0"},   {121, "0.0"},  {131, "0.0"}, {112, "0.0"},
                                {122, "1.0"},      {132, "0.0"},   {79, "0"},     {146, "0.0"}}));
}

TEST(WriteVport, UcsIcon) {
    struct Case {
        std::optional<doc::HVal> icon;
        std::int64_t want;
    };
    const std::vector<Case> cases = {{doc::HVal::integer(7), 3}, {doc::HVal::integer(-1), 0},
                                     {doc::HVal::integer(2), 2}, {std::nullopt, 3},
                                     {doc::HVal::str("x"), 3},   {doc::HVal::real(1.4), 1}};
    for (const Case& c : cases) {
        doc::Drawing d = doc::Drawing::bare();
        if (c.icon) d.header.set("UCSICON", *c.icon);
        EXPECT_EQ(active(d, {}).i(74), c.want);
    }
}

TEST(WriteVport, TiledConfigurations) {
    doc::Drawing d = doc::Drawing::bare();
    const doc::VportTile left{{0, 0}, {0.5, 1}, {1, 2}, 5.0};
    const doc::VportTile right{{0.5, 0}, {1, 1}, {kNaN, 2}, -1.0};
    const doc::VportTile quarter{{0, 0}, {0.5, 0.5}, {0, 0}, 3.0};
    d.vport_configs = {doc::VportConfig{"Four", {quarter, quarter, quarter, quarter}},
                       doc::VportConfig{"*active", {left, right}}, doc::VportConfig{"", {quarter}}};
    d.header.set("VIEWCTR", doc::HVal::point({10, 20, 0}));
    d.header.set("VIEWSIZE", doc::HVal::real(50.0));
    const auto all = vports(d, {});
    const auto recs = named(all, "VPORT");
    ASSERT_EQ(recs.size(), 6u);
    EXPECT_EQ(write_tables_test::table(all, "VPORT")->i(70), 6);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(recs[k].s(2), "*Active");
        for (int code : {74, 65, 110, 111, 112, 79, 146}) EXPECT_TRUE(recs[k].has(code)) << code;
    }
    // The first tile takes the saved view; the second keeps its own, with
    // unusable values replaced.
    EXPECT_EQ(recs[0].f(12), 10.0);
    EXPECT_EQ(recs[0].f(40), 50.0);
    EXPECT_EQ(recs[0].f(11), 0.5);
    EXPECT_EQ(recs[1].f(10), 0.5);
    EXPECT_EQ(recs[1].f(12), 0.0);
    EXPECT_EQ(recs[1].f(22), 0.0);
    EXPECT_EQ(recs[1].f(40), 1.0);
    for (std::size_t k = 2; k < 6; ++k) {
        EXPECT_EQ(recs[k].s(2), "Four");
        EXPECT_EQ(recs[k].f(40), 3.0);
        for (int code : {74, 65, 110, 111, 112, 79, 345, 146}) EXPECT_FALSE(recs[k].has(code)) << code;
    }
}

TEST(WriteVport, TilesCarryTheirAspectAndTwist) {
    struct Case {
        const char* what;
        double aspect, twist;
        double want_41, want_51;
    };
    const double pi = std::numbers::pi;
    const std::vector<Case> cases{
        {"as stored", 0.8, pi / 4.0, 0.8, 45.0},
        {"negative twist turned into one turn", 1.25, -pi / 2.0, 1.25, 270.0},
        {"twist past one turn", 1.0, 2.0 * pi + pi, 1.0, 180.0},
        {"unusable aspect and twist", 0.0, kNaN, 1.0, 0.0},
        {"negative aspect, infinite twist", -3.0, std::numeric_limits<double>::infinity(), 1.0, 0.0},
    };
    for (const Case& c : cases) {
        doc::Drawing d = doc::Drawing::bare();
        d.vport_configs = {doc::VportConfig{"Named", {doc::VportTile{{0, 0}, {1, 1}, {1, 2}, 5.0, c.aspect, c.twist}}}};
        const auto recs = named(vports(d, {}), "VPORT");
        ASSERT_EQ(recs.size(), 2u) << c.what;
        EXPECT_EQ(recs[1].f(41), c.want_41) << c.what;
        EXPECT_NEAR(recs[1].f(51), c.want_51, 1e-9) << c.what;
        // The centre is written turned by the twist.
        const double t = c.want_51 * pi / 180.0;
        EXPECT_NEAR(recs[1].f(12), std::cos(t) - 2.0 * std::sin(t), 1e-9) << c.what;
        EXPECT_NEAR(recs[1].f(22), std::sin(t) + 2.0 * std::cos(t), 1e-9) << c.what;
    }
}

TEST(WriteVport, LoneActiveTileLendsItsTwistToTheCurrentView) {
    doc::Drawing d = doc::Drawing::bare();
    d.vport_configs = {doc::VportConfig{"*Active", {doc::VportTile{{0, 0}, {1, 1}, {0, 0}, 1.0, 1.0,
                                                                   std::numbers::pi / 2.0}}}};
    d.header.set("VIEWCTR", doc::HVal::point({10, 20, 0}));
    d.header.set("VIEWSIZE", doc::HVal::real(50.0));
    const Record r = active(d, {});
    EXPECT_EQ(r.f(51), 90.0);
    EXPECT_NEAR(r.f(12), -20.0, 1e-9);
    EXPECT_NEAR(r.f(22), 10.0, 1e-9);
    EXPECT_EQ(r.f(40), 50.0);
}

TEST(WriteVport, NamedModelUcsIsFilledInAfterTheUcsTable) {
    doc::Drawing d = doc::Drawing::bare();
    d.ucs = {doc::Ucs{"Front", {}, {1, 0, 0}, {0, 0, 1}}};
    d.header.set("UCSORG", doc::HVal::point({0, 0, 0}));
    d.header.set("UCSXDIR", doc::HVal::point({1, 0, 0}));
    d.header.set("UCSYDIR", doc::HVal::point({0, 0, 1}));
    d.header.set("UCSNAME", doc::HVal::str(" FRONT "));
    TagWriter w;
    ctx::WriteContext c;
    sections::write_tables(w, d, c, {}, Version::R2018);
    const auto recs = records(w.tags);
    const Record vport = named(recs, "VPORT").front();
    EXPECT_EQ(vport.s(345), named(recs, "UCS").front().s(5));
    EXPECT_EQ(vport.f(122), 0.0);
    EXPECT_EQ(vport.f(132), 1.0);

    // Without a name there is no 345 at all.
    doc::Drawing plain = doc::Drawing::bare();
    EXPECT_FALSE(active(plain, {}).has(345));
}

doc::Entity viewport(std::uint64_t handle, std::uint32_t id) {
    doc::Viewport v;
    v.id = id;
    return doc::Entity{doc::Handle{handle}, doc::Common{}, doc::EntityKind{v}};
}

doc::Layout sheet(std::string name, std::vector<doc::Entity> entities) {
    doc::Layout l = doc::Layout::make(std::move(name), 1);
    l.paper.push(doc::Entity{doc::Handle{0x900 + l.name.size()}, doc::Common{}, doc::EntityKind{doc::Line{}}});
    for (auto& e : entities) l.paper.push(std::move(e));
    return l;
}

TEST(WriteVport, PaperViewsPickTheFirstViewportOfLayoutsWithoutTheSheetView) {
    doc::Drawing d = doc::Drawing::bare();
    d.layouts = {sheet("A", {viewport(0x10, 2), viewport(0x11, 3)}),
                 sheet("BB", {viewport(0x20, 2), viewport(0x21, 1)}), sheet("CCC", {}),
                 sheet("DDDD", {viewport(0x40, 0)})};
    const auto views = layout::paper_views(d);
    const std::unordered_map<doc::Handle, std::size_t> want = {{doc::Handle{0x10}, 0}, {doc::Handle{0x40}, 3}};
    EXPECT_EQ(views, want);
}

TEST(WriteVport, PaperViewRecord) {
    doc::Drawing d = doc::Drawing::bare();
    d.layouts = {sheet("A", {viewport(0x10, 2), viewport(0x11, 3)})};
    // No usable paper width: the sheet falls back to letter paper, 11 x 8.5 inches across.
    d.layouts[0].page_setup.width_mm = kNaN;
    ctx::WriteContext c;
    c.paper_views = layout::paper_views(d);
    struct Case {
        double scale;
        bool fit;
        double w, h;
    };
    for (const Case& k : {Case{0.5, false, 22.0, 17.0}, Case{0.5, true, 11.0, 8.5}, Case{1e-7, false, 11.0, 8.5},
                          Case{kNaN, false, 11.0, 8.5}, Case{2.0, false, 5.5, 4.25}}) {
        d.layouts[0].page_setup.scale = k.scale;
        d.layouts[0].page_setup.scale_to_fit = k.fit;
        TagWriter w;
        w.handles = io::HandleIssuer{0x50, {0x50}};
        layout::paper_view(w, d, *d.layouts[0].paper.get(doc::Handle{0x10}), "1F", c);
        const auto recs = records(w.tags);
        ASSERT_EQ(recs.size(), 1u);
        EXPECT_EQ(recs[0].name, "VIEWPORT");
        const std::string hw = ostrel::dxf::format_real(k.w / 2.0), hh = ostrel::dxf::format_real(k.h / 2.0);
        EXPECT_EQ(recs[0].from(5),
                  (Pairs{{5, "51"}, {330, "1F"}, {100, "AcDbEntity"}, {67, "1"}, {8, "0"}, {100, "AcDbViewport"},
                         {10, hw}, {20, hh}, {30, "0.0"}, {40, ostrel::dxf::format_real(k.w)},
                         {41, ostrel::dxf::format_real(k.h)}, {68, "1"}, {69, "1"}, {12, hw}, {22, hh},
                         {45, ostrel::dxf::format_real(k.h)}, {90, "32768"}, {1001, "QUORVANE"},
                         {1000, "PAPERVIEW"}}))
            << k.scale;
        // The reader knows it for the generated view it is.
        EXPECT_TRUE(io::dxf_ext::is_paper_view(std::span(w.tags.tags()).subspan(1)));
    }
    // Other viewports, and a map entry whose layout is gone, write nothing.
    TagWriter w;
    layout::paper_view(w, d, *d.layouts[0].paper.get(doc::Handle{0x11}), "1F", c);
    c.paper_views[doc::Handle{0x11}] = 5;
    layout::paper_view(w, d, *d.layouts[0].paper.get(doc::Handle{0x11}), "1F", c);
    EXPECT_TRUE(w.tags.empty());
}

}  // namespace
