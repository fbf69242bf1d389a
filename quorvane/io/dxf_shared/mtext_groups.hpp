// The DXF-level rules that MText and single-line text readers and writers
// share: the caret escapes by which DXF text values carry tabs, line breaks
// and carets, and the column groups of MTEXT records in both the older group
// form and the embedded-object form of release 2018.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "ostrel/dxf/tag_list.hpp"
#include "quorvane/doc/entities/mtext.hpp"
#include "quorvane/io/dxf_shared/record_view.hpp"

namespace quorvane::io::dxf_shared::mtext_groups {

using ostrel::dxf::Tag;

// MText contents escaped for a DXF text group (tabs, line feeds and carets
// escaped; other control characters dropped).
std::string encode_contents(std::string_view contents);
// One line of single-line text escaped for a DXF text group.
std::string encode_line(std::string_view line);
// Caret escapes resolved; "^J" is a line feed only when `newline` is set.
std::string decode(std::string_view value, bool newline);
std::string decode_line(std::string_view value);

using LineFn = std::string (*)(std::string_view);
// Applies a line function to the text groups of TEXT, ATTRIB, ATTDEF and
// DIMENSION records (code 1, and 3 for ATTDEF) before the first group 101.
// New texts are kept in `store`.
void map_text_groups(std::string_view type, std::vector<Tag>& groups, ostrel::base::TextArena& store, LineFn fn);

// The column groups of an MText; empty when it has no columns.
std::vector<Tag> column_tags(const doc::MText& mtext, bool embedded);
// The column settings of an MTEXT record with the column width found beside them.
std::optional<std::pair<doc::MTextColumns, double>> read_columns(Tags tags);
// The column heights of the embedded-object form (group 46 after the group 101),
// at most `max_count` of them.
std::vector<double> read_embedded_columns(Tags tags, std::size_t max_count);

}  // namespace quorvane::io::dxf_shared::mtext_groups
