#include <gtest/gtest.h>

#include "dravix/document/cad_document.hpp"

namespace dravix {
namespace {

struct Expect {
    std::uint64_t handle;
    const char* what;
};

// What each fixed handle of a new document names.
std::string thing_at(const CadDocument& doc, Handle h) {
    auto table_name = [&](const auto& t, const char* kind) -> std::string {
        if (t.handle() == h) return std::string(kind) + " table";
        for (const auto& e : t.entries())
            if (e.record.handle == h) return std::string(kind) + " " + e.record.name;
        return {};
    };
    for (std::string s : {table_name(doc.block_records, "block record"), table_name(doc.layers, "layer"),
                          table_name(doc.text_styles, "text style"), table_name(doc.line_types, "line type"),
                          table_name(doc.views, "view"), table_name(doc.ucss, "ucs"), table_name(doc.vports, "vport"),
                          table_name(doc.app_ids, "app"), table_name(doc.dim_styles, "dim style"),
                          table_name(doc.vx_table, "vx")})
        if (!s.empty()) return s;
    for (const auto& e : doc.block_records.entries()) {
        if (e.record.block_begin == h) return "begin " + e.record.name;
        if (e.record.block_end == h) return "end " + e.record.name;
    }
    if (const ObjectType* o = doc.object(h)) {
        std::string name(o->dxf_name());
        if (const auto* l = o->get<Layout>()) name += " " + l->name;
        if (const auto* m = o->get<MLineStyle>()) name += " " + m->name;
        if (const auto* m = o->get<MultiLeaderStyle>()) name += " " + m->name;
        if (const auto* t = o->get<TableStyle>()) name += " " + t->name;
        return name;
    }
    return "nothing";
}

TEST(CadDocument, FixedHandlesOfANewDocument) {
    auto doc = CadDocument::make();
    const Expect table[] = {
        {0x1, "block record table"}, {0x2, "layer table"},  {0x3, "text style table"}, {0x4, "nothing"},
        {0x5, "line type table"},    {0x6, "view table"},   {0x7, "ucs table"},        {0x8, "vport table"},
        {0x9, "app table"},          {0xA, "dim style table"}, {0xB, "vx table"},      {0xC, "DICTIONARY"},
        {0xD, "nothing"},            {0xE, "nothing"},      {0xF, "nothing"},          {0x10, "layer 0"},
        {0x11, "line type Continuous"}, {0x12, "line type ByLayer"}, {0x13, "line type ByBlock"},
        {0x14, "text style Standard"}, {0x15, "block record *Model_Space"}, {0x16, "begin *Model_Space"},
        {0x17, "end *Model_Space"},  {0x18, "block record *Paper_Space"}, {0x19, "begin *Paper_Space"},
        {0x1A, "end *Paper_Space"},  {0x1B, "dim style Standard"}, {0x1C, "app ACAD"}, {0x1D, "app AcadAnnotative"},
        {0x1E, "app AcCmTransparency"}, {0x1F, "app AcAecLayerStandard"}, {0x20, "vport *Active"},
        {0x21, "DICTIONARY"}, {0x22, "DICTIONARY"}, {0x23, "DICTIONARY"}, {0x24, "DICTIONARY"},
        {0x25, "ACDBDICTIONARYWDFLT"}, {0x26, "DICTIONARY"}, {0x27, "DICTIONARY"}, {0x28, "DICTIONARY"},
        {0x29, "DICTIONARY"}, {0x2A, "DICTIONARY"}, {0x2B, "MLINESTYLE Standard"}, {0x2C, "MLEADERSTYLE Standard"},
        {0x2D, "TABLESTYLE Standard"}, {0x2E, "LAYOUT Model"}, {0x2F, "LAYOUT Layout1"}, {0x30, "ACDBPLACEHOLDER"},
        {0x31, "nothing"},
    };
    for (const auto& e : table) EXPECT_EQ(thing_at(doc, Handle(e.handle)), e.what) << Handle(e.handle).text();
    EXPECT_EQ(doc.next_handle, 0x31u);
    EXPECT_EQ(doc.header.handseed, Handle(0x31));
}

TEST(CadDocument, HeaderHandlesOfANewDocument) {
    auto doc = CadDocument::make();
    const auto& h = doc.header;
    struct Case {
        Handle value;
        std::uint64_t expected;
        const char* what;
    } cases[] = {
        {h.block_record_control, 1, "block record control"}, {h.vx_control, 0xB, "vx control"},
        {h.named_objects_dictionary, 0xC, "root"},           {h.current_layer, 0x10, "CLAYER"},
        {h.continuous_line_type, 0x11, "Continuous"},        {h.by_layer_line_type, 0x12, "ByLayer"},
        {h.current_line_type, 0x12, "CELTYPE"},              {h.by_block_line_type, 0x13, "ByBlock"},
        {h.dim_line_type, 0x13, "DIMLTYPE"},                 {h.dim_ext2_line_type, 0x13, "DIMLTEX2"},
        {h.current_text_style, 0x14, "TEXTSTYLE"},           {h.dim_text_style, 0x14, "DIMTXSTY"},
        {h.model_space_block, 0x15, "model space"},          {h.paper_space_block, 0x18, "paper space"},
        {h.current_dim_style, 0x1B, "DIMSTYLE"},             {h.group_dictionary, 0x21, "groups"},
        {h.mline_style_dictionary, 0x22, "mline styles"},    {h.layout_dictionary, 0x23, "layouts"},
        {h.plot_settings_dictionary, 0x24, "plot settings"}, {h.plot_style_name_dictionary, 0x25, "plot styles"},
        {h.material_dictionary, 0x26, "materials"},          {h.color_dictionary, 0x27, "colours"},
        {h.visual_style_dictionary, 0x28, "visual styles"},  {h.current_mline_style, 0x2B, "CMLSTYLE"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, Handle(c.expected)) << c.what;
}

TEST(CadDocument, ContentsOfANewDocument) {
    auto doc = CadDocument::make();
    EXPECT_EQ(doc.layers.size(), 1u);
    ASSERT_EQ(doc.line_types.size(), 3u);
    EXPECT_EQ(doc.line_types.record_at(0).name, "Continuous");
    EXPECT_EQ(doc.line_types.record_at(0).description, "Solid line");
    EXPECT_EQ(doc.text_styles.size(), 1u);
    EXPECT_EQ(doc.block_records.size(), 2u);
    EXPECT_EQ(doc.dim_styles.size(), 1u);
    EXPECT_EQ(doc.dim_styles.record_at(0).dimtxsty, Handle(0x14));
    EXPECT_EQ(doc.app_ids.size(), 4u);
    EXPECT_EQ(doc.vports.size(), 1u);
    EXPECT_TRUE(doc.views.empty() && doc.ucss.empty() && doc.vx_table.empty());
    EXPECT_TRUE(doc.entities().empty());
    EXPECT_EQ(doc.objects.size(), 17u);
    EXPECT_EQ(doc.classes.classes().size(), 260u);
    EXPECT_EQ(doc.version, DxfVersion::AC1032);

    const auto* root = doc.object(Handle(0xC))->get<Dictionary>();
    std::vector<std::string> keys;
    for (const auto& e : root->entries) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"ACAD_GROUP", "ACAD_MLINESTYLE", "ACAD_LAYOUT", "ACAD_PLOTSETTINGS",
                                              "ACAD_PLOTSTYLENAME", "ACAD_MATERIAL", "ACAD_COLOR", "ACAD_VISUALSTYLE",
                                              "ACAD_MLEADERSTYLE", "ACAD_TABLESTYLE"}));
    EXPECT_EQ(root->cloning_flag, 1);
    EXPECT_EQ(root->hard_owner_flag, 0);
    EXPECT_EQ(doc.block_records.get("*Model_Space")->layout, Handle(0x2E));
    EXPECT_EQ(doc.block_records.get("*Paper_Space")->layout, Handle(0x2F));
    const auto* model = doc.object(Handle(0x2E))->get<Layout>();
    EXPECT_EQ(model->layout_flags, 1);
    EXPECT_EQ(model->block_record, Handle(0x15));
    EXPECT_EQ(doc.object(Handle(0x2F))->get<Layout>()->tab_order, 1);
    const auto* plot_styles = doc.object(Handle(0x25))->get<DictionaryWithDefault>();
    EXPECT_EQ(plot_styles->default_entry, Handle(0x30));
    EXPECT_EQ(doc.object(Handle(0x2C))->get<MultiLeaderStyle>()->text_style, Handle(0x14));
    EXPECT_EQ(doc.object(Handle(0x2D))->get<TableStyle>()->data_row.text_style, Handle(0x14));
    EXPECT_EQ(doc.object(Handle(0x2B))->owner(), Handle(0x22));
    EXPECT_EQ(doc.classes.get_by_name("SCALE")->proxy_flags, 0);
}

TEST(CadDocument, BuildingTwiceGivesTheSameDocument) {
    auto a = CadDocument::make();
    auto b = CadDocument::make();
    EXPECT_EQ(a.header, b.header);
    EXPECT_EQ(a.objects, b.objects);
    EXPECT_EQ(a.classes, b.classes);
    std::vector<Handle> order_a, order_b;
    for (const auto& [h, o] : a.objects) order_a.push_back(h);
    for (const auto& [h, o] : b.objects) order_b.push_back(h);
    EXPECT_EQ(order_a, order_b);
    EXPECT_EQ(a.layers.entries().size(), b.layers.entries().size());
    EXPECT_EQ(a.block_records.record_at(1), b.block_records.record_at(1));
}

TEST(CadDocument, DesignCenterUnits) {
    auto v = design_center_units_values(4);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0], XDataValue::string("DesignCenter Data"));
    EXPECT_EQ(v[3], XDataValue::int16(4));
    EXPECT_TRUE(v[4].is_close());
}

TEST(Handles, AllocationAndSynchronisation) {
    auto doc = CadDocument::make();
    EXPECT_EQ(doc.allocate_handle(), Handle(0x31));
    EXPECT_EQ(doc.allocate_handle(), Handle(0x32));
    EXPECT_EQ(doc.header.handseed, Handle(0x33));
    doc.header.handseed = Handle(0x40);
    EXPECT_EQ(doc.allocate_handle(), Handle(0x40));
    EXPECT_EQ(doc.next_handle, 0x41u);

    auto read = CadDocument::make();
    auto layer = Layer::make("Far");
    layer.handle = Handle(0x4F2);
    ASSERT_TRUE(read.layers.add(layer));
    read.synchronize_handle_allocator();
    EXPECT_EQ(read.allocate_handle(), Handle(0x4F3));
    auto seeded = CadDocument::make();
    ASSERT_TRUE(seeded.layers.add(layer));
    seeded.header.handseed = Handle(0x900);
    seeded.synchronize_handle_allocator();
    EXPECT_EQ(seeded.allocate_handle(), Handle(0x900));

    auto top = CadDocument::make();
    auto last = Layer::make("Top");
    last.handle = Handle(UINT64_MAX);
    ASSERT_TRUE(top.layers.add(last));
    top.synchronize_handle_allocator();
    EXPECT_EQ(top.next_handle, UINT64_MAX);
    Handle h = top.allocate_handle();  // exhausted above: a free handle below, never 0 or one in use
    EXPECT_EQ(h, Handle(4));
    EXPECT_EQ(thing_at(top, h), "nothing");
}

TEST(Handles, AssignTableEntryHandles) {
    auto doc = CadDocument::make();
    doc.layers.add_allow_duplicate(Layer::make("A"));
    doc.layers.add_allow_duplicate(Layer::make("B"));
    doc.layers.add_allow_duplicate(Layer::make("b"));
    ASSERT_TRUE(doc.line_types.add(LineType::make("Dash")));
    doc.assign_table_entry_handles();
    EXPECT_EQ(doc.layers.record_at(1).handle, Handle(0x31));
    EXPECT_EQ(doc.layers.record_at(2).handle, Handle(0x32));
    EXPECT_EQ(doc.layers.record_at(3).handle, Handle(0x33));
    EXPECT_EQ(doc.line_types.record_at(3).handle, Handle(0x34));
    EXPECT_EQ(doc.layers.record_at(0).handle, Handle(0x10));
}

}  // namespace
}  // namespace dravix
