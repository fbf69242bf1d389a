// The combo box's list opens below its button, or above it near the bottom of the
// screen once its height is known, and keeps that side while it stays open.

#include <gtest/gtest.h>

#include "dock_fixture.hpp"
#include "ostrel/ui_imgui/combo_box.hpp"

namespace ostrel::ui::testing {
namespace {

using docking::imgui::ComboResult;

TEST(ComboBox, OpensAboveWhenBelowHasNoRoom) {
    struct Case {
        float y;
        bool above;
    };
    for (const Case c : {Case{20, false}, Case{520, true}}) {
        Frames f;
        TempMemory memory;
        std::vector<std::string> items;
        for (int i = 0; i < 12; ++i) items.push_back("Item " + std::to_string(i));
        std::size_t selected = 0;
        std::vector<ComboResult> seen;
        ImVec2 button_min;
        ImVec2 button_max;
        auto frame = [&](float px, float py, bool down) {
            f.pointer(px, py, down);
            f.run([&] {
                ImGui::SetNextWindowPos({0, 0});
                ImGui::SetNextWindowSize({WIDTH, HEIGHT});
                ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoDecoration);
                ImGui::SetCursorScreenPos({100, c.y});
                seen.push_back(docking::imgui::combo_box(memory, "units", items, selected));
                button_min = ImGui::GetItemRectMin();
                button_max = ImGui::GetItemRectMax();
                ImGui::End();
            });
        };
        frame(-100, -100, false);
        const float bx = button_min.x + 5;
        const float by = button_min.y + 5;
        frame(bx, by, false);
        frame(bx, by, true);
        frame(bx, by, false);
        for (int i = 0; i < 4; ++i) frame(-100, -100, false);
        ASSERT_TRUE(seen.back().popup) << c.y;
        const auto& r = *seen.back().popup;
        if (c.above) {
            EXPECT_NEAR(r[3], button_min.y, 0.5F);
        } else {
            EXPECT_NEAR(r[1], button_max.y, 0.5F);
        }
        // The side stays while the list is open.
        EXPECT_EQ(seen[seen.size() - 2].popup, seen.back().popup);
    }
}

}  // namespace
}  // namespace ostrel::ui::testing
