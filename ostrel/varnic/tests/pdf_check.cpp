#include "pdf_check.hpp"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace varnic_test {

ToolResult run(const std::string& command) {
    ToolResult r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int rc = pclose(p);
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return r;
}

bool tool_exists(const char* tool) {
    return run(std::string("command -v ") + tool).status == 0;
}

std::string write_pdf(std::string_view name, std::string_view bytes) {
    std::filesystem::path dir = std::filesystem::path(QV_FIXTURE_DIR) / "pdfs";
    std::filesystem::create_directories(dir);
    auto path = dir / (std::string(name) + ".pdf");
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

std::string check_pdf(const std::string& path) {
    struct Tool {
        const char* name;
        const char* package;
        const char* command;
    };
    static constexpr Tool kTools[] = {
        {"qpdf", "qpdf", "qpdf --check '{}'"},
        {"pdfinfo", "poppler-utils", "pdfinfo '{}'"},
        {"mutool", "mupdf-tools", "mutool info '{}'"},
    };
    std::string problems;
    for (const auto& t : kTools) {
        if (!tool_exists(t.name)) {
            problems += std::string(t.name) + " is missing: install the Debian package " + t.package + ".\n";
            continue;
        }
        std::string cmd = t.command;
        cmd.replace(cmd.find("{}"), 2, path);
        ToolResult r = run(cmd);
        // qpdf: "WARNING:"; poppler: "Syntax Error", "Syntax Warning", "Internal Error";
        // MuPDF: "error:", "warning:".
        bool warned = false;
        for (const char* word : {"WARNING", "Syntax Error", "Syntax Warning", "Internal Error", "error:", "warning:"})
            warned = warned || r.output.find(word) != std::string::npos;
        if (r.status != 0 || warned) problems += cmd + " said:\n" + r.output + "\n";
    }
    return problems;
}

namespace {

Raster read_ppm(const std::string& file) {
    Raster r;
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> r.width >> r.height >> maxval;
    in.get();
    if (magic != "P6" || maxval != 255 || r.width <= 0 || r.height <= 0) {
        r.error = "not an 8-bit PPM image: " + file;
        return r;
    }
    r.rgb.resize(static_cast<std::size_t>(r.width) * r.height * 3);
    in.read(r.rgb.data(), static_cast<std::streamsize>(r.rgb.size()));
    if (!in) r.error = "short PPM image: " + file;
    return r;
}

}  // namespace

std::array<int, 3> Raster::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
    std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]),
            static_cast<unsigned char>(rgb[i + 2])};
}

Raster render(const std::string& path, Renderer renderer) {
    const bool poppler = renderer == Renderer::Poppler;
    const char* tool = poppler ? "pdftoppm" : "mutool";
    if (!tool_exists(tool)) {
        Raster r;
        r.error = std::string(tool) + " is missing: install the Debian package " +
                  (poppler ? "poppler-utils" : "mupdf-tools") + ".";
        return r;
    }
    std::string out = path + (poppler ? "_poppler" : "_mupdf");
    std::string cmd = poppler ? "pdftoppm -r 72 -singlefile -f 1 -l 1 '" + path + "' '" + out + "'"
                              : "mutool draw -q -r 72 -F pnm -c rgb -o '" + out + ".ppm' '" + path + "' 1";
    ToolResult t = run(cmd);
    if (t.status != 0) {
        Raster r;
        r.error = cmd + " said:\n" + t.output;
        return r;
    }
    return read_ppm(out + ".ppm");
}

}  // namespace varnic_test
