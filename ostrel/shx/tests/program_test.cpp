#include "ostrel/shx/program.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace ostrel::shx::program {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A font made of programs by code, with the font-wide values the interpreter reads.
struct FakeFont : Font {
    std::map<std::uint16_t, Bytes> programs;
    std::uint8_t kind_ = 0;
    bool dual_ = false;
    double above_ = 8;
    double width_ = 8;

    std::uint8_t kind() const override { return kind_; }
    bool dual() const override { return dual_; }
    double above() const override { return above_; }
    double char_width() const override { return width_; }
    std::optional<std::span<const std::uint8_t>> program(std::uint16_t code) const override {
        auto it = programs.find(code);
        if (it == programs.end()) return std::nullopt;
        return std::span<const std::uint8_t>(it->second);
    }
};

std::optional<Outline> run(const Bytes& prog, FakeFont font = {}, bool vertical = false) {
    font.programs[1] = prog;
    return outline(font, 1, vertical);
}

bool near(Point a, Point b) { return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9; }

std::size_t total_points(const Outline& o) {
    std::size_t n = 0;
    for (const auto& l : o.polylines) n += l.size();
    return n;
}

TEST(ShxProgram, StraightStrokes) {
    struct Case {
        const char* what;
        Bytes prog;
        std::vector<Polyline> lines;
        Point end;
    };
    const Case cases[] = {
        {"vector east", {0x10, 0}, {{{0, 0}, {1, 0}}}, {1, 0}},
        {"vector north", {0x14, 0}, {{{0, 0}, {0, 1}}}, {0, 1}},
        {"long vector direction 15", {0x2F, 0}, {{{0, 0}, {2, -1}}}, {2, -1}},
        {"pen-up move draws nothing", {2, 0x10, 1, 0x10, 0}, {{{1, 0}, {2, 0}}}, {2, 0}},
        {"program ends at byte 0", {0x10, 0, 0x14}, {{{0, 0}, {1, 0}}}, {1, 0}},
        {"displacement", {8, 3, static_cast<std::uint8_t>(-2), 0}, {{{0, 0}, {3, -2}}}, {3, -2}},
        {"displacement run", {9, 1, 0, 0, 1, 0, 0, 0x10}, {{{0, 0}, {1, 0}, {1, 1}, {2, 1}}}, {2, 1}},
        {"scale up then down", {4, 6, 0x10, 3, 3, 0x10, 0}, {{{0, 0}, {6, 0}, {8, 0}}}, {8, 0}},
        {"divide by 0 is ignored", {3, 0, 0x10, 0}, {{{0, 0}, {1, 0}}}, {1, 0}},
        {"push, draw, pop", {5, 0x10, 6, 0x14, 0}, {{{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}}, {0, 1}},
        {"pop of an empty stack keeps the position", {0x10, 6, 0x14, 0}, {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}}, {1, 1}},
        {"15 is no operation", {15, 0x10, 0}, {{{0, 0}, {1, 0}}}, {1, 0}},
        {"14 in a font without vertical variants", {14, 0x10, 0}, {{{0, 0}, {1, 0}}}, {1, 0}},
    };
    for (const auto& c : cases) {
        auto o = run(c.prog);
        ASSERT_TRUE(o.has_value()) << c.what;
        ASSERT_EQ(o->polylines.size(), c.lines.size()) << c.what;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            ASSERT_EQ(o->polylines[i].size(), c.lines[i].size()) << c.what;
            for (std::size_t k = 0; k < c.lines[i].size(); ++k)
                EXPECT_TRUE(near(o->polylines[i][k], c.lines[i][k])) << c.what << " line " << i << " point " << k;
        }
        EXPECT_TRUE(near(o->end, c.end)) << c.what;
    }
}

TEST(ShxProgram, FailingPrograms) {
    Bytes pushes(65, 5);
    Bytes too_small = {3, 255, 3, 255, 3, 255, 3, 255, 0};
    Bytes far = {4, 255, 4, 255, 4, 100};
    for (int i = 0; i < 10; ++i) far.push_back(0xF0);  // 15 * 6.5e6 per vector
    struct Case {
        const char* what;
        Bytes prog;
    };
    const Case cases[] = {
        {"operand of 3 missing", {3}},
        {"65 pushes", pushes},
        {"scale below 1e-9", too_small},
        {"9 without its terminator", {9, 1, 0, 0, 1}},
        {"13 without its terminator", {13, 1, 0, 127}},
        {"13 element without its bulge", {13, 1, 0}},
        {"10 missing its octant byte", {10, 1}},
        {"11 cut short", {11, 0, 0, 0, 1}},
        {"12 cut short", {12, 2, 0}},
        {"coordinate beyond 1e7", far},
        {"missing subshape", {7, 9, 0}},
    };
    for (const auto& c : cases) EXPECT_FALSE(run(c.prog).has_value()) << c.what;

    // Three divisions by 255 are still allowed.
    auto o = run({3, 255, 3, 255, 3, 255, 0x10, 0});
    ASSERT_TRUE(o.has_value());
    EXPECT_NEAR(o->end.x, 1.0 / (255.0 * 255.0 * 255.0), 1e-15);
    // 64 pushes fit.
    EXPECT_TRUE(run(Bytes(64, 5)).has_value());
}

TEST(ShxProgram, InstructionAndPointLimits) {
    // 120,000 pen-down commands toggle nothing but count as instructions.
    Bytes busy(120'000, 1);
    EXPECT_TRUE(run(busy).has_value());
    Bytes too_busy(200'001, 1);
    EXPECT_FALSE(run(too_busy).has_value());

    // Back-and-forth vectors: 49,999 moves draw 50,000 points; one more fails.
    Bytes zigzag;
    for (int i = 0; i < 49'999; ++i) zigzag.push_back(i % 2 == 0 ? 0x10 : 0x18);
    auto o = run(zigzag);
    ASSERT_TRUE(o.has_value());
    EXPECT_EQ(total_points(*o), 50'000u);
    zigzag.push_back(0x10);
    EXPECT_FALSE(run(zigzag).has_value());
}

TEST(ShxProgram, Arcs) {
    struct Case {
        const char* what;
        Bytes prog;
        std::size_t points;  // of the single polyline; 0 for none
        Point end;
        std::optional<Point> through;
    };
    const Case cases[] = {
        {"octant arc half circle ccw", {10, 1, 0x04, 0}, 33, {-2, 0}, Point{-1, 1}},
        {"octant arc radius 0 dropped", {10, 0, 0x04, 0}, 0, {0, 0}, std::nullopt},
        {"octant byte 0x80 full cw circle", {10, 1, 0x80, 0}, 65, {0, 0}, Point{-1, -1}},
        {"octant arc from octant 2, 2 octants cw", {10, 2, 0xA2, 0}, 17, {2, -2}, std::nullopt},
        {"bulge half circle", {12, 2, 0, 127, 0}, 33, {2, 0}, Point{1, -1}},
        {"bulge -128 acts as -127", {12, 2, 0, 0x80, 0}, 33, {2, 0}, Point{1, 1}},
        {"bulge 0 is a straight move", {12, 2, 0, 0, 0}, 2, {2, 0}, std::nullopt},
        {"bulge run", {13, 2, 0, 127, 2, 0, 0x81, 0, 0}, 65, {4, 0}, Point{3, 1}},
        {"fractional arc: whole quarter", {11, 0, 0, 0, 1, 0x02, 0}, 17, {-1, 1}, std::nullopt},
        {"fractional arc radius 0 dropped", {11, 0, 0, 0, 0, 0x02, 0}, 0, {0, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto o = run(c.prog);
        ASSERT_TRUE(o.has_value()) << c.what;
        if (c.points == 0) {
            EXPECT_TRUE(o->polylines.empty()) << c.what;
        } else {
            ASSERT_EQ(o->polylines.size(), 1u) << c.what;
            EXPECT_EQ(o->polylines[0].size(), c.points) << c.what;
        }
        EXPECT_TRUE(near(o->end, c.end)) << c.what << ": " << o->end.x << "," << o->end.y;
        if (c.through) {
            bool hit = false;
            for (const auto& p : o->polylines.at(0)) hit = hit || near(p, *c.through);
            EXPECT_TRUE(hit) << c.what;
        }
    }
}

TEST(ShxProgram, ArcsWithThePenUpMoveOnce) {
    auto o = run({2, 12, 2, 0, 127, 1, 0x14, 0});
    ASSERT_TRUE(o.has_value());
    ASSERT_EQ(o->polylines.size(), 1u);
    EXPECT_TRUE(near(o->polylines[0][0], {2, 0}));
    o = run({2, 10, 1, 0x04, 1, 0x14, 0});
    ASSERT_TRUE(o.has_value());
    EXPECT_TRUE(near(o->polylines.at(0)[0], {-2, 0}));
}

TEST(ShxProgram, VerticalPrefixSkipsOnlyInHorizontalTextOfDualFonts) {
    FakeFont dual;
    dual.dual_ = true;
    struct Case {
        const char* what;
        Bytes prog;
        bool vertical;
        Point end;
    };
    const Case cases[] = {
        {"skipped vector", {14, 0x10, 0x14, 0}, false, {0, 1}},
        {"vertical text runs it", {14, 0x10, 0x14, 0}, true, {1, 1}},
        {"14 14 only clears", {14, 14, 0x10, 0}, false, {1, 0}},
        {"skipped run consumed whole", {14, 9, 1, 0, 1, 0, 0, 0, 0x14, 0}, false, {0, 1}},
        {"skipped bulge run consumed whole", {14, 13, 1, 0, 127, 0, 0, 0x14, 0}, false, {0, 1}},
        {"skipped operands", {14, 8, 5, 5, 0x10, 0}, false, {1, 0}},
        {"skipped subshape", {14, 7, 2, 0x10, 0}, false, {1, 0}},
        {"0 ends even while skipping", {14, 0, 0x10}, false, {0, 0}},
    };
    for (const auto& c : cases) {
        FakeFont f = dual;
        f.programs[2] = {0x40, 0};
        auto o = run(c.prog, f, c.vertical);
        ASSERT_TRUE(o.has_value()) << c.what;
        EXPECT_TRUE(near(o->end, c.end)) << c.what << ": " << o->end.x << "," << o->end.y;
    }
    // The flag never passes into a subshape.
    FakeFont f = dual;
    f.programs[2] = {0x10, 0};
    auto o = run({7, 2, 14, 0x14, 0x10, 0}, f);
    ASSERT_TRUE(o.has_value());
    EXPECT_TRUE(near(o->end, {2, 0}));
}

TEST(ShxProgram, Subshapes) {
    FakeFont shapes;
    shapes.programs[2] = {2, 0x10, 0};  // pen up, then moves: the state stays after the call
    auto o = run({7, 2, 0x10, 0}, shapes);
    ASSERT_TRUE(o.has_value());
    EXPECT_TRUE(o->polylines.empty());
    EXPECT_TRUE(near(o->end, {2, 0}));

    FakeFont uni;
    uni.kind_ = 2;
    uni.programs[0x4E00] = {0x14, 0};
    o = run({7, 0x4E, 0x00, 0x10, 0}, uni);
    ASSERT_TRUE(o.has_value());
    EXPECT_TRUE(near(o->end, {1, 1}));

    FakeFont self;
    self.programs[1] = {0x10, 7, 1, 0};
    EXPECT_FALSE(outline(self, 1, false).has_value());
}

TEST(ShxProgram, ExtendedBigFontSubshapeDrawsIntoABox) {
    FakeFont big;
    big.kind_ = 1;
    big.above_ = 8;
    big.width_ = 8;
    big.programs[0x8140] = {0x80, 0x84, 0};  // 8 east, 8 north
    // Origin (0,0), box 8 x 8: the called shape draws at its own size, and the
    // position is restored afterwards.
    auto o = run({0x10, 7, 0, 0x81, 0x40, 0, 0, 8, 8, 0x10, 0}, big);
    ASSERT_TRUE(o.has_value());
    ASSERT_EQ(o->polylines.size(), 3u);
    EXPECT_TRUE(near(o->polylines[1].back(), {9, 8}));
    EXPECT_TRUE(near(o->end, {2, 0}));
    // Origin (2,1), box 4 x 16: scaled by (0.5, 2) and moved.
    o = run({7, 0, 0x81, 0x40, 2, 1, 4, 16, 0}, big);
    ASSERT_TRUE(o.has_value());
    ASSERT_EQ(o->polylines.size(), 1u);
    EXPECT_TRUE(near(o->polylines[0][0], {2, 1}));
    EXPECT_TRUE(near(o->polylines[0].back(), {6, 17}));
    EXPECT_TRUE(near(o->end, {0, 0}));
    // A plain big-font call by one byte.
    big.programs[5] = {0x14, 0};
    o = run({7, 5, 0}, big);
    ASSERT_TRUE(o.has_value());
    EXPECT_TRUE(near(o->end, {0, 1}));
    // Truncated extended operand.
    EXPECT_FALSE(run({7, 0, 0x81, 0x40, 0, 0}, big).has_value());
}

}  // namespace
}  // namespace ostrel::shx::program
