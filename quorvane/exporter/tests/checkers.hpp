// The outside checkers the exporter tests run over written files (qpdf,
// poppler, xmllint, rsvg-convert, the independent DXF reader). A missing
// checker fails the test with its Debian package named.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace exporter_test {

struct Ran {
    int status = -1;
    std::string output;
};

inline Ran run(const std::string& command) {
    Ran r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return r;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) r.output.append(buf, n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline bool has_tool(const char* tool) { return run(std::string("command -v ") + tool).status == 0; }

// Fails the test when the checker is missing.
#define REQUIRE_TOOL(tool, package) \
    ASSERT_TRUE(exporter_test::has_tool(tool)) << tool << " is missing: install the Debian package " << package

inline std::filesystem::path out_dir() {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "quorvane_exporter_tests";
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string write_file(std::string_view name, std::string_view bytes) {
    const std::filesystem::path p = out_dir() / std::string(name);
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.string();
}

inline std::string quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace exporter_test
