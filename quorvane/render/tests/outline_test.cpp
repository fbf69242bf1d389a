#include <gtest/gtest.h>

#include <vector>

#include "quorvane/render/fill.hpp"
#include "quorvane/render/outline.hpp"

namespace quorvane::render {
namespace {

using geom::Vec2;
using Lines = std::vector<std::vector<Vec2>>;

TEST(RenderOutline, TracesTheBoundaryOfTriangleSets) {
    const std::vector<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(outline::fill_outlines(square), (Lines{{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}}));

    // The sweep's triangles of a square with a hole: the outer square and the hole.
    const auto holed = fill::triangulate_evenodd({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}});
    const Lines rings = outline::fill_outlines(holed.triangles);
    ASSERT_EQ(rings.size(), 2u);
    for (const auto& r : rings) EXPECT_EQ(r.front(), r.back());
    // The outer square passes through the slab levels 3 and 7 on its sides.
    EXPECT_EQ(rings[0].size(), 9u);
    EXPECT_EQ(rings[1].size(), 5u);

    // Stacked trapezoids whose seams overlap only in part leave the rest of the seam.
    const std::vector<Vec2> stacked{{0, 0}, {10, 0}, {10, 5}, {0, 0}, {10, 5}, {0, 5},
                                    {2, 5}, {8, 5},  {8, 9},  {2, 5}, {8, 9},  {2, 9}};
    const Lines s = outline::fill_outlines(stacked);
    std::size_t seam_pieces = 0;
    for (const auto& line : s) {
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            if (line[i].y == 5 && line[i + 1].y == 5) ++seam_pieces;
        }
    }
    EXPECT_EQ(seam_pieces, 2u);
}

TEST(RenderOutline, CancellationSignedZerosAndTheSizeLimit) {
    const std::vector<Vec2> twice{{0, 0}, {1, 0}, {0, 1}, {0, 0}, {1, 0}, {0, 1}};
    EXPECT_TRUE(outline::fill_outlines(twice).empty());
    const std::vector<Vec2> zeros{{-0.0, 0}, {1, 0}, {1, 1}, {0.0, 0}, {1, 1}, {-0.0, 1}};
    EXPECT_EQ(outline::fill_outlines(zeros).size(), 1u);
    const std::vector<Vec2> degenerate{{0, 0}, {0, 0}, {1, 1}};
    EXPECT_TRUE(outline::fill_outlines(degenerate).empty());

    std::vector<Vec2> big(outline::MAX_TRACED_POINTS + 1, Vec2{1, 1});
    big[0] = {-2, 0};
    big[1] = {5, 7};
    EXPECT_EQ(outline::fill_outlines(big), (Lines{{{-2, 0}, {5, 0}, {5, 7}, {-2, 7}, {-2, 0}}}));
    big.pop_back();
    EXPECT_EQ(outline::fill_outlines(big).front().size(), 4u);  // traced: one real triangle among degenerate ones
}

}  // namespace
}  // namespace quorvane::render
