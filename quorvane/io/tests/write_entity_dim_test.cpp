#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "quorvane/io/tests/write_kinds_fixture.hpp"

namespace quorvane::io {
namespace {

using namespace kinds_test;
using dxf_write::ctx::WriteContext;
using K = doc::DimKind::Kind;
constexpr double PI = std::numbers::pi;

std::vector<double> nums(const Pairs& p, int code) {
    std::vector<double> out;
    for (const auto& v : values(p, code)) out.push_back(std::stod(v));
    return out;
}

doc::Dimension dim(doc::DimKind kind) {
    doc::Dimension d;
    d.kind = kind;
    d.defpt = {1, 2, 0};
    d.text_mid = {3, 4, 0};
    d.first_measured = {0, 0, 0};
    d.second_measured = {10, 0, 0};
    d.third_measured = {5, 5, 0};
    d.arc_point = {6, 1, 0};
    d.measurement = 10.0;
    return d;
}

TEST(WriteEntityDim, RecordsReadBackAsTheSameEntity) {
    std::vector<doc::EntityKind> kinds;
    {
        auto d = dim(doc::DimKind::linear(PI / 2));
        d.user_text_pos = true;
        d.text = "<> mm";
        d.text_rotation = 0.5;
        d.style = "ISO-25";
        kinds.emplace_back(d);
    }
    for (K k : {K::Aligned, K::Angular, K::Angular3P, K::Diameter, K::Radius}) kinds.emplace_back(dim(doc::DimKind::plain(k)));
    {
        auto d = dim(doc::DimKind::ordinate(true));
        d.block = "*D3";
        d.insertion_point = {1, 1, 0};
        kinds.emplace_back(d);
    }
    doc::Leader l;
    l.vertices = {{0, 0, 0}, {5, 5, 0}, {9, 5, 0}};
    l.arrow = false;
    l.spline = true;
    l.style = "Annot";
    kinds.emplace_back(l);
    doc::Tolerance t;
    t.insert = {2, 3, 0};
    t.dir = {0, 1, 0};
    t.style = "Standard";
    t.text = "{\\Fgdt;j}%%v0.5";
    kinds.emplace_back(t);

    for (const doc::EntityKind& k : kinds) {
        const doc::Entity e = make(0x40, k);
        Pairs p;
        if (doc::kind_is<doc::Leader>(k)) {
            p = written(dxf_write::entity::write_leader, e);
        } else if (doc::kind_is<doc::Tolerance>(k)) {
            p = written(dxf_write::entity::write_tolerance, e);
        } else {
            p = written(dxf_write::entity::write_dimension, e);
        }
        const auto back = read_back(p);
        ASSERT_TRUE(back) << k.tag();
        if (const auto* d = doc::kind_if<doc::Dimension>(k)) {
            const auto* r = doc::kind_if<doc::Dimension>(back->second);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->kind, d->kind);
            EXPECT_EQ(r->defpt, d->defpt);
            // The text position written is the laid-out one; placed by hand it is the stored one.
            EXPECT_EQ(r->text_mid.x, nums(p, 11).at(0));
            if (d->user_text_pos) EXPECT_EQ(r->text_mid, d->text_mid);
            EXPECT_EQ(r->measurement, nums(p, 42).at(0));
            EXPECT_EQ(r->style, d->style);
            EXPECT_EQ(r->block, d->block);
        } else {
            EXPECT_EQ(back->second, k) << k.tag();
        }
        EXPECT_EQ(value(p, 5), "40");
        EXPECT_EQ(value(p, 330), "1F");
    }
}

TEST(WriteEntityDim, TypeFlagsAndObliqueAngle) {
    struct Case {
        const char* what;
        doc::Dimension d;
        std::int64_t type;
        std::vector<double> oblique;  // group 52 in degrees; empty: left out
    };
    auto with = [](doc::Dimension d, auto change) {
        change(d);
        return d;
    };
    const std::vector<Case> cases{
        {"rotated, no oblique", dim(doc::DimKind::linear(PI / 2)), 32, {}},
        {"linear oblique", with(dim(doc::DimKind::linear(0)), [](auto& d) { d.marks.oblique = -PI / 2; }), 32, {270}},
        {"linear oblique not finite",
         with(dim(doc::DimKind::linear(0)), [](auto& d) { d.marks.oblique = NAN; }), 32, {}},
        {"aligned oblique", with(dim(doc::DimKind::plain(K::Aligned)), [](auto& d) {
             d.first_measured = {0, 0, 0};
             d.second_measured = {0, 1, 0};
             d.marks.oblique = PI;
         }), 33, {90}},
        {"arc length", with(dim(doc::DimKind::plain(K::ArcLength)), [](auto& d) { d.marks.oblique = 1.0; }), 33, {}},
        {"angular", dim(doc::DimKind::plain(K::Angular)), 34, {}},
        {"diameter", dim(doc::DimKind::plain(K::Diameter)), 35, {}},
        {"radius", dim(doc::DimKind::plain(K::Radius)), 36, {}},
        {"three point", dim(doc::DimKind::plain(K::Angular3P)), 37, {}},
        {"ordinate x, user text",
         with(dim(doc::DimKind::ordinate(true)), [](auto& d) { d.user_text_pos = true; }), 230, {}},
    };
    for (const Case& c : cases) {
        const Pairs p = written(dxf_write::entity::write_dimension, make(0x40, c.d));
        EXPECT_EQ(nums(p, 70), std::vector<double>{static_cast<double>(c.type)}) << c.what;
        const auto ob = nums(p, 52);
        ASSERT_EQ(ob.size(), c.oblique.size()) << c.what;
        for (std::size_t k = 0; k < ob.size(); ++k) EXPECT_NEAR(ob[k], c.oblique[k], 1e-9) << c.what;
    }
    const Pairs rotated = written(dxf_write::entity::write_dimension, make(0x40, cases[0].d));
    EXPECT_NEAR(nums(rotated, 50).at(0), 90.0, 1e-12);
}

// Group 42 carries what the dimension measures now: a dimension made or
// edited in the program stores no measurement of its own.
TEST(WriteEntityDim, MeasuredValueComesFromThePoints) {
    struct Case {
        const char* what;
        doc::DimKind kind;
        std::vector<geom::Vec3> points;  // defpt, p13, p14, p15, p16
        double value;
    };
    const std::vector<Case> cases{
        {"linear along x", doc::DimKind::linear(0), {{0, 5, 0}, {0, 0, 0}, {10, 3, 0}, {}, {}}, 10},
        {"linear upright", doc::DimKind::linear(PI / 2), {{0, 5, 0}, {0, 0, 0}, {3, -4, 0}, {}, {}}, 4},
        {"aligned", doc::DimKind::plain(K::Aligned), {{0, 5, 0}, {0, 0, 0}, {3, 4, 0}, {}, {}}, 5},
        {"two lines", doc::DimKind::plain(K::Angular), {{0, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, PI / 2},
        {"three points", doc::DimKind::plain(K::Angular3P), {{1, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {}}, PI / 2},
        {"three points, reflex side", doc::DimKind::plain(K::Angular3P),
         {{-1, -1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {}}, 3 * PI / 2},
        {"radius", doc::DimKind::plain(K::Radius), {{1, 1, 0}, {}, {}, {4, 5, 0}, {}}, 5},
        {"diameter", doc::DimKind::plain(K::Diameter), {{-5, 0, 0}, {}, {}, {5, 0, 0}, {}}, 10},
        {"ordinate x", doc::DimKind::ordinate(true), {{1, 2, 0}, {-4, 7, 0}, {-4, 9, 0}, {}, {}}, 5},
        {"ordinate y", doc::DimKind::ordinate(false), {{1, 2, 0}, {-4, 9, 0}, {0, 9, 0}, {}, {}}, 7},
        {"arc length", doc::DimKind::plain(K::ArcLength), {{3, 3, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}, {}}, PI},
    };
    for (const Case& c : cases) {
        doc::Dimension d;
        d.kind = c.kind;
        d.defpt = c.points[0];
        d.first_measured = c.points[1];
        d.second_measured = c.points[2];
        d.third_measured = c.points[3];
        d.arc_point = c.points[4];
        d.text_mid = {2, 2, 0};
        d.user_text_pos = true;  // placed by the user: the layout keeps the text where it is
        const Pairs p = written(dxf_write::entity::write_dimension, make(0x40, d));
        ASSERT_EQ(nums(p, 42).size(), 1u) << c.what;
        EXPECT_NEAR(nums(p, 42)[0], c.value, 1e-12) << c.what;
        EXPECT_EQ(nums(p, 11), (std::vector<double>{2.0})) << c.what;
    }
}

TEST(WriteEntityDim, BlockNameOverrideTextAndStyle) {
    auto d = dim(doc::DimKind::plain(K::Aligned));
    d.block = "*D9";
    d.insertion_point = {1, 0, 0};
    d.text = "a^b\tc";
    d.style = "Missing style";
    WriteContext planned;
    planned.dim_blocks[doc::Handle{0x40}] = "*D4";
    const Pairs p = written(dxf_write::entity::write_dimension, make(0x40, d), doc::Drawing::bare(), planned);
    EXPECT_EQ(values(p, 2), std::vector<std::string>{"*D4"});
    EXPECT_EQ(values(p, 1), std::vector<std::string>{"a^ b^Ic"});
    EXPECT_EQ(values(p, 3), std::vector<std::string>{"Missing style"});
    EXPECT_EQ(values(p, 12).size(), 1u);

    const Pairs own = written(dxf_write::entity::write_dimension, make(0x40, d));
    EXPECT_EQ(values(own, 2), std::vector<std::string>{"*D9"});

    d.block.reset();
    d.text.clear();
    const Pairs none = written(dxf_write::entity::write_dimension, make(0x40, d));
    EXPECT_EQ(values(none, 2), std::vector<std::string>{""});
    EXPECT_TRUE(values(none, 1).empty());
    EXPECT_TRUE(values(none, 12).empty());
}

TEST(WriteEntityDim, AssociativeDimensionCarriesItsObjects) {
    WriteContext c;
    c.assoc[doc::Handle{0x40}] = dxf_write::ctx::AssocObj{"A1", "A2", 1, {}};
    const Pairs p = written(dxf_write::entity::write_dimension, make(0x40, dim(doc::DimKind::linear(0))),
                            doc::Drawing::bare(), c);
    EXPECT_EQ(values(p, 360), std::vector<std::string>{"A1"});
    const auto owners = values(p, 330);
    ASSERT_EQ(owners.size(), 2u);
    EXPECT_EQ(owners[0], "A2");
    EXPECT_EQ(owners[1], "1F");
}

}  // namespace
}  // namespace quorvane::io
