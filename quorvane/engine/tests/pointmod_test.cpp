#include <gtest/gtest.h>

#include <numbers>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/pointmod.hpp"
#include "quorvane/engine/session.hpp"
#include "quorvane/engine/ucs.hpp"

namespace quorvane::engine {
namespace {

using geom::Vec2;

TEST(PointModifiers, Vocabulary) {
    for (const char* end : {"_END", "'end", "  end  ", "endp", "endpoint"}) EXPECT_EQ(pointmod::parse_snap(end), 1u) << end;
    const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
        {"cen", 4}, {"centr", 4}, {"gce", 1024}, {"app", 2048}, {"non", 0}, {"en", std::nullopt},
        {"endpoints", std::nullopt}};
    for (const auto& [text, mode] : cases) EXPECT_EQ(pointmod::parse_snap(text), mode) << text;
    EXPECT_EQ(Axes::parse(".xY"), (Axes{true, true, false}));
    EXPECT_FALSE(Axes::parse(".yx"));
    EXPECT_EQ((Axes{true, false, true}.name()), ".XZ");
    EXPECT_EQ(pointmod::snap_name(4), "Center");
    for (const std::uint32_t m : {3u, 0u, 16384u}) EXPECT_EQ(pointmod::snap_name(m), "None");
}

// Drives LINE with typed tokens and answers the first segment drawn.
std::pair<Vec2, Vec2> first_segment(Session& s, std::vector<std::string> tokens) {
    EXPECT_TRUE(s.cmdline("LINE"));
    for (const auto& t : tokens) EXPECT_TRUE(s.cmdline(t)) << t;
    (void)s.cmdline("");
    for (const doc::Entity& e : s.active()->drawing->model)
        if (const auto* l = doc::kind_if<doc::Line>(e.kind)) return {{l->a.x, l->a.y}, {l->b.x, l->b.y}};
    ADD_FAILURE() << "no line";
    return {};
}

TEST(PointModifiers, PointsThroughModifiers) {
    struct Case {
        std::vector<std::string> tokens;  // after LINE; the first point is 0,0 unless the case gives it
        Vec2 second;
    };
    const Case cases[] = {
        {{"0,0", "from", "10,10", "@5,0"}, {15, 10}},
        {{"0,0", "m2p", "0,0", "4,2"}, {2, 1}},
        {{"0,0", ".x", "3,7", "9,1"}, {3, 1}},
        {{"0,0", "tk", "0,0", "5,2", "6,9", ""}, {5, 9}},
        {{"1,1", "<0", "5,4"}, {5, 1}},
        {{"1,1", "<0", "-3,8"}, {-3, 1}},
    };
    for (const auto& c : cases) {
        Session s = Session::empty();
        s.new_drawing(true);
        const auto [a, b] = first_segment(s, c.tokens);
        EXPECT_NEAR(b.x, c.second.x, 1e-9) << c.tokens[1];
        EXPECT_NEAR(b.y, c.second.y, 1e-9) << c.tokens[1];
    }
}

TEST(PointModifiers, FilterFollowsATurnedUcs) {
    Session s = Session::empty();
    s.new_drawing(true);
    const auto turned = UcsFrame::make({0, 0, 0}, {0, 1, 0}, {-1, 0, 0});
    ASSERT_TRUE(turned);
    ucs::set_current(**s.doc_mut(), doc::Space::model(), *turned, "");
    ASSERT_TRUE(s.cmdline("LINE"));
    ASSERT_TRUE(s.cmdline("*0,0"));
    ASSERT_TRUE(s.cmdline(".x"));
    ASSERT_TRUE(s.input(Input::at({3, 7})));
    ASSERT_TRUE(s.input(Input::at({9, 1})));
    (void)s.cmdline("");
    for (const doc::Entity& e : s.active()->drawing->model)
        if (const auto* l = doc::kind_if<doc::Line>(e.kind)) {
            EXPECT_NEAR(l->b.x, 9, 1e-9);
            EXPECT_NEAR(l->b.y, 7, 1e-9);
        }
}

TEST(PointModifiers, PromptsLastPointAndRefusals) {
    Session s = Session::empty();
    s.new_drawing(true);
    ASSERT_TRUE(s.cmdline("LINE"));
    ASSERT_TRUE(s.cmdline("m2p"));
    EXPECT_EQ(s.prompt_text(), "LINE " "First point of mid:");
    ASSERT_TRUE(s.input(Input::at({0, 0})));
    EXPECT_EQ(s.prompt_text(), "LINE " "Second point of mid:");
    EXPECT_EQ(s.last_point, (Vec2{0, 0}));
    s.cancel();
    EXPECT_TRUE(s.modifiers.empty());

    ASSERT_TRUE(s.cmdline("LINE"));
    ASSERT_TRUE(s.cmdline("end"));
    ASSERT_TRUE(s.cmdline("mid"));
    ASSERT_EQ(s.modifiers.size(), 1u);
    EXPECT_EQ(s.modifiers[0].modes, 2u);
    EXPECT_EQ(s.prompt_text(), "LINE " "Midpoint of:");
    ASSERT_TRUE(s.cmdline("per"));
    ASSERT_TRUE(s.input(Input::at({500, 500})));
    EXPECT_EQ(s.history().back(), "No Perpendicular found for specified point.");
    EXPECT_TRUE(s.prompting());
    for (int i = 0; i < 33; ++i) ASSERT_TRUE(s.cmdline(i % 2 == 0 ? "from" : "m2p"));
    EXPECT_EQ(s.modifiers.size(), MODIFIER_CAP);
    EXPECT_EQ(s.history().back(), "Too many point modifiers.");
    ASSERT_TRUE(s.input(Input::at({NAN, 0})));
    EXPECT_EQ(s.history().back(), "Invalid point.");
}

TEST(PointModifiers, SnapOverrideFindsAnEndpoint) {
    Session s = Session::empty();
    s.new_drawing(true);
    ASSERT_TRUE(s.cmdline("LINE 10,10 20,10 "));
    ASSERT_TRUE(s.cmdline("LINE"));
    ASSERT_TRUE(s.cmdline("end"));
    const double px = s.pixel_size();
    ASSERT_TRUE(s.input(Input::at({20 + px, 10})));
    ASSERT_TRUE(s.cmdline("30,30"));
    (void)s.cmdline("");
    std::vector<Vec2> starts;
    for (const doc::Entity& e : s.active()->drawing->model)
        if (const auto* l = doc::kind_if<doc::Line>(e.kind)) starts.push_back({l->a.x, l->a.y});
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1], (Vec2{20, 10}));
}

}  // namespace
}  // namespace quorvane::engine
