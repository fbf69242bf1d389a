#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "quorvane/io/tests/write_entity_fixture.hpp"

namespace quorvane::io {
namespace {

using namespace write_entity_test;
using K = doc::EntityKind;

doc::Common styled() {
    doc::Common c;
    c.layer = "Walls";
    c.color = color::Color::index(3);
    c.linetype = "Dashed";
    c.lineweight = doc::Lineweight::mm100(35);
    c.ltscale = 2.5;
    c.visible = false;
    return c;
}

doc::Common thick(double t) {
    doc::Common c;
    c.thickness = t;
    return c;
}

TEST(WriteEntityBasic, EveryKindReadsBackAsWritten) {
    const std::array<geom::Vec3, 4> quad{geom::Vec3{0, 0, 1}, {4, 0, 1}, {0, 3, 1}, {4, 3, 1.5}};
    const std::vector<std::pair<std::string, doc::Entity>> cases{
        {"line", make(0x2A, doc::Line{{1, 2, 3}, {4, 5, 6}}, styled())},
        {"thick line", make(0x2B, doc::Line{{0, 0, 0}, {1, 0, 0}}, thick(2))},
        {"point", make(0x2C, doc::Point{{1, -2, 0.5}, 0.25})},
        {"circle", make(0x2D, doc::Circle{{1, 2, 0}, 3.5}, thick(1.5))},
        {"arc", make(0x2E, doc::Arc{{1, 2, 0}, 3, 0.5, 4.0})},
        {"ellipse", make(0x2F, doc::Ellipse{{1, 1, 0}, {3, 4, 0}, 0.5, 0.25, 5.0})},
        {"ray", make(0x30, K{std::in_place_index<K::RayKind>, doc::RayLine{{1, 2, 0}, {0.6, 0.8, 0}}})},
        {"xline", make(0x31, K{std::in_place_index<K::XLineKind>, doc::RayLine{{-1, 2, 0}, {0, 1, 0}}})},
        {"solid", make(0x32, K{std::in_place_index<K::SolidKind>, doc::Solid{quad}}, thick(0.5))},
        {"trace", make(0x33, K{std::in_place_index<K::TraceKind>, doc::Solid{quad}})},
        {"3d face", make(0x34, doc::Face3d{quad, 5})},
    };
    for (const auto& [what, e] : cases) expect_same(e, read_back(e), what);
}

TEST(WriteEntityBasic, LineRecordLayout) {
    const auto out = write(make(0x2A, doc::Line{{1, 2, 3}, {4, 5, 6}}, thick(2)));
    const Pairs want{{0, "LINE"},   {5, "2A"},   {330, "1F"}, {100, "AcDbEntity"}, {8, "0"},
                     {100, "AcDbLine"}, {39, "2.0"}, {10, "1.0"}, {20, "2.0"},       {30, "3.0"},
                     {11, "4.0"},   {21, "5.0"}, {31, "6.0"}};
    EXPECT_EQ(out->pairs(), want);
}

TEST(WriteEntityBasic, LineExtrusionIsNormalisedAndLeftOutWhenDefault) {
    struct Case {
        geom::Vec3 extrusion;
        std::vector<std::string> x, y, z;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases{
        {{0, 0, 1}, {}, {}, {}},
        {{0, 0, 5}, {}, {}, {}},
        {{0, 0, 0}, {}, {}, {}},
        {{inf, 0, 1}, {}, {}, {}},
        {{0, 0, std::nan("")}, {}, {}, {}},
        {{0, 0, -1}, {"0.0"}, {"0.0"}, {"-1.0"}},
        {{3, 0, 4}, {"0.6"}, {"0.0"}, {"0.8"}},
        {{0, 1e-320, 0}, {"0.0"}, {"1.0"}, {"0.0"}},
    };
    for (const Case& c : cases) {
        doc::Common common;
        common.extrusion = c.extrusion;
        const Pairs p = write(make(0x2A, doc::Line{}, common))->pairs();
        EXPECT_EQ(values(p, 210), c.x) << c.extrusion.x << " " << c.extrusion.y << " " << c.extrusion.z;
        EXPECT_EQ(values(p, 220), c.y);
        EXPECT_EQ(values(p, 230), c.z);
    }
}

TEST(WriteEntityBasic, OptionalGroupsAndUnits) {
    struct Case {
        std::string what;
        doc::Entity e;
        Pairs body;  // the groups after the subclass marker of the head
    };
    const std::vector<Case> cases{
        {"point without angle", make(1, doc::Point{{1, 2, 0}, 0.0}), {{10, "1.0"}, {20, "2.0"}, {30, "0.0"}}},
        {"point with angle and thickness", make(1, doc::Point{{1, 2, 0}, M_PI / 2}, thick(3)),
         {{10, "1.0"}, {20, "2.0"}, {30, "0.0"}, {39, "3.0"}, {50, "90.0"}}},
        {"circle", make(1, doc::Circle{{1, 2, 0}, 3}), {{10, "1.0"}, {20, "2.0"}, {30, "0.0"}, {40, "3.0"}}},
        {"circle with thickness", make(1, doc::Circle{{1, 2, 0}, 3}, thick(2)),
         {{39, "2.0"}, {10, "1.0"}, {20, "2.0"}, {30, "0.0"}, {40, "3.0"}}},
        {"half arc", make(1, doc::Arc{{0, 0, 0}, 1, 0, M_PI}),
         {{10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {40, "1.0"}, {100, "AcDbArc"}, {50, "0.0"}, {51, "180.0"}}},
        {"full ellipse keeps radians", make(1, doc::Ellipse{{0, 0, 0}, {2, 0, 0}, 0.5, 0, 2 * M_PI}, thick(4)),
         {{10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {11, "2.0"}, {21, "0.0"}, {31, "0.0"}, {40, "0.5"},
          {41, "0.0"}, {42, "6.283185307179586"}}},
        {"3d face without hidden edges", make(1, doc::Face3d{}, thick(1)),
         {{10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {11, "0.0"}, {21, "0.0"}, {31, "0.0"}, {12, "0.0"},
          {22, "0.0"}, {32, "0.0"}, {13, "0.0"}, {23, "0.0"}, {33, "0.0"}, {70, "0"}}},
        {"ray ignores thickness", make(1, K{std::in_place_index<K::RayKind>, doc::RayLine{{0, 0, 0}, {1, 0, 0}}}, thick(1)),
         {{10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {11, "1.0"}, {21, "0.0"}, {31, "0.0"}}},
        {"not finite values as 0", make(1, doc::Circle{{std::nan(""), 1, 0}, INFINITY}),
         {{10, "0.0"}, {20, "1.0"}, {30, "0.0"}, {40, "0.0"}}},
    };
    for (const Case& c : cases) {
        const Pairs p = write(c.e)->pairs();
        std::size_t k = 0;
        while (k < p.size() && !(p[k].first == 100 && p[k].second != "AcDbEntity")) ++k;
        EXPECT_EQ(Pairs(p.begin() + static_cast<std::ptrdiff_t>(std::min(k + 1, p.size())), p.end()), c.body)
            << c.what;
    }
}

TEST(WriteEntityBasic, SolidCornersThenThickness) {
    const doc::Solid s{{geom::Vec3{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}};
    const Pairs p = write(make(1, K{std::in_place_index<K::TraceKind>, s}, thick(2)))->pairs();
    EXPECT_EQ(p.front().second, "TRACE");
    EXPECT_EQ(values(p, 100), (std::vector<std::string>{"AcDbEntity", "AcDbTrace"}));
    EXPECT_EQ(values(p, 13), (std::vector<std::string>{"1.0"}));
    EXPECT_EQ(p.back(), (std::pair<int, std::string>{39, "2.0"}));
}

TEST(WriteEntityBasic, PaperSpaceAndUnknownKind) {
    const Pairs p = write(make(0x2A, doc::Line{}), {}, true)->pairs();
    EXPECT_EQ(values(p, 67), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(values(write(make(0x2A, doc::Line{}))->pairs(), 67).empty());

    doc::Unknown u;
    u.dxf_type = "ACAD_PROXY_ENTITY";
    u.tags = {{8, "0"}, {10, "1"}};
    EXPECT_TRUE(write(make(0x2A, u), {}, true)->w.tags.empty());
}

}  // namespace
}  // namespace quorvane::io
