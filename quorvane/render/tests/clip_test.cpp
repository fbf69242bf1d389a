#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "quorvane/render/clip.hpp"

namespace quorvane::render {
namespace {

using geom::Vec2;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// What a boundary keeps as the corners of its clip region, and which
// boundaries enclose nothing and give no region.
TEST(RenderClip, RegionFromABoundary) {
    using Corners = std::vector<Vec2>;
    const Corners square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    struct Case {
        const char* name;
        Corners boundary;
        std::optional<Corners> corners;
    };
    const std::vector<Case> cases{
        {"a square as given", square, square},
        {"clockwise is kept clockwise", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, Corners{{0, 0}, {0, 2}, {2, 2}, {2, 0}}},
        {"points that are not finite are dropped", {{0, 0}, {NaN, 1}, {2, 0}, {INF, 0}, {2, 2}, {0, 2}}, square},
        {"repeats within 1e-12 are dropped", {{0, 0}, {2, 0}, {2, 5e-13}, {2, 2}, {2, 2}, {0, 2}}, square},
        {"the ring closed again is opened", {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}, {1e-13, 0}}, square},
        {"a triangle is the least region", {{0, 0}, {1, 0}, {0, 1}}, Corners{{0, 0}, {1, 0}, {0, 1}}},
        {"two corners enclose nothing", {{0, 0}, {1, 1}, {1, 1}, {0, 0}}, std::nullopt},
        {"a line has no height", {{0, 0}, {1, 0}, {2, 0}}, std::nullopt},
        {"a sliver thinner than 1e-12", {{0, 0}, {1, 0}, {1, 1e-13}, {0, 1e-13}}, std::nullopt},
        {"a figure eight with no area", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, std::nullopt},
        {"nothing finite", {{NaN, NaN}, {INF, 1}, {1, -INF}}, std::nullopt},
        {"no points", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto region = clip::PolyClip::make(c.boundary);
        ASSERT_EQ(region.has_value(), c.corners.has_value()) << c.name;
        if (region) {
            EXPECT_EQ(region->corners(), *c.corners) << c.name;
        }
    }
}

}  // namespace
}  // namespace quorvane::render
