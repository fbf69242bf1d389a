#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "ostrel/svg/path_data.hpp"

namespace {

using namespace ostrel::svg::path_data;

std::vector<double> all_numbers(std::string_view text) {
    Numbers n(text);
    std::vector<double> out;
    while (auto v = n.next_num()) out.push_back(*v);
    return out;
}

TEST(SvgNumbers, ReadsCompactLists) {
    EXPECT_EQ(all_numbers("0.5.5"), (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ(all_numbers("1e5 1E+5"), (std::vector<double>{100000.0, 100000.0}));
    EXPECT_EQ(all_numbers("10-5,\t+3"), (std::vector<double>{10.0, -5.0, 3.0}));
    EXPECT_EQ(all_numbers("1e999 2"), (std::vector<double>{}));

    Numbers lone("  -x");
    EXPECT_FALSE(lone.next_num());
    EXPECT_EQ(lone.pos(), 2u);  // before the sign, after the separators
}

const Segment::Line& line(const Subpath& s, std::size_t i) { return std::get<Segment::Line>(s.segments.at(i).kind); }

TEST(SvgPathData, ReadsCommandsAndTheirShortForms) {
    auto closed = parse_path("M0 0 10 0 10 10z");
    ASSERT_TRUE(closed);
    ASSERT_EQ(closed->size(), 1u);
    EXPECT_TRUE((*closed)[0].closed);
    ASSERT_EQ((*closed)[0].segments.size(), 2u);
    EXPECT_EQ(line((*closed)[0], 1).to, (Point{10, 10}));

    auto packed = parse_path("M0,0L10-5");
    ASSERT_TRUE(packed);
    EXPECT_EQ(line((*packed)[0], 0).to, (Point{10, -5}));

    auto arc = parse_path("M0 0A5 5 0 1010 0");
    ASSERT_TRUE(arc);
    const auto& a = std::get<Segment::Arc>((*arc)[0].segments[0].kind);
    EXPECT_TRUE(a.large_arc);
    EXPECT_FALSE(a.sweep);
    EXPECT_EQ(a.to, (Point{10, 0}));

    // A relative command after Z starts at the closed subpath's start.
    auto after_close = parse_path("M5 5 l10 0 z l0 10");
    ASSERT_TRUE(after_close);
    ASSERT_EQ(after_close->size(), 2u);
    EXPECT_EQ((*after_close)[1].start, (Point{5, 5}));
    EXPECT_EQ(line((*after_close)[1], 0).to, (Point{5, 15}));

    // Reflection only follows the same family of curve.
    auto s_after_q = parse_path("M0 0 Q5 5 10 0 S20 5 20 0");
    ASSERT_TRUE(s_after_q);
    EXPECT_EQ(std::get<Segment::Cubic>((*s_after_q)[0].segments[1].kind).c1, (Point{10, 0}));
    auto s_after_c = parse_path("M0 0 C0 5 10 5 10 0 S20 -5 20 0");
    ASSERT_TRUE(s_after_c);
    EXPECT_EQ(std::get<Segment::Cubic>((*s_after_c)[0].segments[1].kind).c1, (Point{10, -5}));
    auto quad = parse_path("M0 0 Q3 3 6 0");
    ASSERT_TRUE(quad);
    const auto& q = std::get<Segment::Cubic>((*quad)[0].segments[0].kind);
    EXPECT_DOUBLE_EQ(q.c1.x, 2.0);
    EXPECT_DOUBLE_EQ(q.c2.y, 2.0);
}

TEST(SvgPathData, ErrorsAndQuietEnds) {
    const struct {
        const char* d;
        const char* error;  // empty: parses
        std::size_t subpaths;
    } cases[] = {
        {"M0 0 L10", "SVG: path command is missing coordinates", 0},
        {"M0 0 A5 5 0 2 0 10 0", "SVG: path command is missing coordinates", 0},
        {"10 10 L5 5", "SVG: path data does not start with a command", 0},
        {"M0 0 L1 1 z 5 5", "SVG: path data does not start with a command", 0},
        {"M0 0 B1", "SVG: unknown path command `B`", 0},
        {"M0 0 L10 10 #junk", "", 1},
        {"M0 0", "", 0},
        {"M0 0 Z", "", 0},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        auto r = parse_path(c.d);
        if (*c.error) {
            ASSERT_FALSE(r) << c.d;
            EXPECT_EQ(r.error(), c.error) << c.d;
        } else {
            ASSERT_TRUE(r) << c.d << ": " << r.error();
            EXPECT_EQ(r->size(), c.subpaths) << c.d;
        }
    }
}

TEST(SvgPathData, SegmentLimit) {
    auto path_of = [](std::size_t lines) {
        std::string d = "M0 0";
        for (std::size_t i = 0; i < lines; ++i) d += " L1 1";
        return d;
    };
    EXPECT_TRUE(parse_path(path_of(MAX_PATH_SEGMENTS - 1)));
    auto over = parse_path(path_of(MAX_PATH_SEGMENTS));
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error(), "SVG: path has too many segments");
}

TEST(SvgArcCentre, ScalesRadiiAndSignsTheSweep) {
    auto grown = elliptical_params(false, true, 0, 0, 10, 0, 1, 1, 0);
    ASSERT_TRUE(grown);
    EXPECT_DOUBLE_EQ(grown->rx, 5.0);
    EXPECT_NEAR(grown->cx, 5.0, 1e-12);
    EXPECT_NEAR(grown->cy, 0.0, 1e-12);
    EXPECT_NEAR(std::abs(grown->delta), std::numbers::pi, 1e-12);
    EXPECT_GT(grown->delta, 0.0);

    auto back = elliptical_params(false, false, 0, 0, 10, 0, 5, 5, 0);
    ASSERT_TRUE(back);
    EXPECT_LT(back->delta, 0.0);
    EXPECT_FALSE(elliptical_params(false, true, 0, 0, 10, 0, 0, 5, 0));
}

}  // namespace
