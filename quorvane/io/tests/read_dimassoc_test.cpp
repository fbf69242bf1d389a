#include <gtest/gtest.h>

#include <cmath>

#include "quorvane/base/numeric.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_read/dimassoc.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_read;
using read_test::parse;
using read_test::Pairs;
using read_test::operator+;
using S = doc::AssocSnap::Kind;

struct Fixture {
    doc::Drawing d = doc::Drawing::bare();
    doc::Handle add(doc::EntityKind k) { return *d.add(doc::Space::model(), doc::Common{}, std::move(k)); }
    doc::Handle dim(doc::DimKind kind) {
        doc::Dimension x;
        x.kind = kind;
        x.third_measured = {0, 2, 0};
        x.defpt = {-2, 0, 0};
        return add(doc::EntityKind{x});
    }
    const std::vector<doc::DimAssoc>& assoc(doc::Handle h) { return doc::kind_get<doc::Dimension>(d.entity(h)->kind).assoc; }
    void apply(doc::Handle dim, const std::string& flags, const std::vector<Pairs>& refs) {
        Pairs p{{0, "DIMASSOC"}, {100, "AcDbDimAssoc"}, {330, dim.hex()}, {90, flags}};
        for (const Pairs& r : refs) p = p + Pairs{{1, "AcDbOsnapPointRef"}} + r;
        const auto rec = parse(p);
        dimassoc::dimassoc(d, rec.tags());
    }
};

Pairs ref(doc::Handle geo, int snap, double x = 1, double y = 1) {
    return {{72, std::to_string(snap)}, {331, geo.hex()}, {10, std::to_string(x)}, {20, std::to_string(y)}};
}

TEST(ReadDimAssoc, FlagBitsNameThePoints) {
    Fixture f;
    const auto line = f.add(doc::EntityKind{doc::Line{{0, 0, 0}, {10, 0, 0}}});
    const auto lin = f.dim(doc::DimKind::linear(0));
    f.apply(lin, "2", {ref(line, 13)});
    EXPECT_EQ(f.assoc(lin), (std::vector<doc::DimAssoc>{{"p14", line, doc::AssocSnap::plain(S::Start)}}));

    const auto ang = f.dim(doc::DimKind::plain(doc::DimKind::Kind::Angular));
    f.apply(ang, "5", {ref(line, 2), ref(line, 3)});
    ASSERT_EQ(f.assoc(ang).size(), 2u);
    EXPECT_EQ(f.assoc(ang)[0].point, "p13");
    EXPECT_EQ(f.assoc(ang)[1].point, "p15");
    EXPECT_EQ(f.assoc(ang)[1].snap, doc::AssocSnap::plain(S::Center));

    // Already associated: a second object changes nothing.
    f.apply(ang, "1", {ref(line, 2)});
    EXPECT_EQ(f.assoc(ang).size(), 2u);
}

TEST(ReadDimAssoc, SnapsByGeometry) {
    Fixture f;
    const auto line = f.add(doc::EntityKind{doc::Line{{0, 0, 0}, {10, 0, 0}}});
    doc::LwPolyline pl;
    pl.vertices = {{{0, 0}, 0, 0, 0}, {{5, 0}, 0, 0, 0}, {{5, 5}, 0, 0, 0}};
    const auto poly = f.add(doc::EntityKind{pl});
    const auto circle = f.add(doc::EntityKind{doc::Circle{{1, 1, 0}, 2}});
    const auto ell = f.add(doc::EntityKind{doc::Ellipse{}});
    struct C {
        const char* what;
        dimassoc::SnapRef r;
        doc::Handle geo;
        std::optional<doc::AssocSnap> want;
    };
    const std::vector<C> cases{
        {"endpoint at the origin is the end", {1, {0, 0}, {}, {}}, line, doc::AssocSnap::plain(S::End)},
        {"endpoint nearer the end", {1, {9, 0}, {}, {}}, line, doc::AssocSnap::plain(S::End)},
        {"endpoint tie is the start", {1, {5, 1}, {}, {}}, line, doc::AssocSnap::plain(S::Start)},
        {"edge 3 of two segments", {1, {}, 3, {}}, poly, std::nullopt},
        {"endpoint of edge 2", {1, {}, 2, {}}, poly, doc::AssocSnap::vertex(2)},
        {"start of edge 2", {13, {}, 2, {}}, poly, doc::AssocSnap::vertex(1)},
        {"nearest vertex without an edge", {1, {4, 4}, {}, {}}, poly, doc::AssocSnap::vertex(2)},
        {"nearest on a circle", {10, {1, 3}, {}, {}}, circle, doc::AssocSnap::on_circle(PI / 2)},
        {"nearest on an ellipse", {10, {1, 3}, {}, {}}, ell, std::nullopt},
        {"intersection with a known object", {6, {}, {}, line}, circle, doc::AssocSnap::intersection(line)},
        {"intersection with a missing object", {6, {}, {}, doc::Handle{0xFFFF}}, circle, std::nullopt},
        {"perpendicular has no meaning", {7, {}, {}, {}}, line, std::nullopt},
    };
    for (const C& c : cases) EXPECT_EQ(dimassoc::infer_snap(f.d, *f.d.entity(c.geo), c.r), c.want) << c.what;
}

TEST(ReadDimAssoc, RadialDimensions) {
    Fixture f;
    const auto circle = f.add(doc::EntityKind{doc::Circle{{0, 0, 0}, 2}});
    const auto rad = f.dim(doc::DimKind::plain(doc::DimKind::Kind::Radius));
    f.apply(rad, "0", {ref(circle, 1)});
    EXPECT_TRUE(f.assoc(rad).empty());
    f.apply(rad, "0", {ref(circle, 1), ref(circle, 4)});
    EXPECT_EQ(f.assoc(rad), (std::vector<doc::DimAssoc>{{"defpt", circle, doc::AssocSnap::plain(S::Center)},
                                                        {"p15", circle, doc::AssocSnap::on_circle(PI / 2)}}));
    const auto dia = f.dim(doc::DimKind::plain(doc::DimKind::Kind::Diameter));
    f.apply(dia, "0", {ref(circle, 3)});
    EXPECT_EQ(f.assoc(dia)[0], (doc::DimAssoc{"defpt", circle, doc::AssocSnap::on_circle(PI)}));
}

TEST(ReadDimAssoc, ObjectsThatCannotBeAppliedChangeNothing) {
    Fixture f;
    const auto line = f.add(doc::EntityKind{doc::Line{}});
    const auto lin = f.dim(doc::DimKind::linear(0));
    for (const Pairs& p : {Pairs{{0, "DIMASSOC"}, {330, lin.hex()}, {90, "1"}, {1, "x"}, {72, "2"}, {331, line.hex()}},
                           Pairs{{0, "DIMASSOC"}, {100, "AcDbDimAssoc"}, {330, "zz"}},
                           Pairs{{0, "DIMASSOC"}, {100, "AcDbDimAssoc"}, {330, line.hex()}, {90, "1"}}}) {
        const auto r = parse(p);
        dimassoc::dimassoc(f.d, r.tags());
    }
    EXPECT_TRUE(f.assoc(lin).empty());
}

}  // namespace
