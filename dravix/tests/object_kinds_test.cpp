#include <gtest/gtest.h>

#include <cmath>

#include "dravix/entities/entity_type.hpp"
#include "dravix/objects/object_type.hpp"

namespace dravix {
namespace {

TEST(SmallObjects, PlotFlagsKeepBitsEightAndFifteen) {
    auto f = PlotFlags::from_bits(0x8101);
    EXPECT_TRUE(f.plot_viewport_borders);
    EXPECT_EQ(f.raw, 0x8100);
    EXPECT_EQ(f.to_bits(), 0x8101);
    EXPECT_EQ(PlotFlags::from_bits(0x30000).to_bits(), 0);
    auto all = PlotFlags::from_bits(0x7EFF);
    EXPECT_TRUE(all.prev_plot_init);
    EXPECT_TRUE(all.draw_viewports_first);
    EXPECT_EQ(all.to_bits(), 0x7EFF);
}

TEST(SmallObjects, ScaledTypeCodes) {
    struct Case {
        std::int16_t code, type;
    } cases[] = {{0, 0}, {16, 16}, {31, 31}, {7, 1}, {32, 1}, {-1, 1}, {15, 1}};
    for (const auto& c : cases) EXPECT_EQ(scaled_type_from_code(c.code), c.type) << c.code;
}

TEST(SmallObjects, ConstructorsAndDrawOrder) {
    EXPECT_TRUE(Scale::make("1:1", 1.0, 1.0 + 5e-11).is_unit_scale);
    EXPECT_FALSE(Scale::make("1:2", 1.0, 2.0).is_unit_scale);

    SortEntitiesTable t;
    EXPECT_FALSE(t.add_entry(Handle(5), Handle(10)));
    EXPECT_FALSE(t.add_entry(Handle(6), Handle(11)));
    EXPECT_EQ(t.add_entry(Handle(5), Handle(12)), Handle(10));
    ASSERT_EQ(t.entries.size(), 2u);
    EXPECT_EQ(t.entries[0], (SortEntsEntry{Handle(5), Handle(12)}));

    auto standard = MLineStyle::standard();
    ASSERT_EQ(standard.elements.size(), 2u);
    EXPECT_EQ(standard.elements[0].offset, 0.5);
    EXPECT_EQ(standard.elements[1].offset, -0.5);
    EXPECT_EQ(standard.start_angle, 1.5707963267948966);

    MLineStyleFlags flags;
    flags.fill_on = flags.start_inner_arcs = true;
    EXPECT_EQ(flags.to_bits(), 33);
    EXPECT_EQ(flags.to_dwg_bits(), 66);
    EXPECT_EQ(MLineStyleFlags::from_dwg_bits(66), flags);

    auto layout = Layout::make("Model");
    EXPECT_EQ(layout.plot_type, 5);
    EXPECT_EQ(layout.extents_max, (Vector3{12, 9, 0}));
    EXPECT_EQ(layout.plot.shade_plot_custom_dpi, 300);
    auto plot = PlotSettings::make("Setup");
    EXPECT_EQ(plot.plot_type, 4);
    EXPECT_EQ(plot.shade_plot_resolution, 2);

    auto m = MultiLeaderStyle::make("Standard");
    EXPECT_EQ(m.content_type, 2);
    EXPECT_EQ(m.landing_distance, 0.36);
    EXPECT_EQ(m.top_attachment, 4);
    EXPECT_EQ(m.leader_line_color, Color::by_block());

    auto ts = TableStyle::make("Standard");
    EXPECT_EQ(ts.data_row.text_height, 0.18);
    EXPECT_EQ(ts.header_row.text_height, 0.25);
    EXPECT_EQ(ts.title_row.alignment, 2);
    EXPECT_EQ(ts.data_row.alignment, 5);
    EXPECT_EQ(ts.data_row.fill_color, Color::index(7));
    EXPECT_EQ(ts.version_value, 101);
    EXPECT_EQ(ts.flags_as_read, 8);
    ts.set_all_text_styles("Standard", Handle(0x14));
    EXPECT_EQ(ts.title_row.text_style, Handle(0x14));
}

TEST(ObjectType, NamesAndCommonAccess) {
    struct Case {
        ObjectType object;
        std::string_view name;
    } cases[] = {
        {Dictionary{}, "DICTIONARY"},
        {XRecord::named("x"), "XRECORD"},
        {Apart<TableStyle>(TableStyle::make("T")), "TABLESTYLE"},
        {UnderlayDefinition{{}, UnderlayDefinition::Dgn}, "DGNDEFINITION"},
        {DictionaryWithDefault{}, "ACDBDICTIONARYWDFLT"},
        {PlaceHolder{}, "ACDBPLACEHOLDER"},
        {BookColor{}, "DBCOLOR"},
        {ProxyObject{}, "ACAD_PROXY_OBJECT"},
        {UnknownObject{{}, "MYCLASS"}, "MYCLASS"},
    };
    for (auto& c : cases) EXPECT_EQ(c.object.dxf_name(), c.name);
    EXPECT_EQ(ObjectType::KIND_COUNT, 36u);

    ObjectType dict = Dictionary{};
    dict.set_handle(Handle(7));
    dict.set_owner(Handle(3));
    EXPECT_EQ(dict.get<Dictionary>()->handle, Handle(7));
    EXPECT_EQ(dict.owner(), Handle(3));
    ASSERT_TRUE(dict.extension_dictionary());
    ObjectType group = Group{};
    EXPECT_FALSE(group.extension_dictionary());
    ObjectType style = Apart<TableStyle>(TableStyle::make("T"));
    style.set_handle(Handle(9));
    EXPECT_EQ(style.get<TableStyle>()->handle, Handle(9));
    ObjectType copy = style;
    copy.get<TableStyle>()->name = "U";
    EXPECT_EQ(style.get<TableStyle>()->name, "T");  // copies are deep
}

TEST(EntityType, TypeNamesAndCommonData) {
    Insert one;
    Insert grid;
    grid.row_count = 2;
    Insert multiple;
    multiple.is_multiple = true;
    Insert zero;
    zero.column_count = 0;
    struct Case {
        EntityType entity;
        std::string_view name;
    } cases[] = {
        {one, "INSERT"},           {grid, "MINSERT"},      {multiple, "MINSERT"},    {zero, "INSERT"},
        {Polyline{}, "POLYLINE"},  {Polyline2D{}, "POLYLINE"}, {Polyline3D{}, "POLYLINE"},
        {PolyfaceMesh{}, "POLYLINE"}, {PolygonMesh{}, "POLYLINE"}, {ExtendedEntity{}, "EXTENDED_ENTITY"},
        {Underlay{{}, Underlay::Dwf}, "DWFUNDERLAY"}, {Face3D{}, "3DFACE"}, {BlockEnd{}, "ENDBLK"},
        {SectionSymbol{}, "SECTIONLINE"}, {ViewBorder{}, "DRAWINGVIEW"}, {TableEntity{}, "ACAD_TABLE"},
    };
    for (auto& c : cases) EXPECT_EQ(c.entity.entity_type(), c.name);
    EXPECT_EQ(EntityType::KIND_COUNT, 48u);

    EntityType e = Line{};
    const auto& common = e.common();
    EXPECT_EQ(common.layer, "0");
    EXPECT_EQ(common.linetype, "");
    EXPECT_EQ(common.linetype_scale, 1.0);
    EXPECT_EQ(common.color, Color::by_layer());
    EXPECT_FALSE(common.raw_record);
    e.set_layer("Walls");
    e.set_handle(Handle(0x40));
    EXPECT_EQ(e.layer(), "Walls");
    EXPECT_EQ(e.get<Line>()->common.handle, Handle(0x40));

    AttributeEntity a;
    a.flags.invisible = true;
    EntityType attribute = a;
    attribute.set_invisible(false);
    EXPECT_TRUE(attribute.is_invisible());

    EntityType nan_scale = Line{};
    nan_scale.common_mut().linetype_scale = NAN;
    EXPECT_FALSE(nan_scale == nan_scale);
}

}  // namespace
}  // namespace dravix
