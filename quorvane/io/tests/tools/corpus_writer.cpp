// Reads every sample DXF file and saves it in each of the forms the
// record-level round trip checks, into one folder, for the independent
// reader's audit. A file is named after the sample, with "__" for each
// folder step, then "." and the form: misc__small_r13.dxf.R2000.dxf.
// Usage: dxf_corpus_writer FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "quorvane/io/tests/corpus_forms.hpp"


int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: dxf_corpus_writer FOLDER\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int failed = 0;
    for (const std::string& name : corpus::dxf_files()) {
        const auto read = corpus::read(corpus::file_bytes(corpus::dxf_dir() / name));
        if (!read) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), read.error().message().c_str());
            ++failed;
            continue;
        }
        for (const corpus::Form& form : corpus::kForms) {
            const auto path = folder / (corpus::flat_name(name) + "." + std::string(form.name) + ".dxf");
            if (!corpus::save(path, corpus::written(read->drawing, form))) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    return failed == 0 ? 0 : 1;
}
