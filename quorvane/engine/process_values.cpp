#include "quorvane/engine/process_values.hpp"

#include <cstdlib>
#include <mutex>
#include <variant>

namespace quorvane::engine {
namespace {

struct NotChosen {};
using Choice = std::variant<NotChosen, std::optional<std::filesystem::path>>;

struct SettingsCell {
    std::mutex lock;
    Choice chosen;
};

SettingsCell& settings_cell() {
    static SettingsCell cell;
    return cell;
}

std::optional<std::string> process_env(std::string_view name) {
    const char* v = std::getenv(std::string(name).c_str());
    if (v == nullptr) return std::nullopt;
    return std::string(v);
}

}  // namespace

void settings_dir::set(std::optional<std::filesystem::path> folder) {
    auto& cell = settings_cell();
    const std::lock_guard guard(cell.lock);
    cell.chosen = std::move(folder);
}

std::optional<std::filesystem::path> settings_dir::current() {
    auto& cell = settings_cell();
    {
        const std::lock_guard guard(cell.lock);
        if (const auto* c = std::get_if<1>(&cell.chosen)) return *c;
    }
    return platform(process_env);
}

std::optional<std::filesystem::path> settings_dir::get() { return current(); }

std::optional<std::filesystem::path> settings_dir::platform(const EnvReader& env) {
    // The Linux home of user settings: XDG_CONFIG_HOME when it is absolute, else ~/.config.
    if (const auto xdg = env("XDG_CONFIG_HOME"); xdg && !xdg->empty() && xdg->front() == '/')
        return std::filesystem::path(*xdg) / "Quorvane";
    const auto home = env("HOME");
    if (!home || home->empty()) return std::nullopt;
    return std::filesystem::path(*home) / ".config" / "Quorvane";
}

const std::string& build_version::version() {
#ifdef QV_BUILD_ID
    static const std::string text = "0.21.0 (" QV_BUILD_ID ")";
#else
    static const std::string text = "0.21.0 ()";
#endif
    return text;
}

}  // namespace quorvane::engine
