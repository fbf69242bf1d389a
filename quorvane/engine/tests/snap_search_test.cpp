#include "quorvane/engine/snap/search.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "quorvane/doc/store/extents.hpp"

namespace quorvane::engine::snap {
namespace {

using doc::EntityKind;
using geom::Vec3;
namespace m = osmode;

constexpr double INF = std::numeric_limits<double>::infinity();
const doc::Space MODEL = doc::Space::model();

doc::Handle add(doc::Drawing& d, const doc::Space& s, EntityKind kind, std::string layer = "0") {
    doc::Common c;
    c.layer = std::move(layer);
    return *d.add(s, c, std::move(kind));
}

EntityKind line(Vec2 a, Vec2 b) { return EntityKind(doc::Line{{a.x, a.y, 0}, {b.x, b.y, 0}}); }
EntityKind circle(Vec2 c, double r) { return EntityKind(doc::Circle{{c.x, c.y, 0}, r}); }

void expect_hit(const std::optional<SnapHit>& hit, std::uint32_t mode, Vec2 at, const char* what) {
    ASSERT_TRUE(hit) << what;
    EXPECT_EQ(hit->mode, mode) << what;
    EXPECT_EQ(hit->label, label_of(mode)) << what;
    EXPECT_NEAR(hit->point.x, at.x, 1e-9) << what;
    EXPECT_NEAR(hit->point.y, at.y, 1e-9) << what;
}

TEST(SnapSearch, ChoosesBetweenCandidatesAtTheAperture) {
    doc::Drawing d = doc::Drawing::bare();
    add(d, MODEL, line({-5, -5}, {5, 5}));  // the two cross at the origin, which is
    add(d, MODEL, line({-5, 5}, {5, -5}));  // also the midpoint of both
    const struct {
        std::uint32_t modes;
        std::optional<std::uint32_t> mode;
        Vec2 at;
        const char* what;
    } cases[] = {
        {m::MIDPOINT | m::INTERSECTION, m::INTERSECTION, {0, 0}, "intersection ranks before an equal midpoint"},
        {m::MIDPOINT, m::MIDPOINT, {0, 0}, "midpoint alone"},
        {m::APPARENT_INTERSECTION, m::APPARENT_INTERSECTION, {0, 0}, "a true crossing under apparent only"},
        {m::NEAREST, m::NEAREST, {0.05, 0.05}, "nearest: first of two equally near"},
        {m::ENDPOINT, std::nullopt, {}, "ends beyond the aperture"},
        {m::ENDPOINT | m::MIDPOINT | m::SUSPENDED, std::nullopt, {}, "suspended"},
        {0, std::nullopt, {}, "no modes"},
    };
    for (const auto& c : cases) {
        const auto hit = osnap(d, MODEL, c.modes, std::nullopt, false, {0.1, 0}, 1);
        if (!c.mode) {
            EXPECT_FALSE(hit) << c.what;
            continue;
        }
        expect_hit(hit, *c.mode, c.at, c.what);
    }
    for (const double r : {0.0, -1.0, INF, std::nan("")}) EXPECT_FALSE(osnap(d, MODEL, m::MIDPOINT, std::nullopt, false, {0.1, 0}, r));
    EXPECT_FALSE(osnap(d, MODEL, m::MIDPOINT, std::nullopt, false, {NAN, 0}, 1));

    // An endpoint on the crossing was offered before the crossing was found.
    add(d, MODEL, line({0, 0}, {0, -3}));
    expect_hit(osnap(d, MODEL, m::ENDPOINT | m::INTERSECTION, std::nullopt, false, {0.1, 0}, 1), m::ENDPOINT, {0, 0},
               "endpoint before an intersection at the same spot");
    // A nearer midpoint still beats an endpoint whose bonus does not cover the gap.
    add(d, MODEL, line({2, 0.2}, {4, 0.2}));
    expect_hit(osnap(d, MODEL, m::ENDPOINT | m::MIDPOINT, std::nullopt, false, {3, 0}, 1), m::MIDPOINT, {3, 0.2},
               "nearer midpoint");
}

TEST(SnapSearch, ApparentIntersectionsOfExtendableKindsOnly) {
    doc::Drawing d = doc::Drawing::bare();
    add(d, MODEL, line({1, 0}, {5, 0}));
    add(d, MODEL, line({0, 1}, {0, 5}));
    expect_hit(osnap(d, MODEL, m::APPARENT_INTERSECTION, std::nullopt, false, {0.2, 0.2}, 1),
               m::APPARENT_INTERSECTION, {0, 0}, "extensions cross");
    EXPECT_FALSE(osnap(d, MODEL, m::INTERSECTION, std::nullopt, false, {0.2, 0.2}, 1));

    doc::Drawing e = doc::Drawing::bare();
    add(e, MODEL, EntityKind(doc::Boxed<doc::Ellipse>(doc::Ellipse{{-3, 0, 0}, {2, 0, 0}, 0.5, 0, 0})));
    add(e, MODEL, line({0, 1}, {0, 5}));  // its extension would cut the ellipse's
    EXPECT_FALSE(osnap(e, MODEL, m::APPARENT_INTERSECTION, std::nullopt, false, {-1, 0.2}, 1));
}

TEST(SnapSearch, PerpendicularTangentAndDeferred) {
    doc::Drawing d = doc::Drawing::bare();
    add(d, MODEL, line({0, 0}, {10, 0}));
    add(d, MODEL, circle({20, 0}, 2));
    add(d, MODEL, EntityKind(doc::Point{{40, 0, 0}}));

    // From a previous point: the foot may lie beyond the segment's end.
    expect_hit(osnap(d, MODEL, m::PERPENDICULAR, Vec2{10.5, 5}, false, {10.5, 0.2}, 1), m::PERPENDICULAR, {10.5, 0},
               "foot beyond the end");
    expect_hit(osnap(d, MODEL, m::PERPENDICULAR, Vec2{30, 0}, false, {22.3, 0}, 1), m::PERPENDICULAR, {22, 0},
               "circle gives its near point");
    const auto tan = osnap(d, MODEL, m::TANGENT, Vec2{30, 0}, false, {20.4, 2.1}, 1);
    ASSERT_TRUE(tan);
    EXPECT_EQ(tan->mode, m::TANGENT);
    EXPECT_NEAR((tan->point - Vec2{20, 0}).len(), 2, 1e-9);
    EXPECT_NEAR((tan->point - Vec2{20, 0}).dot(tan->point - Vec2{30, 0}), 0, 1e-9);

    // Without one, deferred snaps when the prompt accepts them.
    const struct {
        std::uint32_t modes;
        Vec2 cursor;
        std::optional<std::uint32_t> mode;
        Vec2 pick;
        const char* what;
    } cases[] = {
        {m::PERPENDICULAR, {3, 0.4}, m::PERPENDICULAR, {3, 0}, "line, perpendicular"},
        {m::TANGENT, {22.3, 0}, m::TANGENT, {22, 0}, "circle, tangent"},
        {m::PERPENDICULAR, {22.3, 0}, m::PERPENDICULAR, {22, 0}, "circle, perpendicular only"},
        {m::TANGENT | m::PERPENDICULAR, {22.3, 0}, m::TANGENT, {22, 0}, "circle, both"},
        {m::TANGENT | m::PERPENDICULAR, {3, 0.4}, m::PERPENDICULAR, {3, 0}, "line, both"},
        {m::TANGENT, {3, 0.4}, std::nullopt, {}, "a line has no tangent"},
        {m::ENDPOINT | m::PERPENDICULAR, {9.5, 0.1}, m::ENDPOINT, {10, 0}, "an ordinary candidate comes first"},
        {m::PERPENDICULAR | m::NEAREST, {3, 0.4}, m::PERPENDICULAR, {3, 0}, "deferred before nearest"},
        {m::NEAREST, {40.2, 0}, std::nullopt, {}, "a point has no nearest"},
    };
    for (const auto& c : cases) {
        const auto hit = osnap(d, MODEL, c.modes, std::nullopt, true, c.cursor, 1);
        if (!c.mode) {
            EXPECT_FALSE(hit) << c.what;
            continue;
        }
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit->mode, *c.mode) << c.what;
        EXPECT_NEAR(hit->point.x, c.pick.x, 1e-9) << c.what;
        EXPECT_NEAR(hit->point.y, c.pick.y, 1e-9) << c.what;
        if (c.modes & (m::TANGENT | m::PERPENDICULAR) && *c.mode != m::ENDPOINT) {
            ASSERT_TRUE(hit->deferred) << c.what;
            EXPECT_EQ(hit->label, deferred_label(*c.mode)) << c.what;
            EXPECT_EQ(hit->deferred->mode, *c.mode) << c.what;
        }
    }
    const auto onto_line = osnap(d, MODEL, m::PERPENDICULAR, std::nullopt, true, {3, 0.4}, 1);
    EXPECT_EQ(onto_line->deferred->curve, (SnapCurve{SnapCurve::Line{{0, 0}, {10, 0}}}));
    EXPECT_FALSE(osnap(d, MODEL, m::PERPENDICULAR, std::nullopt, false, {3, 0.4}, 1));
}

TEST(SnapSearch, BlockContentsAndOnlyTheFirstPrimitivesIntersect) {
    doc::Drawing d = doc::Drawing::bare();
    doc::Block b = doc::Block::make("B");
    b.entities.push(doc::Entity{doc::Handle{0x900}, doc::Common{}, line({0, 0}, {1, 0})});
    d.blocks["B"] = std::make_shared<const doc::Block>(std::move(b));
    doc::Insert ref;
    ref.block = "B";
    ref.insert = {10, 10, 0};
    ref.scale = {2, 2, 1};
    add(d, MODEL, EntityKind(doc::Boxed<doc::Insert>(ref)));
    expect_hit(osnap(d, MODEL, m::ENDPOINT, std::nullopt, false, {11.8, 10.1}, 0.5), m::ENDPOINT, {12, 10},
               "end of a line inside a scaled reference");

    // 250 short lines near the cursor, then a pair crossing at the cursor: the
    // pair is past the first 200 primitives, so its crossing is not found.
    doc::Drawing many = doc::Drawing::bare();
    for (int i = 0; i < 250; ++i) add(many, MODEL, line({0.9, -0.5 + i * 1e-3}, {0.95, -0.5 + i * 1e-3}));
    add(many, MODEL, line({-1, -1}, {1, 1}));
    add(many, MODEL, line({-1, 1}, {1, -1}));
    EXPECT_FALSE(osnap(many, MODEL, m::INTERSECTION, std::nullopt, false, {0, 0}, 1));
}

TEST(SnapSearch, ThroughLayoutViewports) {
    // A 20 × 10 frame at (50, 50) showing model space around (100, 0) at half scale.
    doc::Drawing d = doc::Drawing::bare();
    d.layouts.push_back(doc::Layout::make("Sheet", 1));
    const doc::Space sheet = doc::Space::paper("Sheet");
    doc::Viewport vp;
    vp.center = {50, 50, 0};
    vp.width = 20;
    vp.height = 10;
    vp.view_center = {100, 0};
    vp.view_height = 20;
    vp.id = 2;
    vp.frozen_layers = {"HIDDEN"};
    const doc::Handle frame = add(d, sheet, EntityKind(doc::Boxed<doc::Viewport>(vp)));
    add(d, sheet, line({52.5, 50}, {52.5, 45}));
    add(d, MODEL, line({102, 0}, {102, 4}));  // its end shows at (51, 50)

    const auto hit = osnap(d, sheet, m::ENDPOINT, std::nullopt, false, {51.3, 50}, 2);
    expect_hit(hit, m::ENDPOINT, {51, 50}, "model end seen through the frame wins");
    ASSERT_TRUE(hit->viewport);
    EXPECT_EQ(hit->viewport->viewport, frame);
    EXPECT_NEAR(hit->viewport->model.x, 102, 1e-9);

    // On a layer frozen in the viewport it is never found.
    doc::Drawing fresh = doc::Drawing::bare();
    fresh.layouts.push_back(doc::Layout::make("Sheet", 1));
    fresh.ensure_layer("Hidden");
    add(fresh, sheet, EntityKind(doc::Boxed<doc::Viewport>(vp)));
    add(fresh, sheet, line({52.5, 50}, {52.5, 45}));
    add(fresh, MODEL, line({102, 0}, {102, 4}), "hidden");
    expect_hit(osnap(fresh, sheet, m::ENDPOINT, std::nullopt, false, {51.3, 50}, 2), m::ENDPOINT, {52.5, 50},
               "frozen in the viewport");

    // Outside the frame's model box it is never found, even within the aperture.
    doc::Drawing outside = doc::Drawing::bare();
    outside.layouts.push_back(doc::Layout::make("Sheet", 1));
    add(outside, sheet, EntityKind(doc::Boxed<doc::Viewport>(vp)));
    add(outside, MODEL, line({125, 0}, {125, 4}));
    EXPECT_FALSE(osnap(outside, sheet, m::ENDPOINT, std::nullopt, false, {62, 50}, 2.5));
    EXPECT_FALSE(osnap(d, doc::Space::paper("Nowhere"), m::ENDPOINT, std::nullopt, false, {51.3, 50}, 2));
}

TEST(SnapSearch, IndexNarrowsOnlyLargeSpacesWithTheSameAnswers) {
    auto drawing = [](int n) {
        doc::Drawing d = doc::Drawing::bare();
        for (int i = 0; i < n; ++i) add(d, MODEL, line({i * 10.0, 0}, {i * 10.0 + 5, 0}));
        return d;
    };
    for (const int n : {10, 300}) {
        const doc::Drawing d = drawing(n);
        const doc::EntityStore& store = *d.space(MODEL);
        // An honest index: the numbers whose boxes meet the query box.
        const IndexQuery honest = [&](const geom::Bounds2& box) {
            std::vector<std::uint32_t> out;
            std::uint32_t i = 0;
            for (const doc::Entity& e : store) {
                if (boxes_touch(doc::extents::entity_bounds(d, e), box)) out.push_back(i);
                ++i;
            }
            return out;
        };
        const IndexQuery empty = [](const geom::Bounds2&) { return std::vector<std::uint32_t>{}; };
        const Vec2 cursor{50.2, 0.1};
        const auto scanned = osnap_with_neighborhood(d, MODEL, nullptr, m::ENDPOINT, std::nullopt, cursor, 1, false);
        const auto indexed = osnap_with_neighborhood(d, MODEL, &honest, m::ENDPOINT, std::nullopt, cursor, 1, false);
        expect_hit(scanned.hit, m::ENDPOINT, {50, 0}, "scanned");
        EXPECT_EQ(indexed.hit, scanned.hit);
        EXPECT_EQ(indexed.prims, scanned.prims);
        // Below 256 entities the index is not consulted at all.
        const auto blind = osnap_with_neighborhood(d, MODEL, &empty, m::ENDPOINT, std::nullopt, cursor, 1, false);
        EXPECT_EQ(blind.hit.has_value(), n < 256) << n;
    }
}

}  // namespace
}  // namespace quorvane::engine::snap
