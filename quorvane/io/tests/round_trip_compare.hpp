// Comparing what a write and a read back give: tag lists pair by pair, and
// drawings part by part, each failure naming the first place they part.
#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ostrel/dxf/tag.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/array.hpp"
#include "quorvane/doc/drawing.hpp"

namespace round_trip {

using namespace quorvane;

// Groups whose values are handles.
inline bool handle_code(std::int32_t code) {
    return code == 5 || code == 105 || (code >= 320 && code <= 369) || (code >= 390 && code <= 399) ||
           code == 480 || code == 481 || code == 1005;
}

inline bool hex_text(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// Empty when equal; else where the lists first differ, with a little context.
// Handles may differ between two writes (a read raises the seed past the
// handles the writer generated), so handle values need only correspond one
// to one, consistently through the whole list.
inline std::string first_difference(std::span<const ostrel::dxf::Tag> a, std::span<const ostrel::dxf::Tag> b) {
    std::map<std::string, std::string> forward, backward;
    auto same_handle = [&](const std::string& x, const std::string& y) {
        if (x == "0" || y == "0") return x == y;
        const auto [f, f_new] = forward.emplace(x, y);
        const auto [r, r_new] = backward.emplace(y, x);
        return f->second == y && r->second == x;
    };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i].code == b[i].code && a[i].str() == b[i].str()) continue;
        if (a[i].code == b[i].code && handle_code(a[i].code) && same_handle(a[i].str(), b[i].str())) continue;
        // The program's stored handle seed is a handle-like text of group 1.
        if (a[i].code == 1 && b[i].code == 1 && hex_text(a[i].str()) && hex_text(b[i].str()) &&
            same_handle(a[i].str(), b[i].str()))
            continue;
        std::string where = "tag " + std::to_string(i) + ": ";
        where += std::to_string(a[i].code) + " '" + a[i].str() + "' vs " + std::to_string(b[i].code) + " '" +
                 b[i].str() + "'; before it:";
        for (std::size_t k = i > 6 ? i - 6 : 0; k < i; ++k) where += " " + std::to_string(a[k].code) + "=" + a[k].str();
        return where;
    }
    if (a.size() != b.size()) return "lengths " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
    return {};
}

inline std::vector<doc::Entity> entities(const doc::EntityStore& store) {
    std::vector<doc::Entity> out;
    for (const doc::Entity& e : store.iter()) out.push_back(e);
    return out;
}

inline void expect_same_store(const doc::EntityStore& a, const doc::EntityStore& b, const std::string& where) {
    const auto ea = entities(a), eb = entities(b);
    ASSERT_EQ(ea.size(), eb.size()) << where;
    for (std::size_t i = 0; i < ea.size(); ++i) {
        EXPECT_EQ(ea[i].handle, eb[i].handle) << where << " entity " << i;
        EXPECT_TRUE(ea[i].common == eb[i].common) << where << " entity " << ea[i].handle.hex() << " common";
        EXPECT_TRUE(ea[i].kind == eb[i].kind) << where << " entity " << ea[i].handle.hex() << ":\n"
                                              << record::write_text(ea[i].kind) << "\n"
                                              << record::write_text(eb[i].kind);
    }
}

// The parts of a drawing a file carries.
inline void expect_same_drawing(const doc::Drawing& a, const doc::Drawing& b, const std::string& label) {
    EXPECT_EQ(record::write_text(a.layers), record::write_text(b.layers)) << label;
    EXPECT_TRUE(a.linetypes == b.linetypes) << label << " linetypes";
    EXPECT_EQ(record::write_text(a.text_styles), record::write_text(b.text_styles)) << label;
    EXPECT_TRUE(a.dim_styles == b.dim_styles) << label << " dimension styles";
    EXPECT_TRUE(a.table_styles == b.table_styles) << label << " table styles";
    EXPECT_TRUE(a.mleader_styles == b.mleader_styles) << label << " multileader styles";
    EXPECT_TRUE(a.mline_styles == b.mline_styles) << label << " multiline styles";
    EXPECT_TRUE(a.layer_states == b.layer_states) << label << " layer states";
    EXPECT_TRUE(a.groups == b.groups) << label << " groups";
    expect_same_store(a.model, b.model, label + " model space");
    ASSERT_EQ(a.layouts.size(), b.layouts.size()) << label;
    for (std::size_t i = 0; i < a.layouts.size(); ++i) {
        EXPECT_EQ(a.layouts[i].name, b.layouts[i].name) << label;
        // The paper groups a file gave are kept only to be written back, so a
        // page setup that did not come from a file gains them on its first
        // write; once both have them they must agree.
        doc::PageSetup ps_a = a.layouts[i].page_setup, ps_b = b.layouts[i].page_setup;
        if (!ps_a.stored_paper || !ps_b.stored_paper) ps_a.stored_paper = ps_b.stored_paper = std::nullopt;
        EXPECT_TRUE(ps_a == ps_b) << label << " page setup of " << a.layouts[i].name;
        EXPECT_TRUE(a.layouts[i].paper_view == b.layouts[i].paper_view) << label << " paper view of "
                                                                        << a.layouts[i].name;
        expect_same_store(a.layouts[i].paper, b.layouts[i].paper, label + " layout " + a.layouts[i].name);
    }
    ASSERT_EQ(a.blocks.size(), b.blocks.size()) << label;
    for (auto ia = a.blocks.begin(), ib = b.blocks.begin(); ia != a.blocks.end(); ++ia, ++ib) {
        EXPECT_EQ(ia->first, ib->first) << label;
        EXPECT_EQ(ia->second->units, ib->second->units) << label << " units of block " << ia->first;
        EXPECT_EQ(ia->second->array_data == nullptr, ib->second->array_data == nullptr) << label << " " << ia->first;
        if (ia->second->array_data && ib->second->array_data) {
            EXPECT_TRUE(*ia->second->array_data == *ib->second->array_data) << label << " array of " << ia->first;
        }
        expect_same_store(ia->second->entities, ib->second->entities, label + " block " + ia->first);
    }
}

}  // namespace round_trip
