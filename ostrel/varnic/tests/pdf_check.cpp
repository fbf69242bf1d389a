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

}  // namespace varnic_test
