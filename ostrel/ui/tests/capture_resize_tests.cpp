// The screenshot slot, anchored window resizing and the desktop lookup.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "layout_builders.hpp"
#include "ostrel/ui/capture.hpp"
#include "ostrel/ui/docking/desktop.hpp"

namespace ostrel::ui::testing {
namespace {

using capture::CaptureError;
using capture::CaptureSlot;

std::shared_ptr<const capture::Image> image(std::uint64_t w, std::uint64_t h, std::uint64_t pixels) {
    auto img = std::make_shared<capture::Image>();
    img->width = w;
    img->height = h;
    img->rgba.resize(pixels * 4);
    return img;
}

TEST(CaptureSlot, ChecksImages) {
    struct Case {
        std::uint64_t w, h, pixels, limit;
        std::string error;
    };
    const Case cases[] = {
        {100, 50, 5000, 20000, ""},
        {100, 50, 5000, 19999, "screenshot uses 20000 bytes, over the 19999-byte per-image limit"},
        {0, 600, 0, 1000, "screenshot has 0 pixels for its 0\u00d7600 dimensions"},
        {10, 10, 99, 1000, "screenshot has 99 pixels for its 10\u00d710 dimensions"},
        {1ULL << 31U, 1ULL << 31U, 0, 1000, "screenshot dimensions 2147483648\u00d72147483648 overflow the checked pixel or byte count"},
    };
    for (const auto& c : cases) {
        auto e = capture::check(c.w, c.h, c.pixels, c.limit);
        EXPECT_EQ(e ? e->message() : "", c.error) << c.w << "x" << c.h;
    }
}

TEST(CaptureSlot, HandsTheResultOutOnce) {
    int repaints = 0;
    auto [slot, callback] = CaptureSlot::create([&] { ++repaints; }, 20000);
    EXPECT_FALSE(slot.take());
    callback(image(100, 50, 5000));
    EXPECT_EQ(repaints, 1);
    auto first = slot.take();
    ASSERT_TRUE(first);
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<const capture::Image>>(*first));
    EXPECT_FALSE(slot.take());

    auto [closed, late] = CaptureSlot::create([&] { ++repaints; }, 20000);
    closed.close();
    late(image(100, 50, 5000));
    EXPECT_EQ(repaints, 1);
    EXPECT_FALSE(closed.take());

    // A slot dropped before the callback: the callback finds nothing and lets the image go.
    CaptureSlot::Callback orphan;
    auto kept = image(1, 1, 1);
    {
        auto made = CaptureSlot::create([&] { ++repaints; }, 20000);
        orphan = std::move(made.second);
    }
    orphan(kept);
    EXPECT_EQ(kept.use_count(), 1);
    EXPECT_EQ(repaints, 1);
}

TEST(AnchoredResize, CreationAndEdges) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Edges win{100, 100, 300, 300};
    EXPECT_FALSE(AnchoredResize::create(win, {300, 200}, {0, 0}));
    EXPECT_FALSE(AnchoredResize::create(win, {300, 200}, {0.5F, 0}));
    EXPECT_FALSE(AnchoredResize::create(win, {nan, 200}, {1, 0}));
    EXPECT_FALSE(AnchoredResize::create({100, 100, 100, 300}, {300, 200}, {1, 0}));

    const SizeLimits limits{50, 50, 400, 400};
    const Edges bounds{0, 0, 450, 450};
    auto right = AnchoredResize::create(win, {300, 200}, {1, 0});
    ASSERT_TRUE(right);
    EXPECT_EQ(*right->rect({10000, 200}, bounds, limits), (Edges{100, 100, 450, 300}));
    EXPECT_EQ(*right->rect({-10000, 200}, bounds, limits), (Edges{100, 100, 150, 300}));

    auto left = AnchoredResize::create(win, {100, 200}, {-1, 0});
    ASSERT_TRUE(left);
    EXPECT_EQ(*left->rect({-10000, 200}, bounds, limits), (Edges{0, 100, 300, 300}));
    EXPECT_EQ(*left->rect({10000, 200}, bounds, limits), (Edges{250, 100, 300, 300}));

    // The bottom-left corner: left and bottom move, right and top stay.
    auto corner = AnchoredResize::create(win, {100, 300}, {-1, 1});
    ASSERT_TRUE(corner);
    EXPECT_EQ(*corner->rect({80, 320}, bounds, limits), (Edges{80, 100, 300, 320}));

    auto narrow = AnchoredResize::create({100, 100, 130, 300}, {130, 200}, {1, 0});
    EXPECT_FALSE(narrow->rect({200, 200}, bounds, limits));
}

TEST(Desktop, WindowAtAndHolder) {
    const std::vector<DesktopWindow> windows{{1, {0, 0, 100, 100}}, {2, {50, 50, 200, 200}}, {3, {300, 300, 400, 400}}};
    const Edges main{100, 0, 1000, 1000};
    EXPECT_EQ(window_at(windows, 1, main, {}, {100, 50}), (DesktopHit{hit::Window{1, {100, 50}}}));
    EXPECT_EQ(window_at(windows, 1, main, 1, {100, 50}), (DesktopHit{hit::Main{{0, 50}}}));
    EXPECT_EQ(window_at(windows, 2, main, 1, {60, 60}), (DesktopHit{hit::Window{2, {10, 10}}}));
    EXPECT_EQ(window_at(windows, 1, main, {}, {350, 350}), (DesktopHit{hit::Main{{250, 350}}}));
    EXPECT_EQ(window_at(windows, 1, std::nullopt, {}, {350, 350}), (DesktopHit{hit::Window{3, {50, 50}}}));
    EXPECT_EQ(window_at(windows, 1, main, {}, {-5, -5}), (DesktopHit{hit::None{}}));
    EXPECT_EQ(window_at(windows, 1, main, {}, {std::nanf(""), 5}), (DesktopHit{hit::None{}}));

    const std::vector<Floating<Pan>> ws{window(1, tabs({L})), window(2, tabs({R}))};
    EXPECT_EQ(holder_of<Pan>(ws, R), &ws[1]);
    EXPECT_EQ(holder_of<Pan>(ws, X), nullptr);
}

}  // namespace
}  // namespace ostrel::ui::testing

#include "ostrel/ui/docking/hits.hpp"

namespace ostrel::ui::testing {
namespace {

TEST(HitRecord, KeepsDrawnNonEmptyRectangles) {
    TempMemory memory;
    const Lay l = layout(tabs({C}));
    auto rect_of = [](Id id) -> std::optional<geometry::Edges> {
        if (id == 1) return geometry::Edges{0, 0, 10, 10};
        if (id == 2) return geometry::Edges{5, 5, 5, 9};
        if (id == 3) return geometry::Edges{std::nanf(""), 0, 1, 1};
        return std::nullopt;
    };
    docking::hits::record<Pan>(memory, 77, l, {1, 2, 3, 4}, rect_of);
    auto stored = memory.get<docking::hits::Record<Pan>>(docking::hits::key(77));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->first, l);
    ASSERT_EQ(stored->second.size(), 1U);
    EXPECT_EQ(stored->second[0].first, 1U);
}

}  // namespace
}  // namespace ostrel::ui::testing
