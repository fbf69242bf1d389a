// Helpers shared by the tests of the image, multiline, table and multileader
// converters: tag lists from DXF text, a trip through written DXF text, and
// small views of tag lists for comparing.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ostrel/dxf/reader.hpp"
#include "ostrel/dxf/tag.hpp"
#include "ostrel/dxf/tag_list.hpp"
#include "ostrel/dxf/writer.hpp"

namespace cplx_test {

using ostrel::dxf::Tag;
using ostrel::dxf::TagList;

// Parsed tags together with the text their values point into.
struct Tags {
    std::unique_ptr<std::string> text;
    TagList list;
    std::span<const Tag> span() const { return list.tags(); }
    operator std::span<const Tag>() const { return list.tags(); }
};

// "code\nvalue\n..." pairs, typed by group code as a file reader types them.
inline Tags parse(std::string text) {
    Tags t{std::make_unique<std::string>(std::move(text)), {}};
    auto r = ostrel::dxf::ascii_tags(*t.text, 10'000'000, 0);
    EXPECT_TRUE(r.has_value());
    if (r) t.list = std::move(*r);
    return t;
}

// Writes the tags as ASCII DXF with escapes (the narrowest text form) and reads them back.
inline Tags reread(std::span<const Tag> tags) {
    return parse(ostrel::dxf::ascii(tags, ostrel::dxf::TextMode::escaped()));
}

// Copies tags into a list that owns their texts.
inline void append(TagList& out, std::span<const Tag> tags) {
    for (const Tag& t : tags) {
        if (t.value.is_text()) out.push_str(t.code, t.text());
        else out.push(t);
    }
}

inline std::vector<std::pair<int, std::string>> pairs(std::span<const Tag> tags) {
    std::vector<std::pair<int, std::string>> out;
    for (const Tag& t : tags) out.emplace_back(t.code, t.str());
    return out;
}

// The values of every tag of a group, as text.
inline std::vector<std::string> values(std::span<const Tag> tags, int code) {
    std::vector<std::string> out;
    for (const Tag& t : tags)
        if (t.code == code) out.push_back(t.str());
    return out;
}

inline std::string first_value(std::span<const Tag> tags, int code) {
    for (const Tag& t : tags)
        if (t.code == code) return t.str();
    return "<none>";
}

}  // namespace cplx_test
