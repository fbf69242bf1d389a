#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvane/io/dxf_read/tables.hpp"
#include "quorvane/io/dxf_read/tables_detail.hpp"
#include "read_tables_fixture.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_read;
using read_test::operator+;
using read_test::parse;
using read_test::Pairs;
using read_tables_test::Read;
using read_tables_test::read;

// A VPORT tile from its corners, with a usable view unless the extra groups say otherwise.
Pairs vport(const std::string& name, const std::string& x0, const std::string& x1, const Pairs& extra = {}) {
    return Pairs{{0, "VPORT"}, {2, name}, {10, x0}, {20, "0"}, {11, x1}, {21, "1"}} + extra +
           Pairs{{12, "5"}, {22, "6"}, {40, "10"}};
}

std::optional<geom::Vec3> point(const Read& r, std::string_view var) {
    const doc::HVal* v = r.d.header.get(var);
    if (v == nullptr || v->get_point() == nullptr) return std::nullopt;
    return *v->get_point();
}

TEST(ReadDocViews, ActiveTilesGatherInOneConfiguration) {
    const Read r = read(vport("*Active", "0", "0.5", {{14, "2"}, {24, "2"}}) +
                        Pairs{{0, "VPORT"}, {2, "*Active"}, {10, "0.5"}, {20, "0"}, {11, "1"}, {21, "1"},
                              {12, "50"}, {22, "60"}, {40, "20"}, {14, "7"}, {24, "7"}} +
                        vport("*ACTIVE ", "0", "1"));
    ASSERT_EQ(r.d.vport_configs.size(), 1u);
    EXPECT_EQ(r.d.vport_configs[0].name, "*Active");
    EXPECT_EQ(r.d.vport_configs[0].tiles.size(), 3u);
    EXPECT_EQ(point(r, "VIEWCTR"), (geom::Vec3{5, 6, 0}));
    EXPECT_EQ(point(r, "SNAPUNIT"), (geom::Vec3{2, 2, 0}));
}

TEST(ReadDocViews, LoneActiveTileKeptOnlyWithATwist) {
    const Read plain = read(vport("*Active", "0", "1"));
    EXPECT_TRUE(plain.d.vport_configs.empty());
    EXPECT_EQ(point(plain, "VIEWCTR"), (geom::Vec3{5, 6, 0}));
    ASSERT_NE(plain.d.header.get("VIEWSIZE"), nullptr);
    EXPECT_EQ(*plain.d.header.get("VIEWSIZE")->get_real(), 10.0);

    const Read twisted = read(vport("*Active", "0", "1", {{51, "90"}}));
    ASSERT_EQ(twisted.d.vport_configs.size(), 1u);
    EXPECT_EQ(twisted.d.vport_configs[0].tiles.size(), 1u);
    const Read named = read(vport("Two", "0", "1"));
    EXPECT_EQ(named.d.vport_configs.size(), 1u);
}

TEST(ReadDocViews, TileKeepsAspectAndTwistInOneTurn) {
    struct Case {
        const char* what;
        Pairs groups;
        double aspect;
        double twist;
    };
    const std::vector<Case> cases{
        {"none given", {}, 0.0, 0.0},
        {"aspect and a quarter turn", {{41, "1.6"}, {51, "90"}}, 1.6, 1.5707963267948966},
        {"negative twist", {{51, "-90"}}, 0.0, 4.71238898038469},
        {"full turn", {{51, "360"}}, 0.0, 0.0},
        {"two turns and a half", {{51, "900"}}, 0.0, 3.141592653589793},
        {"zero aspect", {{41, "0"}}, 0.0, 0.0},
        {"negative aspect", {{41, "-2"}}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        const Read r = read(vport("Named", "0", "1", c.groups));
        ASSERT_EQ(r.d.vport_configs.size(), 1u) << c.what;
        const doc::VportTile& tile = r.d.vport_configs[0].tiles.at(0);
        EXPECT_EQ(tile.aspect, c.aspect) << c.what;
        EXPECT_DOUBLE_EQ(tile.twist, c.twist) << c.what;
    }
}

TEST(ReadDocViews, CurrentViewportHeaderVariables) {
    struct Case {
        const char* what;
        Pairs groups;
        const char* var;
        std::optional<doc::HVal> want;  // none: left as the bare drawing has it
    };
    const std::vector<Case> cases{
        {"snap without y", {{14, "0.5"}}, "SNAPUNIT", std::nullopt},
        {"grid of zeros", {{15, "0"}, {25, "0"}}, "GRIDUNIT", doc::HVal::point({0, 0, 0})},
        {"icon clamped up", {{74, "7"}}, "UCSICON", doc::HVal::integer(3)},
        {"icon clamped down", {{74, "-1"}}, "UCSICON", doc::HVal::integer(0)},
        {"snap angle in degrees", {{50, "30"}}, "SNAPANG", doc::HVal::real(30.0)},
        {"direction", {{16, "0"}, {26, "0"}, {36, "2"}}, "VIEWDIR", doc::HVal::point({0, 0, 2})},
    };
    const Read bare;
    for (const Case& c : cases) {
        const Read r = read(vport("*Active", "0", "1", c.groups));
        const doc::HVal* got = r.d.header.get(c.var);
        const doc::HVal* before = bare.d.header.get(c.var);
        if (c.want) {
            ASSERT_NE(got, nullptr) << c.what;
            EXPECT_EQ(*got, *c.want) << c.what;
        } else {
            EXPECT_EQ(got == nullptr, before == nullptr) << c.what;
            if (got && before) {
                EXPECT_EQ(*got, *before) << c.what;
            }
        }
    }
}

TEST(ReadDocViews, TileCornersAndLimits) {
    EXPECT_TRUE(read(vport("A", "0", "0.0000005")).d.vport_configs.empty());
    const Read edge = read(vport("A", "0", "1.0000000005"));
    ASSERT_EQ(edge.d.vport_configs.size(), 1u);
    EXPECT_EQ(edge.d.vport_configs[0].tiles[0].upper_right.x, 1.0);

    Pairs many;
    for (int k = 0; k < 65; ++k) many = many + vport(k % 2 ? "Grid" : "GRID", "0", "1");
    const Read r = read(many);
    ASSERT_EQ(r.d.vport_configs.size(), 1u);
    EXPECT_EQ(r.d.vport_configs[0].name, "GRID");
    EXPECT_EQ(r.d.vport_configs[0].tiles.size(), tables::MAX_TILES);
}

TEST(ReadDocViews, ActiveWithoutCentreGroupsKeepsTileButNotViewCentre) {
    const Read r = read({{0, "VPORT"}, {2, "*Active"}, {10, "0"}, {20, "0"}, {11, "0.5"}, {21, "1"}, {17, "3"},
                         {27, "4"}, {40, "10"}, {0, "VPORT"}, {2, "*Active"}, {10, "0.5"}, {20, "0"}, {11, "1"},
                         {21, "1"}, {12, "1"}, {22, "1"}, {40, "10"}});
    EXPECT_FALSE(point(r, "VIEWCTR") && *point(r, "VIEWCTR") == (geom::Vec3{3, 4, 0}));
    ASSERT_EQ(r.d.vport_configs.size(), 1u);
    ASSERT_EQ(r.d.vport_configs[0].tiles.size(), 2u);
    EXPECT_EQ(r.d.vport_configs[0].tiles[0].center, (geom::Vec2{3, 4}));
}

TEST(ReadDocViews, NamedViews) {
    const Read r = read({{0, "VIEW"}, {2, "Front"}, {40, "10"}, {41, "20"}, {10, "1"}, {20, "2"}, {50, "-90"},
                         {1001, "QUORVANE"}, {1000, "LAYERSTATE"}, {1000, "Plan"},
                         {0, "VIEW"}, {2, "Flat"}, {40, "10"}, {41, "0"},
                         {0, "VIEW"}, {2, "Back"}, {40, "1"}, {41, "1"}, {50, "360"},
                         {0, "VIEW"}, {2, "FRONT"}, {40, "3"}, {41, "4"}});
    ASSERT_EQ(r.d.views.size(), 2u);
    EXPECT_EQ(r.d.views[0].name, "FRONT");
    EXPECT_EQ(r.d.views[0].height, 3.0);
    EXPECT_EQ(r.d.views[0].layer_state, "");
    EXPECT_EQ(r.d.views[1].name, "Back");
    EXPECT_EQ(r.d.views[1].twist, 0.0);

    const auto twisted = read({{0, "VIEW"}, {2, "T"}, {40, "1"}, {41, "1"}, {50, "-90"}, {1001, "QUORVANE"},
                               {1000, "LAYERSTATE"}, {1000, "Plan"}});
    ASSERT_EQ(twisted.d.views.size(), 1u);
    EXPECT_DOUBLE_EQ(twisted.d.views[0].twist, 4.71238898038469);
    EXPECT_EQ(twisted.d.views[0].layer_state, "Plan");
}

TEST(ReadDocViews, PaperSpaceLayoutOfAView) {
    struct Case {
        const char* what;
        Pairs groups;
        std::optional<std::string> layout;
    };
    const Pairs own{{1001, "QUORVANE"}, {1000, "LAYOUT"}, {1000, "Layout1"}};
    const std::vector<Case> cases{
        {"paper-space view", Pairs{{70, "1"}} + own, "Layout1"},
        {"model-space view", Pairs{{70, "0"}} + own, std::nullopt},
        {"key without a text after it",
         {{70, "1"}, {1001, "QUORVANE"}, {1000, "LAYOUT"}, {1070, "1"}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        const auto rec = parse(Pairs{{0, "VIEW"}, {2, "V"}, {40, "1"}, {41, "1"}} + c.groups);
        const auto v = tables::read_view(RecordView{rec.tags()});
        ASSERT_TRUE(v) << c.what;
        EXPECT_EQ(v->layout, c.layout) << c.what;
    }
}

}  // namespace
