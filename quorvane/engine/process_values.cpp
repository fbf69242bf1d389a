#include "quorvane/engine/process_values.hpp"

#include <mutex>

namespace quorvane::engine {
namespace {

struct SettingsCell {
    std::once_flag once;
    std::optional<std::filesystem::path> folder;
};

SettingsCell& settings_cell() {
    static SettingsCell cell;
    return cell;
}

}  // namespace

void settings_dir::set(std::optional<std::filesystem::path> folder) {
    auto& cell = settings_cell();
    std::call_once(cell.once, [&] { cell.folder = std::move(folder); });
}

const std::optional<std::filesystem::path>& settings_dir::get() { return settings_cell().folder; }

const std::string& build_version::version() {
#ifdef QV_BUILD_ID
    static const std::string text = "0.21.0 (" QV_BUILD_ID ")";
#else
    static const std::string text = "0.21.0 ()";
#endif
    return text;
}

}  // namespace quorvane::engine
