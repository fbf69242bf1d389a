#include <gtest/gtest.h>

#include "quorvane/doc/store/block.hpp"
#include "quorvane/doc/plot/layout.hpp"
#include "quorvane/io/dxf_ext/anno.hpp"
#include "quorvane/io/tests/ext_tags.hpp"

namespace quorvane::io {
namespace {

using namespace dxf_ext;
using doc::AnnoScale;
using doc::Handle;
using ext_test::make_tags;

doc::Entity entity(std::uint64_t h, doc::EntityKind kind, std::vector<AnnoScale> scales = {}) {
    doc::Entity e{Handle{h}, {}, std::move(kind)};
    e.common.anno_scales = std::move(scales);
    return e;
}

doc::Drawing drawing() {
    doc::Drawing d = doc::Drawing::bare();
    d.header.vars.clear();
    d.model.push(entity(0x30, doc::Text{}));
    d.model.push(entity(0x31, doc::Line{}));
    d.layouts.clear();
    d.layouts.push_back(doc::Layout::make("Layout1", 1));
    d.layouts.back().paper.push(entity(0x40, doc::MText{}));
    d.blocks["Door"] = std::make_shared<const doc::Block>(doc::Block::make("Door"));
    return d;
}

std::optional<AnnoPayload> written(const doc::Drawing& d) {
    const auto chunks = anno_chunks(d);
    if (!chunks) return std::nullopt;
    std::string joined;
    for (const auto& c : *chunks) joined += c;
    return parse_anno(joined);
}

TEST(ExtAnno, DefaultsWriteNoEntry) {
    doc::Drawing d = drawing();
    d.header.set("CANNOSCALE", doc::HVal::str("1:1"));
    EXPECT_FALSE(anno_chunks(d));
    d.header.set("ANNOALLVISIBLE", doc::HVal::integer(0));
    const auto p = written(d);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->annoallvisible, 0);
    EXPECT_TRUE(p->blocks.empty() && p->objects.empty());

    d.header.set("ANNOALLVISIBLE", doc::HVal::integer(1));
    d.header.set("CANNOSCALE", doc::HVal::real(2.0));  // not a text: written as 1:1
    EXPECT_FALSE(anno_chunks(d));
}

TEST(ExtAnno, RoundTripsIntoAFreshDrawing) {
    doc::Drawing d = drawing();
    d.header.set("CANNOSCALE", doc::HVal::str("1:50"));
    std::vector<AnnoScale> scales{{"1:50", 1, 50}, {"1:100", 1, 100}};
    d.model.modify(Handle{0x30}, [&](doc::Entity& e) { e.common.anno_scales = scales; });
    d.layouts[0].paper.modify(Handle{0x40}, [&](doc::Entity& e) { e.common.anno_scales = scales; });
    doc::Block door = *d.blocks["Door"];
    door.annotative = true;
    d.blocks["Door"] = std::make_shared<const doc::Block>(door);

    const auto p = written(d);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->objects.size(), 2u);
    doc::Drawing fresh = drawing();
    const doc::Drawing before = fresh;
    apply_anno(fresh, *p);
    EXPECT_EQ(fresh.header.str("CANNOSCALE", ""), "1:50");
    EXPECT_EQ(fresh.header.i64("ANNOALLVISIBLE", -1), 1);
    EXPECT_TRUE(fresh.blocks["Door"]->annotative);
    EXPECT_FALSE(before.blocks.at("Door")->annotative);  // the shared definition was copied
    EXPECT_EQ(fresh.model.get(Handle{0x30})->common.anno_scales, scales);
    EXPECT_EQ(fresh.layouts[0].paper.get(Handle{0x40})->common.anno_scales, scales);
    EXPECT_TRUE(before.model.get(Handle{0x30})->common.anno_scales.empty());
}

TEST(ExtAnno, ApplyTakesEachItemByItself) {
    doc::Drawing d = drawing();
    AnnoPayload p;
    p.cannoscale = "   ";
    p.annoallvisible = 5;
    p.blocks = {"DOOR", "Missing"};
    std::vector<AnnoScale> given{{"1:2", 1, 2},       {"1:2 ", 1, 2},      {"1:2", 2, 4},  {"1:5", 0, 5},
                                 {"big", 1e-308, 1e308}, {"  ", 1, 1},        {"1:10", 1, 10}};
    p.objects = {{"30", given}, {"31", given}, {"zz", given}, {"99", given}};
    apply_anno(d, p);
    EXPECT_EQ(d.header.get("CANNOSCALE"), nullptr);
    EXPECT_EQ(d.header.i64("ANNOALLVISIBLE", -1), 1);
    EXPECT_TRUE(d.blocks["Door"]->annotative);
    EXPECT_EQ(d.model.get(Handle{0x30})->common.anno_scales,
              (std::vector<AnnoScale>{{"1:2", 1, 2}, {"1:2 ", 1, 2}, {"1:10", 1, 10}}));
    EXPECT_TRUE(d.model.get(Handle{0x31})->common.anno_scales.empty());  // a line is never annotative

    AnnoPayload q;
    q.cannoscale = std::string(256, 'x');
    q.annoallvisible = 0;
    apply_anno(d, q);
    EXPECT_EQ(d.header.get("CANNOSCALE"), nullptr);
    EXPECT_EQ(d.header.i64("ANNOALLVISIBLE", -1), 0);
    q.cannoscale = std::string(255, 'x');
    q.annoallvisible.reset();
    apply_anno(d, q);
    EXPECT_EQ(d.header.str("CANNOSCALE", ""), std::string(255, 'x'));
    EXPECT_EQ(d.header.i64("ANNOALLVISIBLE", -1), 0);
}

TEST(ExtAnno, KeepsAtMostAThousandScales) {
    doc::Drawing d = drawing();
    AnnoPayload p;
    p.objects.push_back({"30", {}});
    for (int i = 0; i < 1200; ++i) p.objects[0].scales.push_back({"1:" + std::to_string(i + 1), 1, double(i + 1)});
    apply_anno(d, p);
    EXPECT_EQ(d.model.get(Handle{0x30})->common.anno_scales.size(), 1000u);
}

TEST(ExtAnno, UnusableDocuments) {
    for (const char* text : {R"({"version":2})", R"({"version":1,"objects":[{"handle":"30"}]})",
                             R"({"version":1,"blocks":"x"})", R"({"cannoscale":"1:1"})", "nope"}) {
        EXPECT_FALSE(parse_anno(text)) << text;
    }
    const auto p = parse_anno(R"({"version":1,"cannoscale":null})");
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->cannoscale);
}

TEST(ExtAnno, ReadScale) {
    struct Case {
        ext_test::Pairs tags;
        std::optional<AnnoScale> expected;
    };
    const std::vector<Case> cases = {
        {{{300, " 1:50 "}, {140, "1"}, {141, "50"}}, AnnoScale{"1:50", 1, 50}},
        {{{300, "1:50"}, {140, "-1"}, {141, "50"}}, std::nullopt},
        {{{300, "1:50"}, {140, "1"}}, std::nullopt},
        {{{300, "  "}, {140, "1"}, {141, "1"}}, std::nullopt},
        {{{300, std::string(256, 'n')}, {140, "1"}, {141, "1"}}, std::nullopt},
        {{{300, "x"}, {140, "1e-300"}, {141, "1e300"}}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(read_scale(make_tags(c.tags)), c.expected);
}

}  // namespace
}  // namespace quorvane::io
