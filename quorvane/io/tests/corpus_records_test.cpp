// Real files compared on their records: every sample DXF file is read and
// written as release 2018 text, release 2000 text and release 2018 binary,
// and the written file's tags are compared with the original's: entities by
// type, the names of the tables, blocks and layouts, and the blocks that
// records name. A second save from the drawing read back gives the same bytes.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/base/ascii.hpp"
#include "ostrel/dxf/dxf_error.hpp"
#include "ostrel/dxf/reader.hpp"
#include "ostrel/dxf/slices.hpp"
#include "quorvane/io/tests/round_trip_compare.hpp"
#include "corpus_forms.hpp"

namespace quorvane::io {
namespace {

using ostrel::dxf::RecordRef;
using ostrel::dxf::Tag;

// What the comparison looks at in one file.
struct Census {
    std::map<std::string, std::size_t> entities;         // by record type
    std::map<std::string, std::set<std::string>> names;  // by kind: "layers", "blocks" ...
    std::map<std::string, std::size_t> references;       // "INSERT -> name": how many records name it
};

// The first value of a group outside the application groups, from `from` on.
std::optional<std::string> first(const RecordRef& r, std::int32_t code, std::size_t from = 0) {
    bool in_app = false;
    for (std::size_t k = std::max<std::size_t>(from, 1); k < r.tags.size(); ++k) {
        const Tag& t = r.tags[k];
        if (t.code == 102) {
            in_app = t.text().starts_with("{");
            continue;
        }
        if (!in_app && t.code == code) return t.str();
    }
    return std::nullopt;
}

// Names match ignoring ASCII case, as a file's readers match them.
std::string name_of(const RecordRef& r, std::int32_t code, std::size_t from = 0) {
    return ostrel::base::to_ascii_upper(first(r, code, from).value_or(""));
}

// The blocks of the second and further paper spaces are numbered by the
// writer in layout order; the layouts are compared by name instead.
bool layout_block(std::string_view upper_name) {
    constexpr std::string_view paper = "*PAPER_SPACE";
    if (!upper_name.starts_with(paper) || upper_name.size() == paper.size()) return false;
    return std::ranges::all_of(upper_name.substr(paper.size()), ostrel::base::is_ascii_digit);
}

std::size_t subclass_at(const RecordRef& r, std::string_view marker) {
    for (std::size_t k = 0; k < r.tags.size(); ++k)
        if (r.tags[k].code == 100 && r.tags[k].text() == marker) return k;
    return r.tags.size();
}

// A polyline comes back as a lightweight one where that keeps it whole, and
// the vertex and sequence-end records belong to their polyline or reference.
std::optional<std::string> counted_type(std::string_view type) {
    if (type == "VERTEX" || type == "SEQEND") return std::nullopt;
    if (type == "LWPOLYLINE") return "POLYLINE";
    return std::string(type);
}

void count_entity(Census& c, const RecordRef& r) {
    const auto type = counted_type(r.name);
    if (!type) return;
    ++c.entities[*type];
    if (*type == "INSERT" || *type == "DIMENSION" || *type == "ACAD_TABLE") {
        if (first(r, 2)) ++c.references[*type + " -> " + name_of(r, 2)];
    }
}

const std::map<std::string_view, std::string_view>& table_kinds() {
    static const std::map<std::string_view, std::string_view> kinds{
        {"LAYER", "layers"}, {"LTYPE", "linetypes"}, {"STYLE", "text styles"}, {"DIMSTYLE", "dimension styles"}};
    return kinds;
}

// A record without a name is one nothing can name.
void add_name(Census& c, std::string_view kind, std::string name) {
    if (!name.empty()) c.names[std::string(kind)].insert(std::move(name));
}

std::expected<Census, std::string> census(const std::string& bytes) {
    const auto tags = ostrel::dxf::parse_with_limit(corpus::as_bytes(bytes), ostrel::dxf::max_tags());
    if (!tags) return std::unexpected(tags.error().message());
    Census c;
    for (const auto& section : ostrel::dxf::section_slices(tags->tags())) {
        for (const RecordRef& r : ostrel::dxf::record_slices(section.tags)) {
            if (section.name == "TABLES") {
                const auto kind = table_kinds().find(r.name);
                if (kind != table_kinds().end()) add_name(c, kind->second, name_of(r, 2));
            } else if (section.name == "BLOCKS") {
                if (r.name == "BLOCK") {
                    if (!layout_block(name_of(r, 2))) add_name(c, "blocks", name_of(r, 2));
                } else if (r.name != "ENDBLK") {
                    count_entity(c, r);
                }
            } else if (section.name == "ENTITIES") {
                count_entity(c, r);
            } else if (section.name == "OBJECTS" && r.name == "LAYOUT") {
                add_name(c, "layouts", name_of(r, 1, subclass_at(r, "AcDbLayout")));
            }
        }
    }
    return c;
}

struct Difference {
    std::string key;
    std::string detail;
};

template <class Map>
void counts_apart(const Map& a, const Map& b, std::string_view prefix, std::vector<Difference>& out) {
    std::set<std::string> keys;
    for (const auto& [k, n] : a) keys.insert(k);
    for (const auto& [k, n] : b) keys.insert(k);
    for (const std::string& k : keys) {
        const auto ia = a.find(k), ib = b.find(k);
        const std::size_t na = ia == a.end() ? 0 : ia->second, nb = ib == b.end() ? 0 : ib->second;
        if (na != nb)
            out.push_back({std::string(prefix) + k,
                           std::to_string(na) + " in the file, " + std::to_string(nb) + " written"});
    }
}

std::string listed(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "'" : ", '") + n + "'";
    return out;
}

std::vector<Difference> differences(const Census& a, const Census& b) {
    std::vector<Difference> out;
    counts_apart(a.entities, b.entities, "entities ", out);
    std::set<std::string> kinds;
    for (const auto& [k, v] : a.names) kinds.insert(k);
    for (const auto& [k, v] : b.names) kinds.insert(k);
    static const std::set<std::string> none;
    for (const std::string& kind : kinds) {
        const auto ia = a.names.find(kind), ib = b.names.find(kind);
        const auto& na = ia == a.names.end() ? none : ia->second;
        const auto& nb = ib == b.names.end() ? none : ib->second;
        // A save adds the records every file has and those its records use;
        // only a name that goes is a loss.
        std::set<std::string> lost;
        std::ranges::set_difference(na, nb, std::inserter(lost, lost.end()));
        if (!lost.empty()) out.push_back({kind + " lost", listed(lost)});
    }
    counts_apart(a.references, b.references, "reference ", out);
    return out;
}

// A difference that is not mended yet, or cannot be: the file, the start of
// the differences' keys, the forms it shows in (empty: all) and why.
struct Known {
    std::string_view file;
    std::string_view key;
    std::string_view form;
    std::string_view reason;
};

const std::vector<Known>& known() {
    static constexpr std::string_view kLinked =
        "columns kept in MTEXT records of their own are read into their main MText, which is written as one "
        "record with its columns";
    static constexpr std::string_view kDimBlocks =
        "the writer draws dimension blocks anew and leaves out those it counts unused: block-use counting "
        "of dimensions is a writer mend still open";
    static constexpr std::string_view kTableBlock =
        "the writer draws a table's block anew, without the block references of its cells";
    static constexpr std::string_view kNone =
        "an empty block named like the 'none' arrowhead is left out: arrowhead blocks are written only "
        "when a dimension uses them";
    static constexpr std::string_view kHandles =
        "generated records take new handles on each save, as a read raises the handle seed past them";
    static constexpr std::string_view kHeaderOrder =
        "a file without dimension variables gains them on the first save and keeps them in another place "
        "of the header on the second: not found yet";
    static constexpr std::string_view kDimText =
        "$DIMTXSTY is written as the file spelt it and respelt as the style record on the second save";
    static constexpr std::string_view kBits =
        "hatch pattern offsets and clip points come back a unit in the last place off: bit-exact numbers "
        "there are a writer mend still open";
    static const std::vector<Known> list{
        {"features/Minimal_DXF_AC1006.dxf", "second save", "", kHeaderOrder},
        {"features/Minimal_DXF_AC1009.dxf", "second save", "", kHeaderOrder},
        {"features/VP4.dxf", "blocks lost", "", kNone},
        {"features/acad_table_simple.dxf", "second save", "", kHandles},
        {"features/acad_table_with_blk_ref.dxf", "entities INSERT", "", kTableBlock},
        {"features/acad_table_with_blk_ref.dxf", "entities LINE", "", kTableBlock},
        {"features/acad_table_with_blk_ref.dxf", "reference INSERT -> B1", "", kTableBlock},
        {"features/acad_table_with_blk_ref.dxf", "second save", "", kHandles},
        {"features/columns_R2007.dxf", "entities MTEXT", "", kLinked},
        {"features/dimension_in_nested_blocks.dxf", "blocks lost", "", kDimBlocks},
        {"features/dimension_in_nested_blocks.dxf", "entities ", "", kDimBlocks},
        {"features/image/viewports.dxf", "blocks lost", "", kNone},
        {"features/mtext_columns_R2000.dxf", "entities MTEXT", "", kLinked},
        {"features/mtext_columns_R2007.dxf", "entities MTEXT", "", kLinked},
        {"features/multi_insert_with_attribs.dxf", "second save", "", kHandles},
        {"features/text.dxf", "second save", "", kHandles},
        {"features/text_in_viewports.dxf", "blocks lost", "", kNone},
        {"features/text_negative_extrusion.dxf", "second save", "", kHandles},
        {"features/transform_hatch_pattern.dxf", "blocks lost", "", kNone},
        {"features/uncommon.dxf", "blocks lost", "", kDimBlocks},
        {"features/uncommon.dxf", "entities ARC", "", kDimBlocks},
        {"features/uncommon.dxf", "entities LINE", "", kDimBlocks},
        {"features/uncommon.dxf", "entities MTEXT", "", kDimBlocks},
        {"features/uncommon.dxf", "entities POINT", "", kDimBlocks},
        {"features/uncommon.dxf", "entities SOLID", "", kDimBlocks},
        {"features/uncommon.dxf", "entities LEADER", "R2000", "release 2000 has no MULTILEADER: a multileader is written as a LEADER"},
        {"features/uncommon.dxf", "entities MULTILEADER", "R2000", "release 2000 has no MULTILEADER: a multileader is written as a LEADER"},
        {"features/uncommon.dxf", "second save", "", kHandles},
        {"features/xclip.dxf", "blocks lost", "", kNone},
        {"features/xclip.dxf", "second save", "", kBits},
        {"misc/AC1003_LINE_Example.dxf", "second save", "", kHeaderOrder},
        {"misc/ASCII_R12.dxf", "second save", "", kDimText},
        {"misc/POLI-ALL210_12.DXF", "second save", "", kDimText},
        {"misc/R12_with_trash_beyond_EOF.dxf", "second save", "", kHeaderOrder},
        {"misc/acad_table_with_blk_ref.dxf", "entities INSERT", "", kTableBlock},
        {"misc/acad_table_with_blk_ref.dxf", "entities LINE", "", kTableBlock},
        {"misc/acad_table_with_blk_ref.dxf", "reference INSERT -> B1", "", kTableBlock},
        {"misc/acad_table_with_blk_ref.dxf", "second save", "", kHandles},
        {"misc/bin_dxf_r12.dxf", "second save", "", kDimText},
        {"misc/cc_dxflib.dxf", "second save", "", kHandles},
        {"misc/duplicate_handles.dxf", "entities ", "", kDimBlocks},
        {"misc/duplicate_handles.dxf", "reference DIMENSION", "", kDimBlocks},
        {"misc/duplicate_handles.dxf", "second save", "", kHandles},
        {"misc/empty_handles.dxf", "second save", "", kHeaderOrder},
        {"misc/issue1106.dxf", "second save", "", kDimText},
        {"misc/mtext_columns_R2007.dxf", "entities MTEXT", "", kLinked},
        {"misc/mtext_framed_columns.dxf", "entities MTEXT", "", kLinked},
        {"misc/recover01.dxf", "second save", "", kHeaderOrder},
        {"misc/small_r14.dxf", "second save", "", kDimText},
    };
    return list;
}

bool applies(const Known& k, std::string_view file, std::string_view form) {
    return k.file == file && (k.form.empty() || k.form == form);
}

class CorpusRecords : public testing::TestWithParam<std::string> {};

TEST_P(CorpusRecords, WrittenFilesKeepTheRecordsAndASecondSaveTheBytes) {
    const std::string& name = GetParam();
    const std::string bytes = corpus::file_bytes(corpus::dxf_dir() / name);
    const auto original = census(bytes);
    ASSERT_TRUE(original) << name << ": " << original.error();
    const auto first_read = corpus::read(bytes);
    ASSERT_TRUE(first_read) << name << ": " << first_read.error().message();
    std::set<const Known*> used;
    for (const corpus::Form& form : corpus::kForms) {
        const std::string label = name + " as " + std::string(form.name);
        const std::string once = corpus::written(first_read->drawing, form);
        const auto back = census(once);
        ASSERT_TRUE(back) << label << ": " << back.error();
        std::vector<Difference> found = differences(*original, *back);
        const auto second_read = corpus::read(once);
        ASSERT_TRUE(second_read) << label << ": " << second_read.error().message();
        const std::string twice = corpus::written(second_read->drawing, form);
        if (once != twice) {
            const auto t1 = ostrel::dxf::parse_with_limit(corpus::as_bytes(once), ostrel::dxf::max_tags());
            const auto t2 = ostrel::dxf::parse_with_limit(corpus::as_bytes(twice), ostrel::dxf::max_tags());
            const std::string where = t1 && t2 ? round_trip::first_difference(t1->tags(), t2->tags()) : "";
            found.push_back({"second save", where.empty() ? "only handles differ" : where});
        }
        for (const Difference& d : found) {
            const auto k = std::ranges::find_if(known(), [&](const Known& k) {
                return applies(k, name, form.name) && d.key.starts_with(k.key);
            });
            if (k == known().end()) {
                ADD_FAILURE() << label << ": " << d.key << ": " << d.detail;
            } else {
                used.insert(&*k);
            }
        }
    }
    for (const Known& k : known())
        if (k.file == name && !used.contains(&k))
            ADD_FAILURE() << name << ": the listed difference '" << k.key << "' is gone; remove it from the list";
}

std::string test_name(const testing::TestParamInfo<std::string>& info) {
    std::string out = info.param;
    std::replace_if(out.begin(), out.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return out;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusRecords, testing::ValuesIn(corpus::dxf_files()), test_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusRecords);

TEST(CorpusRecordsFolder, IsThereOnCi) {
    if (!corpus::dxf_files().empty()) return;
    if (corpus::corpus_required()) FAIL() << "The DXF corpus is missing: " << corpus::dxf_dir();
    GTEST_SKIP() << "The DXF corpus is not beside the repository (" << corpus::dxf_dir()
                 << "); the record-level round trip is skipped.";
}

}  // namespace
}  // namespace quorvane::io
