#include "quorvane/doc/entities/table.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/base/finite.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {
namespace {

using nlohmann::json;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

TableCell cell(std::string text) {
    TableCell c;
    c.text = std::move(text);
    return c;
}

TableBreak breaks(bool enabled, double height, std::vector<double> heights, double spacing) {
    TableBreak b;
    b.enabled = enabled;
    b.height = height;
    b.heights = std::move(heights);
    b.spacing = spacing;
    return b;
}

json minimal(json cells = json::array()) {
    return {{"type", "table"}, {"insert", {1, 2, 0}}, {"colWidths", {3}}, {"rowHeights", {1, 1}},
            {"cells", std::move(cells)}};
}

TEST(TableTest, MinimalObjectWritesDefaults) {
    const auto r = record::read<EntityKind>(minimal());
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(record::write_text(*r),
              R"({"type":"table","insert":{"x":1.0,"y":2.0,"z":0.0},"colWidths":[3.0],"rowHeights":[1.0,1.0],)"
              R"("cells":[],"style":"Standard","textHeight":0.18,"title":false,"header":false})");
    json empty_style = minimal();
    empty_style["style"] = "";
    const auto e = record::read<EntityKind>(empty_style);
    ASSERT_TRUE(e);
    EXPECT_EQ(doc::kind_get<Table>(*e).style, "");
}

TEST(TableTest, CellJson) {
    struct Case {
        json cell;
        const char* out;    // the cell written back, when the read succeeds
        const char* error;  // otherwise a piece of the error
    };
    const std::vector<Case> cases{
        {json{{"text", "A"}}, R"({"text":"A","merged":null})", nullptr},
        {json{{"text", "A"}, {"merged", {2, 3}}, {"style", "Title"}, {"formula", "=1+1"}, {"textHeight", 0.25}},
         R"({"text":"A","merged":[2,3],"style":"Title","formula":"=1+1","textHeight":0.25})", nullptr},
        {json{{"text", "A"}, {"merged", {1, 1}}, {"style", ""}, {"formula", nullptr}, {"textHeight", nullptr}},
         R"({"text":"A","merged":[1,1]})", nullptr},
        {json::array({"A"}), R"({"text":"A","merged":null})", nullptr},
        {json::array({"A", nullptr, "S"}), R"({"text":"A","merged":null,"style":"S"})", nullptr},
        {json{{"merged", {2, 3}}}, nullptr, "missing field `text`"},
        {json::array(), nullptr, "invalid length 0, expected struct TableCell with 5 elements"},
        {json::array({"A", nullptr, "", nullptr, nullptr, 1}), nullptr, "fewer elements"},
        {json{{"text", "A"}, {"merged", {2}}}, nullptr, "invalid length"},
        {json{{"text", "A"}, {"merged", {-1, 2}}}, nullptr, "invalid value"},
    };
    for (const Case& c : cases) {
        const auto r = record::read<EntityKind>(minimal(json::array({json::array({c.cell})})));
        if (c.out != nullptr) {
            ASSERT_TRUE(r) << c.cell.dump() << ": " << r.error().message();
            EXPECT_EQ(record::write_text(doc::kind_get<Table>(*r).cells[0][0]), c.out);
        } else {
            ASSERT_FALSE(r) << c.cell.dump();
            EXPECT_NE(r.error().message().find(c.error), std::string::npos) << r.error().message();
        }
    }
}

TEST(TableTest, ReadErrorsAndRaggedGrid) {
    for (const char* key : {"insert", "colWidths", "rowHeights", "cells"}) {
        json j = minimal();
        j.erase(key);
        const auto r = record::read<EntityKind>(j);
        ASSERT_FALSE(r) << key;
        EXPECT_EQ(r.error().message(), std::string("missing field `") + key + "`");
    }
    const auto ragged = record::read<EntityKind>(minimal(json::array({json::array({{{"text", "a"}}}), json::array()})));
    ASSERT_TRUE(ragged);
    const Table& t = doc::kind_get<Table>(*ragged);
    ASSERT_EQ(t.cells.size(), 2u);
    EXPECT_EQ(t.cells[0].size(), 1u);
    EXPECT_TRUE(t.cells[1].empty());

    Table full = t;
    full.row_styles = {"Title", ""};
    full.breaks = TableBreak{};
    full.data_link = DataLink{"parts.csv", 2};
    const std::string text = record::write_text(EntityKind{full});
    EXPECT_NE(text.find(R"("header":false,"rowStyles":["Title",""],"breaks":{"enabled":false,)"), std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("dataLink":{"path":"parts.csv","startRow":2}})"), std::string::npos) << text;
    EXPECT_EQ(record::read<EntityKind>(record::to_value(EntityKind{full})), EntityKind{full});
}

TEST(TableTest, NonFiniteCheck) {
    struct Case {
        std::string name;
        void (*change)(Table&);
        bool finite;
    };
    const std::vector<Case> cases{
        {"plain cells", [](Table& t) { t.cells = {{cell("a")}}; }, true},
        {"cell text height", [](Table& t) { t.cells = {{cell("a"), TableCell{"b", {}, "", {}, INF}}}; }, false},
        {"column width", [](Table& t) { t.col_widths = {1, NaN}; }, false},
        {"break spacing", [](Table& t) { t.breaks = breaks(false, 0, {}, INF); }, false},
    };
    for (const Case& c : cases) {
        Table t;
        c.change(t);
        EXPECT_EQ(finite::Check{}.visit(EntityKind{t}), c.finite) << c.name;
    }
}

TEST(TableTest, Transform) {
    Table t;
    t.insert = {1, 2, 3};
    t.col_widths = {1, 2};
    t.row_heights = {0.5};
    t.text_height = 0.25;
    t.cells = {{TableCell{"a", {}, "", {}, 0.5}}};
    t.breaks = breaks(true, 4, {1, 2}, 0.5);
    t.breaks->offsets = {{1, 0}};
    transform(t, Xform(geom::Mat3::then_before(geom::Mat3::translate({10, 0}), geom::Mat3::scale(2, -2))));
    EXPECT_EQ(t.insert, (geom::Vec3{12, -4, 3}));
    EXPECT_EQ(t.col_widths, (std::vector<double>{2, 4}));
    EXPECT_EQ(t.row_heights, (std::vector<double>{1}));
    EXPECT_EQ(t.text_height, 0.5);
    EXPECT_EQ(t.cells[0][0].text_height, 0.5);  // a cell's own height is kept
    EXPECT_EQ(t.breaks->height, 8.0);
    EXPECT_EQ(t.breaks->heights, (std::vector<double>{2, 4}));
    EXPECT_EQ(t.breaks->spacing, 1.0);
    EXPECT_EQ(t.breaks->offsets, (std::vector<geom::Vec2>{{2, 0}}));  // no translation
    scale_heights(t, ZScale{1, 2});
    EXPECT_EQ(t.insert.z, 5.0);
}

TEST(TableTest, GripsAndPrimitives) {
    struct Case {
        std::string name;
        std::optional<TableBreak> breaks;
        std::size_t grips;
    };
    const auto broken = [](double height, std::vector<double> heights, bool enabled = true) {
        return breaks(enabled, height, std::move(heights), 0.5);
    };
    const std::vector<Case> cases{
        {"no breaks", std::nullopt, 1},
        {"not enabled", broken(1, {}, false), 1},
        {"no usable height", broken(0, {-1, NaN, INF}), 1},
        {"two rows a part", broken(2, {}), 2},
        {"per-part height only", broken(0, {2}), 2},
    };
    for (const Case& c : cases) {
        Table t;
        t.insert = {1, 2, 0};
        t.col_widths = {1};
        t.row_heights = {1, 1, 1, 1};
        t.breaks = c.breaks;
        std::vector<geom::Vec2> g;
        grips(t, g);
        ASSERT_EQ(g.size(), c.grips) << c.name;
        EXPECT_EQ(g[0], (geom::Vec2{1, 2})) << c.name;
        std::vector<Prim> p;
        prims(t, p);
        EXPECT_EQ(p, (std::vector<Prim>{Prim::point({1, 2})})) << c.name;
    }
}

}  // namespace
}  // namespace quorvane::doc
