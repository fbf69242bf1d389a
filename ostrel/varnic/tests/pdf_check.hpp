// Runs the outside PDF readers over a file a test wrote: qpdf's structural check and
// two independent readers (poppler's pdfinfo, MuPDF's mutool). A missing tool fails the
// test with its package name instead of passing silently.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace varnic_test {

struct ToolResult {
    int status = -1;
    std::string output;
};

ToolResult run(const std::string& command);
// Writes `bytes` to the test output folder and gives the path.
std::string write_pdf(std::string_view name, std::string_view bytes);
// Empty when the file passes every check; otherwise what went wrong.
std::string check_pdf(const std::string& path);
bool tool_exists(const char* tool);

// The first page of a file as rendered at 72 dpi by poppler (pdftoppm) or MuPDF (mutool
// draw), one RGB triple per point; empty when the tool failed.
struct Raster {
    int width = 0, height = 0;
    std::string rgb;
    std::string error;
    // The colour at (x, y) from the page's top left.
    std::array<int, 3> at(int x, int y) const;
};
enum class Renderer { Poppler, MuPdf };
Raster render(const std::string& path, Renderer r);

}  // namespace varnic_test
