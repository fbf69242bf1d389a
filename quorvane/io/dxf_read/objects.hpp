// The objects of a DXF file that the drawing model interprets, gathered while
// the OBJECTS sections are walked and applied to the drawing once every other
// section is read: dictionary entries (which give style, group and own-entry
// objects their names), XRECORDs, annotation scales, groups, table and
// multileader styles, dimension associations, the paper views and coordinate
// systems of layouts, draw-order tables and the wipeout frame setting.
//
// Every list and map has a fixed bound, checked before a record is copied, so
// that a hostile file cannot make the collection grow without limit. Kept tags
// are views into the file's tag list, which outlives the collection: the
// collection lives for one read and is emptied when it is applied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "quorvane/doc/styles/anno_scale.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/geom/vec.hpp"
#include "quorvane/io/dxf_read/layouts.hpp"

namespace quorvane::io::dxf_read {
struct ReadContext;
}

namespace quorvane::io::dxf_read::objects {

using Tags = std::span<const ostrel::dxf::Tag>;

inline constexpr std::size_t MAX_ITEMS = 1'000'000;
inline constexpr std::size_t MAX_SCALES = 1'000;

// (handle text, the record's tags).
using Kept = std::pair<std::string, Tags>;

struct LayoutView {
    std::string layout;
    geom::Vec2 center;
    double height = 0.0;

    bool operator==(const LayoutView&) const = default;
};

struct LayoutUcs {
    std::string layout;
    geom::Vec3 origin;
    geom::Vec3 x_axis;
    geom::Vec3 y_axis;
    // The UCS record the layout names, as upper-case handle text.
    std::optional<std::string> ucs;

    bool operator==(const LayoutUcs&) const = default;
};

struct Objects {
    std::optional<std::int64_t> wipeout_frame;
    // Entry handle text to the name the last dictionary listing it gives.
    std::map<std::string, std::string, std::less<>> entry_names;
    // (dictionary handle text, entry handle text) in file order, repeats kept.
    std::vector<std::pair<std::string, std::string>> dict_links;
    std::map<std::string, Tags, std::less<>> xrecords;
    // Each XRECORD handle text where it first appeared.
    std::vector<std::string> xrecord_order;
    std::vector<doc::AnnoScale> scales;
    std::vector<Kept> groups;
    std::vector<Kept> table_styles;
    std::vector<Kept> mleader_styles;
    std::vector<Tags> dim_assocs;
    std::vector<LayoutView> layout_views;
    std::vector<LayoutUcs> layout_ucs;
    std::vector<document::SortTable> sort_tables;

    // Keeps what the later steps need of one record; never fails.
    void add(std::string_view type, Tags tags);

    // The joined text of the XRECORD filed under an own entry name; none when
    // no entry has the name or its XRECORD is missing.
    std::optional<std::string> xrecord_text(std::string_view entry_name) const;

    // Applies the collection to the drawing, then empties it.
    void apply(doc::Drawing& drawing, const ReadContext& rx);
};

// Trimmed, upper-cased text: how handles are kept and compared.
std::string handle_text(const ostrel::dxf::Tag& tag);

// The owner handle text of an object (the first 330 outside application
// groups, before any subclass marker); none without one.
std::optional<std::string> owner(Tags tags);

}  // namespace quorvane::io::dxf_read::objects
