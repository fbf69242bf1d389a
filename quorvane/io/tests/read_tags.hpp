// Test fixtures for the entity record readers: DXF records written as
// (group code, text) pairs and parsed the way the ASCII reader types them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ostrel/dxf/reader.hpp"
#include "ostrel/dxf/slices.hpp"
#include "ostrel/dxf/tag_list.hpp"

namespace read_test {

using Pairs = std::vector<std::pair<int, std::string>>;

// Parsed tags keep views into their text, so both live together.
struct Rec {
    std::unique_ptr<std::string> text;
    ostrel::dxf::TagList list;

    // The tags after the record's group 0 (all of them when there is none).
    std::span<const ostrel::dxf::Tag> tags() const {
        auto all = list.tags();
        return (!all.empty() && all.front().code == 0) ? all.subspan(1) : all;
    }
    std::span<const ostrel::dxf::Tag> all() const { return list.tags(); }
    std::vector<ostrel::dxf::RecordRef> records() const {
        const auto all = ostrel::dxf::record_slices(list.tags());
        return {all.begin(), all.end()};
    }
};

inline Rec parse(const Pairs& pairs) {
    Rec r;
    r.text = std::make_unique<std::string>();
    for (const auto& [code, value] : pairs) *r.text += std::to_string(code) + "\n" + value + "\n";
    auto parsed = ostrel::dxf::ascii_tags(*r.text, 10'000'000, pairs.size());
    if (!parsed) {
        ADD_FAILURE() << "fixture does not parse";
        return r;
    }
    r.list = std::move(*parsed);
    return r;
}

// Appends pairs to a fixture list.
inline Pairs operator+(Pairs a, const Pairs& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace read_test
