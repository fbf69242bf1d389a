#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/io/dxf_write/classes.hpp"
#include "quorvane/io/tests/ext_tags.hpp"

namespace quorvane::io {
namespace {

using dxf_write::TagWriter;
using ext_test::make_tags;
using ext_test::Pairs;
using ext_test::pairs_of;
using ostrel::dxf::version::Version;

std::vector<std::string> record_names(const doc::Drawing& d, const dxf_write::ctx::WriteContext& c) {
    std::vector<std::string> out;
    for (const auto& row : dxf_write::classes::class_rows(d, c)) out.emplace_back(row.record);
    return out;
}

dxf_write::ctx::WriteContext at(Version release) {
    dxf_write::ctx::WriteContext c;
    c.release = release;
    return c;
}

doc::Entity entity(std::uint64_t handle, doc::EntityKind kind) { return doc::Entity{doc::Handle{handle}, {}, std::move(kind)}; }

TEST(WriteClasses, EmptyDrawingGetsTheAlwaysPresentRowsWithCounts) {
    const doc::Drawing d;
    TagWriter w;
    dxf_write::classes::write_classes(w, d, at(Version::R2018));
    dxf_write::sections::add_class_instance_counts(w.tags, Version::R2018);
    const Pairs out = pairs_of(w.tags);
    ASSERT_EQ(out.size(), 2u + 5 * 8 + 1);
    EXPECT_EQ(Pairs(out.begin(), out.begin() + 10), (Pairs{{0, "SECTION"},
                                                           {2, "CLASSES"},
                                                           {0, "CLASS"},
                                                           {1, "TABLESTYLE"},
                                                           {2, "AcDbTableStyle"},
                                                           {3, "ObjectDBX Classes"},
                                                           {90, "4095"},
                                                           {91, "0"},
                                                           {280, "0"},
                                                           {281, "0"}}));
    EXPECT_EQ(record_names(d, at(Version::R2018)),
              (std::vector<std::string>{"TABLESTYLE", "MLEADERSTYLE", "ACDBDICTIONARYWDFLT", "ACDBPLACEHOLDER", "SCALE"}));
    EXPECT_EQ(out.back(), (Pairs::value_type{0, "ENDSEC"}));
}

TEST(WriteClasses, OptionalRowsFollowTheDrawingAndTheRelease) {
    doc::Drawing d;
    d.model.push(entity(0x30, doc::MLeader{}));
    d.layouts.push_back(doc::Layout::make("Sheet", 1));
    d.layouts.back().paper.push(entity(0x31, doc::Wipeout{}));
    auto block = std::make_shared<doc::Block>(doc::Block::make("SPRING"));
    block->entities.push(entity(0x32, doc::Helix{}));
    d.blocks["SPRING"] = block;

    EXPECT_EQ(record_names(d, at(Version::R2004)),
              (std::vector<std::string>{"TABLESTYLE", "MLEADERSTYLE", "ACDBDICTIONARYWDFLT", "ACDBPLACEHOLDER", "HELIX",
                                        "WIPEOUT", "SCALE"}));
    EXPECT_EQ(record_names(d, at(Version::R2007)),
              (std::vector<std::string>{"TABLESTYLE", "MLEADERSTYLE", "ACDBDICTIONARYWDFLT", "ACDBPLACEHOLDER", "HELIX",
                                        "MULTILEADER", "WIPEOUT", "SCALE"}));

    dxf_write::ctx::WriteContext planned = at(Version::R2000);
    planned.table_blocks[doc::Handle{0x40}] = {"*T1", "41"};
    planned.assoc[doc::Handle{0x42}] = {};
    planned.images.defs.emplace_back();
    EXPECT_EQ(record_names(doc::Drawing{}, planned),
              (std::vector<std::string>{"TABLESTYLE", "MLEADERSTYLE", "ACDBDICTIONARYWDFLT", "ACDBPLACEHOLDER",
                                        "ACAD_TABLE", "DIMASSOC", "IMAGE", "IMAGEDEF", "IMAGEDEF_REACTOR",
                                        "RASTERVARIABLES", "SCALE"}));
    const auto rows = dxf_write::classes::class_rows(doc::Drawing{}, planned);
    EXPECT_EQ(rows[4], (dxf_write::classes::ClassRow{"ACAD_TABLE", "AcDbTable", 1025, true}));
    EXPECT_EQ(rows[8], (dxf_write::classes::ClassRow{"IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", 1, false}));
}

// A finished file in miniature: the program's own rows, two merged rows (one
// with its count placed before its 90, one with no group 1) and records to count.
ostrel::dxf::TagList finished_file() {
    return make_tags({
        {0, "SECTION"}, {2, "CLASSES"},
        {0, "CLASS"}, {1, "TABLESTYLE"}, {2, "AcDbTableStyle"}, {3, "ObjectDBX Classes"}, {90, "4095"},
        {280, "0"}, {281, "0"},
        {0, "CLASS"}, {1, "acad_proxy_entity"}, {2, "AcDbProxyEntity"}, {91, "77"}, {3, "x"}, {90, "1"},
        {91, "5"}, {281, "1"},
        {0, "CLASS"}, {2, "Nameless"}, {90, "0"},
        {0, "CLASS"}, {1, "ODD"}, {2, "NoFlags"},
        {0, "ENDSEC"},
        {0, "SECTION"}, {2, "ENTITIES"},
        {0, "ACAD_PROXY_ENTITY"}, {91, "9"}, {0, "Acad_Proxy_Entity"},
        {0, "ENDSEC"},
        {0, "SECTION"}, {2, "OBJECTS"},
        {0, "TABLESTYLE"}, {5, "A"}, {0, "TABLESTYLE"}, {5, "B"},
        {0, "ENDSEC"}, {0, "EOF"},
    });
}

TEST(WriteClasses, CountPassSetsEachClassRecordsCount) {
    ostrel::dxf::TagList tags = finished_file();
    dxf_write::sections::add_class_instance_counts(tags, Version::R2004);
    const Pairs out = pairs_of(tags);
    const Pairs classes(out.begin() + 2, out.begin() + 28);
    EXPECT_EQ(classes, (Pairs{
                           {0, "CLASS"}, {1, "TABLESTYLE"}, {2, "AcDbTableStyle"}, {3, "ObjectDBX Classes"},
                           {90, "4095"}, {91, "2"}, {280, "0"}, {281, "0"},
                           {0, "CLASS"}, {1, "acad_proxy_entity"}, {2, "AcDbProxyEntity"}, {91, "2"}, {3, "x"},
                           {90, "1"}, {91, "5"}, {281, "1"},
                           {0, "CLASS"}, {2, "Nameless"}, {90, "0"}, {91, "0"},
                           {0, "CLASS"}, {1, "ODD"}, {2, "NoFlags"},
                           {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"},
                       }));
    // Everything outside the CLASS records is as it was.
    const Pairs before = pairs_of(finished_file());
    EXPECT_EQ(Pairs(out.begin() + 28, out.end()), Pairs(before.begin() + 26, before.end()));
    EXPECT_EQ(tags[7].value.kind(), ostrel::dxf::ValueKind::Int);
}

TEST(WriteClasses, CountPassForRelease2000DropsCounts) {
    ostrel::dxf::TagList tags = finished_file();
    dxf_write::sections::add_class_instance_counts(tags, Version::R2000);
    Pairs expected = pairs_of(finished_file());
    std::erase_if(expected, [](const auto& p) { return p == Pairs::value_type{91, "77"} || p == Pairs::value_type{91, "5"}; });
    EXPECT_EQ(pairs_of(tags), expected);  // the proxy entity's own 91 stays
}

}  // namespace
}  // namespace quorvane::io
