// Keeping what older releases cannot hold of table styles and visual styles.
// Before a DWG write for an older release, the stores put a table style's cell
// style map (and, before 2007, its row data types and formats) and a visual
// style's extended properties into records of the style's extension dictionary;
// after every read, the restores bring them back into styles that came without
// them. Neither side reports anything: what does not fit is skipped.
#pragma once

#include <string_view>

namespace dravix {

class CadDocument;

inline constexpr std::string_view CELL_STYLE_MAP_KEY = "ACAD_ROUNDTRIP_2008_TABLESTYLE_CELLSTYLEMAP";
inline constexpr std::string_view ROUNDTRIP_XRECORD = "ACAD_XREC_ROUNDTRIP";
inline constexpr std::string_view PRE2007_TABLE_STYLE_MARKER = "ACAD_ROUNDTRIP_PRE2007_TABLESTYLE";

// For a document whose release is 2007 or earlier; handles in ascending style order.
void store_table_style_roundtrip(CadDocument& doc);
void restore_table_style_roundtrip(CadDocument& doc);

// For a document whose release is 2004 or 2007.
void store_visual_style_roundtrip(CadDocument& doc);
void restore_visual_style_roundtrip(CadDocument& doc);

}  // namespace dravix
