#include "quorvane/engine/snap/tracking.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quorvane::engine::snap::tracking {
namespace {

namespace m = osmode;
constexpr double PI = std::numbers::pi;
constexpr double DEG = PI / 180;
const doc::Space MODEL = doc::Space::model();

void expect_near(Vec2 got, Vec2 want, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

Acquired object_at(Vec2 p) { return Acquired{Acquired::Object{std::nullopt, "Endpoint", p}}; }

TrackConfig straight_config(std::uint32_t osmode = 0) {
    TrackConfig c;
    c.track = {0, PI / 2, PI, 3 * PI / 2};
    c.osmode = osmode;
    c.otrack = true;
    return c;
}

TEST(Tracking, PolarAnglesAndSettings) {
    EXPECT_EQ(polar_angles({}, 90 * DEG, 0).size(), 4u);
    EXPECT_EQ(polar_angles({}, 7 * DEG, 0).size(), 52u);
    const std::vector<double> extra{30 * DEG, 30 * DEG, 90 * DEG};
    const auto small = polar_angles(extra, 1e-6, 10 * DEG);
    ASSERT_EQ(small.size(), 3u);  // the base, then 40 and 100 degrees; the repeat is dropped
    EXPECT_NEAR(small[1], 40 * DEG, 1e-12);
    EXPECT_EQ(polar_angles(extra, 90 * DEG, 0).size(), 5u);  // 90 is already there
    EXPECT_NEAR(polar_angles({}, 90 * DEG, -PI / 2)[0], 3 * PI / 2, 1e-12);

    TrackSettings s;
    s.polar_angle = 90 * DEG;
    s.polar_tracking = true;
    s.polarmode = polarmode::RELATIVE;
    s.ucs_rotation = 10 * DEG;
    const auto rel = TrackConfig::relative_to(s, true, 5 * DEG, 45 * DEG);
    EXPECT_NEAR(rel.polar[0], 45 * DEG, 1e-12);  // from the last segment, no ANGBASE or UCS
    EXPECT_NEAR(rel.track[0], 10 * DEG, 1e-12);  // four angles from the UCS
    EXPECT_NEAR(TrackConfig::relative_to(s, false, 5 * DEG, 45 * DEG).polar[0], 15 * DEG, 1e-12);
    s.ortho = true;
    EXPECT_TRUE(TrackConfig::relative_to(s, true, 0, 0).polar.empty());
}

TEST(Tracking, HoverAcquiresOnceAndReleasesOnTheNextVisit) {
    Tracker t;
    const Acquired a = object_at({1, 1});
    EXPECT_TRUE(t.hover(a, false, false, 10.0));
    EXPECT_TRUE(t.hover(a, false, false, 10.39));
    EXPECT_TRUE(t.acquired.empty());
    EXPECT_FALSE(t.hover(a, false, false, 10.4));
    EXPECT_EQ(t.acquired.size(), 1u);
    EXPECT_FALSE(t.hover(a, false, false, 11.0));  // toggled once per visit
    EXPECT_EQ(t.acquired.size(), 1u);
    t.hover(std::nullopt, false, false, 11.1);  // leaves
    t.hover(a, false, false, 12.0);
    t.hover(a, false, false, 12.4);
    EXPECT_TRUE(t.acquired.empty());

    Tracker shift;
    for (double now : {1.0, 2.0, 3.0}) EXPECT_FALSE(shift.hover(a, true, false, now));
    EXPECT_TRUE(shift.acquired.empty());
    shift.hover(a, true, true, 4.0);
    shift.hover(a, true, true, 5.0);  // still the same press over the same point
    EXPECT_EQ(shift.acquired.size(), 1u);

    Tracker full;
    for (int i = 0; i < 8; ++i) full.toggle(object_at({double(i), 0}));
    ASSERT_EQ(full.acquired.size(), MAX_ACQUIRED);
    EXPECT_TRUE(Acquired::same(full.acquired[0], object_at({1, 0})));
    full.acquire_temporary({3, 0});
    full.acquire_temporary({3, 0});
    EXPECT_EQ(full.acquired.size(), MAX_ACQUIRED);
    EXPECT_TRUE(std::holds_alternative<Acquired::Temporary>(full.acquired.back().value));
    full.acquire_temporary({3, 0});  // equal to the one just given: nothing changes
    EXPECT_TRUE(Acquired::same(full.acquired[0], object_at({2, 0})));
}

TEST(Tracking, WherePathsMeet) {
    const doc::Drawing empty = doc::Drawing::bare();
    Tracker t;
    t.toggle(object_at({0, 0}));
    t.toggle(object_at({10, 10}));
    const TrackConfig c = straight_config();
    const auto meet = t.track(empty, MODEL, nullptr, c, std::nullopt, {10.2, 0.3}, 1, 0.5);
    ASSERT_TRUE(meet);
    expect_near(meet->point, {10, 0});
    EXPECT_EQ(meet->paths.size(), 2u);
    EXPECT_FALSE(meet->label);
    EXPECT_EQ(t.last_track->point, meet->point);

    // Alone on one path: the foot, but never within the path radius of its anchor.
    const auto alone = t.track(empty, MODEL, nullptr, c, std::nullopt, {5, 0.3}, 1, 0.5);
    ASSERT_TRUE(alone);
    expect_near(alone->point, {5, 0});
    EXPECT_FALSE(t.track(empty, MODEL, nullptr, c, std::nullopt, {0.3, 0.1}, 1, 0.5));

    // Polar rays share their anchor, so they never meet each other.
    Tracker polar;
    TrackConfig pc = straight_config();
    pc.polar = {0, PI / 4};
    const auto own = polar.track(empty, MODEL, nullptr, pc, Vec2{0, 0}, {1, 0.05}, 2, 0.1);
    ASSERT_TRUE(own);  // the base itself is within reach, but only the ray alone answers
    EXPECT_EQ(own->paths.size(), 1u);
    expect_near(own->point, {1, 0});

    // Two apparent paths: their crossing carries the label; either alone never captures.
    Tracker ap;
    ap.toggle(Acquired{Acquired::Apparent{{PathShape::Line{{0, 0}, {1, 0}}}, {0, 0}}});
    ap.toggle(Acquired{Acquired::Apparent{{PathShape::Line{{5, 5}, {0, 1}}}, {5, 5}}});
    const TrackConfig apc = straight_config(m::APPARENT_INTERSECTION);
    const auto cross = ap.track(empty, MODEL, nullptr, apc, std::nullopt, {5.2, 0.2}, 1, 0.5);
    ASSERT_TRUE(cross);
    expect_near(cross->point, {5, 0});
    EXPECT_EQ(cross->label, "Apparent Intersection");
    EXPECT_FALSE(ap.track(empty, MODEL, nullptr, apc, std::nullopt, {20, 0.2}, 1, 0.5));
}

TEST(Tracking, PathMeetsObjectAndPolarSnap) {
    doc::Drawing d = doc::Drawing::bare();
    (void)d.add(MODEL, doc::Common{}, doc::EntityKind(doc::Line{{5, -3, 0}, {5, 3, 0}}));
    Tracker t;
    TrackConfig c = straight_config(m::INTERSECTION);
    c.polar = {0};
    const auto hit = t.track(d, MODEL, nullptr, c, Vec2{0, 0}, {5.3, 0.2}, 1, 0.5);
    ASSERT_TRUE(hit);
    expect_near(hit->point, {5, 0});
    EXPECT_EQ(hit->label, "Intersection");
    // Past the line's end the meeting is apparent, and needs that mode.
    const auto beyond = t.track(d, MODEL, nullptr, c, Vec2{0, 4}, {5.3, 4.2}, 1, 0.5);
    ASSERT_TRUE(beyond);
    EXPECT_FALSE(beyond->label);  // the ray alone
    c.osmode = m::APPARENT_INTERSECTION;
    EXPECT_EQ(t.track(d, MODEL, nullptr, c, Vec2{0, 4}, {5.3, 4.2}, 1, 0.5)->label, "Apparent Intersection");

    const Path ray{{PathShape::Ray{{0, 0}, {1, 0}}}, "Polar", {0, 0}, PathKind::Polar};
    const struct {
        double at;
        double want;
    } steps[] = {{7.4, 7.5}, {0.2, 2.5}, {11.3, 12.5}};
    for (const auto& s : steps) {
        const auto snapped = polar_snap(Track{{ray}, {s.at, 0}, std::nullopt}, 2.5);
        ASSERT_TRUE(snapped);
        EXPECT_NEAR(snapped->point.x, s.want, 1e-12) << s.at;
    }
    EXPECT_FALSE(polar_snap(Track{{ray}, {1, 0}, "Intersection"}, 2.5));
    EXPECT_FALSE(polar_snap(Track{{ray}, {1, 0}, std::nullopt}, 0));
    const auto along = Track{{ray}, {3, 0}, std::nullopt}.along();
    ASSERT_TRUE(along);
    expect_near(along->second, {1, 0});
}

TEST(Tracking, ExtensionsOfAcquiredEnds) {
    // The extension of an arc is the rest of its circle.
    const PathShape rest{PathShape::Circle{Span{0, PI / 2}, {0, 0}, 1}};
    EXPECT_FALSE(rest.contains(Vec2::polar(PI / 4)));
    EXPECT_FALSE(rest.contains(Vec2::polar(PI / 2 - 1e-6)));
    EXPECT_TRUE(rest.contains(Vec2::polar(PI)));
    EXPECT_TRUE(rest.contains(Vec2::polar(-1e-6)));
    EXPECT_FALSE(rest.foot({0.5, 0.5}));
    const PathShape ellipse{PathShape::Ellipse{std::nullopt, {0, 0}, {4, 0}, 0.5}};
    expect_near(*ellipse.foot({0, 5}), {0, 2});
    expect_near(*ellipse.foot({7, 0}), {4, 0});

    const std::vector<doc::Prim> prims{doc::Prim::line({0, 0}, {4, 0})};
    const auto line_end = candidate_from_prims(std::nullopt, m::EXTENSION, false, false, prims, {4.2, 0.1}, 0.5);
    ASSERT_TRUE(line_end);
    const auto& obj = std::get<Acquired::Object>(line_end->value);
    EXPECT_EQ(obj.label, "Endpoint");
    ASSERT_TRUE(obj.extension);
    EXPECT_EQ(obj.extension->shape, (PathShape{PathShape::Ray{{4, 0}, {1, 0}}}.shape));
    EXPECT_FALSE(candidate_from_prims(std::nullopt, m::EXTENSION | m::SUSPENDED, false, false, prims, {4.2, 0.1}, 0.5));

    // Parallel from a hovered line when a base point is known; else apparent.
    const auto par = candidate_from_prims(std::nullopt, m::PARALLEL | m::APPARENT_INTERSECTION, false, true, prims,
                                          {2, 0.1}, 0.5);
    ASSERT_TRUE(par);
    EXPECT_TRUE(std::holds_alternative<Acquired::Parallel>(par->value));
    const auto app = candidate_from_prims(std::nullopt, m::PARALLEL | m::APPARENT_INTERSECTION, false, false, prims,
                                          {2, 0.1}, 0.5);
    ASSERT_TRUE(app);
    EXPECT_TRUE(std::holds_alternative<Acquired::Apparent>(app->value));
}

}  // namespace
}  // namespace quorvane::engine::snap::tracking
