// Shared by the record readers of the TABLES section: the state of one pass
// over a section and the reader of each record type.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_read/common.hpp"
#include "quorvane/io/dxf_read/context.hpp"
#include "quorvane/io/dxf_read/name_index.hpp"

namespace quorvane::io::dxf_read::tables {

// A hostile file must not grow a table without bound.
inline constexpr std::size_t MAX_RECORDS = 1'000'000;
inline constexpr std::size_t MAX_TILES = 64;

struct Pass {
    doc::Drawing& d;
    ReadContext& rx;
    // Text style names by handle key of this section alone, for the shapes
    // and texts of linetype elements.
    HandleNames section_styles;
    // Shape files (group 3 of the unnamed STYLE records that stand for them)
    // by handle key of this section, for the shapes of linetype elements.
    HandleNames shape_files;
    NameIndex layers;
    NameIndex text_styles;
    NameIndex linetypes;
    NameIndex dim_styles;
    NameIndex views;
    NameIndex vports;
    NameIndex ucs;
    bool current_vport_seen = false;
    // Parallel to the viewport configurations: the twist of the only tile of
    // a configuration begun in this pass (none for those read before), which
    // decides whether a lone "*Active" tile is worth keeping.
    std::vector<std::optional<double>> first_twist;

    Pass(doc::Drawing& drawing, ReadContext& context);
};

// Replaces the record of the same name in place, or appends it.
template <class V>
void put(std::vector<V>& list, NameIndex& index, V value) {
    if (const auto pos = index.find(value.name)) {
        list[*pos] = std::move(value);
        return;
    }
    index.add(value.name, list.size());
    list.push_back(std::move(value));
}

// The second 1070 of the "AnnotativeData" list is not 0.
bool annotative(Tags record);
// The value of the first group 1000 that is exactly `key`, when another group
// 1000 follows it directly.
std::optional<std::string> keyed(Tags data, std::string_view key);
// The tags before the first group of code 1000 or more.
Tags before_xdata(Tags record);

void layer(Pass& p, const RecordView& t);
void linetype(Pass& p, const RecordView& t);
void text_style(Pass& p, const RecordView& t);
void ucs(Pass& p, const RecordView& t);
void dim_style(Pass& p, const RecordView& t);
// A VIEW record as read; the layout names the paper space a view belongs to.
struct ViewRead {
    doc::NamedView view;
    std::optional<std::string> layout;
};
std::optional<ViewRead> read_view(const RecordView& t);
void view(Pass& p, const RecordView& t);

// One tile of a VPORT record as read, with what the tile keeps besides its
// corners and view.
struct TileRead {
    std::string name;
    doc::VportTile tile;
    double aspect = 0.0;
    double twist = 0.0;
};
// The twist of a group in degrees as radians in [0, 2pi); 0 when absent.
double twist_of(const RecordView& t, std::int32_t code);
std::optional<TileRead> read_tile(const RecordView& t);
void vport(Pass& p, const RecordView& t);
void vport_record(doc::Drawing& d, const RecordView& t, bool current, NameIndex& configs,
                  std::vector<std::optional<double>>* first_twist);
void prune_vports(Pass& p);

}  // namespace quorvane::io::dxf_read::tables
