// Where the tests find the sample DXF files that ship with the project.
#pragma once

#include <filesystem>

namespace corpus {

inline std::filesystem::path dxf_dir() {
#if defined(QV_CORPUS_DIR)
    return std::filesystem::path(QV_CORPUS_DIR) / "dxf";
#else
    return std::filesystem::path("..") / "shared" / "corpus" / "dxf";
#endif
}

}  // namespace corpus
