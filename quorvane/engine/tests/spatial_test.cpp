#include <gtest/gtest.h>

#include <algorithm>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/spatial.hpp"

namespace quorvane::engine {
namespace {

using doc::Space;
using Positions = std::vector<SpatialIndex::Position>;

// Unit lines along a diagonal, each its own box: line i spans (i, i)-(i+1, i+1)
// scaled by `step` so boxes touch only where asked.
doc::Drawing lines(std::size_t n, double step = 2.0) {
    doc::Drawing d = doc::Drawing::bare();
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) * step;
        EXPECT_TRUE(d.add(Space::model(), doc::Common{}, doc::Line{{x, x, 0}, {x + 1, x + 1, 0}}));
    }
    return d;
}

Positions brute_force(const SpatialIndex& ix, const geom::Bounds2& w) {
    Positions out;
    for (const auto& [base, c] : ix.chunks())
        for (std::size_t i = 0; i < c->size(); ++i) {
            const geom::Bounds2& b = c->boxes[i];
            if (!b.is_empty() && b.min.x <= w.max.x && b.max.x >= w.min.x && b.min.y <= w.max.y && b.max.y >= w.min.y)
                out.push_back(static_cast<SpatialIndex::Position>(base + i));
        }
    return out;
}

TEST(SpatialIndex, BuiltFromTheThresholdAndCached) {
    doc::Drawing small = lines(255);
    EXPECT_EQ(spatial::index(small, Space::model()), nullptr);
    EXPECT_EQ(spatial::index(small, Space::paper("Layout1")), nullptr);
    ASSERT_TRUE(small.add(Space::model(), doc::Common{}, doc::Line{{0, 0, 0}, {1, 0, 0}}));
    const auto first = spatial::index(small, Space::model());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(spatial::index(small, Space::model()), first);
    EXPECT_EQ(first->box(0).max.x, 1.0);
    EXPECT_TRUE(first->box(100000).is_empty());
}

TEST(SpatialIndex, QueriesMeetEdgesAndCornersAndKeepRaysApart) {
    doc::Drawing d = lines(300);
    ASSERT_TRUE(d.add(Space::model(), doc::Common{}, doc::EntityKind{std::in_place_index<doc::EntityKind::RayKind>, doc::RayLine{{0, 0, 0}, {1, 0, 0}}}));
    // An empty polyline has no box.
    ASSERT_TRUE(d.add(Space::model(), doc::Common{}, doc::LwPolyline{}));
    const auto ix = spatial::index(d, Space::model());
    ASSERT_NE(ix, nullptr);
    const auto window = [](double x0, double y0, double x1, double y1) { return geom::Bounds2{{x0, y0}, {x1, y1}}; };
    EXPECT_EQ(ix->query(window(3, 3, 4, 4), false), (Positions{1, 2}));  // corners of lines 1 and 2
    EXPECT_EQ(ix->query(window(0.5, 0.5, 0.5, 0.5), false), (Positions{0}));
    EXPECT_EQ(ix->query(window(1.5, 0, 1.9, 10), false), Positions{});
    EXPECT_EQ(ix->query(window(1.5, 0, 1.9, 10), true), (Positions{300}));
    EXPECT_EQ(ix->query(geom::Bounds2::empty(), true), (Positions{300}));
    EXPECT_EQ(ix->query(geom::Bounds2::empty(), false), Positions{});
    EXPECT_EQ(ix->query(window(NAN, 0, 1, 1), false), Positions{});
    EXPECT_EQ(ix->query(window(-1e308, -1e308, 1e308, 1e308), false).size(), 300u);
}

TEST(SpatialIndex, ReusesUnchangedChunksAndPatchesWhileMostStay) {
    const doc::Drawing base = lines(10 * 1024);
    const auto first = spatial::index(base, Space::model());
    ASSERT_EQ(first->chunks().size(), 10u);

    doc::Drawing moved = base;
    const doc::Handle h = base.model.chunks()[4]->handles[7];
    ASSERT_TRUE(moved.modify_entity(h, [](doc::Entity& e) {
        doc::kind_get<doc::Line>(e.kind) = doc::Line{{-50, -50, 0}, {-49, -49, 0}};
    }));
    const auto patched = spatial::index(moved, Space::model());
    EXPECT_EQ(patched->reused_chunks(), 9u);
    EXPECT_TRUE(patched->patched());
    const geom::Bounds2 around_old{{4 * 1024 * 2.0 + 14, 4 * 1024 * 2.0 + 14}, {4 * 1024 * 2.0 + 15, 4 * 1024 * 2.0 + 15}};
    EXPECT_EQ(patched->query(around_old, false), Positions{});
    EXPECT_EQ(patched->query({{-50, -50}, {-50, -50}}, false), (Positions{4 * 1024 + 7}));
    for (const geom::Bounds2& w : {geom::Bounds2{{0, 0}, {30000, 30000}}, around_old, geom::Bounds2{{8000, 8000}, {9000, 9000}}})
        EXPECT_EQ(patched->query(w, false), brute_force(*patched, w));

    doc::Drawing many = moved;
    for (std::size_t c = 0; c < 6; ++c)
        ASSERT_TRUE(many.modify_entity(many.model.chunks()[c]->handles[0], [](doc::Entity&) {}));
    const auto bulk = spatial::index(many, Space::model());
    EXPECT_EQ(bulk->reused_chunks(), 4u);
    EXPECT_FALSE(bulk->patched());
    const geom::Bounds2 all{{-100, -100}, {30000, 30000}};
    EXPECT_EQ(bulk->query(all, false), brute_force(*bulk, all));

    // The drawing an undo brings back finds its index again, without a build.
    EXPECT_EQ(spatial::index(base, Space::model()), first);
}

TEST(SpatialIndex, ContextChangesForceFreshBoxes) {
    doc::Drawing d = lines(600);
    const auto first = spatial::index(d, Space::model());
    d.header.set("DIMSCALE", doc::HVal::real(2.0));
    const auto second = spatial::index(d, Space::model());
    EXPECT_NE(second, first);
    EXPECT_EQ(second->reused_chunks(), 0u);
    ASSERT_FALSE(d.layers.empty());
    d.layers.front().on = false;
    EXPECT_EQ(spatial::index(d, Space::model())->reused_chunks(), 0u);
    d.header.set("ANNOALLVISIBLE", doc::HVal::real(0.2));
    EXPECT_FALSE(spatial::anno_key(d).all_visible);
}

TEST(SpatialIndex, CacheKeepsTheFourMostRecent) {
    std::vector<doc::Drawing> ds;
    for (int i = 0; i < 5; ++i) ds.push_back(lines(256));
    const auto oldest = spatial::index(ds[0], Space::model());
    for (int i = 1; i < 5; ++i) spatial::index(ds[static_cast<std::size_t>(i)], Space::model());
    EXPECT_NE(spatial::index(ds[0], Space::model()), oldest);
    EXPECT_EQ(spatial::index(ds[4], Space::model()), spatial::index(ds[4], Space::model()));
}

}  // namespace
}  // namespace quorvane::engine
