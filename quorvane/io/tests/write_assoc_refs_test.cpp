#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvane/io/dxf_write/assoc_refs.hpp"

namespace quorvane::io {
namespace {

using namespace dxf_write::assoc;
using Snap = doc::AssocSnap;
using SK = doc::AssocSnap::Kind;

doc::LwPolyline poly(std::size_t n, bool closed, std::vector<double> bulges = {}) {
    doc::LwPolyline p;
    for (std::size_t k = 0; k < n; ++k) {
        p.vertices.push_back({{static_cast<double>(k), 0.0}, k < bulges.size() ? bulges[k] : 0.0});
    }
    p.closed = closed;
    return p;
}

doc::Drawing drawing() {
    doc::Drawing d = doc::Drawing::bare();
    auto add = [&](std::uint64_t h, doc::EntityKind k) { d.model.push(doc::Entity{doc::Handle{h}, {}, std::move(k)}); };
    add(0x10, doc::EntityKind{doc::Line{{0, 0, 0}, {1, 0, 0}}});
    add(0x11, doc::EntityKind{doc::Line{{0, 1, 0}, {1, 1, 0}}});
    add(0x12, doc::EntityKind{doc::Arc{{3, 4, 9}, 1, 0, 1}});
    add(0x13, doc::EntityKind{doc::Point{}});
    add(0x20, doc::EntityKind{poly(4, false)});
    add(0x21, doc::EntityKind{poly(4, false, {0, 0.5})});
    add(0x22, doc::EntityKind{poly(4, true, {0.5})});
    return d;
}

doc::Dimension dim(doc::DimKind kind, std::vector<doc::DimAssoc> assoc) {
    doc::Dimension d;
    d.kind = kind;
    d.first_measured = {1, 2, 3};
    d.second_measured = {4, 5, 6};
    d.assoc = std::move(assoc);
    return d;
}

TEST(WriteAssocRefs, ReferencesByPointAndSnap) {
    struct Case {
        const char* what;
        doc::Dimension d;
        std::uint64_t flags;
        // (type, parameter, subentity) per reference
        std::vector<std::tuple<std::int64_t, double, std::int64_t>> refs;
    };
    const auto linear = doc::DimKind::linear(0);
    const doc::Handle l1{0x10}, l2{0x11};
    const std::vector<Case> cases{
        {"two lines", dim(linear, {{"p13", l1, Snap::plain(SK::End)}, {"p14", l2, Snap::plain(SK::Start)}}), 3,
         {{1, 1.0, 0}, {13, 0.0, 0}}},
        {"second point only", dim(linear, {{"p14", l2, Snap::plain(SK::Start)}}), 2, {{13, 0.0, 0}}},
        {"ordinate p14", dim(doc::DimKind::ordinate(false), {{"p14", l1, Snap::plain(SK::End)}}), 0, {}},
        {"missing entity", dim(linear, {{"p13", doc::Handle{0x99}, Snap::plain(SK::End)}}), 0, {}},
        {"point start and centre",
         dim(linear, {{"p13", doc::Handle{0x13}, Snap::plain(SK::Start)}, {"p14", doc::Handle{0x13}, Snap::plain(SK::Center)}}),
         3, {{1, 0.0, 0}, {4, 0.0, 0}}},
        {"on circle", dim(linear, {{"p13", doc::Handle{0x12}, Snap::on_circle(0.75)}}), 1, {{10, 0.75, 0}}},
        {"intersection with a polyline", dim(linear, {{"p13", l1, Snap::intersection(doc::Handle{0x20})}}), 0, {}},
        {"intersection", dim(linear, {{"p13", l1, Snap::intersection(l2)}}), 1, {{6, 0.0, 0}}},
        {"open polyline vertex 2", dim(linear, {{"p13", doc::Handle{0x20}, Snap::vertex(2)}}), 1, {{1, 1.0, 2}}},
        {"arc segment before vertex 2", dim(linear, {{"p13", doc::Handle{0x21}, Snap::vertex(2)}}), 1, {{13, 0.0, 3}}},
        {"closed, first segment bulged", dim(linear, {{"p13", doc::Handle{0x22}, Snap::plain(SK::Start)}}), 1,
         {{1, 1.0, 4}}},
        {"polyline end", dim(linear, {{"p14", doc::Handle{0x20}, Snap::plain(SK::End)}}), 2, {{1, 1.0, 3}}},
        {"polyline mid", dim(linear, {{"p14", doc::Handle{0x20}, Snap::plain(SK::Mid)}}), 0, {}},
    };
    const doc::Drawing d = drawing();
    for (const Case& c : cases) {
        const StdAssoc out = std_assoc_refs(d, c.d);
        EXPECT_EQ(out.flags, c.flags) << c.what;
        ASSERT_EQ(out.refs.size(), c.refs.size()) << c.what;
        for (std::size_t k = 0; k < out.refs.size(); ++k) {
            const auto& [type, param, sub] = c.refs[k];
            EXPECT_EQ(out.refs[k].osnap_type, type) << c.what;
            EXPECT_EQ(out.refs[k].near_param, param) << c.what;
            EXPECT_EQ(out.refs[k].subentity, sub) << c.what;
        }
    }
    const StdAssoc two = std_assoc_refs(d, cases[0].d);
    EXPECT_EQ(two.refs[0].point, (geom::Vec3{1, 2, 3}));
    EXPECT_EQ(two.refs[1].object, l2);
    EXPECT_EQ(std_assoc_refs(d, cases[7].d).refs.at(0).intersection, l2);
}

TEST(WriteAssocRefs, RadialDimensionsSnapToTheCentre) {
    const doc::Drawing d = drawing();
    const auto radius = dim(doc::DimKind::plain(doc::DimKind::Kind::Radius),
                            {{"p13", doc::Handle{0x10}, Snap::plain(SK::End)}, {"p16", doc::Handle{0x12}, Snap{}}});
    const StdAssoc out = std_assoc_refs(d, radius);
    EXPECT_EQ(out.flags, 2u);
    ASSERT_EQ(out.refs.size(), 1u);
    EXPECT_EQ(out.refs[0].osnap_type, 3);
    EXPECT_EQ(out.refs[0].object, doc::Handle{0x12});
    EXPECT_EQ(out.refs[0].point, (geom::Vec3{3, 4, 0}));

    const auto lonely = dim(doc::DimKind::plain(doc::DimKind::Kind::Diameter), {{"p15", doc::Handle{0x10}, Snap{}}});
    EXPECT_EQ(std_assoc_refs(d, lonely).flags, 0u);
    EXPECT_TRUE(std_assoc_refs(d, lonely).refs.empty());
}

}  // namespace
}  // namespace quorvane::io
