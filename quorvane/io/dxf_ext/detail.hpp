// Small helpers shared by the extended-data readers and writers: text
// comparison as the file format wants it, and tag building for writers.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "ostrel/dxf/tag.hpp"
#include "ostrel/dxf/tag_list.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::io::dxf_ext::detail {


// The tag's text: a view for text values, else the written-out number kept in `buf`.
std::string_view text_of(const ostrel::dxf::Tag& t, std::string& buf);
// The trimmed text of a tag is exactly `want` (ASCII case counts when `exact`).
bool tag_is(const ostrel::dxf::Tag& t, std::int32_t code, std::string_view want);

inline double finite_or_zero(double v) { return std::isfinite(v) ? v : 0.0; }

inline void push_real(ostrel::dxf::TagList& out, std::int32_t code, double v) {
    out.push(ostrel::dxf::Tag{code, ostrel::dxf::Value::real(finite_or_zero(v))});
}
inline void push_int(ostrel::dxf::TagList& out, std::int32_t code, std::int64_t v) {
    out.push(ostrel::dxf::Tag{code, ostrel::dxf::Value::integer(v)});
}
inline void push_point(ostrel::dxf::TagList& out, std::int32_t code, const geom::Vec3& p) {
    push_real(out, code, p.x);
    push_real(out, code + 10, p.y);
    push_real(out, code + 20, p.z);
}
inline void open_list(ostrel::dxf::TagList& out, std::string_view name) {
    out.push_str(1000, name);
    out.push_str(1002, "{");
}
inline void close_list(ostrel::dxf::TagList& out) { out.push_str(1002, "}"); }

}  // namespace quorvane::io::dxf_ext::detail
