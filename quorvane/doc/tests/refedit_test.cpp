#include "quorvane/doc/store/refedit.hpp"

#include <gtest/gtest.h>

#include "quorvane/doc/drawing.hpp"

namespace quorvane::doc {
namespace {

EntityKind line() { return Line{{0, 0, 0}, {1, 0, 0}}; }

// A reference to block "B" in `space`, hidden by an open edit with one
// working copy, one context copy and one object drawn during the edit.
struct RefEditFixture : ::testing::Test {
    Drawing d = Drawing::bare();
    Handle insert, working, faded, drawn;

    void open_edit(const Space& space, bool was_visible) {
        d.blocks["B"] = std::make_shared<const Block>(Block::make("B"));
        Common c;
        c.visible = was_visible;
        insert = *d.add(space, c, Insert{"B", {}});
        working = *d.add(space, Common{}, line());
        faded = *d.add(space, Common{}, line());
        drawn = *d.add(space, Common{}, line());
        d.modify_entity(insert, [](Entity& e) { e.common.visible = false; });
        RefEdit edit;
        edit.block = "B";
        edit.space = space.layout;
        edit.working = {WorkItem{Handle{0x1}, working}, WorkItem{std::nullopt, drawn}};
        edit.faded = {{faded, Handle{0x2}}};
        edit.insert = insert;
        edit.was_visible = was_visible;
        d.refedit = edit;
    }
};

TEST_F(RefEditFixture, CommittedWithoutAnEditIsTheDrawingItself) {
    const CommittedDrawing c = d.committed();
    EXPECT_FALSE(c.is_copy());
    EXPECT_EQ(&c.get(), &d);
}

TEST_F(RefEditFixture, CommittedDiscardsTheEditOnACopy) {
    open_edit(Space::model(), true);
    const CommittedDrawing c = d.committed();
    ASSERT_TRUE(c.is_copy());
    EXPECT_FALSE(c->refedit);
    EXPECT_EQ(c->entity(working), nullptr);
    EXPECT_EQ(c->entity(faded), nullptr);
    ASSERT_NE(c->entity(drawn), nullptr);
    EXPECT_TRUE(c->entity(insert)->common.visible);
    // The drawing given keeps its edit, its copies and its hidden reference.
    EXPECT_TRUE(d.refedit);
    EXPECT_NE(d.entity(working), nullptr);
    EXPECT_NE(d.entity(faded), nullptr);
    EXPECT_FALSE(d.entity(insert)->common.visible);
}

TEST_F(RefEditFixture, DiscardRestoresTheReferenceInItsLayout) {
    open_edit(Space::paper("Layout2"), true);
    d.remove_entity(working);  // erased by the user during the edit
    const RefEdit edit = *d.refedit;
    d.end_refedit_discard(edit);
    EXPECT_FALSE(d.refedit);
    EXPECT_EQ(d.space_of(insert), Space::paper("Layout2"));
    EXPECT_TRUE(d.entity(insert)->common.visible);
    EXPECT_EQ(d.layouts[1].paper.len(), 2u);  // the reference and the object drawn during the edit
    EXPECT_EQ(d.model.len(), 0u);
}

TEST_F(RefEditFixture, AReferenceInvisibleBeforeStaysInvisible) {
    open_edit(Space::model(), false);
    d.end_refedit_discard(*d.refedit);
    EXPECT_FALSE(d.refedit);
    EXPECT_FALSE(d.entity(insert)->common.visible);
}

}  // namespace
}  // namespace quorvane::doc
