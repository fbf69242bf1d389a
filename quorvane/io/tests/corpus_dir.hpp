// Where the tests find the sample DXF files that ship with the project.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "ostrel/base/ascii.hpp"

namespace corpus {

inline std::filesystem::path dxf_dir() {
#if defined(QV_CORPUS_DIR)
    return std::filesystem::path(QV_CORPUS_DIR) / "dxf";
#else
    return std::filesystem::path("..") / "shared" / "corpus" / "dxf";
#endif
}

// Paths of the sample DXF files relative to the corpus folder, with '/'
// between parts, sorted; none when the corpus is not there.
inline std::vector<std::string> dxf_files() {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    const fs::path dir = dxf_dir();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
        const std::string ext = ostrel::base::to_ascii_lower(e.path().extension().string());
        if (e.is_regular_file() && ext == ".dxf") out.push_back(e.path().lexically_relative(dir).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A test case name made of a corpus path: every character but letters and
// digits becomes '_'.
inline std::string case_name(std::string path) {
    std::replace_if(path.begin(), path.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return path;
}

}  // namespace corpus
