// Audits every sample DXF file with repair, as AUDIT with "fix" does, and
// saves the repaired drawing as release 2018 text for the independent
// reader. A file is named after the sample, with "__" for each folder step:
// misc__small_r13.dxf.audited.dxf. The pass must not crash on any sample.
// Usage: audit_corpus_writer FOLDER
#include <cstdio>
#include <filesystem>
#include <string>

#include "quorvane/engine/audit/repair.hpp"
#include "quorvane/io/tests/corpus_forms.hpp"


int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: audit_corpus_writer FOLDER\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int failed = 0;
    std::size_t findings = 0;
    for (const std::string& name : corpus::dxf_files()) {
        auto read = corpus::read(corpus::file_bytes(corpus::dxf_dir() / name));
        if (!read) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), read.error().message().c_str());
            ++failed;
            continue;
        }
        quorvane::doc::Drawing repaired = read->drawing;
        findings += quorvane::engine::audit::repair(repaired).size();
        const auto path = folder / (corpus::flat_name(name) + ".audited.dxf");
        if (!corpus::save(path, corpus::written(repaired, corpus::kForms[0]))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::printf("%zu findings repaired\n", findings);
    return failed == 0 ? 0 : 1;
}
