#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "quorvane/io/tests/write_kinds_fixture.hpp"

namespace quorvane::io {
namespace {

using namespace kinds_test;
using dxf_write::entity::hatch_reactors;
using dxf_write::entity::write_hatch;

doc::HatchLoop square(std::vector<doc::Handle> sources = {}, double bulge = 0.0) {
    doc::HatchLoop l;
    l.outer = true;
    l.vertices = {{{0, 0}, 0.0}, {{4, 0}, bulge}, {{4, 4}, 0.0}, {{0, 4}, 0.0}};
    l.sources = std::move(sources);
    return l;
}

doc::Entity hatch(std::uint64_t handle, doc::Hatch h) { return make(handle, doc::EntityKind{std::move(h)}); }

std::vector<double> nums(const Pairs& p, int code) {
    std::vector<double> out;
    for (const auto& v : values(p, code)) out.push_back(std::stod(v));
    return out;
}

TEST(WriteEntityHatch, RecordsReadBackAsTheSameHatch) {
    doc::Hatch solid;
    solid.pattern = "SOLID";
    solid.solid = true;
    solid.loops = {square({}, 0.5)};
    solid.elevation = 2.0;
    solid.gradient = doc::Gradient{"LINEAR", color::Color::index(5), color::Color::true_color(10, 20, 30), 0.25, true};
    solid.origin = {1.5, -2.0};
    solid.background = color::Color::index(3);

    doc::Hatch pattern;
    pattern.pattern = "NO SUCH PATTERN";
    pattern.loops = {square(), square()};
    pattern.loops[1].outer = false;
    pattern.style = 1;
    pattern.angle = 0.5;
    pattern.scale = 2.0;

    for (const doc::Hatch& h : {solid, pattern}) {
        const Pairs p = written(write_hatch, hatch(0x50, h));
        const auto back = read_kind<doc::Hatch>(p);
        ASSERT_TRUE(back) << h.pattern;
        EXPECT_EQ(*back, h) << h.pattern;
    }
}

// Pattern lines are kept in the pattern's frame but written turned and scaled
// with the hatch; once a file has been read, the written numbers must read
// back to the very same bits, or every save of the file changes them again.
TEST(WriteEntityHatch, SavingAgainWritesTheSamePatternLines) {
    const std::vector<doc::PatternLine> lines{
        {45.0, {0.1, 0.2}, {0.3, 0.7}, {0.25, -0.1}},
        {135.0, {-1.0 / 3.0, 0.05}, {-0.17677669529663687, 0.17677669529663687}, {}},
        {0.0, {0.0, 0.0}, {0.0, 0.125}, {1.0 / 7.0, -2.0 / 7.0, 0.0}},
        {-22.5, {12.5, -3.3}, {0.1, 0.9}, {3.3}},
    };
    struct Case {
        double angle, scale;
        geom::Vec2 origin;
    };
    for (const Case& c : {Case{0.3, 3.7, {1000.1, -7.3}}, Case{0.0, 1.0, {0.0, 0.0}}, Case{2.0, 0.013, {-0.7, 1e5 / 3.0}},
                          Case{-1.1, 48.0, {3.14159, 2.71828}}, Case{0.7853981633974483, 0.5, {25.4, 0.1}}}) {
        doc::Hatch h;
        h.pattern = "CUSTOM";
        h.loops = {square()};
        h.angle = c.angle;
        h.scale = c.scale;
        h.origin = c.origin;
        h.pattern_lines = lines;
        const auto first = read_kind<doc::Hatch>(written(write_hatch, hatch(0x50, h)));
        ASSERT_TRUE(first) << c.angle;
        // The first read settles what a file from elsewhere rounds; from then on
        // nothing moves.
        const Pairs again = written(write_hatch, hatch(0x50, *first));
        const auto second = read_kind<doc::Hatch>(again);
        ASSERT_TRUE(second) << c.angle;
        EXPECT_EQ(second->pattern_lines, first->pattern_lines) << c.angle << " " << c.scale;
        EXPECT_EQ(written(write_hatch, hatch(0x50, *second)), again) << c.angle << " " << c.scale;
        ASSERT_EQ(first->pattern_lines.size(), lines.size());
        for (std::size_t k = 0; k < lines.size(); ++k) {
            EXPECT_NEAR(first->pattern_lines[k].angle, lines[k].angle, 1e-12);
            EXPECT_NEAR(first->pattern_lines[k].delta[1], lines[k].delta[1], 1e-12);
        }
    }
}

TEST(WriteEntityHatch, BulgesAreWrittenForEveryVertexOrNone) {
    doc::Hatch h;
    h.pattern = "SOLID";
    h.solid = true;
    h.loops = {square()};
    const Pairs straight = written(write_hatch, hatch(0x50, h));
    EXPECT_EQ(values(straight, 72), std::vector<std::string>{"0"});
    EXPECT_TRUE(values(straight, 42).empty());
    EXPECT_TRUE(values(straight, 78).empty());  // a solid fill has no pattern lines
    EXPECT_EQ(straight.back(), (std::pair<int, std::string>{98, "0"}));

    h.loops = {square({}, 0.5)};
    const Pairs bulged = written(write_hatch, hatch(0x50, h));
    EXPECT_EQ(values(bulged, 72), std::vector<std::string>{"1"});
    EXPECT_EQ(nums(bulged, 42), (std::vector<double>{0, 0.5, 0, 0}));
}

TEST(WriteEntityHatch, ReactorsAndSourcesAgree) {
    doc::Drawing d = doc::Drawing::bare();
    d.model.push(make(0x10, doc::EntityKind{doc::Circle{{2, 2, 0}, 1}}));
    doc::Hatch assoc;
    assoc.pattern = "SOLID";
    assoc.solid = true;
    assoc.associative = true;
    // Its own handle and an object of a block are never tied to it.
    assoc.loops = {square({doc::Handle{0x10}}), square({doc::Handle{0x20}}), square({doc::Handle{0x11}})};
    d.model.push(hatch(0x20, assoc));
    assoc.loops = {square({doc::Handle{0x10}, doc::Handle{0x10}})};
    d.model.push(hatch(0x21, assoc));
    doc::Hatch loose = assoc;
    loose.associative = false;
    d.model.push(hatch(0x22, loose));
    auto block = std::make_shared<doc::Block>();
    block->name = "B";
    block->entities.push(make(0x11, doc::EntityKind{doc::Circle{{0, 0, 0}, 1}}));
    d.blocks["B"] = block;

    const dxf_write::ReactorLists reactors = hatch_reactors(d);
    ASSERT_EQ(reactors.size(), 1u);
    EXPECT_EQ(reactors.at(doc::Handle{0x10}), (std::vector<std::string>{"20", "21"}));

    TagWriter w;
    w.reactors = reactors;
    const Pairs first = written(write_hatch, *d.model.get(doc::Handle{0x20}), d, {}, &w);
    EXPECT_EQ(values(first, 97), (std::vector<std::string>{"1", "0", "0"}));
    EXPECT_EQ(values(first, 330), (std::vector<std::string>{"1F", "10"}));
    const Pairs second = written(write_hatch, *d.model.get(doc::Handle{0x21}), d, {}, &w);
    EXPECT_EQ(values(second, 97), (std::vector<std::string>{"2"}));
    const Pairs not_assoc = written(write_hatch, *d.model.get(doc::Handle{0x22}), d, {}, &w);
    EXPECT_EQ(values(not_assoc, 97), (std::vector<std::string>{"0"}));
}

TEST(WriteEntityHatch, PatternLinesInDrawingCoordinates) {
    doc::Hatch h;
    h.pattern = "OWN";
    h.scale = 2.0;
    h.origin = {3, 4};
    doc::PatternLine line;
    line.angle = 45;
    line.delta = {0, 1};
    line.dashes = {0.5, -0.25};
    h.pattern_lines = {line};
    h.loops = {square()};
    const Pairs p = written(write_hatch, hatch(0x50, h));
    EXPECT_EQ(nums(p, 78), std::vector<double>{1});
    EXPECT_NEAR(nums(p, 53).at(0), 45.0, 1e-12);
    EXPECT_NEAR(nums(p, 43).at(0), 3.0, 1e-12);
    EXPECT_NEAR(nums(p, 44).at(0), 4.0, 1e-12);
    EXPECT_NEAR(nums(p, 45).at(0), -std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(nums(p, 46).at(0), std::sqrt(2.0), 1e-12);
    EXPECT_EQ(nums(p, 49), (std::vector<double>{1.0, -0.5}));
    EXPECT_EQ(values(p, 1000), (std::vector<std::string>{"HATCH", ""}));

    h.pattern_lines.clear();
    h.pattern = "no such pattern";
    EXPECT_EQ(values(written(write_hatch, hatch(0x50, h)), 78), std::vector<std::string>{"0"});
}

TEST(WriteEntityHatch, GradientNameAndColours) {
    doc::Hatch h;
    h.pattern = "SOLID";
    h.solid = true;
    h.loops = {square()};
    h.gradient = doc::Gradient{std::string(300, 'g'), color::Color::true_color(255, 0, 0), color::Color::by_block(),
                               1.0, false};
    const Pairs p = written(write_hatch, hatch(0x50, h));
    EXPECT_EQ(values(p, 470), std::vector<std::string>{std::string(300, 'g')});
    const auto texts = values(p, 1000);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "GRADIENT");
    EXPECT_EQ(texts[1], std::string(255, 'g'));
    EXPECT_EQ(values(p, 63), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(values(p, 421), std::vector<std::string>{std::to_string(255 * 65536)});
    EXPECT_EQ(values(p, 1001), std::vector<std::string>{"QUORVANE"});
    EXPECT_EQ(nums(p, 461), std::vector<double>{1.0});
}

}  // namespace
}  // namespace quorvane::io
