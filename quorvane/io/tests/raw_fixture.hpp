// Test fixtures for the kept-record layer: DXF text written one group per line
// ("code value", the value verbatim after the first blank), parsed by the ASCII
// reader into tags, plus a small hand-built drawing.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/dxf/reader.hpp"
#include "ostrel/dxf/slices.hpp"
#include "ostrel/dxf/tag_list.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/line.hpp"
#include "quorvane/doc/entities/unknown.hpp"

namespace raw_test {

// Parsed tags are views into their text, so both live together.
struct Stream {
    std::unique_ptr<std::string> text;
    ostrel::dxf::TagList list;
    std::vector<ostrel::dxf::SectionRef> sections;

    std::span<const ostrel::dxf::Tag> tags() const { return list.tags(); }
};

// "0 SECTION\n2 OBJECTS\n..." -> tags; a line without a blank has an empty value.
inline Stream parse(std::string_view groups) {
    Stream s;
    s.text = std::make_unique<std::string>();
    std::size_t pairs = 0;
    while (!groups.empty()) {
        const std::size_t nl = groups.find('\n');
        std::string_view line = groups.substr(0, nl);
        groups = nl == std::string_view::npos ? std::string_view{} : groups.substr(nl + 1);
        if (line.empty()) continue;
        const std::size_t blank = line.find(' ');
        const std::string_view code = line.substr(0, blank);
        const std::string_view value = blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
        *s.text += std::string(code) + "\n" + std::string(value) + "\n";
        ++pairs;
    }
    if (pairs == 0) return s;  // the reader refuses a file without tags
    auto parsed = ostrel::dxf::ascii_tags(*s.text, 10'000'000, pairs);
    if (!parsed) {
        ADD_FAILURE() << "fixture does not parse";
        return s;
    }
    s.list = std::move(*parsed);
    s.sections = ostrel::dxf::section_slices(s.list.tags());
    return s;
}

// The body of a record: the tags after a leading group 0.
inline std::span<const ostrel::dxf::Tag> body(const Stream& s) {
    auto all = s.tags();
    return (!all.empty() && all.front().code == 0) ? all.subspan(1) : all;
}

inline quorvane::doc::Entity line(std::uint64_t handle) {
    return quorvane::doc::Entity{quorvane::doc::Handle{handle}, quorvane::doc::Common{}, quorvane::doc::Line{}};
}

inline quorvane::doc::Entity unknown(std::uint64_t handle, std::string type,
                                     std::vector<quorvane::doc::RawTag> tags = {}) {
    return quorvane::doc::Entity{quorvane::doc::Handle{handle}, quorvane::doc::Common{},
                                 quorvane::doc::Unknown{std::move(type), std::move(tags)}};
}

}  // namespace raw_test
