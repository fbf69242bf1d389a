#include <gtest/gtest.h>

#include <cmath>

#include "quorvane/base/numeric.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/ucs.hpp"

namespace quorvane::engine {
namespace {

using geom::Vec3;

TEST(UcsFrame, MakeNormalisesAndRefusesDegenerateAxes) {
    const auto f = UcsFrame::make({0, 0, 0}, {2, 0, 0}, {1, 1, 0});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->x_axis, (Vec3{1, 0, 0}));
    EXPECT_EQ(f->y_axis, (Vec3{0, 1, 0}));
    const double inf = INFINITY;
    const struct {
        Vec3 o, x, y;
    } refused[] = {
        {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}},        {{0, 0, 0}, {1e-10, 0, 0}, {0, 1, 0}},
        {{inf, 0, 0}, {1, 0, 0}, {0, 1, 0}},      {{0, 0, 0}, {NAN, 0, 0}, {0, 1, 0}},
        {{0, 0, 0}, {1, 0, 0}, {1, 1e-12, 0}},
    };
    for (const auto& r : refused) EXPECT_FALSE(UcsFrame::make(r.o, r.x, r.y));
    // Huge but finite axes do not overflow on the way to their length.
    EXPECT_TRUE(UcsFrame::make({0, 0, 0}, {1e308, 1e308, 0}, {-1e308, 1e308, 0}));
}

TEST(UcsFrame, FromPointsAndTests) {
    const auto three = UcsFrame::from_points(UcsFrame::world(), {1, 1, 0}, Vec3{1, 3, 0}, std::nullopt);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->x_axis, (Vec3{0, 1, 0}));
    EXPECT_EQ(three->y_axis, (Vec3{-1, 0, 0}));
    EXPECT_NEAR(three->rotation(), PI / 2, 1e-15);
    EXPECT_FALSE(three->is_world());
    EXPECT_TRUE(UcsFrame::from_points(*three, {5, 5, 0}, std::nullopt, std::nullopt)->x_axis == three->x_axis);
    EXPECT_FALSE(UcsFrame::from_points(UcsFrame::world(), {1, 1, 0}, Vec3{1, 1, 0}, std::nullopt));

    const UcsFrame mirrored = *UcsFrame::make({}, {1, 0, 0}, {0, -1, 0});
    const UcsFrame tilted = *UcsFrame::make({}, {1, 0, 0.001}, {0, 1, 0});
    for (const UcsFrame& odd : {mirrored, tilted}) {
        EXPECT_FALSE(odd.is_plan());
        EXPECT_EQ(odd.rotation(), 0.0);
        EXPECT_EQ(ucs::input_frame(odd), UcsFrame::world());
    }
    EXPECT_EQ(ucs::input_frame(*three), *three);
    EXPECT_TRUE(UcsFrame::make({1e-10, 0, 0}, {1, 0, 0}, {0, 1, 0})->is_world());
}

UcsFrame moved(double x) { return *UcsFrame::make({x, 0, 0}, {1, 0, 0}, {0, 1, 0}); }

TEST(Ucs, ModelSpaceKeepsTenPreviousAndWalksBack) {
    doc::Drawing d = doc::Drawing::bare();
    const doc::Space model = doc::Space::model();
    for (int i = 1; i <= 12; ++i) ucs::change(d, model, moved(i), "U" + std::to_string(i));
    EXPECT_EQ(ucs::current(d, model), (ucs::Named{moved(12), "U12"}));
    ASSERT_EQ(d.ucs_history.size(), 10u);
    EXPECT_TRUE(ucs::is_current(d, model, moved(12), "u12"));
    for (int i = 11; i >= 2; --i) {
        ASSERT_TRUE(ucs::restore_previous(d, model)) << i;
        EXPECT_EQ(ucs::current(d, model), (ucs::Named{moved(i), "U" + std::to_string(i)}));
    }
    EXPECT_FALSE(ucs::has_previous(d, model));
    EXPECT_FALSE(ucs::restore_previous(d, model));
}

TEST(Ucs, PreviousSkipsUnusableEntries) {
    doc::Drawing d = doc::Drawing::bare();
    d.ucs_history = {moved(3).record("good"), doc::Ucs{"bad", {}, {0, 0, 0}, {0, 1, 0}}};
    ASSERT_TRUE(ucs::restore_previous(d, doc::Space::model()));
    EXPECT_EQ(ucs::current(d, doc::Space::model()).name, "good");
    EXPECT_TRUE(d.ucs_history.empty());
}

TEST(Ucs, StoredFrameReadsLoosely) {
    doc::Drawing d = doc::Drawing::bare();
    const doc::Space model = doc::Space::model();
    EXPECT_EQ(ucs::current(d, model), ucs::Named{});
    d.header.set("UCSORG", doc::HVal::point({4, 5, 0}));
    d.header.set_str("UCSNAME", "  Site ");
    EXPECT_EQ(ucs::current(d, model), (ucs::Named{*UcsFrame::make({4, 5, 0}, {1, 0, 0}, {0, 1, 0}), "Site"}));
    d.header.set("UCSXDIR", doc::HVal::point({0, 1, 0}));  // one direction alone is unusable
    EXPECT_EQ(ucs::current(d, model), ucs::Named{});
    d.header.set("UCSYDIR", doc::HVal::point({-1, 0, 0}));
    EXPECT_NEAR(ucs::angle_settings(&d, model).rotation, PI / 2, 1e-15);
    EXPECT_EQ(ucs::angle_settings(nullptr, model), AngleSettings{});
}

TEST(Ucs, LayoutsKeepTheirOwnAndWorldClearsIt) {
    doc::Drawing d = doc::Drawing::bare();
    d.layouts.push_back(doc::Layout::make("Sheet", 1));
    const doc::Space sheet = doc::Space::paper("SHEET");
    ucs::change(d, sheet, moved(2), "");
    ASSERT_TRUE(d.layouts.back().current_ucs);
    EXPECT_EQ(d.layouts.back().ucs_list.size(), 1u);
    ucs::set_current(d, sheet, UcsFrame::world(), "");
    EXPECT_FALSE(d.layouts.back().current_ucs);
    EXPECT_EQ(ucs::current(d, sheet), ucs::Named{});
    EXPECT_FALSE(ucs::frame_of(d, doc::Space::paper("none")));
    ucs::change(d, doc::Space::paper("none"), moved(1), "x");  // no such layout: nothing happens
    EXPECT_TRUE(d.ucs_history.empty());
}

TEST(Ucs, NamedAndIconBits) {
    doc::Drawing d = doc::Drawing::bare();
    d.ucs = {moved(1).record("Front"), doc::Ucs{"Flat", {}, {1, 0, 0}, {2, 0, 0}}};
    EXPECT_EQ(ucs::named(d, " front "), (ucs::Named{moved(1), "Front"}));
    EXPECT_FALSE(ucs::named(d, "flat"));
    EXPECT_FALSE(ucs::named(d, "side"));

    EXPECT_EQ(ucs::icon_bits(nullptr), 3);
    EXPECT_EQ(ucs::icon_bits(&d), 3);
    const struct {
        doc::HVal v;
        std::int64_t want;
    } cases[] = {{doc::HVal::integer(7), 3}, {doc::HVal::integer(-1), 0}, {doc::HVal::integer(1), 1},
                 {doc::HVal::real(1.6), 2},  {doc::HVal::str("x"), 3}};
    for (const auto& c : cases) {
        d.header.set("UCSICON", c.v);
        EXPECT_EQ(ucs::icon_bits(&d), c.want);
    }
}

}  // namespace
}  // namespace quorvane::engine
