#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ostrel/base/testing/expect_near.hpp"
#include "quorvane/render/dim_geometry.hpp"

namespace quorvane::render {
namespace {

using ostrel::base::testing::expect_near;

using geom::Vec2;
using geom::Vec3;
using Lines = std::vector<std::vector<Vec2>>;

constexpr double EPS = 1e-12;

// An arrowhead as the place of its tip and the middle of its back edge, which
// lies one arrow size behind the tip toward the body.
struct Arrow {
    Vec2 tip;
    Vec2 back;
};

doc::Dimension dimension(doc::DimKind kind, Vec3 defpt, Vec3 p13, Vec3 p14, Vec3 p15, double measurement) {
    doc::Dimension d;
    d.kind = kind;
    d.defpt = defpt;
    d.first_measured = p13;
    d.second_measured = p14;
    d.third_measured = p15;
    d.text_mid = {1.0, 1.0, 0.0};
    d.measurement = measurement;
    return d;
}

// Radius, diameter, aligned and ordinate dimensions: which lines are drawn, in
// which role, where the arrowheads sit, and the text they show. The style "Twice"
// has an overall scale of 2, which every size of the drawing follows.
TEST(RenderDimension, RadialAlignedAndOrdinateGeometry) {
    doc::Drawing d = doc::Drawing::bare();
    doc::DimStyle twice;
    twice.name = "Twice";
    twice.scale = 2.0;
    d.dim_styles.push_back(twice);
    const double a = 0.18;  // the default arrow size, extension beyond and text height
    const double o = 0.0625;  // the default extension-line offset

    struct Case {
        const char* name;
        doc::Dimension dim;
        std::string style;
        Lines lines;
        std::vector<dim::LineRole> roles;
        std::vector<Arrow> arrows;
        std::string text;
    };
    const Vec2 out{0.6, 0.8};  // from the centre toward (3, 4)
    const Vec2 up{-0.6, 0.8};  // across the aligned dimension's direction (0.8, 0.6)
    const std::vector<Case> cases{
        // Text outside: a leader of three arrow sizes out of the circle, one
        // arrowhead on the circle and the centre mark of DIMCEN 0.09.
        {"radius: a leader out of the circle, one arrow at the circle",
         dimension(doc::DimKind::plain(doc::DimKind::Kind::Radius), {0, 0, 0}, {}, {}, {3, 4, 0}, 5.0), "",
         {{{3, 4}, Vec2{3, 4} + out * (3 * a)}, {{-0.09, 0}, {0.09, 0}}, {{0, -0.09}, {0, 0.09}}},
         {dim::LineRole::Dim, dim::LineRole::Ext, dim::LineRole::Ext}, {{{3, 4}, Vec2{3, 4} - out * a}}, "R5.0000"},
        {"diameter: the same leader, centred between the two points",
         dimension(doc::DimKind::plain(doc::DimKind::Kind::Diameter), {-3, -4, 0}, {}, {}, {3, 4, 0}, 10.0), "",
         {{{3, 4}, Vec2{3, 4} + out * (3 * a)}, {{-0.09, 0}, {0.09, 0}}, {{0, -0.09}, {0, 0.09}}},
         {dim::LineRole::Dim, dim::LineRole::Ext, dim::LineRole::Ext}, {{{3, 4}, Vec2{3, 4} - out * a}},
         "%%c10.0000"},
        {"aligned: the dimension line runs along the measured points",
         dimension(doc::DimKind::plain(doc::DimKind::Kind::Aligned), {-3, 4, 0}, {0, 0, 0}, {4, 3, 0}, {}, 5.0), "",
         {{up * o, Vec2{-3, 4} + up * a}, {Vec2{4, 3} + up * o, Vec2{1, 7} + up * a}, {{-3, 4}, {1, 7}}},
         {dim::LineRole::Ext, dim::LineRole::Ext, dim::LineRole::Dim},
         {{{-3, 4}, Vec2{-3, 4} + Vec2{0.8, 0.6} * a}, {{1, 7}, Vec2{1, 7} - Vec2{0.8, 0.6} * a}}, "5.0000"},
        {"aligned with a scaled style",
         dimension(doc::DimKind::plain(doc::DimKind::Kind::Aligned), {-3, 4, 0}, {0, 0, 0}, {4, 3, 0}, {}, 5.0), "Twice",
         {{up * (2 * o), Vec2{-3, 4} + up * (2 * a)},
          {Vec2{4, 3} + up * (2 * o), Vec2{1, 7} + up * (2 * a)},
          {{-3, 4}, {1, 7}}},
         {dim::LineRole::Ext, dim::LineRole::Ext, dim::LineRole::Dim},
         {{{-3, 4}, Vec2{-3, 4} + Vec2{0.8, 0.6} * (2 * a)}, {{1, 7}, Vec2{1, 7} - Vec2{0.8, 0.6} * (2 * a)}},
         "5.0000"},
        {"ordinate: the leader from the feature, no arrowheads",
         dimension(doc::DimKind::ordinate(false), {0, 0, 0}, {2, 3, 0}, {2, 8, 0}, {}, 3.0), "",
         {{{2, 3}, {2, 8}}}, {dim::LineRole::Dim}, {}, "3.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc::Dimension dim = c.dim;
        dim.style = c.style;
        // Text placed by the user leaves the dimension line whole.
        dim.user_text_pos = dim.kind.kind() == doc::DimKind::Kind::Aligned;
        const dim::DimGeometry g = dim_draw::dimension_in(d, dim);
        ASSERT_EQ(g.lines.size(), c.lines.size());
        EXPECT_EQ(g.roles, c.roles);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            ASSERT_EQ(g.lines[i].size(), c.lines[i].size()) << i;
            for (std::size_t k = 0; k < c.lines[i].size(); ++k) expect_near(g.lines[i][k], c.lines[i][k], EPS, "line");
        }
        ASSERT_EQ(g.fills.size(), c.arrows.size());
        for (std::size_t i = 0; i < c.arrows.size(); ++i) {
            ASSERT_EQ(g.fills[i].size(), 3u);
            expect_near(g.fills[i][0], c.arrows[i].tip, EPS, "arrow tip");
            expect_near((g.fills[i][1] + g.fills[i][2]) * 0.5, c.arrows[i].back, EPS, "arrow back");
        }
        EXPECT_EQ(g.mtext_contents(), c.text);
        EXPECT_NEAR(g.text_height, c.style.empty() ? a : 2 * a, EPS);
    }
}

}  // namespace
}  // namespace quorvane::render
