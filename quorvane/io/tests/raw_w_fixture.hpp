// Helpers for the tests of writing kept records back: a written stream in the
// "code value" line form of raw_fixture.hpp, its dump in the same form, and a
// small written file to merge into.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "ostrel/dxf/tag_list.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/store/foreign.hpp"
#include "raw_fixture.hpp"

namespace raw_w_test {

// "code value" per line, as raw_test::parse reads it.
inline std::string dump(std::span<const ostrel::dxf::Tag> tags) {
    std::string out;
    for (const auto& t : tags) out += std::to_string(t.code) + " " + t.str() + "\n";
    return out;
}

// The part of `text` from the line `from` up to (not including) the line `to`.
inline std::string between(const std::string& text, std::string_view from, std::string_view to) {
    const std::size_t a = text.find(from);
    if (a == std::string::npos) return {};
    const std::size_t b = text.find(to, a + from.size());
    return text.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

inline std::size_t count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

inline const char* const kHeader =
    "0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1032\n9 $HANDSEED\n5 100\n0 ENDSEC\n";

inline const char* const kTables =
    "0 SECTION\n2 TABLES\n"
    "0 TABLE\n2 APPID\n5 9\n330 0\n100 AcDbSymbolTable\n70 1\n"
    "0 APPID\n5 12\n330 9\n100 AcDbSymbolTableRecord\n100 AcDbRegAppTableRecord\n2 ACAD\n70 0\n"
    "0 ENDTAB\n"
    "0 TABLE\n2 LAYER\n5 2\n330 0\n100 AcDbSymbolTable\n70 2\n"
    "0 LAYER\n5 10\n330 2\n100 AcDbSymbolTableRecord\n100 AcDbLayerTableRecord\n2 Walls\n70 0\n"
    "0 LAYER\n5 11\n330 2\n100 AcDbSymbolTableRecord\n100 AcDbLayerTableRecord\n2  walls \n70 0\n"
    "0 ENDTAB\n"
    "0 TABLE\n2 BLOCK_RECORD\n5 1\n330 0\n100 AcDbSymbolTable\n70 3\n"
    "0 BLOCK_RECORD\n5 1F\n330 1\n100 AcDbSymbolTableRecord\n100 AcDbBlockTableRecord\n2 *Model_Space\n"
    "0 BLOCK_RECORD\n5 1B\n330 1\n100 AcDbSymbolTableRecord\n100 AcDbBlockTableRecord\n2 *Paper_Space\n"
    "0 BLOCK_RECORD\n5 1E\n330 1\n100 AcDbSymbolTableRecord\n100 AcDbBlockTableRecord\n2 DOOR\n"
    "0 ENDTAB\n"
    "0 ENDSEC\n";

inline const char* const kBlocks =
    "0 SECTION\n2 BLOCKS\n"
    "0 BLOCK\n5 20\n330 1F\n100 AcDbEntity\n8 0\n100 AcDbBlockBegin\n2 *Model_Space\n"
    "0 ENDBLK\n5 21\n330 1F\n100 AcDbEntity\n8 0\n100 AcDbBlockEnd\n"
    "0 BLOCK\n5 1C\n330 1B\n100 AcDbEntity\n8 0\n100 AcDbBlockBegin\n2 *Paper_Space\n"
    "0 ENDBLK\n5 1D\n330 1B\n100 AcDbEntity\n8 0\n100 AcDbBlockEnd\n"
    "0 BLOCK\n5 22\n330 1E\n100 AcDbEntity\n8 0\n100 AcDbBlockBegin\n2 DOOR\n"
    "0 LINE\n5 60\n330 1E\n100 AcDbEntity\n8 0\n100 AcDbLine\n"
    "0 ENDBLK\n5 23\n330 1E\n100 AcDbEntity\n8 0\n100 AcDbBlockEnd\n"
    "0 ENDSEC\n";

inline const char* const kObjects =
    "0 SECTION\n2 OBJECTS\n"
    "0 DICTIONARY\n5 C\n330 0\n100 AcDbDictionary\n3 ACAD_GROUP\n350 D\n"
    "0 DICTIONARY\n5 D\n330 C\n100 AcDbDictionary\n"
    "0 ENDSEC\n0 EOF\n";

// A written file whose ENTITIES section holds `entities` (whole records).
inline std::string written(std::string_view entities) {
    return std::string(kHeader) + kTables + kBlocks + "0 SECTION\n2 ENTITIES\n" + std::string(entities) +
           "0 ENDSEC\n" + kObjects;
}

inline std::string line_record(std::string_view handle, std::string_view owner = "1F") {
    return "0 LINE\n5 " + std::string(handle) + "\n330 " + std::string(owner) +
           "\n100 AcDbEntity\n8 0\n100 AcDbLine\n";
}

// A bare drawing without its default layouts, so that tests choose the spaces.
inline quorvane::doc::Drawing bare() {
    quorvane::doc::Drawing d = quorvane::doc::Drawing::bare();
    d.layouts.clear();
    return d;
}

inline quorvane::doc::Foreign& store_of(quorvane::doc::Drawing& d) {
    auto store = std::make_shared<quorvane::doc::Foreign>(*d.foreign);
    d.foreign = store;
    return *store;
}

inline std::vector<quorvane::doc::RawTag> raw(std::string_view groups) {
    std::vector<quorvane::doc::RawTag> out;
    const raw_test::Stream s = raw_test::parse(groups);
    for (const auto& t : s.tags()) out.push_back({t.code, t.str()});
    return out;
}

}  // namespace raw_w_test
