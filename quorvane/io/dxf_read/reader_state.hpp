// What the entity readers note for the whole-file reader while the blocks and
// entities sections are read, and the handle lookups they read through. The
// whole-file reader owns one of these per read and uses its lists once the
// OBJECTS section is known.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "quorvane/doc/store/handle.hpp"
#include "quorvane/io/dxf_mleader/mleader.hpp"

namespace quorvane::io::dxf_read {

// Handle text in ASCII upper case to a name.
using HandleNames = std::map<std::string, std::string, std::less<>>;

struct ReaderState {
    // Block names in ASCII upper case used by block references and multileaders.
    std::set<std::string, std::less<>> referenced_blocks;
    // Block names in ASCII upper case of table entities.
    std::set<std::string, std::less<>> table_blocks;
    // (table entity, table-style handle text in upper case; empty when none).
    std::vector<std::pair<doc::Handle, std::string>> pending_table_styles;
    std::vector<std::pair<doc::Handle, dxf_mleader::Pending>> pending_mleaders;

    HandleNames text_styles;
    HandleNames blocks;
    HandleNames linetypes;
    HandleNames layers;
    // Plot-style handles to names, built once per file before any entity.
    HandleNames plot_styles;
};

}  // namespace quorvane::io::dxf_read
