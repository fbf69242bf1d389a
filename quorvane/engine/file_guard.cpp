#include "quorvane/engine/file_guard.hpp"

#include "quorvane/engine/file_access.hpp"

#include <fmt/format.h>

#include <array>
#include <string_view>

#include <sys/stat.h>

namespace quorvane::engine::file_guard {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 10> SYSTEM_FOLDERS = {"/proc", "/sys", "/dev", "/etc", "/usr",
                                                              "/bin",  "/sbin", "/lib", "/boot", "/run/systemd"};

EngineError refused(const fs::path& p, std::string_view why) {
    return EngineError{"", fmt::format("The file {} may not be written by automation: {}.", p.string(), why)};
}

bool under(const fs::path& p, std::string_view folder) {
    const std::string& s = p.native();
    return s.starts_with(folder) && (s.size() == folder.size() || s[folder.size()] == '/');
}

}  // namespace

std::expected<fs::path, EngineError> check_write(const fs::path& path) {
    if (path.empty() || path.native().find('\0') != std::string::npos)
        return std::unexpected(refused(path, "the name is empty or holds a NUL byte"));
    if (auto granted = file_access::check_write(path); !granted) return std::unexpected(EngineError{"", granted.error()});
    std::error_code ec;
    fs::path target = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return std::unexpected(refused(path, ec.message()));
    const fs::path name = target.filename();
    if (name.empty() || name == "." || name == "..") return std::unexpected(refused(path, "it names no file"));
    struct stat st{};
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return std::unexpected(refused(path, "it is not a plain file"));
    for (std::string_view folder : SYSTEM_FOLDERS)
        if (under(target, folder)) return std::unexpected(refused(path, "it lies in a system folder"));
    return target;
}

}  // namespace quorvane::engine::file_guard
