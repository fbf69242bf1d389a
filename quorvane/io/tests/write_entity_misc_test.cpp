#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "quorvane/io/tests/write_kinds_fixture.hpp"

namespace quorvane::io {
namespace {

using namespace kinds_test;
using dxf_write::ctx::WriteContext;
using namespace dxf_write::entity;

std::vector<double> nums(const Pairs& p, int code) {
    std::vector<double> out;
    for (const auto& v : values(p, code)) out.push_back(std::stod(v));
    return out;
}

doc::Viewport viewport() {
    doc::Viewport v;
    v.center = {5, 4, 0};
    v.width = 8;
    v.height = 6;
    v.view_center = {1, 0};
    v.view_height = 12;
    v.id = 2;
    return v;
}

TEST(WriteEntityViewport, ReadsBackAndStatusGroups) {
    auto v = viewport();
    v.locked = true;
    v.frozen_layers = {"Hidden"};
    v.twist = 0.5;
    const Pairs p = written(write_viewport, make(0x60, doc::EntityKind{v}));
    auto back = read_kind<doc::Viewport>(p);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->view_center.x, v.view_center.x, 1e-12);
    EXPECT_NEAR(back->view_center.y, v.view_center.y, 1e-12);
    back->view_center = v.view_center;
    EXPECT_EQ(*back, v);
    EXPECT_TRUE(values(p, 331).empty());  // an unknown layer goes to the extended data

    struct Case {
        std::uint32_t id;
        bool on;
        std::int64_t status68;
        std::int64_t flags90;
    };
    for (const Case& c : std::vector<Case>{{0, true, 1, 32768}, {40000, true, 32767, 32768}, {7, false, 0, 163840}}) {
        auto x = viewport();
        x.id = c.id;
        x.on = c.on;
        const Pairs q = written(write_viewport, make(0x60, doc::EntityKind{x}));
        EXPECT_EQ(nums(q, 68), std::vector<double>{static_cast<double>(c.status68)}) << c.id;
        EXPECT_EQ(nums(q, 69), std::vector<double>{static_cast<double>(c.id)}) << c.id;
        EXPECT_EQ(nums(q, 90), std::vector<double>{static_cast<double>(c.flags90)}) << c.id;
    }
}

TEST(WriteEntityViewport, TwistFrozenLayersAndClip) {
    doc::Drawing d = doc::Drawing::bare();
    d.model.push(make(0x70, doc::EntityKind{doc::Circle{{0, 0, 0}, 1}}));
    auto block = std::make_shared<doc::Block>();
    block->name = "B";
    block->entities.push(make(0x71, doc::EntityKind{doc::Circle{{0, 0, 0}, 1}}));
    d.blocks["B"] = block;

    auto v = viewport();
    v.twist = -std::numbers::pi / 2;
    v.frozen_layers = {"walls", "Gone"};
    v.clip = doc::Handle{0x70};
    TagWriter w;
    w.layers["WALLS"] = "A0";
    WriteContext c;
    c.frozen_341 = true;
    const Pairs p = written(write_viewport, make(0x60, doc::EntityKind{v}), d, c, &w);
    EXPECT_NEAR(nums(p, 51).at(0), 270.0, 1e-9);
    EXPECT_NEAR(nums(p, 12).at(0), 0.0, 1e-15);
    EXPECT_NEAR(nums(p, 22).at(0), -1.0, 1e-12);
    EXPECT_EQ(values(p, 341), std::vector<std::string>{"A0"});
    EXPECT_EQ(values(p, 340), std::vector<std::string>{"70"});
    EXPECT_EQ(nums(p, 90), std::vector<double>{32768 + 65536});
    EXPECT_EQ(values(p, 1001), std::vector<std::string>{"QUORVANE"});

    for (std::uint64_t clip : {0x60, 0x71}) {
        v.clip = doc::Handle{clip};
        const Pairs q = written(write_viewport, make(0x60, doc::EntityKind{v}), d);
        EXPECT_TRUE(values(q, 340).empty()) << clip;
        EXPECT_EQ(nums(q, 90), std::vector<double>{32768}) << clip;
    }
}

TEST(WriteEntityWipeout, FrameInImageCoordinates) {
    doc::Wipeout wo;
    wo.boundary = {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}};
    const Pairs p = written(write_wipeout, make(0x61, doc::EntityKind{wo}));
    EXPECT_EQ(nums(p, 10), std::vector<double>{0});
    EXPECT_EQ(nums(p, 11), std::vector<double>{2});
    EXPECT_EQ(nums(p, 22), std::vector<double>{1});
    EXPECT_EQ(nums(p, 91), std::vector<double>{5});
    EXPECT_EQ(nums(p, 14).at(0), -0.5);
    EXPECT_EQ(nums(p, 24).at(0), 0.5);
    const auto back = read_kind<doc::Wipeout>(p);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, wo);

    doc::Wipeout flat;
    flat.boundary = {{1, 3}, {5, 3}, {NAN, 7}};
    const Pairs q = written(write_wipeout, make(0x61, doc::EntityKind{flat}));
    EXPECT_EQ(nums(q, 11), std::vector<double>{4});
    EXPECT_EQ(nums(q, 22), std::vector<double>{1});
}

doc::Table table(std::size_t rows, std::size_t cols) {
    doc::Table t;
    t.insert = {1, 2, 0};
    t.row_heights.assign(rows, 1.0);
    t.col_widths.assign(cols, 3.0);
    t.cells.assign(rows, doc::table_row(cols, doc::TableCell{}));
    t.style = "Standard";
    return t;
}

WriteContext table_plan(std::uint64_t handle) {
    WriteContext c;
    c.table_blocks[doc::Handle{handle}] = dxf_write::ctx::TableBlock{"*T1", "B1"};
    c.table_styles = {{"Standard", "C1"}};
    return c;
}

TEST(WriteEntityTable, PlannedTablesOnly) {
    auto t = table(2, 2);
    t.cells[0][0].text = "a";
    t.cells[1][1].text_height = 0.3;
    t.title = true;
    EXPECT_TRUE(written(write_table, make(0x62, doc::EntityKind{t})).empty());
    const Pairs p = written(write_table, make(0x62, doc::EntityKind{t}), doc::Drawing::bare(), table_plan(0x62));
    EXPECT_EQ(values(p, 2), std::vector<std::string>{"*T1"});
    EXPECT_EQ(values(p, 342), std::vector<std::string>{"C1"});
    EXPECT_EQ(values(p, 343), std::vector<std::string>{"B1"});
    const auto back = read_kind<doc::Table>(p);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, t);

    doc::Image img;
    EXPECT_TRUE(written(write_image, make(0x63, doc::EntityKind{img})).empty());
}

TEST(WriteEntityTable, ClampsChunksAndMerges) {
    const Pairs big = written(write_table, make(0x62, doc::EntityKind{table(12000, 1)}), doc::Drawing::bare(),
                              table_plan(0x62));
    EXPECT_EQ(nums(big, 91).front(), 10000);
    EXPECT_EQ(values(big, 141).size(), 10000u);
    EXPECT_EQ(values(big, 171).size(), 10000u);

    auto t = table(3, 4);
    t.cells[0][0].text = std::string(250, 'x') + "y";
    t.cells[0][0].merged = std::array<std::uint32_t, 2>{2, 3};
    t.cells.pop_back();  // the last row is outside the stored grid
    const Pairs p = written(write_table, make(0x62, doc::EntityKind{t}), doc::Drawing::bare(), table_plan(0x62));
    EXPECT_EQ(values(p, 2), (std::vector<std::string>{"*T1", std::string(250, 'x')}));
    EXPECT_EQ(values(p, 1).front(), "y");
    EXPECT_EQ(values(p, 171).size(), 12u);
    const auto merged = values(p, 173);
    const auto c175 = values(p, 175);
    const auto c176 = values(p, 176);
    const std::vector<std::string> want173{"1", "1", "1", "0", "1", "1", "1", "0", "0", "0", "0", "0"};
    const std::vector<std::string> want175{"3", "0", "0", "1", "0", "0", "0", "1", "1", "1", "1", "1"};
    const std::vector<std::string> want176{"2", "0", "0", "1", "0", "0", "0", "1", "1", "1", "1", "1"};
    EXPECT_EQ(merged, want173);
    EXPECT_EQ(c175, want175);
    EXPECT_EQ(c176, want176);
}

}  // namespace
}  // namespace quorvane::io

namespace quorvane::io {
namespace {

using namespace kinds_test;
using dxf_write::ctx::WriteContext;
using dxf_write::entity::write_mleader;

doc::MLeader mleader(std::size_t lines, bool with_text) {
    doc::MLeader m;
    for (std::size_t k = 0; k < lines; ++k) m.leaders.push_back({{static_cast<double>(k), 0, 0}, {1, 1, 0}});
    m.landing = {5, 5, 0};
    m.spline = true;
    m.style = "Callout";
    if (with_text) {
        doc::MText t;
        t.contents = "Note";
        t.height = 2.5;
        t.style = "Notes";
        m.text = t;
    }
    return m;
}

TEST(WriteEntityMLeader, FallbackBeforeMultileadersExisted) {
    doc::Drawing d = doc::Drawing::bare();
    d.header.set_str("DIMSTYLE", "Arch");
    WriteContext c;
    c.release = ostrel::dxf::version::Version::R2004;
    TagWriter w;
    w.handles.take(0x80);
    doc::Entity e = make(0x80, doc::EntityKind{mleader(2, true)});
    e.common.layer = "Notes";
    const Pairs p = written(write_mleader, e, d, c, &w);
    EXPECT_EQ(values(p, 0), (std::vector<std::string>{"LEADER", "LEADER", "MTEXT"}));
    const auto handles = values(p, 5);
    ASSERT_EQ(handles.size(), 3u);
    for (const auto& h : handles) EXPECT_NE(h, "80");
    EXPECT_EQ(std::set<std::string>(handles.begin(), handles.end()).size(), 3u);
    EXPECT_EQ(values(p, 3), (std::vector<std::string>{"Arch", "Arch"}));
    EXPECT_EQ(values(p, 8), (std::vector<std::string>{"Notes", "Notes", "Notes"}));
    EXPECT_EQ(values(p, 72).at(0), "1");
    EXPECT_EQ(values(p, 72).at(1), "1");
    EXPECT_EQ(values(p, 76), (std::vector<std::string>{"3", "3"}));

    d.header.set("DIMSTYLE", doc::HVal::real(1.0));
    const Pairs many = written(write_mleader, make(0x80, doc::EntityKind{mleader(70, false)}), d, c);
    EXPECT_EQ(values(many, 0).size(), 64u);
    EXPECT_EQ(values(many, 3).front(), "Standard");
}

TEST(WriteEntityMLeader, StyleHandlesFromThePlan) {
    const doc::Entity e = make(0x80, doc::EntityKind{mleader(1, true)});
    WriteContext c;
    c.release = ostrel::dxf::version::Version::R2013;
    const Pairs none = written(write_mleader, e, doc::Drawing::bare(), c);
    EXPECT_EQ(values(none, 0), std::vector<std::string>{"MULTILEADER"});
    EXPECT_EQ(values(none, 340).front(), "0");

    c.mleader_styles = {{"Standard", "E1"}, {"CALLOUT", "E2"}};
    const Pairs named = written(write_mleader, e, doc::Drawing::bare(), c);
    EXPECT_EQ(values(named, 340).front(), "E2");
    c.mleader_styles = {{"Standard", "E1"}};
    const Pairs first = written(write_mleader, e, doc::Drawing::bare(), c);
    EXPECT_EQ(values(first, 340).front(), "E1");
    const auto back = read_kind<doc::MLeader>(first);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->leaders, mleader(1, true).leaders);
}

}  // namespace
}  // namespace quorvane::io
