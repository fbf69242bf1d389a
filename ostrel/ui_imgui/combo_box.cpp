#include "ostrel/ui_imgui/combo_box.hpp"

#include <imgui.h>
#include <imgui_internal.h>

namespace ostrel::ui::docking::imgui {

ComboResult combo_box(TempMemory& memory, const char* label, const std::vector<std::string>& items, std::size_t& selected,
                      bool end_aligned) {
    ComboResult out;
    const ImGuiID popup = ImGui::GetID(label);
    const Id key = derive_id(derive_id(0, "combo-box"), popup);
    const Id height_key = derive_id(key, "height");
    const std::string preview = selected < items.size() ? items[selected] : std::string();
    if (ImGui::Button((preview + "###" + label).c_str())) ImGui::OpenPopupEx(popup);
    const ImVec2 a = ImGui::GetItemRectMin();
    const ImVec2 b = ImGui::GetItemRectMax();
    combo::PopupState state;
    state.open = ImGui::IsPopupOpen(popup, 0);
    const auto measured = memory.get<float>(height_key);
    state.shown = measured.has_value();
    state.best = end_aligned ? combo::BELOW_END : combo::BELOW_START;
    state.measured_height = measured;
    state.anchor = std::pair{a.y, b.y};
    state.screen_top = 0.0F;
    state.screen_bottom = ImGui::GetIO().DisplaySize.y;
    // The toolkit sizes an auto-sized window over its first frames; the side is chosen
    // once the list has its full height.
    const Id opened_key = derive_id(key, "opened");
    const int now = ImGui::GetFrameCount();
    if (!state.open) memory.remove<int>(opened_key);
    const int opened = state.open ? memory.get<int>(opened_key).value_or(now) : now;
    if (state.open) memory.insert(opened_key, opened);
    const auto [align, kept] = combo::side(memory, key, state, now - opened < 2);
    (void)kept;
    const ImVec2 at{align.anchor_x == combo::Align::Max ? b.x : a.x, align.anchor_y == combo::Align::Max ? b.y : a.y};
    const ImVec2 pivot{align.popup_x == combo::Align::Max ? 1.0F : 0.0F, align.popup_y == combo::Align::Max ? 1.0F : 0.0F};
    if (!state.open) {
        memory.remove<float>(height_key);
        return out;
    }
    ImGui::SetNextWindowPos(at, ImGuiCond_Always, pivot);
    if (!ImGui::BeginPopupEx(popup, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                        ImGuiWindowFlags_NoSavedSettings)) {
        memory.remove<float>(height_key);
        return out;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(items[i].c_str(), i == selected)) {
            out.changed = i != selected;
            selected = i;
            ImGui::CloseCurrentPopup();
        }
        ImGui::PopID();
    }
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    memory.insert(height_key, size.y);
    out.popup = geometry::Edges{pos.x, pos.y, pos.x + size.x, pos.y + size.y};
    ImGui::EndPopup();
    return out;
}

}  // namespace ostrel::ui::docking::imgui
