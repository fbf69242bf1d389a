#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "quorvane/geom/region_graph.hpp"
#include "quorvane/geom/region_snap.hpp"

namespace quorvane::geom {
// Readable failure messages; internal linkage so that other test files may have their own.
[[maybe_unused]] static void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace quorvane::geom

namespace quorvane::geom::region {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

std::optional<std::size_t> find_vertex(const Graph& g, Vec2 p, double tol = 1e-9) {
    for (std::size_t v = 0; v < g.vertices.size(); ++v)
        if (g.vertices[v].dist(p) <= tol) return v;
    return std::nullopt;
}

std::size_t degree_at(const Graph& g, Vec2 p) {
    auto v = find_vertex(g, p);
    return v ? g.adjacency[*v].size() : 0;
}

bool linked(const Graph& g, Vec2 a, Vec2 b) {
    auto va = find_vertex(g, a);
    auto vb = find_vertex(g, b);
    if (!va || !vb) return false;
    const auto& adj = g.adjacency[*va];
    return std::find(adj.begin(), adj.end(), *vb) != adj.end();
}

std::size_t edge_count(const Graph& g) {
    std::size_t n = 0;
    for (const auto& adj : g.adjacency) n += adj.size();
    return n / 2;
}

// Adjacency must be symmetric, free of self-links and duplicates, and every edge
// must have a recorded source.
void expect_well_formed(const Graph& g) {
    ASSERT_EQ(g.adjacency.size(), g.vertices.size());
    for (std::size_t v = 0; v < g.adjacency.size(); ++v) {
        auto adj = g.adjacency[v];
        for (std::size_t w : adj) {
            EXPECT_NE(w, v);
            const auto& back = g.adjacency[w];
            EXPECT_EQ(std::count(back.begin(), back.end(), v), 1);
            EXPECT_TRUE(g.edge_sources.contains(edge_key(v, w)));
        }
        std::sort(adj.begin(), adj.end());
        EXPECT_EQ(std::adjacent_find(adj.begin(), adj.end()), adj.end());
    }
}

Polyline rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}; }

TEST(RegionGraph, OverlappingSquaresSplitAtBothCrossings) {
    std::vector<Polyline> in{rect(0, 0, 2, 2), rect(1, 1, 3, 3)};
    auto g = build_gap(in, 1e-6, 0.0);
    ASSERT_TRUE(g);
    expect_well_formed(*g);
    EXPECT_EQ(g->vertices.size(), 10u);
    EXPECT_EQ(edge_count(*g), 12u);
    EXPECT_EQ(degree_at(*g, {1, 2}), 4u);
    EXPECT_EQ(degree_at(*g, {2, 1}), 4u);
    // The top side of the first square is split at x = 1.
    EXPECT_TRUE(linked(*g, {0, 2}, {1, 2}));
    EXPECT_TRUE(linked(*g, {1, 2}, {2, 2}));
    EXPECT_FALSE(linked(*g, {0, 2}, {2, 2}));
    EXPECT_EQ(g->starts.size(), 8u);
    EXPECT_EQ(g->edge_sources.at(edge_key(*find_vertex(*g, {1, 2}), *find_vertex(*g, {1, 3}))), 1u);
    EXPECT_EQ(g->edge_sources.at(edge_key(*find_vertex(*g, {0, 2}), *find_vertex(*g, {1, 2}))), 0u);
}

TEST(RegionGraph, TJunctionJustShortStillSplits) {
    // The stem stops 1e-10 short of the bar: within the crossing slack.
    std::vector<Polyline> in{{{0, 0}, {10, 0}}, {{5, 5}, {5, 1e-10}}};
    auto g = build_gap(in, 1e-6, 0.0);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->vertices.size(), 4u);
    EXPECT_EQ(degree_at(*g, {5, 0}), 3u);
}

TEST(RegionGraph, LatticeFindsEveryCrossingThroughTheGrid) {
    // 20 x 20 lines: every pair must be found even though they span many cells.
    std::vector<Polyline> in;
    for (int k = 0; k < 20; ++k) {
        in.push_back({{-1, k * 1.0}, {20, k * 1.0}});
        in.push_back({{k * 1.0 + 0.5, -1}, {k * 1.0 + 0.5, 20}});
    }
    auto g = build_gap(in, 1e-6, 0.0);
    ASSERT_TRUE(g);
    expect_well_formed(*g);
    EXPECT_EQ(g->vertices.size(), 400u + 80u);
    EXPECT_EQ(edge_count(*g), 40u * 21u);
}

TEST(RegionGraph, LongSegmentIsTestedAgainstEverySegment) {
    // Enough segments for a 65 x 65 grid: the diagonal covers all 4225 cells and
    // goes on the long list; each short stroke across it must still split it.
    constexpr int STROKES = 4224;
    std::vector<Polyline> in{{{0, 0}, {100, 100}}};
    for (int k = 0; k < STROKES; ++k) {
        double c = 100.0 * (k + 0.5) / STROKES;
        in.push_back({{c - 0.005, c + 0.005}, {c + 0.005, c - 0.005}});
    }
    auto g = build_gap(in, 1e-6, 0.0);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->vertices.size(), 2u + 3u * STROKES);
    EXPECT_EQ(edge_count(*g), (STROKES + 1u) + 2u * STROKES);
}

TEST(RegionGraph, CollinearOverlapIsNotSplit) {
    std::vector<Polyline> in{{{0, 0}, {2, 0}}, {{1, 0}, {3, 0}}};
    auto g = build_gap(in, 1e-6, 0.0);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->vertices.size(), 4u);
    EXPECT_EQ(edge_count(*g), 2u);
    EXPECT_EQ(degree_at(*g, {1, 0}), 1u);
}

TEST(RegionGraph, WeldingFollowsTheRoundedKey) {
    struct Case {
        const char* name;
        double y;           // second end of the tiny step, from (1, 0)
        std::size_t verts;  // after welding
    };
    // Merge tolerance 0.001, bounds start at y = 0: 0.0004 rounds to key 0 and
    // welds with (1, 0); 0.0006 rounds to key 1 and stays apart although it is
    // nearer than the tolerance. The step itself is too short to be kept.
    const std::vector<Case> cases{{"same key", 0.0004, 3}, {"next key", 0.0006, 4}};
    for (const Case& c : cases) {
        std::vector<Polyline> in{{{0, 0}, {1, 0}, {1, c.y}, {2, c.y}}};
        auto g = build_gap(in, 0.001, 0.0);
        ASSERT_TRUE(g) << c.name;
        EXPECT_EQ(g->vertices.size(), c.verts) << c.name;
        EXPECT_EQ(g->starts.size(), 2u) << c.name;
    }
}

TEST(RegionGraph, NothingUsableGivesNoGraph) {
    const std::vector<std::vector<Polyline>> none{
        {},
        {{{1, 1}}},
        {{{0, 0}, {0, 0}}},
        {{{0, 0}, {NaN, 1}, {INF, 2}}},
    };
    for (const auto& in : none) EXPECT_FALSE(build_gap(in, 1e-6, 1.0));

}

// A boustrophedon walk over unit steps: many segments, few candidate pairs.
Polyline serpentine(std::size_t segments) {
    Polyline out;
    for (std::size_t k = 0; k <= segments; ++k) {
        double r = static_cast<double>(k / 251);
        double c = static_cast<double>(k % 251);
        out.push_back({(k / 251) % 2 == 0 ? c : 250.0 - c, r});
    }
    return out;
}

TEST(RegionGraph, SegmentLimitAppliesToBuildingAndSnapping) {
    // One line whose end lies 0.5 below the serpentine's first row.
    const Polyline stub{{5.5, -0.5}, {5.5, -3}};
    std::vector<Polyline> at_limit{serpentine(59'999), stub};
    std::vector<Polyline> over{serpentine(60'000), stub};
    EXPECT_TRUE(build_gap(at_limit, 1e-6, 0.0));
    EXPECT_FALSE(build_gap(over, 1e-6, 0.0));
    EXPECT_EQ(snap_ends(at_limit, 1.0, 0.001)[1].front(), (Vec2{5.5, 0}));
    EXPECT_EQ(snap_ends(over, 1.0, 0.001), over);
}

TEST(RegionGraph, NonFinitePointsDropOnlyTheirSegments) {
    std::vector<Polyline> in{{{0, 0}, {1, 0}, {NaN, 0}, {2, 0}, {3, 0}}};
    auto g = build_gap(in, 1e-6, 0.0);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->vertices.size(), 4u);
    EXPECT_EQ(edge_count(*g), 2u);
}

TEST(RegionGraph, GapBridging) {
    struct Case {
        const char* name;
        double gap_between;  // distance between the two facing ends
        double gap_tol;
        double merge_tol;
        bool bridged;
    };
    const std::vector<Case> cases{
        {"within", 0.8, 1.0, 1e-6, true},
        {"beyond", 1.2, 1.0, 1e-6, false},
        {"gap equals merge", 0.8, 1.0, 1.0, false},
        {"gap infinite", 0.8, INF, 1e-6, false},
        {"gap NaN", 0.8, NaN, 1e-6, false},
    };
    for (const Case& c : cases) {
        std::vector<Polyline> in{{{-5, 0}, {0, 0}}, {{c.gap_between, 0}, {c.gap_between, 5}}};
        auto g = build_gap(in, c.merge_tol, c.gap_tol);
        ASSERT_TRUE(g) << c.name;
        EXPECT_EQ(linked(*g, {0, 0}, {c.gap_between, 0}), c.bridged) << c.name;
        if (c.bridged) {
            // The bridge takes the source of the edge it extends.
            auto key = edge_key(*find_vertex(*g, {0, 0}), *find_vertex(*g, {c.gap_between, 0}));
            EXPECT_EQ(g->edge_sources.at(key), 0u) << c.name;
        }
    }
}

TEST(RegionGraph, BridgingTakesTheNearestEndOnceAndNeverItsOwnNeighbour) {
    // The stub's two ends are 0.5 apart but already joined. End (0, 0) has two
    // candidates and takes the nearer; each end joins at most one bridge.
    std::vector<Polyline> in{
        {{0, 5}, {0.5, 5}},
        {{-5, 0}, {0, 0}},
        {{0.9, 0}, {0.9, -5}},
        {{0.3, 0}, {0.3, -5}},
    };
    auto g = build_gap(in, 1e-6, 1.0);
    ASSERT_TRUE(g);
    EXPECT_EQ(degree_at(*g, {0, 5}), 1u);
    EXPECT_EQ(degree_at(*g, {0.5, 5}), 1u);
    EXPECT_TRUE(linked(*g, {0, 0}, {0.3, 0}));
    EXPECT_FALSE(linked(*g, {0, 0}, {0.9, 0}));
    EXPECT_EQ(degree_at(*g, {0.9, 0}), 1u);
}

TEST(RegionGraph, SplitPairIgnoresBadIndicesAndParallels) {
    std::vector<LineSeg> segs{{{0, 0}, {2, 0}}, {{1, -1}, {1, 1}}, {{0, 1}, {2, 1}}};
    std::vector<std::vector<double>> splits(3);
    split_pair(segs, splits, 0, 7);
    split_pair(segs, splits, 0, 2);
    EXPECT_TRUE(splits[0].empty());
    EXPECT_TRUE(splits[2].empty());
    split_pair(segs, splits, 0, 1);
    EXPECT_EQ(splits[0], std::vector<double>{0.5});
    EXPECT_EQ(splits[1], std::vector<double>{0.5});
}

TEST(RegionSnap, EndShortOfALineSnapsAndMeetsAtAVertex) {
    std::vector<Polyline> in{{{0, 0}, {10, 0}}, {{5, 0.5}, {5, 5}}};
    auto out = snap_ends(in, 1.0, 0.001);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], (Polyline{{0, 0}, {5, 0}, {10, 0}}));
    EXPECT_EQ(out[1], (Polyline{{5, 0}, {5, 5}}));
    auto g = build_gap(out, 0.001, 1.0);
    ASSERT_TRUE(g);
    EXPECT_EQ(degree_at(*g, {5, 0}), 3u);
}

TEST(RegionSnap, SeveralTouchPointsOnOneSegmentGoInOrder) {
    std::vector<Polyline> in{{{0, 0}, {10, 0}}, {{7, 0.5}, {7, 5}}, {{3, -0.5}, {3, -5}}};
    auto out = snap_ends(in, 1.0, 0.001);
    EXPECT_EQ(out[0], (Polyline{{0, 0}, {3, 0}, {7, 0}, {10, 0}}));
    EXPECT_EQ(out[1].front(), (Vec2{7, 0}));
    EXPECT_EQ(out[2].front(), (Vec2{3, 0}));
}

TEST(RegionSnap, CasesLeftAlone) {
    struct Case {
        const char* name;
        std::vector<Polyline> in;
        double gap;
        double merge;
        std::vector<Polyline> want;  // empty: unchanged
    };
    const Polyline bar{{0, 0}, {10, 0}};
    const Polyline kinked{{0, 0}, {5, 0}, {5, -5}};
    // Closed, so never snapped itself, and within the gap of the touching end.
    const Polyline box{{5.5, 0.3}, {6.5, 0.3}, {6.5, 1.3}, {5.5, 1.3}, {5.5, 0.3}};
    const std::vector<Case> cases{
        // Already touching the bar: not pulled to anything else within the gap.
        {"touches", {bar, box, {{5, 0.0005}, {5, -5}}}, 1.0, 0.001, {}},
        // A closed outline is never snapped, even near another line.
        {"closed", {bar, {{1, 0.5}, {3, 0.5}, {3, 3}, {1, 3}, {1, 0.5}}}, 1.0, 0.001, {}},
        {"gap equals merge", {bar, {{5, 0.5}, {5, 5}}}, 1.0, 1.0, {}},
        {"gap infinite", {bar, {{5, 0.5}, {5, 5}}}, INF, 0.001, {}},
        {"too far", {bar, {{5, 1.5}, {5, 5}}}, 1.0, 0.001, {}},
        // Landing on a vertex of the bar moves the end but inserts nothing.
        {"at vertex", {kinked, {{5, 0.5}, {5, 5}}}, 1.0, 0.001, {kinked, {{5, 0}, {5, 5}}}},
    };
    for (const Case& c : cases) {
        auto out = snap_ends(c.in, c.gap, c.merge);
        EXPECT_EQ(out, c.want.empty() ? c.in : c.want) << c.name;
    }
}

}  // namespace
}  // namespace quorvane::geom::region
