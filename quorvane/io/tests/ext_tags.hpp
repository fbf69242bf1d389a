// Tag lists for the extension-data tests, written as (code, text) pairs. The
// value kind follows the group code, as a file reader would give it.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "ostrel/dxf/tag_list.hpp"

namespace quorvane::io::ext_test {

using Pairs = std::vector<std::pair<int, std::string>>;

inline ostrel::dxf::TagList make_tags(const Pairs& pairs) {
    using ostrel::dxf::GroupClass;
    ostrel::dxf::TagList out;
    for (const auto& [code, text] : pairs) {
        const GroupClass c = ostrel::dxf::group_class(code);
        if (c == GroupClass::Real) {
            out.push(ostrel::dxf::Tag{code, ostrel::dxf::Value::real(std::stod(text))});
        } else if (ostrel::dxf::is_integer_class(c)) {
            out.push(ostrel::dxf::Tag{code, ostrel::dxf::Value::integer(std::stoll(text))});
        } else {
            out.push_str(code, text);
        }
    }
    return out;
}

// The tags as (code, text) pairs, numbers in their DXF text form.
inline Pairs pairs_of(std::span<const ostrel::dxf::Tag> tags) {
    Pairs out;
    for (const auto& t : tags) out.emplace_back(t.code, t.str());
    return out;
}

// A record of some object followed by one "QUORVANE" block holding `body`.
inline ostrel::dxf::TagList own_record(std::span<const ostrel::dxf::Tag> body) {
    ostrel::dxf::TagList out;
    out.push_str(0, "DIMENSION");
    out.push_str(5, "2A");
    out.push_str(1001, "QUORVANE");
    for (const auto& t : body) {
        if (t.value.is_text()) {
            out.push_str(t.code, t.text());
        } else {
            out.push(t);
        }
    }
    return out;
}

}  // namespace quorvane::io::ext_test
