#include <gtest/gtest.h>

#include <numbers>

#include "dravix/document/header_variables.hpp"
#include "dravix/tables/records.hpp"

namespace dravix {
namespace {

template <class T>
T value_of(const HeaderVariables& h, std::string_view name) {
    const auto* f = find_header_field(name);
    EXPECT_TRUE(f) << name;
    return h.*std::get<T HeaderVariables::*>(f->member);
}

TEST(HeaderVariables, ListedFieldsInWritingOrder) {
    auto fields = header_fields();
    ASSERT_EQ(fields.size(), 147u + 38u);
    EXPECT_EQ(fields.front().name, "$HANDSEED");
    EXPECT_EQ(fields[146].name, "$UCSYDIR");
    EXPECT_TRUE(fields[146].in_dxf);
    EXPECT_EQ(fields[147].name, "CHAMFERC");
    EXPECT_FALSE(fields[147].in_dxf);
}

TEST(HeaderVariables, Defaults) {
    HeaderVariables h;
    struct DoubleCase {
        const char* name;
        double value;
    } doubles[] = {{"$TEXTSIZE", 2.5},   {"$DIMASZ", 0.18},  {"$DIMEXO", 0.0625}, {"$DIMDLI", 0.38},
                   {"$DIMEXE", 0.18},    {"$DIMTXT", 0.18},  {"$DIMCEN", 0.09},   {"$DIMGAP", 0.09},
                   {"$DIMALTF", 25.4},   {"$DIMJOGANG", std::numbers::pi / 4},   {"$PSOLHEIGHT", 4.0},
                   {"LOFTANG1", std::numbers::pi / 2}, {"LATITUDE", 37.795}, {"LONGITUDE", -122.394},
                   {"FACETRES", 0.5},    {"STEPSIZE", 6.0}};
    for (const auto& c : doubles) EXPECT_EQ(value_of<double>(h, c.name), c.value) << c.name;
    struct IntCase {
        const char* name;
        int value;
    } ints[] = {{"$DIMDSEP", 46}, {"$LUNITS", 2}, {"$MAXACTVP", 64}, {"$DIMLWD", -2}, {"$CELWEIGHT", -1},
                {"$DIMATFIT", 3}, {"TREEDEPTH", 3020}, {"SHADEDIF", 70}, {"$DIMTOLJ", 1}, {"$SPLINETYPE", 6}};
    for (const auto& c : ints) EXPECT_EQ(value_of<std::int16_t>(h, c.name), c.value) << c.name;
    EXPECT_EQ(value_of<std::int32_t>(h, "TIMEZONE"), -8000);
    EXPECT_EQ(value_of<std::uint8_t>(h, "$XCLIPFRAME"), 2);
    EXPECT_EQ(value_of<std::uint8_t>(h, "HIDETEXT"), 1);

    for (const char* n : {"$EXTMIN", "PEXTMIN"}) EXPECT_EQ(value_of<Vector3>(h, n), (Vector3{1e20, 1e20, 1e20}));
    for (const char* n : {"$EXTMAX", "PEXTMAX"}) EXPECT_EQ(value_of<Vector3>(h, n), (Vector3{-1e20, -1e20, -1e20}));
    EXPECT_EQ(value_of<Point2>(h, "$LIMMAX"), (Point2{0, 0}));
    EXPECT_EQ(value_of<Vector3>(h, "$UCSXDIR"), (Vector3{1, 0, 0}));
    EXPECT_EQ(value_of<Color>(h, "$INTERFERECOLOR"), Color::index(1));
    EXPECT_EQ(value_of<Color>(h, "$CECOLOR"), Color::by_layer());
    for (const char* n : {"$DIMCLRD", "$DIMCLRE", "$DIMCLRT", "$DIMTFILLCLR"})
        EXPECT_EQ(value_of<Color>(h, n), Color::by_block()) << n;
    EXPECT_EQ(value_of<std::string>(h, "$CELTYPE"), "ByLayer");
    EXPECT_EQ(value_of<std::string>(h, "$DIMPOST"), "");
    EXPECT_TRUE(value_of<bool>(h, "$REGENMODE"));
    EXPECT_FALSE(value_of<bool>(h, "$ORTHOMODE"));
    EXPECT_EQ(h.handseed, Handle(1));
    EXPECT_EQ(h.dwg_codepage, "ANSI_1252");
    EXPECT_EQ(h.layer_control, Handle());
    EXPECT_FALSE(find_header_field("$ACADVER"));
}

TEST(DefaultRecords, DimStyleDiffersFromTheHeader) {
    auto d = DimStyle::make("");
    EXPECT_EQ(d.name, "");
    EXPECT_EQ(d.style_name, "Standard");
    HeaderVariables h;
    struct Case {
        const char* what;
        double style, header;
    } cases[] = {{"DIMEXO", d.dimexo, 0.625}, {"DIMDLI", d.dimdli, 3.75}, {"DIMEXE", d.dimexe, 1.25},
                 {"DIMGAP", d.dimgap, 0.625}, {"DIMTAD", double(d.dimtad), 1}, {"DIMZIN", double(d.dimzin), 8},
                 {"DIMDEC", double(d.dimdec), 2}, {"DIMTDEC", double(d.dimtdec), 2}, {"DIMALTD", double(d.dimaltd), 3},
                 {"DIMALTTD", double(d.dimalttd), 3}, {"DIMTZIN", double(d.dimtzin), 8},
                 {"DIMTOLJ", double(d.dimtolj), 0}, {"DIMASZ", d.dimasz, h.dimasz}, {"DIMTXT", d.dimtxt, h.dimtxt},
                 {"DIMCEN", d.dimcen, h.dimcen}, {"DIMJOGANG", d.dimjogang, 0.7853981633974483}};
    for (const auto& c : cases) EXPECT_EQ(c.style, c.header) << c.what;
    EXPECT_TRUE(d.dimsah);
    EXPECT_FALSE(h.dimsah);
    EXPECT_EQ(d.dimpost, "<>");
    EXPECT_EQ(d.dimdsep, 46);
    EXPECT_EQ(d.dimlwd, -2);
}

TEST(DefaultRecords, OtherKinds) {
    auto layer = Layer::make("Walls");
    EXPECT_EQ(layer.color, Color::index(7));
    EXPECT_EQ(layer.line_type, "Continuous");
    EXPECT_TRUE(layer.plot);
    EXPECT_EQ(layer.line_weight, LineWeight::standard());
    EXPECT_EQ(layer.handle, Handle());

    auto vport = VPort::make("*Active");
    EXPECT_EQ(vport.upper_right, (Point2{1, 1}));
    EXPECT_EQ(vport.grid_spacing, (Point2{10, 10}));
    EXPECT_EQ(vport.circle_sides, 100);
    EXPECT_EQ(vport.ucs_icon, 3);
    EXPECT_EQ(vport.ambient_color, Color::index(250));
    EXPECT_EQ(vport.height, 10.0);

    auto view = View::make("V");
    EXPECT_EQ(view.height, 1.0);
    EXPECT_EQ(view.direction, (Vector3{0, 0, 1}));
    EXPECT_EQ(view.lens_length, 50.0);
    EXPECT_TRUE(view.default_lighting_on);

    auto style = TextStyle::make("Standard");
    EXPECT_EQ(style.font_file, "txt");
    EXPECT_EQ(style.last_height, 2.5);
    EXPECT_EQ(style.font_flags, 34);
    EXPECT_EQ(LineType::make("Continuous", "Solid line").alignment, 'A');
    EXPECT_EQ(VxTableRecord::make("X"), VxTableRecord::make("X"));
}

}  // namespace
}  // namespace dravix
