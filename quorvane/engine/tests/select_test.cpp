#include <gtest/gtest.h>

#include <numbers>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/select/select.hpp"
#include "quorvane/engine/spatial.hpp"

namespace quorvane::engine::select {
namespace {

using geom::Bounds2;
using geom::Vec2;

struct Fixture {
    doc::Drawing d = doc::Drawing::bare();
    doc::Handle add(doc::EntityKind k, std::string layer = "0") {
        doc::Common c;
        c.layer = std::move(layer);
        return *d.add(doc::Space::model(), c, std::move(k));
    }
    doc::Handle line(Vec2 a, Vec2 b, std::string layer = "0") {
        return add(doc::Line{{a.x, a.y, 0}, {b.x, b.y, 0}}, std::move(layer));
    }
};

Bounds2 box(double x0, double y0, double x1, double y1) { return Bounds2{{x0, y0}, {x1, y1}}; }

TEST(SelectMode, KeywordsPromptsAndCompletion) {
    EXPECT_EQ(SelectMode::from_keyword(" WP ")->kind, ModeKind::WPolygon);
    EXPECT_EQ(SelectMode::from_keyword("wPolygon")->kind, ModeKind::WPolygon);
    EXPECT_EQ(SelectMode::from_keyword("box ")->kind, ModeKind::Box);
    for (const char* none : {"l", "all", ""}) EXPECT_FALSE(SelectMode::from_keyword(none)) << none;
    SelectMode w = *SelectMode::from_keyword("w");
    EXPECT_EQ(w.prompt().text, "Specify first corner");
    EXPECT_FALSE(w.push(0, 0));
    EXPECT_FALSE(w.push(NAN, 1));
    EXPECT_TRUE(w.push(1, 1));
    EXPECT_TRUE(w.push(2, 2));
    EXPECT_EQ(w.prompt().text, "Specify opposite corner");
    SelectMode f = *SelectMode::from_keyword("f");
    f.push(0, 0);
    EXPECT_EQ(f.prompt().display(), "Specify next fence point or [Undo]:");
    SelectMode wp = *SelectMode::from_keyword("wp");
    Fixture fx;
    wp.push(0, 0);
    EXPECT_FALSE(wp.select_in(fx.d, doc::Space::model(), {}));
    wp.push(1, 1);
    EXPECT_FALSE(wp.select_in(fx.d, doc::Space::model(), {}));
}

TEST(Select, WindowCrossingAndBoxDirection) {
    Fixture f;
    const auto inside = f.line({1, 1}, {2, 2});
    const auto across = f.line({2, 2}, {8, 2});
    const auto touching = f.line({0, 5}, {5, 5});
    const auto ray = f.add(doc::EntityKind(std::in_place_index<doc::EntityKind::RayKind>, doc::RayLine{{-10, 3, 0}, {1, 0, 0}}));
    const auto far = f.line({20, 20}, {30, 30});
    (void)far;
    const auto m = doc::Space::model();
    EXPECT_EQ(select_window_in(f.d, m, {}, box(0, 0, 5, 5), false), (std::vector{inside, touching}));
    EXPECT_EQ(select_window_in(f.d, m, {}, box(0, 0, 5, 5), true), (std::vector{inside, across, touching, ray}));
    SelectMode b = *SelectMode::from_keyword("box");
    b.push(5, 5);
    b.push(0, 0);  // right to left: crossing
    EXPECT_EQ(b.select_in(f.d, m, {})->size(), 4u);
    SelectMode b2 = *SelectMode::from_keyword("box");
    b2.push(0, 0);
    b2.push(5, 5);
    EXPECT_EQ(b2.select_in(f.d, m, {})->size(), 2u);
}

TEST(Select, CrossingInsideBodies) {
    Fixture f;
    doc::Text t;
    t.insert = {0, 0, 0};
    t.height = 10;
    t.value = "WIDE TEXT";
    const auto text = f.add(t);
    const auto circle = f.add(doc::Circle{{100, 0, 0}, 10});
    const auto m = doc::Space::model();
    EXPECT_EQ(select_window_in(f.d, m, {}, box(2, 2, 3, 3), true), (std::vector{text}));
    EXPECT_TRUE(select_window_in(f.d, m, {}, box(99, -1, 101, 1), true).empty());
    (void)circle;
}

TEST(Select, PolygonsFenceGroupAndLast) {
    Fixture f;
    const auto a = f.line({1, 1}, {2, 1});
    const auto b = f.line({1, 1}, {10, 1});
    const auto c = f.line({0, -5}, {0, 5}, "Frozen");
    const auto m = doc::Space::model();
    const std::vector<Vec2> tri = {{0.5, 0}, {5, 0}, {5, 5}};
    const std::vector<Vec2> square = {{0.5, 0}, {5, 0}, {5, 3}, {0.5, 3}};
    EXPECT_EQ(select_polygon_in(f.d, m, {}, square, false), (std::vector{a}));
    EXPECT_EQ(select_polygon_in(f.d, m, {}, square, true), (std::vector{a, b}));
    (void)tri;
    const std::vector<Vec2> fence = {{1.2, 0}, {1.8, 2}, {-1, 3}};
    EXPECT_EQ(select_fence_in(f.d, m, {}, fence), (std::vector{a, b, c}));
    const std::vector<std::string> frozen = {"FROZEN"};
    EXPECT_EQ(select_fence_in(f.d, m, frozen, fence), (std::vector{a, b}));
    EXPECT_TRUE(select_fence_in(f.d, m, {}, std::vector<Vec2>{{1.5, 1}}).empty());
    f.d.groups.push_back(doc::Group{"Parts", "", true, {b, a}});
    EXPECT_EQ(select_group_in(f.d, m, {}, "  parts "), (std::vector{b, a}));
    EXPECT_FALSE(select_group_in(f.d, m, {}, "nothing"));
    EXPECT_EQ(last_in(f.d, f.d.model, {}), c);
    EXPECT_EQ(last_in(f.d, f.d.model, frozen), b);
}

TEST(Pick, TopmostWinsAndInteriorsCount) {
    Fixture f;
    const auto lower = f.line({0, 0}, {10, 0});
    const auto upper = f.line({0, 0.05}, {10, 0.05});
    const auto circle = f.add(doc::Circle{{50, 50, 0}, 5});
    doc::Text t;
    t.insert = {100, 100, 0};
    t.height = 5;
    t.value = "TXT";
    const auto text = f.add(t);
    const auto m = doc::Space::model();
    EXPECT_EQ(pick_in(f.d, m, {}, {5, 0}, 0.1), upper);
    EXPECT_EQ(pick_all_in(f.d, m, {}, {5, 0}, 0.1), (std::vector{upper, lower}));
    EXPECT_FALSE(pick_in(f.d, m, {}, {50, 50}, 0.1));
    EXPECT_EQ(pick_in(f.d, m, {}, {55, 50}, 0.1), circle);
    EXPECT_EQ(pick_in(f.d, m, {}, {102, 102}, 0.1), text);
}

TEST(Pick, CircleTessellationCount) {
    Fixture f;
    const auto h = f.add(doc::Circle{{0, 0, 0}, 1000});
    const Outline o = hit_polylines(f.d, *f.d.entity(h), 0.001);
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].size(), 2223u);
    const auto tiny = f.add(doc::Circle{{0, 0, 0}, 1e-10});
    EXPECT_EQ(hit_polylines(f.d, *f.d.entity(tiny), 0.001)[0].size(), 2u);
}

// The same questions asked of a space below and above the index threshold give the same answers.
TEST(Select, IndexAndScanAgree) {
    Fixture f;
    for (int i = 0; i < 300; ++i) {
        const double x = (i % 20) * 3.0, y = (i / 20) * 3.0;
        if (i % 3 == 0) f.add(doc::Circle{{x, y, 0}, 1.0});
        else f.line({x, y}, {x + 2.5, y + (i % 5)});
    }
    ASSERT_GE(f.d.model.len(), SPATIAL_MIN_ENTITIES);
    const auto m = doc::Space::model();
    const auto index = spatial::index_store(f.d, f.d.model);
    ASSERT_NE(index, nullptr);
    const Bounds2 windows[] = {box(0, 0, 10, 10), box(5, 5, 30, 20), box(-1, -1, 100, 100), box(12, 3, 13, 40)};
    for (const auto& w : windows)
        for (const bool crossing : {false, true}) {
            const auto indexed = candidates(f.d, m, index.get(), w, crossing, false);
            const auto scanned = candidates(f.d, m, nullptr, w, crossing, false);
            std::vector<doc::Handle> a, b;
            const double tol = window_tol(w);
            for (const auto& c : *indexed)
                if (in_window(f.d, *c.entity, c.box, w, crossing, tol)) a.push_back(c.entity->handle);
            for (const auto& c : *scanned)
                if (in_window(f.d, *c.entity, c.box, w, crossing, tol)) b.push_back(c.entity->handle);
            EXPECT_EQ(a, b);
            EXPECT_EQ(select_window_in(f.d, m, {}, w, crossing), a);
        }
}

}  // namespace
}  // namespace quorvane::engine::select
