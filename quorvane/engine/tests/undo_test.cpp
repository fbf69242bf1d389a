#include <gtest/gtest.h>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/state/doc_state.hpp"

namespace quorvane::engine {
namespace {

std::shared_ptr<const doc::Drawing> drawing() { return std::make_shared<const doc::Drawing>(doc::Drawing::bare()); }

Snapshot step(std::string label) { return Snapshot{std::move(label), {}, drawing()}; }

DocState fresh() { return DocState::make(drawing(), "Drawing1"); }

TEST(Undo, KeepsTheNewestTwoThousandStepsAndMovesMarks) {
    DocState d = fresh();
    for (int i = 0; i < 10; ++i) d.push_undo(step(std::to_string(i)));
    d.undo_mark();
    for (int i = 10; i < 2001; ++i) d.push_undo(step(std::to_string(i)));
    ASSERT_EQ(d.undo.size(), 2000u);
    EXPECT_EQ(d.undo.front().label, "1");
    EXPECT_EQ(d.undo.back().label, "2000");
    EXPECT_EQ(d.undo_ctl.marks, std::vector<std::size_t>{9});
}

TEST(Undo, ModesKeepOneOrNoStep) {
    DocState d = fresh();
    for (int i = 0; i < 5; ++i) d.push_undo(step(std::to_string(i)));
    d.redo.push_back(step("r"));
    d.set_undo_control(UndoMode::One);
    ASSERT_EQ(d.undo.size(), 1u);
    EXPECT_EQ(d.undo.back().label, "4");
    EXPECT_TRUE(d.redo.empty());
    d.push_undo(step("5"));
    d.push_undo(step("6"));
    ASSERT_EQ(d.undo.size(), 1u);
    EXPECT_EQ(d.undo.back().label, "6");
    d.set_undo_control(UndoMode::None);
    EXPECT_TRUE(d.undo.empty());
    d.push_undo(step("7"));
    EXPECT_TRUE(d.undo.empty());
}

TEST(Undo, GroupFoldsIntoOneRecordHoldingTheDrawingBeforeIt) {
    DocState d = fresh();
    d.push_undo(step("before"));
    d.undo_ctl.group = d.undo.size();
    const auto first = drawing();
    d.push_undo(Snapshot{"Line", {}, first});
    d.push_undo(step("Circle"));
    d.push_undo(step("Line"));
    EXPECT_TRUE(d.end_undo_group());
    ASSERT_EQ(d.undo.size(), 2u);
    EXPECT_EQ(d.undo.back().label, "Group");
    EXPECT_EQ(d.undo.back().drawing, first);
    // An empty group leaves the stack alone.
    d.undo_ctl.group = d.undo.size();
    EXPECT_TRUE(d.end_undo_group());
    EXPECT_EQ(d.undo.size(), 2u);
    EXPECT_FALSE(d.end_undo_group());
}

TEST(Undo, UndoctlBits) {
    DocState d = fresh();
    EXPECT_EQ(d.undo_ctl.bits(), 53);
    d.set_undo_control(UndoMode::None);
    d.undo_ctl.autostep = false;
    EXPECT_EQ(d.undo_ctl.bits(), 48);
    d.set_undo_control(UndoMode::One);
    d.undo_ctl.group = 0;
    EXPECT_EQ(d.undo_ctl.bits(), 1 + 2 + 8 + 16 + 32);
}

TEST(Undo, SwapInClearsTheSelectionAndFollowsARenamedLayout) {
    auto before = std::make_shared<doc::Drawing>(doc::Drawing::bare());
    before->layouts.push_back(doc::Layout::make("Sheet A", 1));
    auto after = std::make_shared<doc::Drawing>(*before);
    after->layouts.back().name = "Sheet B";
    DocState d = DocState::make(before, "Drawing1");
    d.space = doc::Space::paper("Sheet A");
    d.store_view(View{{1, 2}, 3, 0});
    d.selection = {doc::Handle{0x30}};
    const std::uint64_t revision = d.revision;
    Snapshot inverse = d.swap_in(Snapshot{"Rename", {doc::Handle{0x31}}, after});
    EXPECT_TRUE(d.selection.empty());
    EXPECT_EQ(inverse.selection, std::vector{doc::Handle{0x30}});
    EXPECT_EQ(d.space, doc::Space::paper("Sheet B"));
    EXPECT_EQ(d.view().height, 3);
    EXPECT_EQ(d.revision, revision + 1);
    // A step that loses the layout altogether returns to model space.
    (void)d.swap_in(Snapshot{"New", {}, drawing()});
    EXPECT_EQ(d.space, doc::Space::model());
}

TEST(Views, HistoryKeepsFiftyAndRefusesInvalidViews) {
    DocState d = fresh();
    EXPECT_EQ(d.view(), View{});
    EXPECT_TRUE(d.set_view(View{{0, 0}, 5, 0}));
    EXPECT_TRUE(d.set_view(View{{0, 0}, 5, 0}));
    EXPECT_EQ(d.view_history.size(), 1u);
    for (int i = 0; i < 60; ++i) d.set_view(View{{double(i), 0}, 1, 0});
    EXPECT_EQ(d.view_history.size(), 50u);
    EXPECT_FALSE(d.set_view(View{{0, 0}, 1e-12, 0}));
    EXPECT_FALSE(d.set_view(View{{NAN, 0}, 1, 0}));
}

}  // namespace
}  // namespace quorvane::engine
