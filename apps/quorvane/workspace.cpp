#include "apps/quorvane/workspace.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include <unistd.h>

#include "quorvane/base/atomic_write.hpp"
#include "quorvane/ui/docking/dock_ops.hpp"

namespace quorvane::workspace {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

Workspace::Loaded failed(Workspace w, const fs::path& path, std::string why) {
    w.path = path;
    w.restore_failed = true;
    w.written.reset();
    return {std::move(w), std::nullopt,
            fmt::format("Workspace could not be restored; its file was left unchanged. {}: {}", path.string(), why)};
}

Workspace::Loaded with_defaults(Workspace w) {
    ui::UiState state;
    if (auto s = snapshot(state)) w.written = std::move(*s);
    return {std::move(w), state, std::nullopt};
}

}  // namespace

std::expected<json, std::string> snapshot(const ui::UiState& s) {
    if (auto e = ui::validate_docking(s.docking)) return std::unexpected(*e);
    if (s.toolset_tab != "Drafting" && s.toolset_tab != "Modeling")
        return std::unexpected(std::string("toolsetTab must be Drafting or Modeling"));
    if (s.collapsed_groups.size() > 64 ||
        std::ranges::any_of(s.collapsed_groups, [](const std::string& g) { return g.size() > 256; }))
        return std::unexpected(std::string("collapsedGroups exceeds the workspace size limit"));
    if (s.history_lines > 12) return std::unexpected(std::string("historyLines must be between 0 and 12"));
    return json{{"collapsedGroups", s.collapsed_groups}, {"docking", ui::docking::write(s.docking)},
                {"dockingVersion", 2},                   {"historyLines", s.history_lines},
                {"inWindowMenu", s.in_window_menu},      {"propertiesAll", s.properties_all},
                {"showCommandLine", s.show_command_line}, {"showFileTabs", s.show_file_tabs},
                {"showLayerList", s.show_layer_list},    {"showPalettes", s.show_palettes},
                {"showStatusBar", s.show_status_bar},    {"showToolbar", s.show_toolbar},
                {"showToolsets", s.show_toolsets},       {"showViewcube", s.show_viewcube},
                {"toolsetTab", s.toolset_tab}};
}

Workspace::Loaded Workspace::load(const std::optional<fs::path>& settings) {
    Workspace w;
    if (!settings) return with_defaults(std::move(w));
    const fs::path path = *settings / "workspace.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (errno == ENOENT) {
            w.path = path;
            return with_defaults(std::move(w));
        }
        return failed(std::move(w), path, std::strerror(errno));
    }
    std::string text(MAX_BYTES + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return failed(std::move(w), path, "the file could not be read");
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > MAX_BYTES) return failed(std::move(w), path, "the file is larger than 65536 bytes");
    json top;
    try {
        top = json::parse(text);
    } catch (const json::exception& e) {
        return failed(std::move(w), path, e.what());
    }
    if (!top.is_object() || top.empty() || !top.contains("version") || !top["version"].is_number_unsigned() ||
        top["version"].get<std::uint64_t>() != 1)
        return failed(std::move(w), path, "unsupported workspace version");
    if (!top.contains("workspace") || !top["workspace"].is_object())
        return failed(std::move(w), path, "`workspace` must be an object");
    json copy = top["workspace"];
    const json docking = copy.contains("docking") ? copy["docking"] : json();
    const bool usable = copy.contains("dockingVersion") && copy["dockingVersion"].is_number_unsigned() &&
                        copy["dockingVersion"].get<std::uint64_t>() >= 2;
    copy.erase("docking");
    copy.erase("dockingVersion");
    auto state = ui::UiState::from_json(copy);
    if (!state) return failed(std::move(w), path, state.error());
    if (usable && !docking.is_null())
        if (auto w = ui::docking::read(docking); w && !ui::validate_docking(*w)) state->docking = std::move(*w);
    state->dialog.reset();
    state->start_tab = false;
    auto snap = snapshot(*state);
    if (!snap) return failed(std::move(w), path, snap.error());
    w.path = path;
    w.written = std::move(*snap);
    return {std::move(w), std::move(*state), std::nullopt};
}

SaveOutcome Workspace::save_if_changed(const ui::UiState& state, std::chrono::steady_clock::time_point now) {
    if (!path || restore_failed) return Done{};
    auto snap = snapshot(state);
    if (!snap) return snap.error();
    if (written && *written == *snap) {
        if (last_error) return *last_error;
        return Done{};
    }
    if (last_write) {
        const auto passed = now > *last_write ? now - *last_write : std::chrono::steady_clock::duration::zero();
        if (passed < SPACING)
            return Wait{SPACING - std::chrono::duration_cast<std::chrono::milliseconds>(passed)};
    }
    written = *snap;
    last_write = now;
    const std::string text = json{{"version", 1}, {"workspace", std::move(*snap)}}.dump(2);
    if (text.size() > MAX_BYTES) {
        last_error = "workspace exceeds 64 KiB";
        return *last_error;
    }
    if (!path->has_parent_path()) {
        last_error = "workspace path has no parent";
        return *last_error;
    }
    std::error_code ec;
    fs::create_directories(path->parent_path(), ec);
    auto done = write_atomic_with(*path, 0600u, [&](int fd) {
        std::string_view rest = text;
        while (!rest.empty()) {
            const ssize_t n = ::write(fd, rest.data(), rest.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return WriteResult{std::unexpected(WriteError{"failed to write whole buffer", errno})};
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        return WriteResult{};
    });
    if (!done) {
        last_error = done.error().message();
        return *last_error;
    }
    last_error.reset();
    return Done{};
}

SaveOutcome Workspace::save_at_exit(const ui::UiState& state, std::chrono::steady_clock::time_point now) {
    if (last_error) written.reset();
    last_write.reset();
    return save_if_changed(state, now);
}

}  // namespace quorvane::workspace
