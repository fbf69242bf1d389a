// Shared by the writers of the single tables of the TABLES section: the
// placeholders that wait for text-style handles and the writer of each table.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_write::tables_detail {

// A 340 group of a linetype element written before the text styles.
struct StyleFixup {
    std::optional<std::string> style;
    std::size_t pos = 0;
    bool shape = false;
};

// Reduced into [0, 2pi); 0 when not finite.
double reduce_angle(double radians);

// What a group 1000 of the tables may hold: at most 255 bytes, cut between characters.
std::string_view cut_1000(std::string_view text);

NameHandles ltype_table(TagWriter& w, const doc::Drawing& d, ctx::WriteContext& c, std::vector<StyleFixup>& fixups);
void layer_table(TagWriter& w, const doc::Drawing& d, ctx::WriteContext& c);
// Shape files that linetype shapes name and no text style stands for.
std::vector<std::string> shape_files(const doc::Drawing& d, const std::vector<StyleFixup>& fixups);
// Returns the STYLE handles of the shape-file records by upper-case file name.
NameHandles style_table(TagWriter& w, const doc::Drawing& d, ctx::WriteContext& c, const std::vector<std::string>& shapes);
void fix_styles(TagWriter& w, const doc::Drawing& d, const ctx::WriteContext& c, const std::vector<StyleFixup>& fixups,
                const NameHandles& shape_styles);
void view_table(TagWriter& w, const doc::Drawing& d);
void ucs_table(TagWriter& w, const doc::Drawing& d);
void appid_table(TagWriter& w);

}  // namespace quorvane::io::dxf_write::tables_detail
