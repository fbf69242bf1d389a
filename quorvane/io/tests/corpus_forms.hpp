// The sample DXF files and the forms a drawing read from one of them is
// written in for the record-level checks: release 2018 text, release 2000
// text and release 2018 binary. The round-trip test and the tool that writes
// the files for the independent reader share them, so both check one thing.
#pragma once

#include <algorithm>
#include <array>
#include <cstdlib>
#include <expected>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/base/ascii.hpp"
#include "ostrel/dxf/codepage.hpp"
#include "ostrel/dxf/version.hpp"
#include "ostrel/dxf/writer.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_read/read.hpp"
#include "quorvane/io/dxf_write/header.hpp"
#include "quorvane/io/dxf_write/write.hpp"
#include "corpus_dir.hpp"

namespace corpus {

using ostrel::dxf::version::Version;

struct Form {
    std::string_view name;
    Version release;
    bool binary;
};

inline constexpr std::array<Form, 3> kForms{{
    {"R2018", Version::R2018, false},
    {"R2000", Version::R2000, false},
    {"R2018-binary", Version::R2018, true},
}};

// Whether a missing corpus is a failure: on CI it must be there.
inline bool corpus_required() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

inline std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Saves bytes to a file; false when the file could not be written whole.
inline bool save(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A sample's path as one file name: "__" for each folder step.
inline std::string flat_name(std::string_view name) {
    std::string out;
    for (char c : name) out += c == '/' ? std::string("__") : std::string(1, c);
    return out;
}

inline std::span<const std::byte> as_bytes(const std::string& s) { return std::as_bytes(std::span{s.data(), s.size()}); }

inline std::expected<quorvane::io::dxf_read::DxfRead, quorvane::io::IoError> read(const std::string& bytes) {
    return quorvane::io::dxf_read::read_budgeted(as_bytes(bytes));
}

// The file a save in `form` gives: from 2007 on DXF text is UTF-8, older
// releases use the drawing's code page.
inline std::string written(const quorvane::doc::Drawing& drawing, const Form& form) {
    namespace dw = quorvane::io::dxf_write;
    const auto tags = dw::sections::tags_for(drawing, form.release, form.release, form.release == Version::R2000);
    const auto mode = form.release >= Version::R2007
                          ? ostrel::dxf::TextMode::utf8()
                          : ostrel::dxf::TextMode::from_encoder(
                                ostrel::dxf::codepage::encoder(dw::header::code_page(drawing, form.release)));
    return form.binary ? ostrel::dxf::binary(tags, mode) : ostrel::dxf::ascii(tags, mode);
}

}  // namespace corpus
