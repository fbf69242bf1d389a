// The generated DXF files the benchmarks share, each built once per process:
// a little over 100 MB of mixed lines, polylines, texts, inserts and hatches,
// and a minimal file of one million lines in model space.
#include "bench/dxf_sample.hpp"

#include <cstdint>
#include <iterator>
#include <string_view>

#include <fmt/format.h>

namespace {

constexpr std::size_t TARGET_BYTES = 104 * 1024 * 1024;

void pair(std::string& out, int code, std::string_view value) {
    fmt::format_to(std::back_inserter(out), "{:>3}\n{}\n", code, value);
}

void real(std::string& out, int code, double value) {
    fmt::format_to(std::back_inserter(out), "{:>3}\n{:.6f}\n", code, value);
}

void entity_head(std::string& out, std::string_view type, std::uint64_t& handle, std::string_view layer) {
    pair(out, 0, type);
    pair(out, 5, fmt::format("{:X}", handle++));
    pair(out, 330, "1F");
    pair(out, 100, "AcDbEntity");
    pair(out, 8, layer);
}

void line(std::string& out, std::uint64_t& h, double x, double y) {
    entity_head(out, "LINE", h, "Walls");
    pair(out, 100, "AcDbLine");
    real(out, 10, x), real(out, 20, y), real(out, 30, 0.0);
    real(out, 11, x + 3.5), real(out, 21, y + 1.25), real(out, 31, 0.0);
}

void polyline(std::string& out, std::uint64_t& h, double x, double y) {
    entity_head(out, "LWPOLYLINE", h, "Outline");
    pair(out, 100, "AcDbPolyline");
    pair(out, 90, "8");
    pair(out, 70, "1");
    for (int i = 0; i < 8; ++i) {
        real(out, 10, x + i * 0.5);
        real(out, 20, y + (i % 2) * 0.75);
        if (i == 3) real(out, 42, 0.414214);
    }
}

void text(std::string& out, std::uint64_t& h, double x, double y, std::uint64_t n) {
    entity_head(out, "TEXT", h, "Notes");
    pair(out, 100, "AcDbText");
    real(out, 10, x), real(out, 20, y), real(out, 30, 0.0);
    real(out, 40, 2.5);
    pair(out, 1, fmt::format("Room {} - ห้องประชุม", n));
    pair(out, 7, "Standard");
    pair(out, 100, "AcDbText");
}

void insert(std::string& out, std::uint64_t& h, double x, double y) {
    entity_head(out, "INSERT", h, "Furniture");
    pair(out, 100, "AcDbBlockReference");
    pair(out, 2, "CHAIR");
    real(out, 10, x), real(out, 20, y), real(out, 30, 0.0);
    real(out, 50, 90.0);
}

void hatch(std::string& out, std::uint64_t& h, double x, double y) {
    entity_head(out, "HATCH", h, "Fill");
    pair(out, 100, "AcDbHatch");
    real(out, 10, 0.0), real(out, 20, 0.0), real(out, 30, 0.0);
    real(out, 210, 0.0), real(out, 220, 0.0), real(out, 230, 1.0);
    pair(out, 2, "ANSI31");
    pair(out, 70, "0");
    pair(out, 71, "0");
    pair(out, 91, "1");
    pair(out, 92, "2");
    pair(out, 72, "0");
    pair(out, 73, "1");
    pair(out, 93, "4");
    const double pts[4][2] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    for (const auto& p : pts) real(out, 10, x + p[0]), real(out, 20, y + p[1]);
    pair(out, 97, "0");
    pair(out, 75, "0");
    pair(out, 76, "1");
    real(out, 52, 45.0);
    real(out, 41, 1.0);
    pair(out, 77, "0");
    pair(out, 78, "1");
    real(out, 53, 45.0), real(out, 43, 0.0), real(out, 44, 0.0), real(out, 45, -2.245), real(out, 46, 2.245);
    pair(out, 79, "0");
    pair(out, 98, "0");
}

std::string generate_ascii() {
    std::string out;
    out.reserve(TARGET_BYTES + (1 << 20));
    pair(out, 0, "SECTION"), pair(out, 2, "HEADER");
    pair(out, 9, "$ACADVER"), pair(out, 1, "AC1032");
    pair(out, 9, "$DWGCODEPAGE"), pair(out, 3, "ANSI_1252");
    pair(out, 9, "$HANDSEED"), pair(out, 5, "FFFFFFF");
    pair(out, 0, "ENDSEC");
    pair(out, 0, "SECTION"), pair(out, 2, "ENTITIES");
    std::uint64_t handle = 0x100;
    for (std::uint64_t n = 0; out.size() < TARGET_BYTES; ++n) {
        const double x = static_cast<double>(n % 1000) * 10.0;
        const double y = static_cast<double>(n / 1000) * 10.0;
        line(out, handle, x, y);
        polyline(out, handle, x, y);
        text(out, handle, x, y, n);
        insert(out, handle, x, y);
        if (n % 4 == 0) hatch(out, handle, x, y);
    }
    pair(out, 0, "ENDSEC");
    pair(out, 0, "EOF");
    return out;
}

std::string generate_million_lines() {
    std::string out;
    out.reserve(130u << 20);
    auto pair = [&](int code, std::string_view v) { fmt::format_to(std::back_inserter(out), "{:>3}\n{}\n", code, v); };
    pair(0, "SECTION"), pair(2, "HEADER"), pair(9, "$ACADVER"), pair(1, "AC1032"), pair(0, "ENDSEC");
    pair(0, "SECTION"), pair(2, "ENTITIES");
    for (int n = 0; n < 1'000'000; ++n) {
        const double x = (n % 1000) * 10.0, y = (n / 1000) * 10.0;
        pair(0, "LINE"), pair(5, fmt::format("{:X}", 0x100 + n)), pair(100, "AcDbEntity"), pair(8, "0");
        pair(100, "AcDbLine");
        fmt::format_to(std::back_inserter(out), " 10\n{:.6f}\n 20\n{:.6f}\n 30\n0.0\n 11\n{:.6f}\n 21\n{:.6f}\n 31\n0.0\n",
                       x, y, x + 3.5, y + 1.25);
    }
    pair(0, "ENDSEC"), pair(0, "EOF");
    return out;
}

}  // namespace

const std::string& dxf_sample::ascii_file() {
    static const std::string file = generate_ascii();
    return file;
}

const std::string& dxf_sample::million_lines() {
    static const std::string file = generate_million_lines();
    return file;
}

