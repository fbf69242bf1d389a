#include "bench/dxf_foreign.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "bench/process_timing.hpp"

namespace dxf_foreign {

namespace {

constexpr const char* kPython = "/usr/bin/python3";

// A grid of short lines, 1000 to a row, as in our own million-line sample.
constexpr const char* kMake = R"(import sys, ezdxf
doc = ezdxf.new("R2018")
msp = doc.modelspace()
for i in range(1000000):
    x = (i % 1000) * 10.0
    y = (i // 1000) * 10.0
    msp.add_line((x, y), (x + 3.5, y + 1.25))
doc.saveas(sys.argv[1])
)";

struct File {
    std::filesystem::path path;
    bool owned = false;

    File() {
        if (const char* given = std::getenv("QV_BENCH_FOREIGN_DXF"); given != nullptr && *given != '\0') {
            path = given;
            return;
        }
        const auto made = std::filesystem::temp_directory_path() / "quorvane_bench_1m_lines_ezdxf.dxf";
        if (!bench_process::run({kPython, "-c", kMake, made.string()})) return;
        path = made;
        owned = true;
    }
    ~File() {
        if (owned) std::filesystem::remove(path);
    }
};

}  // namespace

const std::filesystem::path& million_lines_path() {
    static const File file;
    return file.path;
}

const std::string& million_lines() {
    static const std::string bytes = [] {
        std::ifstream in(million_lines_path(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

bool ready(benchmark::State& state) {
    if (!million_lines().empty()) return true;
    state.SkipWithError("the ezdxf drawing could not be made (is python3-ezdxf installed?)");
    return false;
}

}  // namespace dxf_foreign
