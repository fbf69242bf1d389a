#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ostrel/dxf/slices.hpp"
#include "quorvane/io/dxf_cplx/image.hpp"
#include "quorvane/io/tests/cplx_support.hpp"

namespace {

using namespace cplx_test;
namespace img = quorvane::io::dxf_image;
using quorvane::doc::Drawing;
using quorvane::doc::Entity;
using quorvane::doc::Handle;
using quorvane::doc::Image;

Entity image_entity(std::uint64_t handle, std::string name, std::string path) {
    Image i;
    i.name = std::move(name);
    i.path = std::move(path);
    i.size = {640, 480};
    return Entity{Handle{handle}, {}, i};
}

img::Plan plan_of(const std::vector<Entity>& es, std::uint64_t first_handle) {
    std::vector<const Entity*> ptrs;
    for (const auto& e : es) ptrs.push_back(&e);
    quorvane::io::HandleIssuer handles{first_handle};
    return img::plan(ptrs, handles);
}

TEST(CplxImagePlan, HandlesAreIssuedPerDefinitionThenReactorThenDictionary) {
    std::vector<Entity> es{image_entity(0x50, "a", "a.png"), image_entity(0x51, "b", "b.png")};
    auto p = plan_of(es, 10);
    ASSERT_EQ(p.defs.size(), 2u);
    EXPECT_EQ(p.defs[0].handle, "A");
    EXPECT_EQ(p.defs[0].reactors.at(0).first, "B");
    EXPECT_EQ(p.defs[1].handle, "C");
    EXPECT_EQ(p.defs[1].reactors.at(0).first, "D");
    EXPECT_EQ(p.dictionary, "E");
    EXPECT_EQ(p.variables, "F");

    es.push_back(image_entity(0x52, "a", "a.png"));
    p = plan_of(es, 10);
    ASSERT_EQ(p.defs.size(), 2u);
    ASSERT_EQ(p.defs[0].reactors.size(), 2u);
    EXPECT_EQ(p.defs[0].reactors[1], (std::pair<std::string, Handle>{"E", Handle{0x52}}));
    EXPECT_EQ(p.refs.at(Handle{0x52}), (img::ImageRef{"A", "E"}));
    EXPECT_EQ(p.dictionary, "F");
    EXPECT_EQ(p.variables, "10");
}

TEST(CplxImagePlan, DefinitionNamesAreUniqueIgnoringCase) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> images;  // name, path
        std::vector<std::string> names;
    };
    const std::vector<Case> cases{
        {{{"Site", "a.png"}, {"Site", "b.png"}, {"Site", "c.png"}}, {"Site", "Site_2", "Site_3"}},
        {{{"Site", "a.png"}, {"site", "b.png"}}, {"Site", "site_2"}},
        {{{" A ", "1.png"}, {"a", "2.png"}}, {"A", "a_2"}},
        {{{"", "C:\\plans\\site.plan.png"}}, {"site.plan"}},
        {{{"", "/plans/.png"}}, {"Image"}},
        {{{"", ""}}, {"Image"}},
        {{{"Same", "s.png"}, {"Same", "s.png"}}, {"Same"}},
    };
    for (const auto& c : cases) {
        std::vector<Entity> es;
        for (const auto& [n, p] : c.images) es.push_back(image_entity(0x100 + es.size(), n, p));
        const auto p = plan_of(es, 1);
        std::vector<std::string> names;
        for (const auto& d : p.defs) names.push_back(d.name);
        EXPECT_EQ(names, c.names) << c.images.front().second;
    }
}

TEST(CplxImagePlan, NoImagesWriteNoObjects) {
    std::vector<Entity> es{Entity{Handle{5}, {}, quorvane::doc::Line{}}};
    const auto p = plan_of(es, 1);
    EXPECT_TRUE(p.defs.empty());
    EXPECT_TRUE(p.dictionary.empty());
    EXPECT_TRUE(p.refs.empty());
    EXPECT_TRUE(img::objects(p, "C").empty());
}

TEST(CplxImageWrite, SharedDefinitionKeepsFirstImageDataAndListsBothReactors) {
    std::vector<Entity> es{image_entity(0x50, "a", "a.png"), image_entity(0x51, "a", "a.png")};
    quorvane::doc::kind_get<Image>(es[1].kind).size = {10, 20};
    quorvane::doc::kind_get<Image>(es[0].kind).pixel_size = {0.5, 0.25};
    const auto p = plan_of(es, 0x20);
    const auto objs = img::objects(p, "C");
    const auto def = pairs(objs);
    // The IMAGEDEF's reactor list and the size of the first image.
    const std::vector<std::pair<int, std::string>> expected_def{
        {0, "IMAGEDEF"}, {5, "20"}, {102, "{ACAD_REACTORS"}, {330, "23"}, {330, "21"}, {330, "22"}, {102, "}"},
        {330, "23"}, {100, "AcDbRasterImageDef"}, {90, "0"}, {1, "a.png"}, {10, "640.0"}, {20, "480.0"},
        {11, "0.5"}, {21, "0.25"}, {280, "1"}, {281, "0"}};
    auto at = std::find(def.begin(), def.end(), std::pair<int, std::string>{0, "IMAGEDEF"});
    ASSERT_NE(at, def.end());
    EXPECT_EQ(std::vector(at, at + static_cast<long>(expected_def.size())), expected_def);
    EXPECT_EQ(values(objs, 0), (std::vector<std::string>{"DICTIONARY", "IMAGEDEF", "IMAGEDEF_REACTOR",
                                                         "IMAGEDEF_REACTOR", "RASTERVARIABLES"}));
    // Each image writes its own size.
    const auto t = img::entity_tags(quorvane::doc::kind_get<Image>(es[1].kind), "20", "22");
    EXPECT_EQ(first_value(t, 13), "10.0");
    EXPECT_EQ(first_value(t, 23), "20.0");
}

TEST(CplxImageWrite, ClipBoundaryAndPercentages) {
    Image i;
    i.size = {100, 50};
    i.brightness = 150;
    i.clip = {{3, 4}};
    auto t = img::entity_tags(i, "D1", "R1");
    EXPECT_EQ(pairs(t), (std::vector<std::pair<int, std::string>>{
                            {90, "0"},    {10, "0.0"},  {20, "0.0"},   {30, "0.0"},  {11, "0.0"},  {21, "0.0"},
                            {31, "0.0"},  {12, "0.0"},  {22, "0.0"},   {32, "0.0"},  {13, "100.0"}, {23, "50.0"},
                            {340, "D1"},  {70, "7"},    {280, "0"},    {281, "100"}, {282, "50"},  {283, "0"},
                            {360, "R1"},  {71, "1"},    {91, "2"},     {14, "-0.5"}, {24, "-0.5"}, {14, "99.5"},
                            {24, "49.5"}}));
    i.clip = {{0, 0}, {5, 0}, {5, 5}, {0, 5}};
    t = img::entity_tags(i, "D1", "R1");
    EXPECT_EQ(first_value(t, 71), "2");
    EXPECT_EQ(first_value(t, 91), "4");
    EXPECT_EQ(values(t, 14).size(), 4u);
    i.insert.x = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(first_value(img::entity_tags(i, "D1", "R1"), 10), "0.0");
}

TEST(CplxImageRead, ValuesAreBoundedAndDefaulted) {
    struct Case {
        std::string body;
        std::function<void(const Image&)> check;
    };
    const std::vector<Case> cases{
        {"70\n70000\n", [](const Image& i) { EXPECT_EQ(i.display, 7); }},
        {"", [](const Image& i) {
             EXPECT_EQ(i.display, 7);
             EXPECT_EQ(i.size, (quorvane::geom::Vec2{1.0, 1.0}));
             EXPECT_EQ(i.brightness, 50);
             EXPECT_EQ(i.contrast, 50);
             EXPECT_EQ(i.fade, 0);
             EXPECT_FALSE(i.clipping);
         }},
        {"70\n3\n", [](const Image& i) { EXPECT_EQ(i.display, 3); }},
        {"281\n-5\n282\n250\n283\n33\n", [](const Image& i) {
             EXPECT_EQ(i.brightness, 0);
             EXPECT_EQ(i.contrast, 100);
             EXPECT_EQ(i.fade, 33);
         }},
        {"280\n2\n", [](const Image& i) { EXPECT_TRUE(i.clipping); }},
        {"71\n1\n14\n0\n24\n0\n14\n1\n24\n1\n14\n2\n24\n2\n14\n3\n24\n3\n",
         [](const Image& i) { EXPECT_EQ(i.clip.size(), 2u); }},
        {"71\n2\n14\n0\n24\n0\n14\n1\n24\n1\n14\n2\n24\n2\n14\n3\n24\n3\n",
         [](const Image& i) { EXPECT_EQ(i.clip.size(), 4u); }},
        {"14\n0\n14\n1\n14\n2\n14\n3\n14\n4\n24\n0\n24\n1\n24\n2\n", [](const Image& i) {
             ASSERT_EQ(i.clip.size(), 3u);
             EXPECT_EQ(i.clip[2], (quorvane::geom::Vec2{2, 2}));
         }},
        // Groups before the subclass marker belong to the common data.
        {"10\n9\n100\nAcDbRasterImage\n20\n4\n", [](const Image& i) { EXPECT_EQ(i.insert.x, 0.0); }},
    };
    for (const auto& c : cases) {
        const auto t = parse("5\n40\n" + c.body);
        c.check(img::read_entity(t));
    }
}

// A file's worth of sections for the resolver: the entities' IMAGE records
// and the objects, as the writer would produce them.
TagList file_of(const std::vector<Entity>& es, const img::Plan& p) {
    TagList out;
    out.push_str(0, "SECTION");
    out.push_str(2, "ENTITIES");
    for (const auto& e : es) {
        const auto& i = quorvane::doc::kind_get<Image>(e.kind);
        out.push_str(0, "IMAGE");
        out.push_str(5, e.handle.hex());
        out.push_str(100, "AcDbEntity");
        out.push_str(8, "0");
        out.push_str(100, "AcDbRasterImage");
        const auto& ref = p.refs.at(e.handle);
        append(out, img::entity_tags(i, ref.def, ref.reactor));
    }
    out.push_str(0, "ENDSEC");
    out.push_str(0, "SECTION");
    out.push_str(2, "OBJECTS");
    append(out, img::objects(p, "C"));
    out.push_str(0, "ENDSEC");
    out.push_str(0, "EOF");
    return out;
}

TEST(CplxImageRoundTrip, EntitiesAndDefinitionsComeBackWhole) {
    std::vector<Entity> es{image_entity(0x50, "Site", "C:\\plans\\site.png"),
                           image_entity(0x51, "", "/x/aerial photo.jpg"),
                           image_entity(0x52, "Site", "D:\\other\\site.png")};
    auto& a = quorvane::doc::kind_get<Image>(es[0].kind);
    a.insert = {1, 2, 0};
    a.u = {0.01, 0, 0};
    a.v = {0, 0.01, 0};
    a.clip = {{1, 1}, {50, 1}, {50, 40}};
    a.clipping = true;
    a.display = 15;
    a.brightness = 70;
    a.contrast = 30;
    a.fade = 10;
    a.pixel_size = {0.254, 0.254};
    a.resolution_units = 5;
    auto& b = quorvane::doc::kind_get<Image>(es[1].kind);
    b.clip = {{-0.5, -0.5}, {639.5, 479.5}};
    const auto p = plan_of(es, 0x1000);

    const auto tags = reread(file_of(es, p));
    Drawing d = Drawing::bare();
    for (const auto& e : es) {
        const auto sections = ostrel::dxf::section_slices(tags);
        const auto recs = ostrel::dxf::record_slices(sections.at(0).tags);
        auto rec = std::find_if(recs.begin(), recs.end(), [&](const auto& r) {
            return r.tags.front().str() == e.handle.hex();
        });
        ASSERT_NE(rec, recs.end());
        d.model.push(Entity{e.handle, {}, img::read_entity(rec->tags)});
    }
    img::resolve(ostrel::dxf::section_slices(tags), d);

    std::vector<Image> expected;
    for (const auto& e : es) expected.push_back(quorvane::doc::kind_get<Image>(e.kind));
    // The second image's definition is named after its file; the third one's
    // name was taken, so its definition carries a numbered name.
    expected[1].name = "aerial photo";
    expected[2].name = "Site_2";
    // Without a boundary of its own an image is written with the whole-image rectangle.
    expected[2].clip = {{-0.5, -0.5}, {639.5, 479.5}};
    for (std::size_t k = 0; k < es.size(); ++k)
        EXPECT_EQ(quorvane::doc::kind_get<Image>(d.model.get(es[k].handle)->kind), expected[k]) << k;
}

TEST(CplxImageResolve, DefinitionLookupRules) {
    // The IMAGEDEF's pixel size needs both 11 and 21; the later dictionary names it.
    const auto tags = parse(
        "0\nSECTION\n2\nENTITIES\n0\nIMAGE\n5\n50\n340\n 1a \n0\nIMAGE\n5\n51\n340\n1B\n0\nENDSEC\n"
        "0\nSECTION\n2\nOBJECTS\n"
        "0\nDICTIONARY\n3\nFirst\n350\n1A\n3\nOther\n350\n1B\n"
        "0\nIMAGEDEF\n5\n1A\n100\nAcDbRasterImageDef\n1\nplan.png\n11\n0.01\n281\n2\n"
        "0\nIMAGEDEF\n5\n1b\n1\nb.png\n11\n0.5\n21\n0.25\n281\n300\n"
        "0\nDICTIONARY\n3\nLater\n360\n1a\n0\nENDSEC\n0\nEOF\n");
    Drawing d = Drawing::bare();
    d.model.push(Entity{Handle{0x50}, {}, Image{}});
    d.model.push(Entity{Handle{0x51}, {}, Image{}});
    d.model.push(Entity{Handle{0x52}, {}, Image{}});
    img::resolve(ostrel::dxf::section_slices(tags), d);
    const auto& a = quorvane::doc::kind_get<Image>(d.model.get(Handle{0x50})->kind);
    EXPECT_EQ(a.name, "Later");
    EXPECT_EQ(a.path, "plan.png");
    EXPECT_EQ(a.pixel_size, (quorvane::geom::Vec2{1.0, 1.0}));
    EXPECT_EQ(a.resolution_units, 2);
    const auto& b = quorvane::doc::kind_get<Image>(d.model.get(Handle{0x51})->kind);
    EXPECT_EQ(b.name, "Other");
    EXPECT_EQ(b.pixel_size, (quorvane::geom::Vec2{0.5, 0.25}));
    EXPECT_EQ(b.resolution_units, 0);
    // No record names a definition for this one: it stays as read.
    EXPECT_EQ(quorvane::doc::kind_get<Image>(d.model.get(Handle{0x52})->kind), Image{});
}

TEST(CplxImageResolve, FillSpendsTheBudgetOnNamesAndPathsOnly) {
    quorvane::doc::EntityStore store;
    for (std::uint64_t h : {1, 2}) store.push(Entity{Handle{h}, {}, Image{}});
    const img::Def big{quorvane::geom::Vec2{2, 2}, "long name", "long/path.png", 5};
    const img::Def small{std::nullopt, "s", "p", 2};
    std::map<Handle, const img::Def*> defs{{Handle{1}, &big}, {Handle{2}, &small}};
    std::uint64_t budget = 5;
    img::fill(store, defs, budget);
    const auto& a = quorvane::doc::kind_get<Image>(store.get(Handle{1})->kind);
    EXPECT_EQ(a.name, "");
    EXPECT_EQ(a.pixel_size, (quorvane::geom::Vec2{2, 2}));
    EXPECT_EQ(a.resolution_units, 5);
    const auto& b = quorvane::doc::kind_get<Image>(store.get(Handle{2})->kind);
    EXPECT_EQ(b.name, "s");
    EXPECT_EQ(b.path, "p");
    EXPECT_EQ(budget, 3u);
}

TEST(CplxImageResolve, SharedBlockIsCopiedBeforeItChanges) {
    Drawing d = Drawing::bare();
    auto block = quorvane::doc::Block::make("B");
    block.entities.push(Entity{Handle{0x50}, {}, Image{}});
    d.blocks["B"] = std::make_shared<const quorvane::doc::Block>(std::move(block));
    const Drawing before = d;
    const auto tags = parse(
        "0\nSECTION\n2\nBLOCKS\n0\nIMAGE\n5\n50\n340\n1A\n0\nENDSEC\n"
        "0\nSECTION\n2\nOBJECTS\n0\nIMAGEDEF\n5\n1A\n1\nx.png\n0\nENDSEC\n0\nEOF\n");
    img::resolve(ostrel::dxf::section_slices(tags), d);
    EXPECT_EQ(quorvane::doc::kind_get<Image>(d.blocks.at("B")->entities.get(Handle{0x50})->kind).path, "x.png");
    EXPECT_EQ(quorvane::doc::kind_get<Image>(before.blocks.at("B")->entities.get(Handle{0x50})->kind).path, "");
}

}  // namespace
