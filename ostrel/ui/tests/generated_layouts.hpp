#pragma once
// Random layouts and random actions over a panel type with many panels, for the
// properties the docking model must keep on any input and for the benchmarks. The
// generator is seeded, so every run sees the same cases.

#include <random>
#include <string>

#include "ostrel/ui/docking/action_json.hpp"
#include "ostrel/ui/docking/layout.hpp"

namespace ostrel::ui::testing {

struct GenPanel {
    std::uint16_t id = 0;
    friend bool operator==(const GenPanel&, const GenPanel&) = default;
};

inline constexpr std::size_t GEN_PANELS = 256;

}  // namespace ostrel::ui::testing

template <>
struct std::hash<ostrel::ui::testing::GenPanel> {
    std::size_t operator()(const ostrel::ui::testing::GenPanel& p) const noexcept { return p.id; }
};

template <>
struct ostrel::ui::docking::PanelNames<ostrel::ui::testing::GenPanel> {
    static std::span<const std::string_view> names() {
        static const auto storage = [] {
            std::array<std::string, ostrel::ui::testing::GEN_PANELS> s;
            for (std::size_t i = 0; i < s.size(); ++i) s[i] = "p" + std::to_string(i);
            return s;
        }();
        static const auto views = [] {
            std::array<std::string_view, ostrel::ui::testing::GEN_PANELS> v;
            for (std::size_t i = 0; i < v.size(); ++i) v[i] = storage[i];
            return v;
        }();
        return views;
    }
    static std::size_t index(const ostrel::ui::testing::GenPanel& p) { return p.id; }
    static ostrel::ui::testing::GenPanel at(std::size_t i) { return {static_cast<std::uint16_t>(i)}; }
};

namespace ostrel::ui::testing {

using GLayout = docking::Layout<GenPanel>;
using GNode = docking::Node<GenPanel>;
using GAction = docking::Action<GenPanel>;

class LayoutGen {
public:
    explicit LayoutGen(std::uint32_t seed) : rng_(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool coin(int percent = 50) { return below(100) < percent; }
    float real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

    // A valid layout of `panels` distinct panels in about `groups` leaves.
    GLayout layout(std::size_t panels, std::size_t groups) {
        std::vector<GenPanel> pool;
        for (std::size_t i = 0; i < panels; ++i) pool.push_back({static_cast<std::uint16_t>(i)});
        std::shuffle(pool.begin(), pool.end(), rng_);
        std::vector<std::vector<GenPanel>> chunks(std::max<std::size_t>(groups, 1));
        for (std::size_t i = 0; i < pool.size(); ++i) chunks[i % chunks.size()].push_back(pool[i]);
        std::erase_if(chunks, [](const auto& c) { return c.empty(); });
        GLayout l;
        std::size_t next = 0;
        auto take = [&](std::size_t n) {
            std::vector<std::vector<GenPanel>> out(chunks.begin() + static_cast<std::ptrdiff_t>(next),
                                                   chunks.begin() + static_cast<std::ptrdiff_t>(std::min(next + n, chunks.size())));
            next = std::min(next + n, chunks.size());
            return out;
        };
        const std::size_t windows = chunks.size() > 3 ? static_cast<std::size_t>(below(3)) : 0;
        const std::size_t docked = chunks.size() > 4 ? static_cast<std::size_t>(below(static_cast<int>(chunks.size() / 4) + 1)) : 0;
        auto in_dock = take(docked);
        std::vector<std::vector<std::vector<GenPanel>>> in_windows;
        for (std::size_t w = 0; w < windows; ++w) in_windows.push_back(take(1 + static_cast<std::size_t>(below(2))));
        auto main = take(chunks.size());
        if (!main.empty()) l.root = tree(main, 1);
        if (!in_dock.empty()) {
            docking::node::Dock<GenPanel> d{coin() ? docking::Side::Start : docking::Side::End, {}};
            for (auto& c : in_dock) {
                if (d.columns.empty() || coin(40)) d.columns.push_back(docking::Column<GenPanel>{{}, real(40, 400), coin(20), std::nullopt});
                auto g = docking::Group<GenPanel>::of(c, static_cast<std::size_t>(below(static_cast<int>(c.size()))));
                g.minimized = coin(20);
                if (coin(50)) g.height = real(0, 500);
                if (coin(20)) g.flyout_width = real(10, 300);
                d.columns.back().groups.push_back(std::move(g));
            }
            GNode dock(std::move(d));
            const bool start = dock.dock()->side == docking::Side::Start;
            if (!l.root) {
                l.root.emplace(std::move(dock));
            } else if (start) {
                l.root = docking::make_split(docking::SplitAxis::Horizontal, docking::SplitSize::fixed_first(real(50, 300)),
                                             std::move(dock), std::move(*l.root));
            } else {
                l.root = docking::make_split(docking::SplitAxis::Horizontal, docking::SplitSize::fixed_second(real(50, 300)),
                                             std::move(*l.root), std::move(dock));
            }
        }
        for (auto& w : in_windows) {
            docking::Floating<GenPanel> f{static_cast<std::uint64_t>(1000 + l.floating.size()), tree(w, 1),
                                          {real(-100, 800), real(-100, 600), real(50, 600), real(50, 600)}, {}, {}, {}, coin(10)};
            if (coin(20)) f.native = docking::Rect{real(0, 1000), real(0, 1000), real(50, 600), real(50, 600)};
            l.floating.push_back(std::move(f));
        }
        return l;
    }

    GenPanel panel(std::size_t panels) { return {static_cast<std::uint16_t>(below(static_cast<int>(panels) + 2))}; }

    docking::Rect rect() {
        if (coin(5)) return {0, 0, 0, 10};
        return {real(-200, 800), real(-200, 600), real(20, 700), real(20, 700)};
    }

    docking::Zone zone() { return static_cast<docking::Zone>(below(5)); }

    docking::Placement<GenPanel> placement(std::size_t panels) {
        switch (below(6)) {
        case 0: return docking::placement::Tab<GenPanel>{coin() ? std::optional(panel(panels)) : std::nullopt};
        case 1: return docking::placement::Split{zone()};
        case 2: return docking::placement::SplitSized{zone(), docking::SplitSize::ratio(real(0, 1)), docking::SplitSize::fixed_first(real(0, 400))};
        case 3: return docking::placement::Group{coin(), coin() ? std::optional(real(-10, 300)) : std::nullopt};
        case 4: return docking::placement::Column{coin()};
        default: return docking::placement::Edge{zone()};
        }
    }

    docking::Target<GenPanel> target(std::size_t panels) {
        switch (below(3)) {
        case 0: return docking::target::At<GenPanel>{panel(panels), placement(panels)};
        case 1: return docking::target::NewDock{coin() ? docking::Side::Start : docking::Side::End};
        default: return docking::target::Float{coin() ? std::optional(rect()) : std::nullopt};
        }
    }

    docking::BoolPath path() {
        docking::BoolPath p;
        for (int i = below(4); i > 0; --i) p.push_back(coin());
        return p;
    }

    std::optional<float> opt_amount() { return coin(20) ? std::nullopt : std::optional(real(-20, 500)); }

    // Any of the 27 actions with arguments that are often, but not always, valid.
    GAction action(std::size_t panels) {
        using namespace docking::action;
        const GenPanel p = panel(panels);
        switch (below(27)) {
        case 0: return Move<GenPanel>{p, panel(panels), placement(panels)};
        case 1: return Float<GenPanel>{p, rect()};
        case 2: return Close<GenPanel>{p};
        case 3: return Activate<GenPanel>{p};
        case 4: return Open<GenPanel>{p, coin() ? std::optional(panel(panels)) : std::nullopt};
        case 5: return OpenAt<GenPanel>{p, panel(panels), placement(panels)};
        case 6: return MoveFloating<GenPanel>{p, rect()};
        case 7: return ResizeSplit{path(), docking::SplitSize::ratio(real(-0.1F, 1.1F))};
        case 8: return ResizeWindowSplit<GenPanel>{p, path(), docking::SplitSize::fixed_second(real(0, 300))};
        case 9: return SetStackOpen<GenPanel>{p, coin()};
        case 10: return ResizeStack<GenPanel>{p, opt_amount()};
        case 11: return MoveGroup<GenPanel>{p, target(panels)};
        case 12: return MoveColumn<GenPanel>{p, target(panels)};
        case 13: return MoveWindow<GenPanel>{p, target(panels)};
        case 14: return CloseGroup<GenPanel>{p};
        case 15: return CloseWindow<GenPanel>{p};
        case 16: return CloseOthers<GenPanel>{p};
        case 17: return SetMinimized<GenPanel>{p, coin()};
        case 18: return SetIconic<GenPanel>{p, coin()};
        case 19: return ResizeColumn<GenPanel>{p, real(-10, 500)};
        case 20: return ResizeGroup<GenPanel>{p, opt_amount()};
        case 21: return ResizeFlyoutWidth<GenPanel>{p, opt_amount()};
        case 22: return MoveFlyoutTop<GenPanel>{p, opt_amount()};
        case 23: return ResizeIconic<GenPanel>{p, opt_amount()};
        case 24: return SetNative<GenPanel>{p, coin() ? std::optional(rect()) : std::nullopt};
        case 25:
            return SetMonitor<GenPanel>{p, coin() ? std::optional(docking::Monitor{std::nullopt, rect(), real(-1, 3), std::nullopt}) : std::nullopt,
                                        coin() ? std::optional(docking::Size2{real(0, 2000), real(0, 2000)}) : std::nullopt};
        default: return MovePanel<GenPanel>{p, target(panels)};
        }
    }

private:
    GNode tree(std::vector<std::vector<GenPanel>> leaves, int depth) {
        if (leaves.size() == 1 || depth >= 20) {
            std::vector<GenPanel> all;
            for (auto& c : leaves) all.insert(all.end(), c.begin(), c.end());
            if (coin(25)) {
                docking::node::Stack<GenPanel> s;
                for (auto& p : all) s.entries.push_back({p, coin(70), coin() ? std::optional(real(0, 400)) : std::nullopt});
                return GNode(std::move(s));
            }
            return docking::make_tabs(all, static_cast<std::size_t>(below(static_cast<int>(all.size()))));
        }
        const auto cut = static_cast<std::ptrdiff_t>(1 + below(static_cast<int>(leaves.size()) - 1));
        std::vector<std::vector<GenPanel>> a(leaves.begin(), leaves.begin() + cut);
        std::vector<std::vector<GenPanel>> b(leaves.begin() + cut, leaves.end());
        const auto axis = coin() ? docking::SplitAxis::Horizontal : docking::SplitAxis::Vertical;
        docking::SplitSize size = docking::SplitSize::ratio(real(0, 1));
        if (coin(20)) size = docking::SplitSize::fixed_first(real(0, 500));
        return docking::make_split(axis, size, tree(std::move(a), depth + 1), tree(std::move(b), depth + 1));
    }

    std::mt19937 rng_;
};

}  // namespace ostrel::ui::testing
