// A whole DXF file for the read of kept records, assembled from section texts,
// and the drawing the DXF reader would have built from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_raw/read.hpp"
#include "raw_fixture.hpp"

namespace raw_test {

struct File {
    std::string header, classes, tables, blocks, entities, objects, data_store;
};

inline std::string section(const std::string& name, const std::string& body) {
    return "0 SECTION\n2 " + name + "\n" + body + "0 ENDSEC\n";
}

inline std::string text(const File& f) {
    std::string out;
    if (!f.header.empty()) out += section("HEADER", f.header);
    if (!f.classes.empty()) out += section("CLASSES", f.classes);
    if (!f.tables.empty()) out += section("TABLES", f.tables);
    if (!f.blocks.empty()) out += section("BLOCKS", f.blocks);
    if (!f.entities.empty()) out += section("ENTITIES", f.entities);
    if (!f.objects.empty()) out += section("OBJECTS", f.objects);
    if (!f.data_store.empty()) out += section("ACDSDATA", f.data_store);
    return out + "0 EOF\n";
}

// Model space: a modelled LINE 20 and an entity of unknown kind 21.
inline quorvane::doc::Drawing drawing() {
    quorvane::doc::Drawing d;
    d.model.push(line(0x20));
    d.model.push(unknown(0x21, "ACME_THING"));
    return d;
}

// The records of that model space, LINE 20 with extension dictionary 30.
inline const std::string kEntities =
    "0 LINE\n5 20\n102 {ACAD_XDICTIONARY\n360 30\n102 }\n330 1F\n100 AcDbEntity\n8 0\n"
    "0 ACME_THING\n5 21\n330 1F\n100 AcDbEntity\n8 0\n";

inline quorvane::doc::Drawing read_file(const File& f, quorvane::doc::Drawing d = drawing()) {
    const Stream s = parse(text(f));
    quorvane::io::dxf_raw::read(s.sections, d);
    return d;
}

inline std::vector<std::uint64_t> kept_handles(const quorvane::doc::Drawing& d) {
    std::vector<std::uint64_t> out;
    for (const auto& o : d.foreign->objects) out.push_back(o.handle.value);
    return out;
}

}  // namespace raw_test
