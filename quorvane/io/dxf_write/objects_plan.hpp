// What the write plan hands to the OBJECTS section writer: the handles it
// issued for the standard dictionaries and objects, and the lists of things
// to write with theirs. The plan fills it once every handle is issued (the
// linetype map after the TABLES section is written); the OBJECTS writer only
// reads it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "quorvane/doc/styles/anno_scale.hpp"
#include "quorvane/doc/styles/cellstyle.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/plot/layout.hpp"
#include "quorvane/doc/styles/mleader_style.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_write::sections {

// One of the program's own named entries of the root dictionary, written as
// an XRECORD holding its texts.
struct OwnEntry {
    std::string handle;
    std::string name;
    std::vector<std::string> texts;
};

// A paper-space layout as the driver writes it.
struct PaperLayout {
    std::string block_name;
    std::string block_record;
    const doc::Layout* layout = nullptr;
};

struct ObjectsPlan {
    // Both must be set; they outlive the write.
    const doc::Drawing* drawing = nullptr;
    const ctx::WriteContext* context = nullptr;

    std::string root;
    std::string group_dict;
    std::string layout_dict;
    std::string table_style_dict;
    std::string plot_style_dict;
    std::string scale_dict;
    std::string model_layout;
    std::string model_block_record;

    // In the order the driver writes them.
    std::vector<PaperLayout> paper_layouts;
    // The LAYOUT handles of the paper layouts, same order; may be shorter.
    std::vector<std::string> paper_layout_handles;
    std::vector<OwnEntry> own_entries;
    // Only usable scales, each with its SCALE handle.
    std::vector<std::pair<doc::AnnoScale, std::string>> scales;
    // (plot style name, placeholder handle); the first is the default.
    std::vector<std::pair<std::string, std::string>> plot_style_names;
    // The styles written: the drawing's, or one default "Standard" each when
    // the drawing has none; position i goes with the context's i-th pair.
    std::vector<doc::TableStyle> table_styles;
    std::vector<doc::MLeaderStyle> mleader_styles;
    // Upper-case linetype name -> LTYPE handle, as the TABLES writer made it.
    NameHandles linetypes;
};

}  // namespace quorvane::io::dxf_write::sections
