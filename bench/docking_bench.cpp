// The docking model under load: 200 panels in 40 groups, 10,000 random actions that all
// apply in sequence, and the stored form of such a layout written and read back.

#include <benchmark/benchmark.h>

#include "ostrel/ui/docking/workspace_json.hpp"
#include "ostrel/ui/json/text.hpp"
#include "ostrel/ui/tests/generated_layouts.hpp"

namespace {

using namespace ostrel::ui;
using testing::GAction;
using testing::GenPanel;
using testing::GLayout;

struct Scenario {
    GLayout start;
    std::vector<GAction> actions;
};

// Draws random actions and keeps the 10,000 first that apply, so a replay from the same
// start applies every one of them.
const Scenario& scenario() {
    static const Scenario s = [] {
        testing::LayoutGen gen(2024);
        Scenario out{gen.layout(200, 40), {}};
        GLayout l = out.start;
        while (out.actions.size() < 10'000) {
            GAction a = gen.action(200);
            if (l.apply(a)) out.actions.push_back(std::move(a));
        }
        return out;
    }();
    return s;
}

void BM_ApplyRandomActions(benchmark::State& state) {
    const Scenario& s = scenario();
    for (auto _ : state) {
        GLayout l = s.start;
        for (const auto& a : s.actions) benchmark::DoNotOptimize(l.apply(a));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(s.actions.size()));
}
BENCHMARK(BM_ApplyRandomActions)->Unit(benchmark::kMillisecond);

void BM_WorkspaceJsonRoundTrip(benchmark::State& state) {
    docking::Workspace<GenPanel> w;
    w.layout = scenario().start;
    for (auto _ : state) {
        const std::string text = docking::write_workspace(w).dump();
        auto value = json::parse(text);
        json::Ctx ctx;
        auto back = docking::read_workspace<GenPanel>(*value, ctx);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_WorkspaceJsonRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
