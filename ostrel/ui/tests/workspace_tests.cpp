// Workspaces: hiding and showing panels, action sequences as transactions, the lock,
// and the stored form.

#include <gtest/gtest.h>

#include "layout_builders.hpp"
#include "ostrel/ui/docking/workspace_json.hpp"
#include "ostrel/ui/json/text.hpp"

namespace ostrel::ui::testing {
namespace {

using Ws = Workspace<Pan>;

Ws workspace(Lay l) {
    Ws w;
    w.layout = std::move(l);
    return w;
}

TEST(Workspace, HideAndShowReturnToThePlace) {
    Ws w = workspace(layout(hsplit(tabs({C}), vsplit(tabs({L}), tabs({R})))));
    const Lay original = w.layout;
    const auto loc = w.layout.location(R);
    ASSERT_TRUE(w.set_visible(R, false, std::nullopt, app_permissions));
    ASSERT_EQ(w.hidden.size(), 1U);
    EXPECT_EQ(w.hidden[0].first, R);
    EXPECT_EQ(w.hidden[0].second, *loc);
    EXPECT_FALSE(w.layout.contains(R));

    Ws again = w;
    ASSERT_TRUE(again.set_visible(R, false, std::nullopt, app_permissions));
    EXPECT_TRUE(again == w);

    ASSERT_TRUE(w.set_visible(R, true, std::nullopt, app_permissions));
    EXPECT_TRUE(w.hidden.empty());
    EXPECT_EQ(w.layout, original);
}

TEST(Workspace, ShowingAPlacedOrUnknownPanel) {
    Ws w = workspace(layout(hsplit(tabs({C}), tabs({L, R}))));
    ASSERT_TRUE(w.set_visible(L, true, std::nullopt, app_permissions));
    EXPECT_EQ(w.layout.root->split()->second->tabs()->active, 0U);
    EXPECT_TRUE(w.hidden.empty());
    ASSERT_TRUE(w.set_visible(X, true, R, app_permissions));
    EXPECT_EQ(*w.layout.root->split()->second, tabs({L, R, X}, 2));
}

TEST(Workspace, NeighboursHiddenInTurnComeBackInOrder) {
    // P, A, B from left to right, each split off from the next.
    Ws w = workspace(layout(hsplit(tabs({L}), hsplit(tabs({R}), tabs({X}), 0.4F), 0.3F)));
    ASSERT_TRUE(w.set_visible(L, false, std::nullopt, app_permissions));
    ASSERT_TRUE(w.set_visible(R, false, std::nullopt, app_permissions));
    ASSERT_TRUE(w.set_visible(L, true, std::nullopt, app_permissions));
    EXPECT_EQ(*w.layout.root, hsplit(tabs({L}), tabs({X}), 0.4F));
    ASSERT_EQ(w.hidden.size(), 1U);
    EXPECT_EQ(w.hidden[0].second.anchor, L);
    EXPECT_EQ(w.hidden[0].second.placement, (Placement<Pan>{placement::Split{Zone::Right}}));
    ASSERT_TRUE(w.set_visible(R, true, std::nullopt, app_permissions));
    EXPECT_EQ(w.layout.panels(), (std::vector<Pan>{L, R, X}));
}

TEST(Workspace, RecordsAnchoredOnEachOtherFallBackToOpen) {
    Ws w = workspace(layout(tabs({C, X})));
    Location<Pan> on_r;
    on_r.anchor = R;
    Location<Pan> on_l;
    on_l.anchor = L;
    w.hidden = {{L, on_r}, {R, on_l}};
    ASSERT_TRUE(w.set_visible(L, true, X, app_permissions));
    EXPECT_EQ(*w.layout.root, tabs({C, X, L}, 2));
    EXPECT_EQ(w.hidden.size(), 1U);
}

TEST(Workspace, LockedWorkspace) {
    Ws w = workspace(layout(hsplit(tabs({C}), tabs({L, R}))));
    w.layout.floating.push_back(window(3, tabs({X})));
    ASSERT_TRUE(w.set_visible(B, false, std::nullopt, app_permissions));
    w.locked = true;
    const Ws before = w;
    auto hide = w.set_visible(L, false, std::nullopt, app_permissions);
    ASSERT_FALSE(hide);
    EXPECT_EQ(hide.error().message(), "this panel does not allow the requested docking operation");
    EXPECT_TRUE(w == before);
    EXPECT_TRUE(w.apply_all({action::SetNative<Pan>{X, Rect{0, 0, 100, 100}}}, app_permissions));
    EXPECT_TRUE(w.apply_all({action::ResizeSplit{{}, SplitSize::ratio(0.2F)}}, app_permissions));
    EXPECT_EQ(w.set_visible(C, false, std::nullopt, app_permissions).error(), LayoutError::NotPermitted);
    // Showing an unknown panel still works in a locked workspace.
    EXPECT_TRUE(w.set_visible(K, true, L, app_permissions));
}

TEST(Workspace, ActionSequencesAreTransactions) {
    Ws w = workspace(layout(hsplit(tabs({C}), tabs({L, R, X}))));
    const Ws before = w;
    auto failed = w.apply_all({action::Close<Pan>{L}, action::Close<Pan>{K}}, app_permissions);
    EXPECT_EQ(failed.error(), LayoutError::MissingPanel);
    EXPECT_TRUE(w == before);

    // Closing and reopening in one sequence leaves no record and reports nothing closed.
    auto reopened = w.apply_all({action::Close<Pan>{L}, action::Open<Pan>{L, R}}, app_permissions);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->empty());
    EXPECT_TRUE(w.hidden.empty());

    // A closed group records its panels in the group's order.
    auto closed = w.apply_all({action::CloseGroup<Pan>{R}}, app_permissions);
    ASSERT_TRUE(closed);
    EXPECT_EQ(*closed, (std::vector<Pan>{R, X, L}));
    ASSERT_EQ(w.hidden.size(), 3U);
    for (const Pan p : {R, X, L}) ASSERT_TRUE(w.set_visible(p, true, std::nullopt, app_permissions));
    EXPECT_EQ(w.layout.places(), before.layout.places());
}

TEST(Workspace, Validate) {
    Ws newer = workspace(layout(tabs({C})));
    newer.version = 3;
    EXPECT_EQ(newer.validate().error().message(), "docking data was saved by a newer version");

    Ws placed = workspace(layout(tabs({C, L})));
    placed.hidden.push_back({L, Location<Pan>{}});
    EXPECT_EQ(placed.validate().error().message(), "panel occurs in more than one docking location");
    Ws twice = workspace(layout(tabs({C})));
    twice.hidden = {{L, {}}, {L, {}}};
    EXPECT_EQ(twice.validate().error(), LayoutError::DuplicatePanel);
    Ws many = workspace(layout(tabs({C})));
    for (int i = 0; i <= 4096; ++i) many.hidden.push_back({extra(i % 200), {}});
    EXPECT_EQ(many.validate().error().message(), "docking layout exceeds its size or depth limit");
}

Ws read_ws(std::string_view text) {
    auto v = json::parse(text);
    EXPECT_TRUE(v);
    json::Ctx ctx;
    auto w = read_workspace<Pan>(*v, ctx);
    EXPECT_TRUE(w) << text;
    return w ? *w : Ws{};
}

std::string ws_error(std::string_view text) {
    auto v = json::parse(text);
    json::Ctx ctx;
    auto w = read_workspace<Pan>(*v, ctx);
    return w ? "" : w.error().message();
}

TEST(WorkspaceJson, DefaultsVersionsAndRefusals) {
    Ws empty = read_ws("{}");
    EXPECT_EQ(empty.version, 1U);
    EXPECT_FALSE(empty.layout.root);
    EXPECT_EQ(write_workspace(empty).dump(), R"({"hidden":[],"layout":{"floating":[],"root":null},"locked":false,"saved":null,"version":2})");
    EXPECT_TRUE(read_ws("[]") == empty);
    EXPECT_EQ(read_ws("[2]").version, 2U);
    EXPECT_TRUE(read_ws(R"({"saved":null})") == empty);
    EXPECT_TRUE(read_ws(R"({"other":[1,2]})") == empty);

    Ws newer = read_ws(R"({"version": 3, "layout": {"root": null, "floating": []}})");
    EXPECT_EQ(newer.validate().error().message(), "docking data was saved by a newer version");

    struct Case {
        std::string_view text;
        std::string_view error;
    };
    const Case cases[] = {
        {R"([1,{"floating":[]},[],null,false,6])", "invalid length 6, expected fewer elements in array"},
        {R"({"locked": 1})", "invalid type: integer `1`, expected a boolean"},
        {R"({"version": -1})", "invalid value: integer `-1`, expected u32"},
        {R"({"hidden": [["layers"]]})", "invalid length 1, expected a tuple of size 2"},
        {R"({"hidden": [["layers", {"placement": {"Tab": {}}}, 3]]})", "invalid length 3, expected a tuple of size 2"},
        {R"("docking")", "invalid type: string \"docking\", expected struct Workspace"},
        {R"({"hidden": [["layers", {"placement": {"Tab": {}}, "stack": [true, 1e39]}]]})",
         "invalid value: floating point `1e+39`, expected a finite 32-bit float"},
    };
    for (const auto& c : cases) EXPECT_EQ(ws_error(c.text), c.error) << c.text;
}

TEST(WorkspaceJson, RoundTrip) {
    Ws w = workspace(layout(hsplit(tabs({C}), dock(Side::End, {col({grp({L}), grp({R})})}))));
    w.layout.floating.push_back(window(42, vsplit(tabs({X}), stack({{B, false, 20.0F}}))));
    ASSERT_TRUE(w.set_visible(R, false, std::nullopt, app_permissions));
    w.saved = layout(tabs({C}));
    w.locked = true;
    const auto text = write_workspace(w).dump();
    Ws back = read_ws(text);
    EXPECT_TRUE(back == w);
    EXPECT_EQ(write_workspace(back).dump(), text);
}

}  // namespace
}  // namespace ostrel::ui::testing
