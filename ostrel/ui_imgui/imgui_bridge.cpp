#include "ostrel/ui_imgui/imgui_bridge.hpp"

#include <imgui_internal.h>

#include <cmath>
#include <string>

namespace ostrel::ui::docking::imgui {

ImGuiID im_id(Id id) {
    const auto folded = static_cast<ImGuiID>(id ^ (id >> 32));
    return folded == 0 ? 1 : folded;
}

ImU32 color(Color32 c) { return IM_COL32(c.r, c.g, c.b, c.a); }

ImU32 color_scaled(Color32 c, float factor) { return color(scaled(c, factor)); }

Id path_hash(const BoolPath& path) {
    Id h = derive_id(0, "path");
    for (bool b : path) h = derive_id(h, b ? "1" : "0");
    return h;
}

namespace {

ImRect rect_of(const Edges& r) { return ImRect(r[0], r[1], r[2], r[3]); }

bool add_item(ImGuiID id, const ImRect& bb) {
    if (!(bb.GetWidth() > 0.0F) || !(bb.GetHeight() > 0.0F)) return false;
    // An item the pointer holds stays active while the layout moves it between frames.
    ImGui::KeepAliveID(id);
    return ImGui::ItemAdd(bb, id);
}

}  // namespace

Click click_area(Id id, const Edges& r) {
    Click out;
    const ImGuiID iid = im_id(id);
    const ImRect bb = rect_of(r);
    if (!add_item(iid, bb)) return out;
    out.clicked = ImGui::ButtonBehavior(bb, iid, &out.hovered, &out.held,
                                        ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_PressedOnClickRelease);
    out.double_clicked = out.hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
    out.secondary = out.hovered && ImGui::IsMouseReleased(ImGuiMouseButton_Right);
    out.drag_started = out.held && ImGui::IsMouseDragging(ImGuiMouseButton_Left);
    if (out.drag_started) out.clicked = false;
    return out;
}

float resize_handle(Id id, const Edges& r, bool horizontal, float lo, float hi, float position, Color32 accent) {
    const ImGuiID iid = im_id(id);
    // The divider is thin; the pointer may take it a little either side.
    const float grow = 2.0F;
    const ImRect bb = horizontal ? ImRect(r[0] - grow, r[1], r[2] + grow, r[3]) : ImRect(r[0], r[1] - grow, r[2], r[3] + grow);
    if (!add_item(iid, bb)) return 0.0F;
    bool hovered = false;
    bool held = false;
    ImGui::ButtonBehavior(bb, iid, &hovered, &held, ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_PressedOnClick);
    if (hovered || held) ImGui::SetMouseCursor(horizontal ? ImGuiMouseCursor_ResizeEW : ImGuiMouseCursor_ResizeNS);
    if (hovered || held)
        ImGui::GetWindowDrawList()->AddRectFilled({r[0], r[1]}, {r[2], r[3]}, color_scaled(accent, held ? 1.0F : 0.6F));
    if (!held) return 0.0F;
    const ImGuiIO& io = ImGui::GetIO();
    const float delta = horizontal ? io.MouseDelta.x : io.MouseDelta.y;
    if (delta == 0.0F || !std::isfinite(delta)) return 0.0F;
    const float target = std::clamp(position + delta, std::fmin(lo, hi), std::fmax(lo, hi));
    return target - position;
}

std::optional<std::array<float, 2>> drag_grip(Id id, const Edges& r) {
    const ImGuiID iid = im_id(id);
    const ImRect bb = rect_of(r);
    if (!add_item(iid, bb)) return std::nullopt;
    bool hovered = false;
    bool held = false;
    ImGui::ButtonBehavior(bb, iid, &hovered, &held, ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_PressedOnClick);
    if (hovered || held) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);
    if (!held) return std::nullopt;
    const ImVec2 d = ImGui::GetIO().MouseDelta;
    if ((d.x == 0.0F && d.y == 0.0F) || !std::isfinite(d.x) || !std::isfinite(d.y)) return std::nullopt;
    return std::array<float, 2>{d.x, d.y};
}

std::string_view glyph_or(std::string_view text, std::string_view fallback) {
    unsigned int c = 0;
    if (text.empty() || ImTextCharFromUtf8(&c, text.data(), text.data() + text.size()) <= 0) return fallback;
    const ImFont* font = ImGui::GetFont();
    return font != nullptr && font->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr ? text : fallback;
}

float text_width(std::string_view text) {
    return ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
}

void centred_text(const Edges& r, std::string_view text, Color32 c) {
    const ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    const ImVec2 at{std::floor((r[0] + r[2] - size.x) / 2.0F), std::floor((r[1] + r[3] - size.y) / 2.0F)};
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->PushClipRect({r[0], r[1]}, {r[2], r[3]}, true);
    dl->AddText(at, color(c), text.data(), text.data() + text.size());
    dl->PopClipRect();
}

bool boxed_text(const Edges& r, std::string_view text, Color32 c, float pad, bool mirrored) {
    const float room = std::fmax(r[2] - r[0] - 2.0F * pad, 0.0F);
    std::string shown(text);
    bool cut = false;
    if (text_width(shown) > room) {
        cut = true;
        const std::string dots(glyph_or("\u2026", "..."));
        while (!shown.empty() && text_width(shown + dots) > room) {
            shown.pop_back();
            while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0U) == 0x80U) shown.pop_back();
            if (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0x80U) != 0U) shown.pop_back();
        }
        shown += dots;
    }
    const ImVec2 size = ImGui::CalcTextSize(shown.c_str());
    const float x = mirrored ? r[2] - pad - size.x : r[0] + pad;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->PushClipRect({r[0], r[1]}, {r[2], r[3]}, true);
    dl->AddText({std::floor(x), std::floor((r[1] + r[3] - size.y) / 2.0F)}, color(c), shown.c_str());
    dl->PopClipRect();
    return cut;
}

void outline(const Edges& r, Color32 c, float width) {
    if (!(width > 0.0F)) return;
    const float h = width / 2.0F;
    ImGui::GetWindowDrawList()->AddRect({r[0] + h, r[1] + h}, {r[2] - h, r[3] - h}, color(c), 0.0F, 0, width);
}

void fill(const Edges& r, Color32 c) { ImGui::GetWindowDrawList()->AddRectFilled({r[0], r[1]}, {r[2], r[3]}, color(c)); }

}  // namespace ostrel::ui::docking::imgui
