#include "quorvane/engine/file_access.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <system_error>

namespace quorvane::engine::file_access {
namespace {

namespace fs = std::filesystem;

thread_local SharedRoots ROOTS;

std::unexpected<Refusal> refuse(std::string text) { return std::unexpected(std::move(text)); }

std::unexpected<Refusal> cannot_resolve(const fs::path& given, std::string_view why) {
    return refuse(fmt::format("automation path rejected: cannot resolve {}: {}", given.string(), why));
}

// Absolute against the working folder, "." and empty components dropped, ".."
// kept, nothing followed.
std::expected<fs::path, std::error_code> absolute_lexical(const fs::path& path) {
    std::error_code ec;
    const fs::path abs = fs::absolute(path, ec);
    if (ec) return std::unexpected(ec);
    fs::path out;
    for (const fs::path& part : abs) {
        if (part == "." || part.empty()) continue;
        out /= part;
    }
    return out;
}

bool is_name(const fs::path& part) { return !part.empty() && part != "." && part != ".." && part != "/"; }

}  // namespace

SharedRoots current() { return ROOTS; }

namespace detail {
SharedRoots swap_roots(SharedRoots roots) {
    std::swap(ROOTS, roots);
    return roots;
}
}  // namespace detail

std::expected<fs::path, Refusal> resolve(const fs::path& path) {
    if (path.empty()) return refuse("automation path rejected: path is empty");
    const auto abs = absolute_lexical(path);
    if (!abs) return cannot_resolve(path, abs.error().message());
    std::deque<fs::path> missing;
    fs::path current = *abs;
    for (;;) {
        std::error_code canon_ec;
        fs::path canonical = fs::canonical(current, canon_ec);
        if (!canon_ec) {
            for (const fs::path& name : missing) canonical /= name;
            return canonical;
        }
        std::error_code st_ec;
        const fs::file_status st = fs::symlink_status(current, st_ec);
        if (!st_ec && fs::is_symlink(st))
            return refuse(fmt::format("automation path rejected: a link that leads nowhere: {}", path.string()));
        if (!st_ec && fs::exists(st)) return cannot_resolve(path, canon_ec.message());
        if (st_ec && st_ec != std::errc::no_such_file_or_directory) return cannot_resolve(path, st_ec.message());
        const fs::path last = current.filename();
        if (last == "..")
            return refuse(fmt::format(
                "automation path rejected: parent traversal below a folder that doesn't exist: {}", path.string()));
        if (!is_name(last) || !current.has_parent_path() || current.parent_path() == current)
            return cannot_resolve(path, "entity not found");
        missing.push_front(last);
        current = current.parent_path();
    }
}

bool inside(const fs::path& path, const fs::path& root) {
    auto p = path.begin();
    for (const fs::path& part : root) {
        if (part.empty()) continue;  // a trailing separator
        if (p == path.end() || *p != part) return false;
        ++p;
    }
    return true;
}

Checked AutomationRoots::check(const fs::path& path, bool for_write) const {
    const auto resolved = resolve(path);
    if (!resolved) return std::unexpected(resolved.error());
    const std::string shown = path.string();
    if (!for_write) {
        if (read && inside(*resolved, *read)) return {};
        if (!read && !write)
            return refuse(fmt::format("automation filesystem access is not granted: read authority is absent: {}", shown));
        if (write && inside(*resolved, *write)) return {};
        return refuse(fmt::format("automation path rejected: outside the read root (or the write root): {}", shown));
    }
    if (!write)
        return refuse(fmt::format("automation filesystem access is not granted: write authority is absent: {}", shown));
    const std::string root = write->string();
    if (!inside(*resolved, *write))
        return refuse(fmt::format("automation path rejected: outside the write root {}: {}", root, shown));
    if (inside(*write, *resolved))
        return refuse(fmt::format("automation path rejected: the write root itself cannot be written: {}", shown));
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const auto folder = resolve(parent);
    if (!folder) return std::unexpected(folder.error());
    if (inside(*folder, *write)) return {};
    return refuse(fmt::format("automation path rejected: stands outside the write root {}: {}", root, shown));
}

Checked check_read(const fs::path& path) {
    const SharedRoots roots = current();
    return roots ? roots->check(path, false) : Checked{};
}

Checked check_write(const fs::path& path) {
    const SharedRoots roots = current();
    return roots ? roots->check(path, true) : Checked{};
}

}  // namespace quorvane::engine::file_access
