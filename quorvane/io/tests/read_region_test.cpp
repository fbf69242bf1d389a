#include <gtest/gtest.h>

#include "quorvane/io/dxf_cplx/region.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io;

doc::HatchLoop square(double x0, double size, bool outer) {
    doc::HatchLoop l;
    l.outer = outer;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}})
        l.vertices.push_back({{x0 + x * size, x0 + y * size}, 0, 0, 0});
    return l;
}

std::vector<std::pair<int, std::string>> dump(const ostrel::dxf::TagList& l) {
    std::vector<std::pair<int, std::string>> out;
    for (const auto& t : l) out.emplace_back(t.code, t.str());
    return out;
}

// Reads a written group list back as the reader meets it: the polyline read
// from its body, then the marks.
std::optional<dxf_region::FromPolyline> read_back(const ostrel::dxf::TagList& l) {
    doc::LwPolyline pl;
    for (std::size_t k = 0; k < l.size(); ++k)
        if (l[k].code == 10) pl.vertices.push_back({{l[k].f64(), l[k + 1].f64()}, 0, 0, 0});
    pl.closed = true;
    return dxf_region::from_polyline(l.tags(), pl);
}

TEST(ReadRegion, OneLoopCarriesAnEmptyRegionList) {
    const auto lists = dxf_region::polylines(std::vector{square(0, 10, true)});
    ASSERT_EQ(lists.size(), 1u);
    const auto d = dump(lists[0]);
    const std::vector<std::pair<int, std::string>> tail(d.end() - 5, d.end());
    EXPECT_EQ(tail, (std::vector<std::pair<int, std::string>>{
                        {1001, "QUORVANE"}, {1000, "REGION"}, {1002, "{"}, {1070, "1"}, {1002, "}"}}));
    EXPECT_TRUE(dxf_region::polylines({}).empty());
}

TEST(ReadRegion, SquareWithAHoleRoundTrips) {
    const std::vector loops{square(0, 10, true), square(2, 2, false)};
    const auto lists = dxf_region::polylines(loops);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_FALSE(read_back(lists[1]));  // the marked copy of the hole
    const auto first = read_back(lists[0]);
    ASSERT_TRUE(first);
    const auto* region = std::get_if<doc::Region>(&*first);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->loops, loops);
}

TEST(ReadRegion, BigRegionsKeepFurtherLoopsAsPlainPolylines) {
    doc::HatchLoop big;
    for (int k = 0; k < 301; ++k) big.vertices.push_back({{double(k), double(k % 2)}, 0, 0, 0});
    const auto lists = dxf_region::polylines(std::vector{square(0, 10, true), big});
    ASSERT_EQ(lists.size(), 2u);
    const auto second = read_back(lists[1]);
    ASSERT_TRUE(second);
    EXPECT_TRUE(std::holds_alternative<doc::LwPolyline>(*second));
    const auto first = read_back(lists[0]);
    EXPECT_EQ(std::get<doc::Region>(*first).loops.size(), 1u);
}

TEST(ReadRegion, BulgesAreWrittenOnlyWhenFiniteAndNotZero) {
    doc::HatchLoop l = square(0, 1, true);
    l.vertices[1].bulge = NAN;
    l.vertices[2].bulge = 0.5;
    const auto d = dump(dxf_region::polyline_tags(l.vertices));
    EXPECT_EQ(std::count_if(d.begin(), d.end(), [](const auto& p) { return p.first == 42; }), 1);
    const auto lists = dxf_region::polylines(std::vector{square(0, 1, true), l});
    const auto head = dump(lists[0]);
    EXPECT_EQ(std::count(head.begin(), head.end(), std::pair<int, std::string>{1040, "0.0"}), 3);
}

TEST(ReadRegion, MarksAreReadExactly) {
    using read_test::parse;
    const auto lower = parse({{0, "LWPOLYLINE"}, {1001, "QUORVANE"}, {1000, "region"}, {1002, "{"}, {1002, "}"}});
    doc::LwPolyline pl;
    pl.vertices = {{{0, 0}, 0, 0, 0}};
    EXPECT_TRUE(std::holds_alternative<doc::LwPolyline>(*dxf_region::from_polyline(lower.tags(), pl)));
    const auto single = parse({{0, "LWPOLYLINE"}, {1001, "QUORVANE"}, {1000, " REGION "}, {1002, "{"}, {1002, "}"}});
    const auto r = dxf_region::from_polyline(single.tags(), pl);
    ASSERT_TRUE(r && std::holds_alternative<doc::Region>(*r));
    EXPECT_TRUE(std::get<doc::Region>(*r).loops.empty());
}

TEST(ReadRegion, MalformedLoopsAreCutNotFatal) {
    using read_test::parse;
    read_test::Pairs p{{0, "LWPOLYLINE"}, {1001, "QUORVANE"}, {1000, "REGION"}, {1002, "{"}, {1070, "1"},
                       {1020, "5"},       {1000, "LOOP"},     {1070, "0"},    {1010, "1"}, {1020, "2"},
                       {1040, "inf"},     {1010, "3"},        {1010, "4"},    {1000, "LOOP"}, {1010, "1"}};
    const auto r = parse(p);
    doc::LwPolyline pl;
    pl.vertices = {{{0, 0}, 0, 0, 0}, {{1, 0}, 0, 0, 0}};
    const auto got = dxf_region::from_polyline(r.tags(), pl);
    ASSERT_TRUE(got);
    const auto& loops = std::get<doc::Region>(*got).loops;
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops[1].vertices.size(), 3u);
    EXPECT_FALSE(loops[1].outer);
}

}  // namespace
