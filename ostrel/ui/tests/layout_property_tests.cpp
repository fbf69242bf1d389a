// Properties over generated layouts: the stored form reads back to the same layout, and
// a refused action or dock command leaves layout and workspace exactly as they were.

#include <gtest/gtest.h>

#include "generated_layouts.hpp"
#include "ostrel/ui/docking/workspace_json.hpp"
#include "ostrel/ui/json/text.hpp"

namespace ostrel::ui::testing {
namespace {

bool same_ids(const GLayout& a, const GLayout& b) {
    if (a.floating.size() != b.floating.size()) return false;
    for (std::size_t i = 0; i < a.floating.size(); ++i)
        if (a.floating[i].id != b.floating[i].id) return false;
    return true;
}

TEST(LayoutProperties, WriteThenReadGivesAnEqualLayout) {
    LayoutGen gen(7);
    for (int round = 0; round < 300; ++round) {
        GLayout l = gen.layout(static_cast<std::size_t>(1 + gen.below(60)), static_cast<std::size_t>(1 + gen.below(20)));
        ASSERT_TRUE(l.validate()) << round;
        const std::string text = docking::write_layout(l).dump();
        auto value = json::parse(text);
        ASSERT_TRUE(value) << text;
        json::Ctx ctx;
        auto back = docking::read_layout<GenPanel>(*value, ctx);
        ASSERT_TRUE(back) << back.error().message() << " in " << text;
        EXPECT_TRUE(*back == l) << text;
        EXPECT_TRUE(same_ids(*back, l)) << text;
        EXPECT_EQ(docking::write_layout(*back).dump(), text);
    }
}

TEST(LayoutProperties, RefusedActionsChangeNothing) {
    LayoutGen gen(11);
    auto perms = [&](std::uint32_t salt) {
        return [salt](const GenPanel& p) {
            const std::uint32_t h = (p.id * 2654435761U) ^ salt;
            return docking::Permissions{(h & 1U) != 0, (h & 2U) != 0, (h & 4U) != 0, (h & 8U) != 0, (h & 16U) != 0};
        };
    };
    int refused = 0;
    int applied = 0;
    for (int round = 0; round < 200; ++round) {
        const std::size_t panels = static_cast<std::size_t>(2 + gen.below(30));
        GLayout l = gen.layout(panels, static_cast<std::size_t>(1 + gen.below(10)));
        for (int step = 0; step < 40; ++step) {
            const GAction a = gen.action(panels);
            const GLayout before = l;
            auto r = gen.coin() ? l.apply(a) : l.apply_with_permissions(a, perms(static_cast<std::uint32_t>(round)));
            if (r) {
                ++applied;
                ASSERT_TRUE(l.validate());
            } else {
                ++refused;
                ASSERT_TRUE(l == before && same_ids(l, before))
                    << docking::write_action(a).dump() << " on " << docking::write_layout(before).dump();
            }
        }
    }
    // Both outcomes must have been exercised for the property to mean anything.
    EXPECT_GT(refused, 1000);
    EXPECT_GT(applied, 1000);
}

TEST(LayoutProperties, RefusedSequencesLeaveTheWorkspaceUnchanged) {
    LayoutGen gen(23);
    for (int round = 0; round < 150; ++round) {
        const std::size_t panels = static_cast<std::size_t>(2 + gen.below(20));
        docking::Workspace<GenPanel> w;
        w.layout = gen.layout(panels, static_cast<std::size_t>(1 + gen.below(8)));
        w.locked = gen.coin(20);
        for (int step = 0; step < 10; ++step) {
            std::vector<GAction> actions;
            for (int i = gen.below(4); i >= 0; --i) actions.push_back(gen.action(panels));
            const auto before = w;
            auto r = w.apply_all(actions, [](const GenPanel&) { return docking::Permissions::all(); });
            if (!r) {
                ASSERT_TRUE(w == before && same_ids(w.layout, before.layout));
            } else {
                ASSERT_TRUE(w.validate());
            }
            const GenPanel p = gen.panel(panels);
            const auto shown = w;
            auto v = w.set_visible(p, gen.coin(), std::nullopt, [](const GenPanel&) { return docking::Permissions::all(); });
            if (!v) {
                ASSERT_TRUE(w == shown);
            }
        }
        // The workspace, hidden records included, survives its stored form.
        const std::string text = docking::write_workspace(w).dump();
        json::Ctx ctx;
        auto back = docking::read_workspace<GenPanel>(*json::parse(text), ctx);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(docking::write_workspace(*back).dump(), text);
    }
}

}  // namespace
}  // namespace ostrel::ui::testing
