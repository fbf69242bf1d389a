// The dock's drawing work per frame: the 200-panel, 40-group layout drawn by Dear ImGui
// without a display (draw lists are built and dropped), at rest and while a tab drag
// resolves its drop target every frame. Target: under 1 ms per frame.

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>

#include "ostrel/ui/tests/generated_layouts.hpp"
#include "ostrel/ui_imgui/dock_area.hpp"

namespace {

using namespace ostrel::ui;
using testing::GenPanel;

class GenContent : public docking::DockContent<GenPanel> {
public:
    void body(const GenPanel& p, const docking::Edges&) override { ImGui::Text("Panel %u", unsigned{p.id}); }
    std::string logical_label(const GenPanel& p) override { return "Panel " + std::to_string(p.id); }
    docking::Permissions permissions(const GenPanel&) override { return docking::Permissions::all(); }
    docking::SizeLimits limits(const GenPanel&) override { return {40, 40, 1'000'000, 1'000'000}; }
};

struct Headless {
    Headless() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = {1600, 1000};
        io.DeltaTime = 1.0F / 60.0F;
        unsigned char* px = nullptr;
        int w = 0;
        int h = 0;
        io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
    }
    ~Headless() { ImGui::DestroyContext(); }
};

void draw_frames(benchmark::State& state, bool dragging) {
    Headless gui;
    docking::Workspace<GenPanel> ws;
    ws.layout = testing::LayoutGen(2024).layout(200, 40);
    GenContent content;
    docking::DockArea<GenPanel> area;
    const docking::DockStyle style;
    const docking::Edges rect{0, 0, 1600, 1000};
    if (dragging) {
        // A tab drag that never ends: the record is put back each frame it is released.
        docking::drag::begin_drag(area.memory, area.base(), ws.layout.panels().front(), {0, 0, 200, 200},
                                  std::array<float, 2>{10, 10});
    }
    const auto record = area.memory.get<docking::drag::Drag<GenPanel>>(docking::drag::drag_key(area.base()));
    float x = 0;
    for (auto _ : state) {
        ImGuiIO& io = ImGui::GetIO();
        x = x > 1500 ? 0 : x + 7;
        io.MousePos = {x + 50, 500};
        io.MouseDown[0] = dragging;
        ImGui::NewFrame();
        auto out = area.show(ws, content, style, rect, true);
        ImGui::Render();
        benchmark::DoNotOptimize(out);
        if (record && !area.dragging()) area.memory.insert(docking::drag::drag_key(area.base()), *record);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DockFrame(benchmark::State& state) { draw_frames(state, false); }
void BM_DockFrameDragging(benchmark::State& state) { draw_frames(state, true); }
BENCHMARK(BM_DockFrame)->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(BM_DockFrameDragging)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace
