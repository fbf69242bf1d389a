// Small shared pieces of the converters for images, multilines, tables and
// multileaders: appending typed tags with the writer's number rules, the text
// forms of handles and names those records compare by, and the DXF colour
// numbers. The converters hand their tags to the DXF writer as tag lists
// that own their texts.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ostrel/dxf/tag.hpp"
#include "ostrel/dxf/tag_list.hpp"
#include "quorvane/color/color.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::io::cplx {

// Upper-case hexadecimal without leading zeros.
std::string hex(std::uint64_t v);

// A real that is NaN or infinite is written as 0.0.
void put_real(ostrel::dxf::TagList& out, std::int32_t code, double v);
void put_int(ostrel::dxf::TagList& out, std::int32_t code, std::int64_t v);
void put_str(ostrel::dxf::TagList& out, std::int32_t code, std::string_view text);
// Codes c, c + 10 and c + 20.
void put_point(ostrel::dxf::TagList& out, std::int32_t code, geom::Vec3 p);
void put_point(ostrel::dxf::TagList& out, std::int32_t code, geom::Vec2 p);

// ByBlock 0, an index its number, a true colour the nearest index, ByLayer 256.
std::int64_t color_number(const color::Color& c);
// 0 ByBlock, 1 to 255 that index, anything else ByLayer.
color::Color color_from_number(std::int64_t n);

// The first tag of a group in the tags, or nullptr.
// The tags from the first 100 that reads exactly `subclass`, else all of them.
std::span<const ostrel::dxf::Tag> from_subclass(std::span<const ostrel::dxf::Tag> tags, std::string_view subclass);

}  // namespace quorvane::io::cplx
