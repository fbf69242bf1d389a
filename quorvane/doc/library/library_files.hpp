// Linetypes and hatch patterns from a user's .lin and .pat files. The files are
// read by the DXF module's parsers, which never fail: what they cannot use they
// leave out with a warning. Here their definitions become records, in file
// order, with the warnings passed through as they are. File values are taken
// as written: no unit conversion is applied.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ostrel/linpat/lin_pat.hpp"
#include "quorvane/doc/styles/linetype.hpp"
#include "quorvane/doc/entities/pattern_line.hpp"

namespace quorvane::doc::library::files {

// A pattern read from a .pat file; its lines carry angles in degrees.
struct UserPattern {
    std::string name;
    std::string description;
    std::vector<PatternLine> lines;

    bool operator==(const UserPattern&) const = default;
};

struct LinFile {
    std::vector<Linetype> linetypes;
    std::vector<std::string> warnings;
};

struct PatFile {
    std::vector<UserPattern> patterns;
    std::vector<std::string> warnings;
};

// Reads and converts the text of a file.
LinFile parse_lin(std::string_view text);
PatFile parse_pat(std::string_view text);

// The conversions `parse_lin` and `parse_pat` apply to the parsers' results.
LinFile linetypes_from(ostrel::linpat::Parsed<ostrel::linpat::LinDefinition> parsed);
PatFile patterns_from(ostrel::linpat::Parsed<ostrel::linpat::PatDefinition> parsed);

}  // namespace quorvane::doc::library::files
