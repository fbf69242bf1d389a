// Combo popup sides, focus loss between passes and the input-method record of a window.

#include <gtest/gtest.h>

#include "ostrel/ui/combo.hpp"
#include "ostrel/ui/focus.hpp"
#include "ostrel/ui/ime_window.hpp"

namespace ostrel::ui {
namespace {

TEST(ComboSide, DecidedOncePerOpening) {
    TempMemory memory;
    combo::PopupState s{true, false, combo::BELOW_START, 150.0F, std::pair{500.0F, 520.0F}, 200.0F, 620.0F};
    // Not shown yet: the best alignment, nothing remembered.
    EXPECT_EQ(combo::side(memory, 7, s, false), (std::pair{combo::BELOW_START, false}));
    s.shown = true;
    EXPECT_EQ(combo::side(memory, 7, s, true), (std::pair{combo::BELOW_START, false}));
    // 100 points below, 300 above, a 150-point menu: it opens above and stays there.
    EXPECT_EQ(combo::side(memory, 7, s, false), (std::pair{combo::ABOVE_START, true}));
    s.best = combo::BELOW_END;
    EXPECT_EQ(combo::side(memory, 7, s, false), (std::pair{combo::ABOVE_START, true}));
    s.open = false;
    EXPECT_EQ(combo::side(memory, 7, s, false), (std::pair{combo::BELOW_END, false}));

    TempMemory fresh;
    combo::PopupState tight{true, true, combo::BELOW_START, 150.0F, std::pair{280.0F, 300.0F}, 200.0F, 400.0F};
    EXPECT_EQ(combo::side(fresh, 8, tight, false), (std::pair{combo::BELOW_START, true}));
}

TEST(ComboMovedInto, EdgesAndFocus) {
    const std::array<float, 4> popup{10, 10, 110, 60};
    EXPECT_TRUE(combo::moved_into(true, std::array<float, 2>{110, 30}, popup, false));
    EXPECT_TRUE(combo::moved_into(true, std::array<float, 2>{500, 30}, popup, true));
    EXPECT_FALSE(combo::moved_into(false, std::array<float, 2>{50, 30}, popup, false));
}

TEST(Focus, TurnedFalseOncePerDrop) {
    TempMemory memory;
    EXPECT_FALSE(focus::turned_false(memory, 1, 10, true));
    EXPECT_TRUE(focus::turned_false(memory, 1, 11, false));
    EXPECT_TRUE(focus::turned_false(memory, 1, 11, true));
    EXPECT_FALSE(focus::turned_false(memory, 1, 13, false));
    EXPECT_FALSE(focus::lost(memory, 99, 1, false));
}

TEST(ImeWindow, RequestsCarryToTheEndOfThePass) {
    TempMemory memory;
    const ime::window::Request mine{{0, 0, 10, 10}, {1, 1, 2, 2}};
    ime::window::begin_window(memory, 5, 3);
    EXPECT_TRUE(ime::window::current(memory, 5, 3));
    memory.insert(ime::window::key(5), ime::window::Recorded{mine, 3});
    std::optional<ime::window::Request> output;
    ime::window::finish_window(memory, 5, 3, output);
    EXPECT_EQ(output, mine);

    // The body's own request wins; a stale record is only removed.
    memory.insert(ime::window::key(5), ime::window::Recorded{mine, 3});
    const ime::window::Request own{{5, 5, 6, 6}, {}};
    std::optional<ime::window::Request> set = own;
    ime::window::finish_window(memory, 5, 4, set);
    EXPECT_EQ(set, own);
    EXPECT_FALSE(memory.get<ime::window::Recorded>(ime::window::key(5)));
}

}  // namespace
}  // namespace ostrel::ui
