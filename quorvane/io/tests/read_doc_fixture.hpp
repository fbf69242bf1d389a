// Whole-file fixtures for the document reader: DXF text built from
// (group code, text) pairs, wrapped in sections and read as a file.
#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "quorvane/io/dxf_read/read.hpp"
#include "read_tags.hpp"

namespace read_doc_test {

using read_test::Pairs;

inline std::string text_of(const Pairs& pairs) {
    std::string out;
    for (const auto& [code, value] : pairs) out += std::to_string(code) + "\n" + value + "\n";
    return out;
}

inline Pairs section(std::string_view name, const Pairs& body) {
    Pairs out{{0, "SECTION"}, {2, std::string(name)}};
    out.insert(out.end(), body.begin(), body.end());
    out.push_back({0, "ENDSEC"});
    return out;
}

inline Pairs file(const Pairs& sections) {
    Pairs out = sections;
    out.push_back({0, "EOF"});
    return out;
}

inline std::expected<quorvane::io::dxf_read::DxfRead, quorvane::io::IoError> read_text(
    const std::string& text) {
    return quorvane::io::dxf_read::read_budgeted(std::as_bytes(std::span(text.data(), text.size())));
}

inline std::expected<quorvane::io::dxf_read::DxfRead, quorvane::io::IoError> read_pairs(
    const Pairs& pairs) {
    return read_text(text_of(pairs));
}

}  // namespace read_doc_test
