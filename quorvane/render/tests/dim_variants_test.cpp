#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ostrel/base/testing/expect_near.hpp"
#include "quorvane/render/dim_geometry.hpp"

namespace quorvane::render::dim {
namespace {

using ostrel::base::testing::expect_near;
using geom::Vec2;
using geom::Vec3;
using K = doc::DimKind::Kind;
using std::numbers::pi;

doc::Dimension dim(doc::DimKind kind, Vec3 p10, Vec3 p13, Vec3 p14, Vec3 p15, Vec3 p16 = {}) {
    doc::Dimension d;
    d.kind = kind;
    d.defpt = p10;
    d.first_measured = p13;
    d.second_measured = p14;
    d.third_measured = p15;
    d.arc_point = p16;
    return d;
}

std::size_t count(const DimGeometry& g, LineRole role) {
    return static_cast<std::size_t>(std::count(g.roles.begin(), g.roles.end(), role));
}

TEST(DimAngular, SidesVerticesAndExtensionLines) {
    const doc::DimStyle s;
    struct Case {
        const char* name;
        doc::Dimension d;
        double angle;
        std::size_t ext_lines;
    };
    const std::vector<Case> cases{
        {"three points, arc between the legs", dim(doc::DimKind::plain(K::Angular3P), {1, 1, 0}, {10, 0, 0}, {0, 10, 0}, {}),
         pi / 2, 0},
        {"three points, arc on the reflex side", dim(doc::DimKind::plain(K::Angular3P), {-1, -1, 0}, {10, 0, 0}, {0, 10, 0}, {}),
         3 * pi / 2, 0},
        {"arc beyond the defining points: lines out to it",
         dim(doc::DimKind::plain(K::Angular3P), {20, 20, 0}, {10, 0, 0}, {0, 10, 0}, {}), pi / 2, 2},
        {"two lines meeting at the origin",
         dim(doc::DimKind::plain(K::Angular), {0, 0, 0}, {-5, 0, 0}, {5, 0, 0}, {0, 5, 0}, {3, 3, 0}), pi / 2, 0},
        {"two parallel lines along one ray: a full turn about p14",
         dim(doc::DimKind::plain(K::Angular), {0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {7, 1, 0}), 2 * pi, 1},
    };
    for (const Case& c : cases) {
        const DimGeometry g = dimension_geometry(c.d, s, 1.0);
        EXPECT_NEAR(g.measurement, c.angle, 1e-9) << c.name;
        EXPECT_EQ(count(g, LineRole::Ext), c.ext_lines) << c.name;
        EXPECT_EQ(g.fills.size(), 2u) << c.name;
    }
    // The text sits outside the middle of the arc.
    const DimGeometry g = dimension_geometry(cases[0].d, s, 1.0);
    EXPECT_NEAR(g.text_pos.x, g.text_pos.y, 1e-9);
    EXPECT_GT(std::hypot(g.text_pos.x, g.text_pos.y), std::sqrt(2.0));
    EXPECT_EQ(g.contents, "90\xC2\xB0");
}

TEST(DimAngular, ZeroSuppressionUnitsAndUserText) {
    struct Case {
        std::uint8_t azin;
        std::uint8_t unit;
        double degrees;
        std::string user;
        std::string text;
    } cases[] = {
        {0, 0, 45.5, "", "45.50\xC2\xB0"},    {2, 0, 45.5, "", "45.5\xC2\xB0"},
        {3, 0, 0.5, "", ".5\xC2\xB0"},        {0, 1, 45.5, "", "45\xC2\xB0" "30'"},
        {0, 0, 45.5, "<> TYP", "45.50\xC2\xB0 TYP"}, {0, 0, 45.5, " ", ""},
    };
    for (const Case& c : cases) {
        doc::DimStyle s;
        s.angular_decimals = 2;
        s.angular_zero_suppression = c.azin;
        s.angular_unit = c.unit;
        const double a = c.degrees * pi / 180;
        doc::Dimension d = dim(doc::DimKind::plain(K::Angular3P), {std::cos(a / 2), std::sin(a / 2), 0}, {10, 0, 0},
                               {10 * std::cos(a), 10 * std::sin(a), 0}, {});
        d.text = c.user;
        EXPECT_EQ(dimension_geometry(d, s, 1.0).contents, c.text) << c.text;
    }
}

TEST(DimArcLength, SymbolChoices) {
    const doc::Dimension d = dim(doc::DimKind::plain(K::ArcLength), {0, 12, 0}, {10, 0, 0}, {-10, 0, 0}, {0, 0, 0});
    struct Case {
        std::uint8_t symbol;
        std::string text;
        std::size_t marks;
    } cases[] = {{0, "\xE2\x8C\x92" "31.4159", 0}, {1, "31.4159", 1}, {2, "31.4159", 0}};
    for (const Case& c : cases) {
        doc::DimStyle s;
        s.arc_symbol = c.symbol;
        const DimGeometry g = dimension_geometry(d, s, 1.0);
        EXPECT_NEAR(g.measurement, 10 * pi, 1e-9);
        EXPECT_EQ(g.contents, c.text);
        ASSERT_EQ(g.text_marks.size(), c.marks);
        if (c.marks == 1) EXPECT_EQ(g.lines[g.text_marks[0]].size(), 13u);
        EXPECT_EQ(count(g, LineRole::Ext), 2u);  // from the arc ends out to the dimension arc
        expect_near(g.lines[1][0], {10 + s.ext_offset, 0});
    }
}

TEST(DimRadial, DiameterRadiusCentreMarksAndInsideText) {
    doc::DimStyle s;
    const DimGeometry dia = dimension_geometry(dim(doc::DimKind::plain(K::Diameter), {0, 0, 0}, {}, {}, {10, 0, 0}), s, 1.0);
    EXPECT_EQ(dia.contents, "%%c10.0000");
    EXPECT_DOUBLE_EQ(dia.measurement, 10.0);
    expect_near(dia.lines[1][0], {5 - s.center_mark, 0});  // the centre mark sits at (5, 0)

    // DIMCEN -2.5 draws the cross and four centre lines out past the circle;
    // when the cross reaches the circle only the cross.
    s.center_mark = -2.5;
    struct Case {
        double r;
        std::size_t ext;
    } cases[] = {{10, 6}, {5, 2}};
    for (const Case& c : cases) {
        const DimGeometry g = dimension_geometry(dim(doc::DimKind::plain(K::Radius), {0, 0, 0}, {}, {}, {c.r, 0, 0}), s, 1.0);
        EXPECT_EQ(count(g, LineRole::Ext), c.ext) << c.r;
        if (c.ext == 6) {
            expect_near(g.lines[3][0], {5, 0});
            expect_near(g.lines[3][1], {12.5, 0});
        }
    }
    // DIMTOFL: a line from the centre to the circle and no centre mark.
    s.force_line_inside = true;
    const DimGeometry tofl = dimension_geometry(dim(doc::DimKind::plain(K::Radius), {0, 0, 0}, {}, {}, {10, 0, 0}), s, 1.0);
    EXPECT_EQ(count(tofl, LineRole::Ext), 0u);
    expect_near(tofl.lines[0][0], {0, 0});
    expect_near(tofl.lines[0][1], {10, 0});

    // Text placed inside the circle breaks the line around it; a diameter
    // keeps both arrowheads and both pieces, a radius its one arrowhead and
    // the piece out to the circle.
    for (const K kind : {K::Radius, K::Diameter}) {
        doc::DimStyle plain;
        doc::Dimension d = kind == K::Radius ? dim(doc::DimKind::plain(kind), {0, 0, 0}, {}, {}, {10, 0, 0})
                                             : dim(doc::DimKind::plain(kind), {-10, 0, 0}, {}, {}, {10, 0, 0});
        d.user_text_pos = true;
        d.text_mid = {kind == K::Radius ? 5.0 : 0.0, 0, 0};
        const DimGeometry g = dimension_geometry(d, plain, 1.0);
        EXPECT_EQ(g.fills.size(), kind == K::Radius ? 1u : 2u);
        EXPECT_EQ(count(g, LineRole::Dim), kind == K::Radius ? 1u : 2u);
        expect_near(g.text_pos, {d.text_mid.x, 0});
    }
}

TEST(DimRadial, JoggedRadiusAndOrdinate) {
    doc::Dimension d = dim(doc::DimKind::plain(K::Radius), {0, 0, 0}, {}, {}, {10, 0, 0});
    d.marks.jogged = doc::JoggedRadius{{4, 2, 0}, {5, 0, 0}};
    struct Case {
        double jog;
        double degrees;
    } cases[] = {{0, 5}, {std::nan(""), 45}, {60, 60}, {120, 90}};
    for (const Case& c : cases) {
        doc::DimStyle s;
        s.jog_angle = c.jog;
        const DimGeometry g = dimension_geometry(d, s, 1.0);
        ASSERT_FALSE(g.lines.empty());
        const auto& l = g.lines[0];
        ASSERT_EQ(l.size(), 4u);
        expect_near(l[0], {10, 0});
        expect_near(l[3], {4, 2});
        // The middle segment meets the line at the jog angle.
        const double a = std::atan2(std::abs(l[2].y - l[1].y), std::abs(l[2].x - l[1].x)) * 180 / pi;
        EXPECT_NEAR(a, c.degrees, 1e-9) << c.jog;
        EXPECT_EQ(g.contents, "R10.0000");
    }

    // An X ordinate whose leader has no length puts its text above the end, turned upright.
    const DimGeometry x = dimension_geometry(dim(doc::DimKind::ordinate(true), {1, 1, 0}, {4, 3, 0}, {4, 3, 0}, {}), {}, 1.0);
    EXPECT_DOUBLE_EQ(x.measurement, 3.0);
    EXPECT_NEAR(x.rotation, pi / 2, 1e-12);
    EXPECT_NEAR(x.text_pos.x, 4, 1e-12);
    EXPECT_GT(x.text_pos.y, 3);
    const DimGeometry y = dimension_geometry(dim(doc::DimKind::ordinate(false), {1, 1, 0}, {4, 3, 0}, {8, 3, 0}, {}), {}, 1.0);
    EXPECT_DOUBLE_EQ(y.measurement, 2.0);
    EXPECT_EQ(y.rotation, 0.0);
    EXPECT_GT(y.text_pos.x, 8);
}

}  // namespace
}  // namespace quorvane::render::dim
