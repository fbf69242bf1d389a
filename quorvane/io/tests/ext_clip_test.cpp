#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ostrel/base/testing/expect_near.hpp"
#include "quorvane/base/cow.hpp"
#include "quorvane/doc/store/block.hpp"
#include "quorvane/doc/plot/layout.hpp"
#include "quorvane/io/dxf_clip/clip.hpp"

namespace quorvane::io {
namespace {

using ostrel::base::testing::expect_near;

using doc::Handle;
using geom::Vec2;

constexpr Handle REF{0x50};

doc::ClipBoundary clip_of(std::vector<Vec2> pts, bool enabled = true, bool inverted = false) {
    doc::ClipBoundary c;
    c.points = std::move(pts);
    c.enabled = enabled;
    c.inverted = inverted;
    return c;
}

doc::Drawing drawing_with(std::optional<doc::ClipBoundary> clip, Vec2 scale = {2, 3}) {
    doc::Drawing d = doc::Drawing::bare();
    doc::Block b = doc::Block::make("Part");
    b.base_point = {1, 1, 0};
    d.blocks["Part"] = std::make_shared<const doc::Block>(b);
    doc::Insert ins;
    ins.block = "Part";
    ins.insert = {10, 20, 0};
    ins.scale = {scale.x, scale.y, 1};
    ins.rotation = 0.5;
    ins.clip = std::move(clip);
    d.model.push(doc::Entity{REF, {}, ins});
    d.handle_seed = 0x100;
    return d;
}

const doc::ForeignObject* kept(const doc::Drawing& d, std::string_view kind) {
    for (const auto& o : d.foreign->objects) {
        if (o.kind == kind) return &o;
    }
    return nullptr;
}

std::string value_of(const doc::ForeignObject& o, int code) {
    for (const auto& t : o.tags) {
        if (t.code == code) return t.value;
    }
    return "<none>";
}

// Saves and opens again: what a file written by prepare gives back.
doc::Drawing reopen(const doc::Drawing& saved) {
    doc::Drawing d = saved;
    d.model.modify(REF, [](doc::Entity& e) { doc::kind_get<doc::Insert>(e.kind).clip.reset(); });
    dxf_clip::read(d);
    return d;
}

std::optional<doc::ClipBoundary> clip_in(const doc::Drawing& d) {
    return doc::kind_get<doc::Insert>(d.model.get(REF)->kind).clip;
}

TEST(ExtClip, RoundTripsThroughFilterObjects) {
    const std::vector<doc::ClipBoundary> clips = {
        clip_of({{0, 0}, {4, 2}}),
        clip_of({{0, 0}, {4, 0}, {4, 2}, {1, 3}}, false),
        clip_of({{0, 0}, {4, 0}, {2, 3}}, true, true),
    };
    for (const auto& c : clips) {
        const doc::Drawing d = drawing_with(c);
        const auto saved = dxf_clip::prepare(d);
        ASSERT_TRUE(saved);
        EXPECT_TRUE(d.foreign->objects.empty());  // the open drawing is untouched
        const doc::ForeignObject* s = kept(*saved, "SPATIAL_FILTER");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(value_of(*s, 70), std::to_string(c.points.size()));
        EXPECT_EQ(value_of(*s, 71), c.enabled ? "1" : "0");
        EXPECT_EQ(kept(*saved, "XRECORD") != nullptr, c.inverted);
        EXPECT_EQ(saved->foreign->objects.size(), c.inverted ? 5u : 3u);

        const doc::Drawing back = reopen(*saved);
        const auto got = clip_in(back);
        ASSERT_TRUE(got);
        expect_near(got->points, c.points, 1e-9);
        EXPECT_EQ(got->enabled, c.enabled);
        EXPECT_EQ(got->inverted, c.inverted);
        EXPECT_TRUE(back.foreign->objects.empty());  // converted filters are forgotten
        EXPECT_FALSE(back.foreign->extras.contains(REF));
    }
}

// The corners are written in world coordinates and read back through the
// written inverse; once a file has been read, they must come back to the very
// same bits, or every save of the file changes them again.
TEST(ExtClip, SavingAgainWritesTheSameCorners) {
    const auto corners_written = [](const doc::Drawing& d) {
        std::vector<std::string> out;
        for (const auto& t : kept(d, "SPATIAL_FILTER")->tags)
            if (t.code == 10 || t.code == 20) out.push_back(t.value);
        return out;
    };
    const std::vector<Vec2> corners{{0.1, 0.2}, {4.0 / 3.0, -0.7}, {2.5, 1.0 / 7.0}, {-0.3, 3.3}};
    for (const Vec2 scale : {Vec2{2, 3}, Vec2{1, 1}, Vec2{0.3, -0.3}, Vec2{25.4, 25.4}}) {
        for (const bool inverted : {false, true}) {
            const auto once = dxf_clip::prepare(drawing_with(clip_of(corners, true, inverted), scale));
            ASSERT_TRUE(once);
            const doc::Drawing opened = reopen(*once);
            const auto twice = dxf_clip::prepare(opened);
            ASSERT_TRUE(twice);
            EXPECT_EQ(corners_written(*twice), corners_written(*once)) << scale.x << " " << inverted;
            EXPECT_EQ(clip_in(reopen(*twice))->points, clip_in(opened)->points) << scale.x << " " << inverted;
            expect_near(clip_in(opened)->points, corners);
        }
    }
}

TEST(ExtClip, IssuesHandlesAboveSeedAndKeptObjects) {
    doc::Drawing d = drawing_with(clip_of({{0, 0}, {4, 0}, {2, 3}}, true, true));
    doc::Foreign& f = make_mut(d.foreign);
    f.objects.push_back(dxf_clip::dictionary(Handle{0x200}, Handle{0xC}));
    f.reserved_handles[Handle{0x202}] = {"X", "Y"};
    d.taken_handles.insert(0x204);
    const auto saved = dxf_clip::prepare(d);
    ASSERT_TRUE(saved);
    std::vector<std::uint64_t> issued;
    for (const auto& o : saved->foreign->objects) issued.push_back(o.handle.value);
    EXPECT_EQ(issued, (std::vector<std::uint64_t>{0x200, 0x201, 0x203, 0x205, 0x206, 0x207}));
    EXPECT_EQ(saved->handle_seed, 0x208u);
    EXPECT_EQ(saved->foreign->extras.at(REF).xdict, Handle{0x201});
}

TEST(ExtClip, ReferencesThatCannotBeWritten) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<Vec2> many(4097, Vec2{1, 1});
    struct Case {
        const char* what;
        doc::Drawing d;
    };
    std::vector<Case> cases;
    cases.push_back({"one point", drawing_with(clip_of({{0, 0}}))});
    cases.push_back({"too many points", drawing_with(clip_of(many))});
    cases.push_back({"non-finite point", drawing_with(clip_of({{0, 0}, {inf, 1}}))});
    cases.push_back({"no clip", drawing_with(std::nullopt)});
    doc::Drawing missing = drawing_with(clip_of({{0, 0}, {1, 1}}));
    missing.blocks.clear();
    cases.push_back({"missing block", std::move(missing)});
    for (const Case& c : cases) EXPECT_FALSE(dxf_clip::prepare(c.d)) << c.what;

    // Zero x scale: collected, but no filter is written.
    const auto flat = dxf_clip::prepare(drawing_with(clip_of({{0, 0}, {1, 1}}), {0, 1}));
    ASSERT_TRUE(flat);
    EXPECT_TRUE(flat->foreign->objects.empty());
}

TEST(ExtClip, SavingAgainWritesOneFilterAndKeepsOtherEntries) {
    doc::Drawing d = drawing_with(clip_of({{0, 0}, {4, 2}}));
    doc::Foreign& f = make_mut(d.foreign);
    doc::ForeignObject x = dxf_clip::dictionary(Handle{0x90}, REF);
    x.tags.insert(x.tags.end(), {{3, "OTHER"}, {360, "91"}});
    f.objects.push_back(std::move(x));
    f.objects.push_back(dxf_clip::dictionary(Handle{0x91}, Handle{0x90}));
    f.extras[REF].xdict = Handle{0x90};

    const auto once = dxf_clip::prepare(d);
    ASSERT_TRUE(once);
    const auto twice = dxf_clip::prepare(*once);
    ASSERT_TRUE(twice);
    std::size_t filters = 0;
    for (const auto& o : twice->foreign->objects) filters += o.kind == "SPATIAL_FILTER";
    EXPECT_EQ(filters, 1u);
    const auto& xtags = twice->foreign->objects[0].tags;
    EXPECT_EQ(xtags[xtags.size() - 4].value, "OTHER");
    EXPECT_EQ(xtags[xtags.size() - 2].value, "ACAD_FILTER");

    const doc::Drawing back = reopen(*twice);
    ASSERT_TRUE(clip_in(back));
    EXPECT_EQ(back.foreign->objects.size(), 2u);  // the dictionary with its other entry stays
    EXPECT_EQ(back.foreign->extras.at(REF).xdict, Handle{0x90});
}

// A filter edited in place: what another program might leave in a file.
TEST(ExtClip, FiltersThatAreNotUsedStayKept) {
    struct Case {
        const char* what;
        int code;
        std::string value;  // replaces the first tag of the code; empty text removes all of them
        bool usable;
    };
    const std::vector<Case> cases = {
        {"front clip", 72, "1", false},
        {"normal flipped", 230, "-1", false},
        {"normal tilted", 210, "0.5", false},
        {"count below the pairs", 70, "3", false},
        {"count of one", 70, "1", false},
        {"unreadable coordinate", 10, "x", false},
        {"no matrices", 40, "", true},
        {"no 71", 71, "", true},
    };
    const doc::Drawing d = drawing_with(clip_of({{0, 0}, {4, 0}, {4, 2}, {0, 2}}));
    for (const Case& c : cases) {
        doc::Drawing saved = *dxf_clip::prepare(d);
        doc::Foreign& f = make_mut(saved.foreign);
        for (auto& o : f.objects) {
            if (o.kind != "SPATIAL_FILTER") continue;
            if (c.value.empty()) {
                std::erase_if(o.tags, [&](const doc::RawTag& t) { return t.code == c.code; });
            } else {
                std::find_if(o.tags.begin(), o.tags.end(), [&](const auto& t) { return t.code == c.code; })->value =
                    c.value;
            }
        }
        const doc::Drawing back = reopen(saved);
        EXPECT_EQ(clip_in(back).has_value(), c.usable) << c.what;
        EXPECT_EQ(back.foreign->objects.empty(), c.usable) << c.what;
        if (c.usable) {
            EXPECT_TRUE(clip_in(back)->enabled) << c.what;
        }
    }
}

TEST(ExtClip, MatricesMustBeAPlaneTransformPair) {
    const doc::Drawing d = drawing_with(clip_of({{0, 0}, {4, 0}, {2, 3}}));
    for (const char* change : {"twelve", "matrix2"}) {
        doc::Drawing saved = *dxf_clip::prepare(d);
        for (auto& o : make_mut(saved.foreign).objects) {
            if (o.kind != "SPATIAL_FILTER") continue;
            if (std::string_view(change) == "twelve") {
                auto last40 = std::find_if(o.tags.rbegin(), o.tags.rend(), [](const auto& t) { return t.code == 40; });
                o.tags.erase(std::next(last40, 11).base(), last40.base());
            } else {
                std::find_if(o.tags.rbegin(), o.tags.rend(), [](const auto& t) { return t.code == 40; })->value = "5";
            }
        }
        EXPECT_FALSE(clip_in(reopen(saved))) << change;
    }
}

TEST(ExtClip, EditedInvertedBoundaryFallsBackToTheFilter) {
    const doc::Drawing d = drawing_with(clip_of({{0, 0}, {4, 0}, {2, 3}}, true, true));
    doc::Drawing saved = *dxf_clip::prepare(d);
    for (auto& o : make_mut(saved.foreign).objects) {
        if (o.kind != "SPATIAL_FILTER") continue;
        std::find_if(o.tags.begin(), o.tags.end(), [](const auto& t) { return t.code == 10; })->value = "0";
        o.tags.push_back({290, "0"});
    }
    const auto got = clip_in(reopen(saved));
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->inverted);
}

TEST(ExtClip, Helpers) {
    const std::vector<doc::RawTag> tags{{10, " 1"}, {20, "2 "}, {10, "3"}, {20, "4"}, {70, " 2.9 "}, {40, "nan"}};
    EXPECT_EQ(dxf_clip::vertices(tags, 2), (std::vector<Vec2>{{1, 2}, {3, 4}}));
    EXPECT_FALSE(dxf_clip::vertices(tags, 3));
    EXPECT_FALSE(dxf_clip::vertices(tags, 1));
    EXPECT_FALSE(dxf_clip::vertices(tags, 5000));
    EXPECT_EQ(dxf_clip::vertices(std::vector<doc::RawTag>{{10, "1"}}, 0), std::vector<Vec2>{});
    EXPECT_FALSE(dxf_clip::vertices(std::vector<doc::RawTag>{{10, "1"}, {30, "1"}}, 1));
    EXPECT_EQ(dxf_clip::number(tags, 70), 2.9);
    EXPECT_FALSE(dxf_clip::number(tags, 40));
    EXPECT_FALSE(dxf_clip::number(tags, 71));

    const std::array<double, 12> plane{2, 0, 0, 5, 0, 3, 0, 6, 0, 0, 1, 0};
    const auto m = dxf_clip::matrix_2d(plane);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->apply({1, 1}), (Vec2{7, 9}));
    std::array<double, 12> tilted = plane;
    tilted[2] = 0.1;
    EXPECT_FALSE(dxf_clip::matrix_2d(tilted));

    const doc::ForeignObject dict = dxf_clip::dictionary(Handle{0xAB}, Handle{0x1F});
    EXPECT_EQ(dict.kind, "DICTIONARY");
    EXPECT_EQ(dict.tags, (std::vector<doc::RawTag>{{5, "AB"}, {102, "{ACAD_REACTORS"}, {330, "1F"}, {102, "}"},
                                                   {330, "1F"}, {100, "AcDbDictionary"}, {280, "1"}, {281, "1"}}));
}

}  // namespace
}  // namespace quorvane::io
