// Writes the built-in sample bracket in every release from 2000 to 2018, as
// ASCII and as binary DXF, into one folder, for reading by an independent reader.
// Usage: sample_dxf_writer FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "ostrel/dxf/codepage.hpp"
#include "ostrel/dxf/version.hpp"
#include "ostrel/dxf/writer.hpp"
#include "quorvane/engine/sample.hpp"
#include "quorvane/io/dxf_write/header.hpp"
#include "quorvane/io/dxf_write/write.hpp"

namespace {

using ostrel::dxf::version::Version;

bool save(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: sample_dxf_writer FOLDER\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto drawing = quorvane::engine::sample::bracket();
    for (const Version release : {Version::R2000, Version::R2004, Version::R2007, Version::R2010, Version::R2013,
                                  Version::R2018}) {
        const auto tags = quorvane::io::dxf_write::sections::tags_for(drawing, release, release, release == Version::R2000);
        const auto name = std::string(ostrel::dxf::version::display(release));
        const auto mode = release >= Version::R2007
                              ? ostrel::dxf::TextMode::utf8()
                              : ostrel::dxf::TextMode::from_encoder(ostrel::dxf::codepage::encoder(
                                    quorvane::io::dxf_write::header::code_page(drawing, release)));
        if (!save(folder / fmt::format("sample_{}_ascii.dxf", name), ostrel::dxf::ascii(tags, mode)) ||
            !save(folder / fmt::format("sample_{}_binary.dxf", name), ostrel::dxf::binary(tags, mode))) {
            std::fprintf(stderr, "cannot write into %s\n", folder.c_str());
            return 1;
        }
    }
    return 0;
}
