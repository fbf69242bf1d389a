#pragma once
// What the dock's drawing tests share: a test content for the nine test panels, the
// demonstration layout (a docked tree with tab groups, an edge dock with two columns of
// which one is iconic, and a floating window), and a driver that runs toolkit frames
// without a display, with the pointer scripted frame by frame.

#include <imgui.h>

#include <array>
#include <functional>
#include <string>

#include "ostrel/ui/tests/layout_builders.hpp"
#include "ostrel/ui_imgui/dock_area.hpp"

namespace ostrel::ui::testing {

class TestContent : public docking::DockContent<Pan> {
public:
    void body(const Pan& p, const docking::Edges& r) override {
        ImGui::GetWindowDrawList()->AddRectFilled({r[0] + 6, r[1] + 6}, {r[0] + 18, r[1] + 18}, swatch(p));
        ImGui::SetCursorScreenPos({r[0] + 24, r[1] + 6});
        ImGui::TextUnformatted(logical_label(p).c_str());
    }
    std::string logical_label(const Pan& p) override {
        static const std::array<const char*, 9> names{"Canvas", "Tools", "Calc", "Layers", "Properties",
                                                      "Xrefs", "Library", "Quantities", "Blocks"};
        const auto i = static_cast<std::size_t>(p);
        return i < names.size() ? names[i] : "Panel " + std::to_string(i);
    }
    docking::Permissions permissions(const Pan& p) override { return app_permissions(p); }
    docking::SizeLimits limits(const Pan&) override { return {40.0F, 40.0F, 1'000'000.0F, 1'000'000.0F}; }

private:
    static ImU32 swatch(const Pan& p) {
        const auto i = static_cast<unsigned>(p);
        return IM_COL32(60 + (i * 47) % 180, 80 + (i * 91) % 160, 90 + (i * 29) % 150, 255);
    }
};

// The default dark style of the toolkit, as the dock reads it.
inline docking::DockStyle test_style() {
    using docking::Color32;
    auto c = [](ImVec4 v) {
        auto ch = [](float x) { return static_cast<std::uint8_t>(std::clamp(x, 0.0F, 1.0F) * 255.0F + 0.5F); };
        return Color32{ch(v.x * v.w), ch(v.y * v.w), ch(v.z * v.w), ch(v.w)};
    };
    const ImGuiStyle& s = ImGui::GetStyle();
    docking::Visuals v;
    v.noninteractive_border = {1.0F, c(s.Colors[ImGuiCol_Border])};
    v.window_stroke = {1.0F, c(s.Colors[ImGuiCol_Border])};
    v.panel_fill = c(s.Colors[ImGuiCol_WindowBg]);
    v.extreme_bg = c(s.Colors[ImGuiCol_TitleBg]);
    v.active_bg_fill = c(s.Colors[ImGuiCol_TabActive]);
    v.text = c(s.Colors[ImGuiCol_Text]);
    v.selection = c(s.Colors[ImGuiCol_CheckMark]);
    v.window_fill = c(s.Colors[ImGuiCol_PopupBg]);
    return docking::DockStyle::from_visuals(v);
}

// Canvas beside [Props, Blocks] over [Quantities], an edge dock on the left with a
// column of two groups and an iconic column, and Library floating.
inline Lay demo_layout() {
    Column<Pan> iconic{{grp({X})}, 120.0F, true, std::nullopt};
    N main = vsplit(hsplit(tabs({C}), tabs({R, K}), 0.65F), tabs({O}), 0.7F);
    return layout(hsplit(dock(Side::Start, {col({grp({T, Q}), grp({L})}, 180.0F), iconic}), std::move(main)),
                  {window(7, tabs({B}), {420, 90, 220, 170})});
}

inline constexpr float WIDTH = 900.0F;
inline constexpr float HEIGHT = 560.0F;

// Runs toolkit frames without a renderer: the font atlas is built, draw data is made
// and dropped.
class Frames {
public:
    Frames() {
        IMGUI_CHECKVERSION();
        ctx_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = {WIDTH, HEIGHT};
        io.DeltaTime = 1.0F / 60.0F;
        io.KeyMap[ImGuiKey_Escape] = ESCAPE;
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ImGui::StyleColorsDark();
    }
    ~Frames() { ImGui::DestroyContext(ctx_); }
    Frames(const Frames&) = delete;
    Frames& operator=(const Frames&) = delete;

    void run(const std::function<void()>& draw) {
        ImGui::NewFrame();
        draw();
        ImGui::Render();
    }
    static constexpr int ESCAPE = 27;
    void escape(bool down) { ImGui::GetIO().KeysDown[ESCAPE] = down; }
    // One frame with the pointer at (x, y) and the primary button held or not.
    void pointer(float x, float y, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = {x, y};
        io.MouseDown[0] = down;
    }

private:
    ImGuiContext* ctx_;
};

// A workspace drawn frame after frame in a dock area over the whole display.
struct DockScene {
    Workspace<Pan> ws;
    TestContent content;
    docking::DockArea<Pan> area;
    docking::DockStyle style;
    std::vector<Action<Pan>> applied;
    bool focused = true;

    explicit DockScene(Lay l) : style(test_style()) { ws.layout = std::move(l); }

    void frame(Frames& f) {
        f.run([&] {
            auto out = area.show(ws, content, style, {0.0F, 0.0F, WIDTH, HEIGHT}, focused);
            applied.insert(applied.end(), out.actions.begin(), out.actions.end());
        });
    }
    // Press at `from` and move to `to` with the button still held.
    void hold(Frames& f, std::array<float, 2> from, std::array<float, 2> to) {
        f.pointer(from[0], from[1], false);
        frame(f);
        f.pointer(from[0], from[1], true);
        frame(f);
        f.pointer(to[0], to[1], true);
        frame(f);
    }
    // Press at `from`, move in steps to `to`, release there.
    void drag(Frames& f, std::array<float, 2> from, std::array<float, 2> to, int steps = 8) {
        f.pointer(from[0], from[1], false);
        frame(f);
        f.pointer(from[0], from[1], true);
        frame(f);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            f.pointer(from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t, true);
            frame(f);
        }
        f.pointer(to[0], to[1], false);
        frame(f);
        frame(f);
    }
};

}  // namespace ostrel::ui::testing
