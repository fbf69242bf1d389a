#include <gtest/gtest.h>

#include <numbers>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/session.hpp"
#include "quorvane/engine/snap/cursor.hpp"
#include "quorvane/engine/snap/dim_lines.hpp"

namespace quorvane::engine {
namespace {

using geom::Vec2;

void expect_near(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

TEST(SnappedCursor, OrthoAt) {
    struct Case {
        Vec2 p;
        double angle;
        Vec2 want;
    };
    const Case cases[] = {{{3, 3}, 0, {3, 0}}, {{3, -4}, 0, {0, -4}}, {{1, 0}, std::numbers::pi / 4, {0.5, 0.5}}};
    for (const auto& c : cases) expect_near(snap::ortho_at({0, 0}, c.p, c.angle), c.want);
}

Session quiet_session() {
    Session s = Session::empty();
    s.new_drawing(true);
    s.settings.osmode = 0;
    s.settings.polarmode = false;
    s.settings.otrack = false;
    return s;
}

TEST(SnappedCursor, RectangularGridRoundsHalvesAway) {
    Session s = quiet_session();
    s.settings.snapmode = true;
    (*s.doc_mut())->header.set("SNAPUNIT", doc::HVal::point({10, 5, 0}));
    const snap::SnapQuery q{std::nullopt, 1.0, 1.0, 0.0};
    expect_near(s.snap_cursor(q, {14.9, 7.6}).snapped_point, {10, 10});
    expect_near(s.snap_cursor(q, {-15, 2.5}).snapped_point, {-20, 5});
    (*s.doc_mut())->header.set("SNAPUNIT", doc::HVal::point({0, 5, 0}));
    expect_near(s.snap_cursor(q, {0.74, 0.2}).snapped_point, {0.5, 0});
}

TEST(SnappedCursor, ShiftTogglesOrthoAndAHitWins) {
    Session s = quiet_session();
    snap::SnapQuery q{Vec2{0, 0}, 1.0, 1.0, 0.0};
    expect_near(s.snap_cursor(q, {5, 1}).snapped_point, {5, 1});
    q.shift_held = true;
    expect_near(s.snap_cursor(q, {5, 1}).snapped_point, {5, 0});
    s.settings.orthomode = true;
    expect_near(s.snap_cursor(q, {5, 1}).snapped_point, {5, 1});
    q.shift_held = false;
    expect_near(s.snap_cursor(q, {5, 1}).snapped_point, {5, 0});

    ASSERT_TRUE(s.add_entity(doc::Line{{10, 10, 0}, {20, 10, 0}}));
    s.settings.osmode = 1;
    s.settings.snapmode = true;
    const auto hit = s.snap_cursor(q, {20.2, 10.3});
    ASSERT_TRUE(hit.snap_hit.has_value());
    expect_near(hit.snapped_point, {20, 10});
    EXPECT_EQ(s.polar_snap_record, nullptr);
    const snap::SnappedCursor none = Session::empty().snap_cursor(q, {1, 2});
    expect_near(none.snapped_point, {1, 2});
}

TEST(SnappedCursor, DimensionsWithoutABlockOfferTheirDrawnLines) {
    const doc::Drawing d = doc::Drawing::new_metric();
    doc::Dimension dim;
    dim.kind = doc::DimKind::linear(0);
    dim.first_measured = {0, 0, 0};
    dim.second_measured = {100, 0, 0};
    dim.defpt = {100, 20, 0};
    const auto lines = snap::rendered_dimension_lines(d, dim);
    ASSERT_FALSE(lines.empty());
    bool reaches_dimension_line = false;
    for (const auto& l : lines)
        for (const auto& p : l) reaches_dimension_line = reaches_dimension_line || std::abs(p.y - 20) < 1e-9;
    EXPECT_TRUE(reaches_dimension_line);
}

}  // namespace
}  // namespace quorvane::engine
