#include "quorvane/doc/store/format.hpp"

#include <string>
#include <string_view>

#include "ostrel/base/ascii.hpp"

namespace quorvane::doc {

namespace {

// The last component as a file name: trailing separators and "." steps after
// the first component do not count. Empty when the path ends in a root.
std::string_view last_component(std::string_view p) {
    for (;;) {
        while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
        if (p.size() >= 2 && p.ends_with("/.")) {
            p.remove_suffix(1);
            continue;
        }
        break;
    }
    if (p == "/") return {};
    const auto slash = p.rfind('/');
    return slash == std::string_view::npos ? p : p.substr(slash + 1);
}

}  // namespace

std::optional<Format> format_from_path(const std::filesystem::path& path) {
    const std::string& native = path.native();
    const std::string_view name = last_component(native);
    // A root, "." or ".." is no ordinary name.
    if (name.empty() || name == "." || name == "..") return Format::Dxf;
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return Format::Dxf;
    const std::string ext = ostrel::base::to_ascii_lower(name.substr(dot + 1));
    if (ext == "dxf") return Format::Dxf;
    if (ext == "dwg") return Format::Dwg;
    if (ext == "dwt") return Format::Dwt;
    if (ext == "svg") return Format::Svg;
    if (ext == "svgz") return Format::Svgz;
    if (ext == "png") return Format::Png;
    if (ext == "pdf") return Format::Pdf;
    return std::nullopt;
}

}  // namespace quorvane::doc
