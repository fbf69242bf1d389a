// Test helpers for the TrueType layer: the generated fixture fonts and scratch folders.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "quorvane/fonts/ttf_face.hpp"

namespace quorvane::fonts::ttf::testing {

namespace fs = std::filesystem;

inline fs::path fixture_path(std::string_view name) { return fs::path(QV_FIXTURE_DIR) / name; }

inline SharedBytes read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto bytes = std::make_shared<Bytes>(raw.size());
    std::memcpy(bytes->data(), raw.data(), raw.size());
    return bytes;
}

inline SharedBytes fixture(std::string_view name) {
    auto bytes = read_bytes(fixture_path(name));
    EXPECT_FALSE(bytes->empty()) << "missing fixture " << name;
    return bytes;
}

inline Face fixture_face(std::string_view name, std::uint32_t index = 0) { return Face{fixture(name), index}; }

// A fresh folder under the system's temporary folder, removed with its contents.
class ScratchDir {
public:
    ScratchDir() {
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() /
                ("qv_ttf_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& path() const { return path_; }
    fs::path sub(std::string_view name) const {
        fs::path p = path_ / name;
        fs::create_directories(p);
        return p;
    }

private:
    fs::path path_;
};

// Puts a copy of a fixture font at `dest`.
inline void place_font(std::string_view fixture_name, const fs::path& dest) {
    fs::create_directories(dest.parent_path());
    fs::copy_file(fixture_path(fixture_name), dest, fs::copy_options::overwrite_existing);
}

inline void touch(const fs::path& path) { std::ofstream(path).put('x'); }

}  // namespace quorvane::fonts::ttf::testing
