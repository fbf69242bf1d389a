#include <gtest/gtest.h>

#include <numbers>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/assoc.hpp"
#include "quorvane/engine/session.hpp"

namespace quorvane::engine {
namespace {

using doc::AssocSnap;
using Kind = doc::AssocSnap::Kind;

struct Fixture {
    Session s = Session::empty();
    doc::Handle line, dim;

    explicit Fixture(doc::DimKind kind, bool both_ends) {
        s.new_drawing(true);
        line = *s.add_entity(doc::Line{{0, 0, 0}, {10, 0, 0}});
        doc::Dimension d;
        d.kind = kind;
        d.first_measured = {0, 0, 0};
        d.second_measured = {10, 0, 0};
        d.defpt = {5, 5, 0};
        d.third_measured = {1, 1, 0};
        d.arc_point = {2, 2, 0};
        d.text_mid = {5, 6, 0};
        d.block = "*D1";
        d.assoc.push_back({"p13", line, AssocSnap::plain(Kind::Start)});
        if (both_ends) d.assoc.push_back({"p14", line, AssocSnap::plain(Kind::End)});
        dim = *s.add_entity(std::move(d));
    }

    // Runs a change of the line as a command would, then the after-command step.
    void change_line(const std::function<void(doc::Drawing&)>& change) {
        const auto before = s.active()->drawing;
        change(**s.doc_mut());
        assoc::after_command(s, before, s.active()->uid);
    }
    const doc::Dimension& dimension() { return doc::kind_get<doc::Dimension>(s.active()->drawing->entity(dim)->kind); }
};

void move_line(doc::Drawing& d, doc::Handle h, double dx) {
    ASSERT_TRUE(d.modify_entity(h, [&](doc::Entity& e) {
        auto& l = doc::kind_get<doc::Line>(e.kind);
        l.a.x += dx;
        l.b.x += dx;
    }));
}

TEST(Assoc, DimensionFollowsALineMovedAsAWhole) {
    Fixture f(doc::DimKind::linear(0), true);
    f.change_line([&](doc::Drawing& d) { move_line(d, f.line, 3); });
    const auto& d = f.dimension();
    EXPECT_EQ(d.first_measured.x, 3);
    EXPECT_EQ(d.second_measured.x, 13);
    EXPECT_EQ(d.defpt.x, 8);
    EXPECT_EQ(d.third_measured.x, 4);
    EXPECT_EQ(d.arc_point.x, 5);
    EXPECT_EQ(d.text_mid.x, 8);
    EXPECT_FALSE(d.block.has_value());
}

TEST(Assoc, OneAttachedPointMovesTheRestButNotTheFreeOne) {
    Fixture f(doc::DimKind::linear(0), false);
    f.change_line([&](doc::Drawing& d) { move_line(d, f.line, 3); });
    EXPECT_EQ(f.dimension().first_measured.x, 3);
    EXPECT_EQ(f.dimension().second_measured.x, 10);
    EXPECT_EQ(f.dimension().defpt.x, 8);
    Fixture o(doc::DimKind::ordinate(true), false);
    o.change_line([&](doc::Drawing& d) { move_line(d, o.line, 3); });
    EXPECT_EQ(o.dimension().defpt.x, 5);
}

TEST(Assoc, ErasedGeometryDropsTheAttachment) {
    Fixture f(doc::DimKind::linear(0), true);
    f.change_line([&](doc::Drawing& d) { ASSERT_TRUE(d.remove_entity(f.line)); });
    EXPECT_TRUE(f.dimension().assoc.empty());
    EXPECT_EQ(f.dimension().first_measured.x, 0);
    EXPECT_FALSE(f.dimension().block.has_value());
}

TEST(Assoc, UnchangedDrawingRunsNothingAndArcMidIsOppositeForEqualAngles) {
    Fixture f(doc::DimKind::linear(0), true);
    const auto before = f.s.active()->drawing;
    assoc::after_command(f.s, before, std::nullopt);
    EXPECT_EQ(f.s.active()->drawing, before);
    const doc::Drawing d = doc::Drawing::bare();
    const auto mid = assoc::snap_on(d, doc::Arc{{0, 0, 0}, 2, 0.0, 0.0}, AssocSnap::plain(Kind::Mid));
    ASSERT_TRUE(mid);
    EXPECT_NEAR(mid->x, -2, 1e-12);
    EXPECT_NEAR(mid->y, 0, 1e-12);
}

TEST(AssocSnaps, RanksDecideBetweenCandidates) {
    doc::Drawing d = doc::Drawing::bare();
    auto add = [&](doc::EntityKind k) { return *d.add(doc::Space::model(), {}, std::move(k)); };
    const auto ending = add(doc::Line{{-5, 0, 0}, {0, 0, 0}});
    const auto starting = add(doc::Line{{0, 0, 0}, {5, 0, 0}});
    const auto circle = add(doc::Circle{{10, 10, 0}, 2});
    const auto at_centre = add(doc::Line{{10, 10, 0}, {20, 10, 0}});
    const auto m = doc::Space::model();
    const assoc::SnapIndex index(d, m);
    struct Case {
        geom::Vec2 p;
        std::optional<std::pair<doc::Handle, Kind>> want;
    };
    const Case cases[] = {
        {{0, 0}, std::pair{starting, Kind::Start}},
        {{10, 10}, std::pair{at_centre, Kind::Start}},
        {{12, 10}, std::nullopt},
        {{2.5, 0}, std::pair{starting, Kind::Mid}},
        {{NAN, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto scan = assoc::find_snap(d, m, c.p);
        EXPECT_EQ(scan, index.find(c.p));
        if (!c.want) {
            EXPECT_FALSE(scan);
            continue;
        }
        ASSERT_TRUE(scan);
        EXPECT_EQ(scan->first, c.want->first);
        EXPECT_EQ(scan->second.kind(), c.want->second);
    }
    (void)ending;
    (void)circle;
}

TEST(AssocSnaps, ReassociateRoundDimensionsAndFollowPieces) {
    doc::Drawing d = doc::Drawing::bare();
    const auto circle = *d.add(doc::Space::model(), {}, doc::Circle{{0, 0, 0}, 5});
    doc::Dimension dia;
    dia.kind = doc::DimKind::plain(doc::DimKind::Kind::Diameter);
    dia.defpt = {5, 0, 0};
    dia.third_measured = {-5, 0, 0};
    const auto list = assoc::reassociate(d, doc::Space::model(), dia);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].handle, circle);
    EXPECT_EQ(list[0].snap.kind(), Kind::OnCircle);
    EXPECT_NEAR(list[1].snap.angle(), std::numbers::pi, 1e-12);

    const auto line = *d.add(doc::Space::model(), {}, doc::Line{{0, 10, 0}, {10, 10, 0}});
    doc::Dimension lin;
    lin.assoc = {{"p13", line, AssocSnap::plain(Kind::Start)}, {"p14", line, AssocSnap::plain(Kind::Mid)}};
    const auto dim = *d.add(doc::Space::model(), {}, lin);
    const doc::EntityKind old = d.entity(line)->kind;
    ASSERT_TRUE(d.modify_entity(line, [](doc::Entity& e) { doc::kind_get<doc::Line>(e.kind).b = {3, 10, 0}; }));
    const auto piece = *d.add(doc::Space::model(), {}, doc::Line{{7, 10, 0}, {10, 10, 0}});
    assoc::follow_pieces(d, old, {line, piece});
    const auto& after = doc::kind_get<doc::Dimension>(d.entity(dim)->kind).assoc;
    EXPECT_EQ(after[0].handle, line);
    EXPECT_EQ(after[0].snap.kind(), Kind::Start);
    EXPECT_EQ(after[1].handle, line);  // no piece has its midpoint at the old one
}

}  // namespace
}  // namespace quorvane::engine
