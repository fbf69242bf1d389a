// Construction of a new document: the standard records, the root dictionary with
// its sub-dictionaries and style objects, the two layouts and the default classes,
// each with the fixed handle the allocation order gives it.
#include "dravix/document/cad_document.hpp"

namespace dravix {
namespace {

// Every add here goes to a fresh table with distinct names; a failure would be a
// bug in this file, and the record is simply not stored.
template <class R>
Handle add_record(CadDocument& doc, Table<R>& table, R record) {
    record.handle = doc.allocate_handle();
    Handle h = record.handle;
    (void)table.add(std::move(record));
    return h;
}

BlockRecord space_block(CadDocument& doc, const char* name) {
    auto r = BlockRecord::make(name);
    Handle first = doc.allocate_handles(3);
    r.handle = first;
    r.block_begin = Handle(first.value + 1);
    r.block_end = Handle(first.value + 2);
    return r;
}

Dictionary dictionary(Handle h, Handle owner, bool hard_owner = false) {
    Dictionary d;
    d.handle = h;
    d.owner = owner;
    d.cloning_flag = 1;
    d.hard_owner_flag = hard_owner ? 1 : 0;
    return d;
}

void add_tables(CadDocument& doc) {
    auto& h = doc.header;
    h.current_layer = add_record(doc, doc.layers, Layer::make("0"));
    h.continuous_line_type = add_record(doc, doc.line_types, LineType::make("Continuous", "Solid line"));
    h.by_layer_line_type = h.current_line_type = add_record(doc, doc.line_types, LineType::make("ByLayer"));
    h.by_block_line_type = add_record(doc, doc.line_types, LineType::make("ByBlock"));
    h.current_text_style = h.dim_text_style = add_record(doc, doc.text_styles, TextStyle::make("Standard"));
    auto model = space_block(doc, "*Model_Space");
    h.model_space_block = model.handle;
    (void)doc.block_records.add(std::move(model));
    auto paper = space_block(doc, "*Paper_Space");
    h.paper_space_block = paper.handle;
    (void)doc.block_records.add(std::move(paper));
    auto dim = DimStyle::make("Standard");
    dim.dimtxsty = h.current_text_style;
    h.current_dim_style = add_record(doc, doc.dim_styles, std::move(dim));
    h.dim_line_type = h.dim_ext1_line_type = h.dim_ext2_line_type = h.by_block_line_type;
    for (const char* app : {"ACAD", "AcadAnnotative", "AcCmTransparency", "AcAecLayerStandard"})
        add_record(doc, doc.app_ids, AppId::make(app));
    add_record(doc, doc.vports, VPort::make("*Active"));
}

// The sixteen handles reserved at once, in the order they are assigned.
struct StandardObjects {
    Handle group, mline_dict, layout_dict, plot_settings, plot_style_name, material, color, visual_style;
    Handle mleader_dict, table_style_dict, mline_style, mleader_style, table_style, model_layout, paper_layout;
    Handle placeholder;
};

StandardObjects reserve_standard_objects(CadDocument& doc) {
    std::uint64_t b = doc.allocate_handles(16).value;
    auto at = [&](std::uint64_t i) { return Handle(b + i); };
    return {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9), at(10), at(11), at(12), at(13), at(14),
            at(15)};
}

void add_root_dictionary(CadDocument& doc, const StandardObjects& s) {
    Handle root = doc.header.named_objects_dictionary;
    auto d = dictionary(root, Handle());
    d.entries = {{"ACAD_GROUP", s.group},           {"ACAD_MLINESTYLE", s.mline_dict},
                 {"ACAD_LAYOUT", s.layout_dict},    {"ACAD_PLOTSETTINGS", s.plot_settings},
                 {"ACAD_PLOTSTYLENAME", s.plot_style_name}, {"ACAD_MATERIAL", s.material},
                 {"ACAD_COLOR", s.color},           {"ACAD_VISUALSTYLE", s.visual_style},
                 {"ACAD_MLEADERSTYLE", s.mleader_dict}, {"ACAD_TABLESTYLE", s.table_style_dict}};
    doc.objects[root] = std::move(d);
}

void add_named_style(CadDocument& doc, Handle dict, Handle style, ObjectType object) {
    auto d = dictionary(dict, doc.header.named_objects_dictionary);
    d.entries = {{"Standard", style}};
    doc.objects[dict] = std::move(d);
    object.set_handle(style);
    object.set_owner(dict);
    doc.objects[style] = std::move(object);
}

void add_styles(CadDocument& doc, const StandardObjects& s) {
    Handle root = doc.header.named_objects_dictionary;
    doc.objects[s.group] = dictionary(s.group, root);
    add_named_style(doc, s.mline_dict, s.mline_style, MLineStyle::standard());
    doc.header.current_mline_style = s.mline_style;
    auto mleader = MultiLeaderStyle::make("Standard");
    mleader.text_style = doc.header.current_text_style;
    add_named_style(doc, s.mleader_dict, s.mleader_style, std::move(mleader));
    auto table = TableStyle::make("Standard");
    table.set_all_text_styles("Standard", doc.header.current_text_style);
    add_named_style(doc, s.table_style_dict, s.table_style, Apart<TableStyle>(std::move(table)));
}

void add_layouts(CadDocument& doc, const StandardObjects& s) {
    auto d = dictionary(s.layout_dict, doc.header.named_objects_dictionary);
    d.entries = {{"Model", s.model_layout}, {"Layout1", s.paper_layout}};
    doc.objects[s.layout_dict] = std::move(d);
    struct Space {
        Handle layout, block;
        const char* name;
        std::int16_t flags, tab;
    } spaces[] = {{s.model_layout, doc.header.model_space_block, "Model", 1, 0},
                  {s.paper_layout, doc.header.paper_space_block, "Layout1", 0, 1}};
    for (const auto& sp : spaces) {
        auto l = Layout::make(sp.name);
        l.handle = sp.layout;
        l.owner = s.layout_dict;
        l.block_record = sp.block;
        l.layout_flags = sp.flags;
        l.tab_order = sp.tab;
        doc.objects[sp.layout] = std::move(l);
    }
}

void add_remaining_dictionaries(CadDocument& doc, const StandardObjects& s) {
    Handle root = doc.header.named_objects_dictionary;
    for (Handle h : {s.plot_settings, s.material, s.color, s.visual_style}) doc.objects[h] = dictionary(h, root);
    DictionaryWithDefault plot_styles;
    plot_styles.handle = s.plot_style_name;
    plot_styles.owner = root;
    plot_styles.cloning_flag = 1;
    plot_styles.entries = {{"Normal", s.placeholder}};
    plot_styles.default_entry = s.placeholder;
    doc.objects[s.plot_style_name] = std::move(plot_styles);
    PlaceHolder normal;
    normal.handle = s.placeholder;
    normal.owner = s.plot_style_name;
    doc.objects[s.placeholder] = std::move(normal);

    auto& h = doc.header;
    h.group_dictionary = s.group, h.mline_style_dictionary = s.mline_dict, h.layout_dictionary = s.layout_dict;
    h.plot_settings_dictionary = s.plot_settings, h.plot_style_name_dictionary = s.plot_style_name;
    h.material_dictionary = s.material, h.color_dictionary = s.color, h.visual_style_dictionary = s.visual_style;
}

void add_classes(CadDocument& doc) {
    for (auto [dxf, cls] : {std::pair{"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault"},
                            {"DICTIONARYVAR", "AcDbDictionaryVar"}, {"LAYOUT", "AcDbLayout"},
                            {"ACDBPLACEHOLDER", "AcDbPlaceHolder"}, {"PLOTSETTINGS", "AcDbPlotSettings"},
                            {"SCALE", "AcDbScale"}})
        doc.classes.add_or_update(DxfClass::make(dxf, cls));
    doc.classes.update_defaults();
}

}  // namespace

CadDocument CadDocument::make() {
    CadDocument doc;
    auto& h = doc.header;
    struct Control {
        Handle HeaderVariables::*field;
        std::uint64_t value;
    } controls[] = {{&HeaderVariables::block_record_control, 1}, {&HeaderVariables::layer_control, 2},
                    {&HeaderVariables::text_style_control, 3},   {&HeaderVariables::line_type_control, 5},
                    {&HeaderVariables::view_control, 6},         {&HeaderVariables::ucs_control, 7},
                    {&HeaderVariables::vport_control, 8},        {&HeaderVariables::app_id_control, 9},
                    {&HeaderVariables::dim_style_control, 10},   {&HeaderVariables::vx_control, 11},
                    {&HeaderVariables::named_objects_dictionary, 12}};
    for (const auto& c : controls) h.*c.field = Handle(c.value);
    doc.block_records.set_handle(h.block_record_control);
    doc.layers.set_handle(h.layer_control);
    doc.text_styles.set_handle(h.text_style_control);
    doc.line_types.set_handle(h.line_type_control);
    doc.views.set_handle(h.view_control);
    doc.ucss.set_handle(h.ucs_control);
    doc.vports.set_handle(h.vport_control);
    doc.app_ids.set_handle(h.app_id_control);
    doc.dim_styles.set_handle(h.dim_style_control);
    doc.vx_table.set_handle(h.vx_control);

    add_tables(doc);
    StandardObjects s = reserve_standard_objects(doc);
    doc.block_records.get_mut("*Model_Space")->layout = s.model_layout;
    doc.block_records.get_mut("*Paper_Space")->layout = s.paper_layout;
    add_root_dictionary(doc, s);
    add_styles(doc, s);
    add_layouts(doc, s);
    add_remaining_dictionaries(doc, s);
    add_classes(doc);
    return doc;
}

std::vector<XDataValue> design_center_units_values(std::int16_t units) {
    return {XDataValue::string("DesignCenter Data"), XDataValue::control("{"), XDataValue::int16(1),
            XDataValue::int16(units), XDataValue::control("}")};
}

}  // namespace dravix
