#include <gtest/gtest.h>

#include <cmath>

#include "ostrel/dxf/tag_list.hpp"
#include "quorvane/base/numeric.hpp"
#include "quorvane/io/dxf_read/common.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_read;
using read_test::parse;
using read_test::Pairs;
using read_test::operator+;

TEST(ReadCommon, CommonPartEndsWhereTheEntitySubclassBegins) {
    struct Case {
        const char* what;
        Pairs pairs;
        std::string layer;
        color::Color color;
    };
    const std::vector<Case> cases{
        {"second layer after AcDbLine is not read",
         {{0, "LINE"}, {8, "Walls"}, {62, "0"}, {100, "AcDbEntity"}, {100, "AcDbLine"}, {8, "Other"}},
         "Walls",
         color::Color::by_block()},
        {"without AcDbEntity group 100 does not end it",
         {{0, "LINE"}, {8, "A"}, {100, "AcDbLine"}, {62, "3"}},
         "A",
         color::Color::index(3)},
        {"a 100 inside an application group does not end it",
         {{0, "LINE"}, {100, "AcDbEntity"}, {102, "{ACAD_REACTORS"}, {100, "AcDbLine"}, {102, "}"}, {8, "L"}, {62, "4"}},
         "L",
         color::Color::index(4)},
        {"group 101 ends it", {{0, "LINE"}, {8, "A"}, {101, "Embedded Object"}, {62, "3"}}, "A", color::Color::by_layer()},
    };
    for (const Case& c : cases) {
        const auto r = parse(c.pairs);
        const doc::Common got = common(RecordView(r.tags()));
        EXPECT_EQ(got.layer, c.layer) << c.what;
        EXPECT_EQ(got.color, c.color) << c.what;
    }
}

TEST(ReadCommon, GroupValuesAndTheirFallbacks) {
    struct Case {
        Pairs pairs;
        color::Color color;
        doc::Lineweight lw;
        double ltscale;
        doc::Transparency tr;
        bool visible;
    };
    const auto by_layer = color::Color::by_layer();
    const std::vector<Case> cases{
        {{{62, "256"}}, by_layer, doc::Lineweight::ByLayer, 1.0, doc::Transparency::ByLayer, true},
        {{{62, "-5"}}, by_layer, doc::Lineweight::ByLayer, 1.0, doc::Transparency::ByLayer, true},
        {{{62, "5"}, {420, "16711680"}}, color::Color::true_color(255, 0, 0), doc::Lineweight::ByLayer, 1.0,
         doc::Transparency::ByLayer, true},
        {{{370, "-3"}, {48, "0"}}, by_layer, doc::Lineweight::Default, 1.0, doc::Transparency::ByLayer, true},
        {{{370, "211"}, {48, "abc"}}, by_layer, doc::Lineweight::mm100(211), 1.0, doc::Transparency::ByLayer, true},
        {{{370, "212"}, {48, "0.5"}}, by_layer, doc::Lineweight::ByLayer, 0.5, doc::Transparency::ByLayer, true},
        {{{370, "-1"}, {60, "1"}}, by_layer, doc::Lineweight::ByLayer, 1.0, doc::Transparency::ByLayer, false},
        {{{440, "33554432"}}, by_layer, doc::Lineweight::ByLayer, 1.0, doc::Transparency::percent(90), true},
        {{{440, "33554687"}}, by_layer, doc::Lineweight::ByLayer, 1.0, doc::Transparency::percent(0), true},
        {{{440, "33554560"}}, by_layer, doc::Lineweight::ByLayer, 1.0, doc::Transparency::percent(50), true},
        {{{440, "16777216"}}, by_layer, doc::Lineweight::ByLayer, 1.0, doc::Transparency::ByBlock, true},
        {{{440, "0"}}, by_layer, doc::Lineweight::ByLayer, 1.0, doc::Transparency::ByLayer, true},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const auto r = parse(Pairs{{0, "LINE"}} + cases[k].pairs);
        const doc::Common got = common(RecordView(r.tags()));
        EXPECT_EQ(got.color, cases[k].color) << k;
        EXPECT_EQ(got.lineweight, cases[k].lw) << k;
        EXPECT_EQ(got.ltscale, cases[k].ltscale) << k;
        EXPECT_EQ(got.transparency, cases[k].tr) << k;
        EXPECT_EQ(got.visible, cases[k].visible) << k;
    }
}

TEST(ReadCommon, ExtrusionAndThicknessComeFromTheWholeRecord) {
    const auto r = parse({{0, "CIRCLE"}, {100, "AcDbEntity"}, {100, "AcDbCircle"}, {39, "2"}, {210, "0.5"}, {220, "0.25"}});
    const doc::Common c = common(RecordView(r.tags()));
    EXPECT_EQ(c.extrusion, (geom::Vec3{0.5, 0.25, 1.0}));
    EXPECT_EQ(c.thickness, 2.0);
    EXPECT_EQ(c.plot_style, "ByLayer");
}

TEST(ReadCommon, NumberAndPointReaders) {
    ostrel::dxf::TagList l;
    l.push_str(1, "");
    l.push(Tag{10, ostrel::dxf::Value::real(1)});
    l.push(Tag{10, ostrel::dxf::Value::real(2)});
    l.push(Tag{10, ostrel::dxf::Value::real(3)});
    l.push(Tag{20, ostrel::dxf::Value::real(5)});
    l.push(Tag{20, ostrel::dxf::Value::real(6)});
    const RecordView t(l.tags());
    EXPECT_EQ(t.fd(1, 9.0), 0.0);  // present but empty: 0, not the default
    EXPECT_EQ(t.fd(40, 9.0), 9.0);
    EXPECT_FALSE(t.f(40));
    EXPECT_EQ(t.pts(10), (std::vector<geom::Vec2>{{1, 5}, {2, 6}}));
    EXPECT_EQ(t.p(10), (geom::Vec3{1, 5, 0}));
}

TEST(ReadCommon, ViewCentreTurnsWithTheTwist) {
    const auto r = parse({{0, "VPORT"}, {12, "1"}, {22, "0"}, {17, "10"}, {27, "20"}});
    const geom::Vec2 c = RecordView(r.tags()).view_center(12, 17, PI / 2);
    EXPECT_NEAR(c.x, 10.0, 1e-12);
    EXPECT_NEAR(c.y, 19.0, 1e-12);
}

TEST(ReadCommon, OcsToWorld) {
    const geom::Vec3 p{1, 2, 3};
    EXPECT_EQ(ocs_n({0, 0, 1 + 1e-13}, p), p);
    const geom::Vec3 m = ocs_n({0, 0, -1}, p);
    EXPECT_NEAR(m.x, -1, 1e-12);
    EXPECT_NEAR(m.y, 2, 1e-12);
    EXPECT_NEAR(m.z, -3, 1e-12);
}

TEST(ReadCommon, MirrorIsNotATiltButASideViewIs) {
    const std::vector<geom::Vec3> pts{{0, 0, 0}, {10, 0, 0}};
    EXPECT_FALSE(tilted({0, 0, -1}, pts));
    EXPECT_FALSE(tilted({0, 0, 1}, pts));
    EXPECT_FALSE(tilted({0, 0, 0}, pts));
    EXPECT_FALSE(tilted({NAN, 0, 1}, pts));
    EXPECT_TRUE(tilted({1, 0, 0}, pts));

    const std::vector<geom::PolyVertex> vs{{{0, 0}, 0, 0, 0}, {{10, 0}, 0, 0, 0}};
    auto [plan, elev] = plan_of_tilted({1, 0, 0}, vs, false, 0.0);
    ASSERT_EQ(plan.size(), 2u);
    // The object X axis of extrusion +X is world +Y; the plane's points lie on it.
    EXPECT_NEAR(plan[1].p.x, 0.0, 1e-12);
    EXPECT_NEAR(plan[1].p.y, 10.0, 1e-12);
    EXPECT_NEAR(elev, 0.0, 1e-12);
}

TEST(ReadCommon, RunPointsAddArcsOnlyWhereThereIsANextVertex) {
    const std::vector<geom::PolyVertex> vs{{{0, 0}, 0, 0, 0}, {{10, 0}, 1, 0, 0}};
    const auto open = run_points(vs, false, 2.0);
    EXPECT_EQ(open.size(), 2u);
    EXPECT_EQ(open[1].z, 2.0);
    const auto closed = run_points(vs, true, 2.0);
    EXPECT_GT(closed.size(), 3u);
}

TEST(ReadCommon, PlanOfATiltedArcSpreadsTheWidthsAlongIt) {
    const std::vector<geom::PolyVertex> vs{{{0, 0}, 1.0, 0.0, 2.0}, {{10, 0}, 0, 0, 0}};
    auto [plan, elev] = plan_of_tilted({1, 0, 0}, vs, false, 0.0);
    ASSERT_GT(plan.size(), 3u);
    const std::size_t arc = plan.size() - 1;  // the last vertex is the second one, in its own turn
    EXPECT_EQ(plan[0].start_width, 0.0);
    EXPECT_NEAR(plan[arc - 1].end_width, 2.0, 1e-12);
    for (std::size_t k = 0; k + 1 < arc; ++k) {
        EXPECT_NEAR(plan[k].end_width, plan[k + 1].start_width, 1e-12);
        EXPECT_EQ(plan[k].bulge, 0.0);
    }
    // The arc's last point is the next vertex, given once.
    EXPECT_NE(plan[arc - 1].p, plan[arc].p);
    (void)elev;
}

}  // namespace
