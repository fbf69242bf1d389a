// Multileaders in DXF: the MULTILEADER entity, written from and read into
// the model's multileader.
//
// Writing gives the entity's body in one pass. Reading happens in three
// steps because the record names its styles and content block by handle,
// and those targets are read at different times: `read` builds the
// multileader with placeholders, `resolve` settles the text style and the
// content block once the entity exists, and `apply` sets the multileader
// style and the block attributes once the objects are known.
#pragma once

#include <array>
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
#include "ostrel/dxf/tag_list.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/mleader.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::io::dxf_mleader {

// ---- writing ----

// Handles the DXF writer resolved for one multileader, as upper-case hex.
struct Handles {
    std::string style;
    // The text content's style; none without text.
    std::optional<std::string> text_style;
    // The block record the content names; none when the writer has none.
    std::optional<std::string> block;
};

// The body of a MULTILEADER entity, after the subclass marker "AcDbMLeader".
ostrel::dxf::TagList entity_tags(const doc::Drawing& drawing, const doc::MLeader& mleader, const Handles& handles);

// The 4 x 4 placement of the content block, row by row, about the base point
// of the block it names (the origin when the drawing lacks it).
std::array<double, 16> block_transform(const doc::Drawing& drawing, const doc::Insert& insert);

// ---- reading ----

// A point whose coordinates are read one by one.
struct PartPoint {
    std::optional<double> x, y, z;
    // The point with 0 for what was not read.
    geom::Vec3 value() const { return {x.value_or(0.0), y.value_or(0.0), z.value_or(0.0)}; }
};

struct Root {
    PartPoint connection;
    std::optional<double> dogleg;
    std::vector<std::vector<geom::Vec3>> lines;
};

struct Context {
    PartPoint base, text_location, text_direction, block_position, block_scale;
    std::optional<double> text_height, text_rotation, text_width, line_spacing, block_rotation, arrow_size;
    std::optional<std::int64_t> spacing_style, alignment;
    std::optional<bool> text_flag, block_flag;
    std::optional<std::string> contents, text_style, block;
};

// What one record holds.
struct Parsed {
    std::optional<std::int64_t> leader_type, content_type;
    // Shared by the context (174, 175) and the entity level (173, 95).
    std::optional<std::int64_t> left_attach, right_attach;
    std::optional<double> dogleg, arrow_size, block_rotation;
    PartPoint block_scale;
    std::optional<bool> dogleg_flag;
    std::optional<std::string> style, text_style, block;
    // (attribute definition handle, value).
    std::vector<std::pair<std::string, std::string>> attribs;
    Context context;
    std::vector<Root> roots;
};

// What must wait for the OBJECTS section.
struct Pending {
    std::vector<std::pair<std::string, std::string>> attribs;
    std::optional<std::string> style;
    bool operator==(const Pending&) const = default;
};

// Upper-case handle text to name.
using HandleNames = std::map<std::string, std::string, std::less<>>;

// Limits on what one record may hold.
inline constexpr std::size_t MAX_ROOTS = 256;
inline constexpr std::size_t MAX_LINES = 4096;
inline constexpr std::size_t MAX_POINTS = 100'000;
inline constexpr std::size_t MAX_ATTRIBS = 4096;

Parsed parse(std::span<const ostrel::dxf::Tag> tags);
// Never fails; style, text style and block are placeholders until resolved.
doc::MLeader read(std::span<const ostrel::dxf::Tag> tags);
Pending resolve(std::span<const ostrel::dxf::Tag> tags, doc::MLeader& mleader, const HandleNames& text_styles,
                const HandleNames& blocks);
void apply(doc::Drawing& drawing, const std::vector<std::pair<doc::Handle, Pending>>& pending,
           const HandleNames& styles);
// The tag's text trimmed and upper-cased; none for "" and "0".
std::optional<std::string> handle(const ostrel::dxf::Tag& tag);

}  // namespace quorvane::io::dxf_mleader
