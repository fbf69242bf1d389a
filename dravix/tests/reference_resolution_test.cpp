#include <gtest/gtest.h>

#include "dravix/document/cad_document.hpp"
#include "dravix/io/dxf/color_book_name.hpp"

namespace dravix {
namespace {

EntityType line(std::uint64_t h, std::uint64_t owner = 0) {
    Line l;
    l.common.handle = Handle(h);
    l.common.owner_handle = Handle(owner);
    return l;
}

TEST(ReferenceResolution, CleanDocumentOnlyGetsOwnersAndSeed) {
    auto doc = CadDocument::make();
    doc.add_loaded_entity(line(0x40));
    auto objects_before = doc.objects;
    auto diagnostics = doc.resolve_references();
    EXPECT_TRUE(diagnostics.empty());
    EXPECT_EQ(doc.objects, objects_before);
    const auto& c = doc.get_entity(Handle(0x40))->common();
    EXPECT_EQ(c.owner_handle, Handle(0x15));
    EXPECT_EQ(c.entity_mode, static_cast<std::uint8_t>(EntityMode::ModelSpace));
    EXPECT_GE(doc.header.handseed.value, doc.next_handle);
}

TEST(ReferenceResolution, RecordsWithoutHandles) {
    auto doc = CadDocument::make();
    doc.layers.add_allow_duplicate(Layer::make("A"));
    doc.layers.add_allow_duplicate(Layer::make("B"));
    doc.layers.add_allow_duplicate(Layer::make("a"));
    ASSERT_TRUE(doc.line_types.add(LineType::make("Dash")));
    doc.resolve_references();
    EXPECT_EQ(doc.layers.record_at(1).handle, Handle(0x31));
    EXPECT_EQ(doc.layers.record_at(2).handle, Handle(0x32));
    EXPECT_EQ(doc.layers.record_at(3).handle, Handle(0x33));
    EXPECT_EQ(doc.line_types.record_at(3).handle, Handle(0x34));
    EXPECT_EQ(doc.next_handle, 0x35u);
    EXPECT_EQ(doc.header.handseed, Handle(0x35));
}

TEST(ReferenceResolution, ObjectsUnderZeroOrWithoutOwnHandle) {
    auto doc = CadDocument::make();
    doc.objects[Handle(0)] = Group{};
    Group g;
    doc.objects[Handle(0x45)] = g;
    doc.resolve_references();
    EXPECT_FALSE(doc.object(Handle(0)));
    EXPECT_EQ(doc.object(Handle(0x46))->handle(), Handle(0x46));
    EXPECT_EQ(doc.object(Handle(0x45))->handle(), Handle(0x45));
}

TEST(ReferenceResolution, ObjectCollidingWithALayerMovesAndIsRemapped) {
    auto doc = CadDocument::make();
    auto layer = Layer::make("L");
    layer.handle = Handle(0x2A0);
    ASSERT_TRUE(doc.layers.add(layer));
    auto x = XRecord::named("X");
    x.handle = Handle(0x2A0);
    x.owner = Handle(0xC);
    doc.objects[Handle(0x2A0)] = x;
    doc.object_mut(Handle(0xC))->get<Dictionary>()->entries.push_back({"X", Handle(0x2A0)});
    doc.object_mut(Handle(0xC))->get<Dictionary>()->reactors.push_back(Handle(0x2A0));
    auto holder = XRecord::named("H");
    holder.handle = Handle(0x300);
    holder.entries = {{340, Handle(0x2A0)}};
    doc.objects[Handle(0x300)] = holder;
    Group group;
    group.handle = Handle(0x301);
    group.entities = {Handle(0x2A0)};
    doc.objects[Handle(0x301)] = group;
    auto model = doc.object_mut(Handle(0x2E))->get<Layout>();
    model->plot_pairs = std::vector<std::pair<std::int32_t, std::string>>{
        {333, "2A0"}, {333, "+2a0"}, {333, " 2A0"}, {333, "0x2A0"}, {333, "-2A0"}, {1, "2A0"}};
    Line l;
    l.common.handle = Handle(0x400);
    l.common.xdictionary_handle = Handle(0x2A0);
    doc.add_loaded_entity(EntityType(l));
    doc.extension_dictionaries[Handle(0x2A0)] = Handle(0x2A0);
    doc.header.named_objects_dictionary = Handle(0x2A0);

    doc.resolve_references();
    Handle moved = Handle(0x401);
    ASSERT_TRUE(doc.object(moved));
    EXPECT_EQ(doc.object(moved)->get<XRecord>()->name, "X");  // named from its dictionary key
    EXPECT_EQ(doc.layers.get("L")->handle, Handle(0x2A0));
    EXPECT_EQ(doc.object(Handle(0xC))->get<Dictionary>()->entries.back().handle, moved);
    EXPECT_EQ(doc.object(Handle(0xC))->get<Dictionary>()->reactors.back(), Handle(0x2A0));
    EXPECT_EQ(std::get<Handle>(doc.object(Handle(0x300))->get<XRecord>()->entries[0].value), moved);
    EXPECT_EQ(doc.object(Handle(0x301))->get<Group>()->entities[0], Handle(0x2A0));
    const auto& pairs = *doc.object(Handle(0x2E))->get<Layout>()->plot_pairs;
    std::vector<std::string> texts;
    for (const auto& p : pairs) texts.push_back(p.second);
    EXPECT_EQ(texts, (std::vector<std::string>{"401", "401", " 2A0", "0x2A0", "-2A0", "2A0"}));
    EXPECT_EQ(doc.get_entity(Handle(0x400))->common().xdictionary_handle, moved);
    EXPECT_EQ(doc.extension_dictionaries.at(moved), moved);
    EXPECT_EQ(doc.header.named_objects_dictionary, moved);
}

TEST(ReferenceResolution, BlockMarkersAndControlHandles) {
    auto doc = CadDocument::make();
    // An object on the begin handle of model space: the object keeps it, the
    // BLOCK entity and the record get a new one.
    Block begin;
    begin.common.handle = Handle(0x16);
    doc.add_loaded_entity(EntityType(begin));
    doc.objects[Handle(0x16)] = Group{};
    // The layer table's control handle equals an object's handle.
    Group g;
    g.handle = Handle(0x2);
    doc.objects[Handle(0x2)] = g;
    auto& paper = *doc.block_records.get_mut("*Paper_Space");
    paper.block_begin = Handle();
    paper.block_end = Handle();
    doc.resolve_references();
    EXPECT_TRUE(doc.object(Handle(0x16)));
    Handle new_begin = doc.block_records.get("*Model_Space")->block_begin;
    EXPECT_NE(new_begin, Handle(0x16));
    EXPECT_EQ(doc.get_entity(new_begin)->common().owner_handle, Handle(0x15));
    EXPECT_FALSE(doc.get_entity(Handle(0x16)));
    EXPECT_NE(doc.layers.handle(), Handle(0x2));
    EXPECT_EQ(doc.header.layer_control, doc.layers.handle());
    EXPECT_TRUE(doc.object(Handle(0x2)));
    const auto* p = doc.block_records.get("*Paper_Space");
    EXPECT_EQ(p->block_end.value, p->block_begin.value + 1);
}

TEST(ReferenceResolution, DuplicateRecordAndEntityHandlesAreSplit) {
    auto doc = CadDocument::make();
    auto a = Layer::make("A");
    a.handle = Handle(0x50);
    auto b = Layer::make("B");
    b.handle = Handle(0x50);
    ASSERT_TRUE(doc.layers.add(a));
    ASSERT_TRUE(doc.layers.add(b));
    doc.add_entity(line(0x60));
    doc.add_entity(line(0x60));
    doc.add_entity(line(0x50));
    auto diagnostics = doc.resolve_references();
    ASSERT_EQ(diagnostics.size(), 3u);
    EXPECT_EQ(diagnostics[0].code, "duplicate-handle");
    EXPECT_EQ(diagnostics[0].message, "The table record with handle 0x50 repeats a handle already in use; it was given 0x61.");
    EXPECT_EQ(doc.layers.get("A")->handle, Handle(0x50));
    EXPECT_EQ(doc.layers.get("B")->handle, Handle(0x61));
    EXPECT_EQ(doc.entities().at(0)->handle(), Handle(0x60));
    EXPECT_EQ(doc.entities().at(1)->handle(), Handle(0x62));
    EXPECT_EQ(doc.entities().at(2)->handle(), Handle(0x63));
    EXPECT_EQ(doc.get_entity(Handle(0x60)), doc.entities().at(0).get());
    EXPECT_EQ(doc.get_entity(Handle(0x62)), doc.entities().at(1).get());
    EXPECT_EQ(doc.block_records.get("*Model_Space")->entities,
              (std::vector<Handle>{Handle(0x60), Handle(0x62), Handle(0x50)}));
}

TEST(ReferenceResolution, ApplicationOrderOwnersAndImages) {
    auto doc = CadDocument::make();
    Table<AppId> apps(doc.app_ids.handle());
    for (auto [name, h] : {std::pair{"AcadAnnotative", 0x1D}, {"ACAD", 0x1C}, {"AcCmTransparency", 0x1E}}) {
        auto a = AppId::make(name);
        a.handle = Handle(h);
        ASSERT_TRUE(apps.add(a));
    }
    doc.app_ids = apps;
    auto block = BlockRecord::make("*Paper_Space7");
    block.handle = Handle(0x70);
    block.entities = {Handle(0x3F)};
    ASSERT_TRUE(doc.block_records.add(block));
    auto other = BlockRecord::make("*Paper_Space_7");
    other.handle = Handle(0x71);
    other.entities = {Handle(0x3F), Handle(0x3E)};
    ASSERT_TRUE(doc.block_records.add(other));
    doc.add_loaded_entity(line(0x3F));
    doc.add_loaded_entity(line(0x3E));
    EntityType paper = line(0x3D);
    paper.common_mut().entity_mode = static_cast<std::uint8_t>(EntityMode::PaperSpace);
    doc.add_loaded_entity(paper);
    auto def = ImageDefinition::make("photo.png");
    def.handle = Handle(0x80);
    doc.objects[def.handle] = def;
    RasterImage image;
    image.common.handle = Handle(0x81);
    image.image_definition = Handle(0x80);
    doc.add_loaded_entity(EntityType(image));

    doc.resolve_references();
    std::vector<std::string> names;
    for (const auto& e : doc.app_ids.entries()) names.push_back(e.record.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ACAD", "AcadAnnotative", "AcCmTransparency"}));
    EXPECT_EQ(doc.app_ids.handle(), Handle(9));
    const auto mode = [&](std::uint64_t h) { return *doc.get_entity(Handle(h))->common().entity_mode; };
    EXPECT_EQ(doc.get_entity(Handle(0x3F))->common().owner_handle, Handle(0x70));
    EXPECT_EQ(mode(0x3F), static_cast<std::uint8_t>(EntityMode::PaperSpace));
    EXPECT_EQ(mode(0x3E), static_cast<std::uint8_t>(EntityMode::ByOwner));
    EXPECT_EQ(doc.get_entity(Handle(0x3D))->common().owner_handle, Handle(0x18));
    EXPECT_EQ(mode(0x3D), static_cast<std::uint8_t>(EntityMode::PaperSpace));
    EXPECT_EQ(doc.get_entity(Handle(0x81))->get<RasterImage>()->file_name, "photo.png");
}

TEST(XRecordProperties, NamesTagsMaterialsAndBookColors) {
    auto doc = CadDocument::make();
    auto x = XRecord::named("");
    x.handle = Handle(0x90);
    doc.objects[x.handle] = x;
    Dictionary d1, d2;
    d1.handle = Handle(0x91), d1.entries = {{"B", Handle(0x90)}};
    d2.handle = Handle(0x92), d2.entries = {{"a", Handle(0x90)}};
    doc.objects[d1.handle] = d1;
    doc.objects[d2.handle] = d2;
    doc.resolve_xrecord_names();
    EXPECT_EQ(doc.object(Handle(0x90))->get<XRecord>()->name, "a");

    // Attribute tags.
    AttributeDefinition def;
    def.common.handle = Handle(0xA0);
    def.tag = "OLD";
    doc.add_loaded_entity(EntityType(def));
    auto tag = XRecord::named("ACAD_MLATT");
    tag.handle = Handle(0xA2);
    tag.entries = {{70, std::int16_t{3}}, {2, std::string("TAG")}};
    doc.objects[tag.handle] = tag;
    Dictionary owner_dict;
    owner_dict.handle = Handle(0xA1);
    owner_dict.owner = Handle(0xA0);
    owner_dict.entries = {{"acad_mlatt", Handle(0xA2)}};
    doc.objects[owner_dict.handle] = owner_dict;

    // Advanced material values and a checker texture.
    Material m;
    m.handle = Handle(0xB0);
    m.extension_dictionary = Handle(0xB1);
    doc.objects[m.handle] = m;
    auto adv = XRecord::named("ADVMATERIAL");
    adv.handle = Handle(0xB2);
    adv.entries = {{460, 50.0}, {464, 2.0}, {461, std::int16_t{50}}};
    auto checker = XRecord::named("DIFFUSE");
    checker.handle = Handle(0xB3);
    checker.entries = {{301, std::string("Checker")}, {300, std::string("map1")}, {420, std::int32_t{255}},
                       {300, std::string("map2")},    {420, std::int32_t{65280}}};
    doc.objects[adv.handle] = adv;
    doc.objects[checker.handle] = checker;
    Dictionary material_dict;
    material_dict.handle = Handle(0xB1);
    material_dict.entries = {{"ADVMATERIAL", Handle(0xB2)}, {"DIFFUSE", Handle(0xB3)}};
    doc.objects[material_dict.handle] = material_dict;
    doc.resolve_xrecord_backed_properties();
    EXPECT_EQ(doc.get_entity(Handle(0xA0))->get<AttributeDefinition>()->tag, "TAG");
    const auto* mat = doc.object(Handle(0xB0))->get<Material>();
    EXPECT_EQ(mat->color_bleed_scale, 0.5);
    EXPECT_EQ(mat->luminance, 2.0);
    EXPECT_EQ(mat->indirect_bump_scale, 1.0);  // a value stored as a 16-bit integer stays at its default
    EXPECT_EQ(mat->advanced_read, 1);
    ASSERT_TRUE(mat->maps[0].texture);
    EXPECT_EQ(mat->maps[0].texture->color1.value, 255);
    EXPECT_EQ(mat->maps[0].texture->color2.value, 65280);

    // Colour books.
    BookColor book;
    book.handle = Handle(0xC0);
    book.book_name = "book a";
    book.color_name = "red 1";
    book.color = Color::rgb(200, 0, 0);
    doc.objects[book.handle] = book;
    Line bound;
    bound.common.handle = Handle(0xC1);
    bound.common.color_name = "BOOK A$RED 1";
    bound.common.raw_record = std::make_shared<RawRecord>();
    Line unbound;
    unbound.common.handle = Handle(0xC2);
    unbound.common.color_name = "BOOK A$";
    doc.add_loaded_entity(EntityType(bound));
    doc.add_loaded_entity(EntityType(unbound));
    doc.resolve_book_colors();
    const auto& c = doc.get_entity(Handle(0xC1))->common();
    EXPECT_EQ(c.book_color_handle, Handle(0xC0));
    EXPECT_EQ(c.color, Color::rgb(200, 0, 0));
    EXPECT_EQ(c.color_name, "book a$red 1");
    EXPECT_TRUE(c.raw_record);
    EXPECT_FALSE(doc.get_entity(Handle(0xC2))->common().book_color_handle);
}

TEST(XRecordProperties, MlattAndCheckerEdgeCases) {
    auto run = [](std::vector<XRecordEntry> entries, bool changed) {
        auto doc = CadDocument::make();
        AttributeDefinition def;
        def.common.handle = Handle(0xA0);
        def.tag = "OLD";
        doc.add_loaded_entity(EntityType(def));
        auto tag = XRecord::named("ACAD_MLATT");
        tag.handle = Handle(0xA2);
        tag.entries = std::move(entries);
        tag.changed = changed;
        doc.objects[tag.handle] = tag;
        Dictionary d;
        d.handle = Handle(0xA1);
        d.owner = Handle(0xA0);
        d.entries = {{"ACAD_MLATT", Handle(0xA2)}};
        doc.objects[d.handle] = d;
        doc.resolve_xrecord_backed_properties();
        return doc.get_entity(Handle(0xA0))->get<AttributeDefinition>()->tag;
    };
    EXPECT_EQ(run({{1, std::string("x")}, {2, std::string("TAG")}}, true), "OLD");
    EXPECT_EQ(run({{2, std::string("TAG")}}, false), "OLD");
    EXPECT_EQ(run({{2, std::string("TAG")}}, true), "TAG");
}

TEST(ColorBookNames, SplitAndJoin) {
    using O = std::optional<std::string>;
    EXPECT_EQ(split_color_book_name("BOOK$RED"), (std::pair<O, O>{"BOOK", "RED"}));
    EXPECT_EQ(split_color_book_name("RED"), (std::pair<O, O>{std::nullopt, "RED"}));
    EXPECT_EQ(split_color_book_name("BOOK$"), (std::pair<O, O>{"BOOK", std::nullopt}));
    EXPECT_EQ(split_color_book_name("$A$B"), (std::pair<O, O>{std::nullopt, "A$B"}));
    EXPECT_EQ(split_color_book_name(""), (std::pair<O, O>{}));
    EXPECT_EQ(join_color_book_name("B", "C"), "B$C");
    EXPECT_EQ(join_color_book_name("B", std::nullopt), "B$");
    EXPECT_EQ(join_color_book_name("", "C"), "C");
    EXPECT_EQ(join_color_book_name(std::nullopt, std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace dravix
