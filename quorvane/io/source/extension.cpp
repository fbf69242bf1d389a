#include "quorvane/io/source/extension.hpp"

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8_lossy.hpp"

namespace quorvane::io::source {

std::optional<std::string> extension_of(std::string_view name) {
    const std::size_t slash = name.find_last_of('/');
    const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    if (last == "..") return std::nullopt;
    const std::size_t dot = last.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    return ostrel::base::to_ascii_lower(ostrel::base::utf8_lossy(last.substr(dot + 1)));
}

std::string ext(std::string_view name) { return extension_of(name).value_or(std::string()); }

}  // namespace quorvane::io::source
