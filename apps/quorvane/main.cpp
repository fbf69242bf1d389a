// The entry point: DWG worker hand-off, log, launch options, environment, log
// file, settings folder, then the window loop.
#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <vector>

#include "apps/quorvane/dwg_worker.hpp"
#include "apps/quorvane/env.hpp"
#include "apps/quorvane/launch_args.hpp"
#include "apps/quorvane/logging.hpp"
#include "apps/quorvane/window.hpp"
#include "quorvane/base/atomic_write.hpp"
#include "quorvane/engine/process_values.hpp"

namespace {

constexpr std::string_view TARGET = "quorvane";

void attach_log(quorvane::logging::AppLogger* logger, const std::optional<std::filesystem::path>& settings) {
    if (logger == nullptr) return;
    if (!settings) {
        logger->stderr_only();
        quorvane::log::warn(TARGET, "no log file: no settings directory (an empty QUORVANE_CONFIG_DIR turns it off)");
        return;
    }
    auto file = logger->attach_dir(*settings / "logs");
    if (file)
        quorvane::log::info(TARGET, "{} ({} {}), log file {}", "quorvane " + quorvane::engine::build_version::version(),
                            "linux", "x86_64", file->string());
    else
        quorvane::log::warn(TARGET, "no log file: {}", file.error());
}

// Temporary files of writers that were killed stay behind until a later start
// sweeps them out of the folders the program owns.
void sweep_leftovers(const std::filesystem::path& settings) {
    for (const auto& folder : {settings, settings / "autosave", settings / "logs", settings / "crash-reports"})
        quorvane::remove_stale_temps(folder);
}

}  // namespace

int main(int argc, char** argv) {
    if (auto status = quorvane::dwg_worker::serve_if_asked(argc, argv)) return *status;
    auto* logger = quorvane::logging::install();
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto launch = quorvane::launch_args::parse(args);
    if (!launch) {
        std::fputs(launch.error().text.c_str(), launch.error().status == 0 ? stdout : stderr);
        return launch.error().status;
    }
    const auto env = quorvane::env::Env::read();
    attach_log(logger, env.config_dir);
    quorvane::engine::settings_dir::set(env.config_dir);
    if (env.config_dir) sweep_leftovers(*env.config_dir);

    quorvane::StartValues start;
    start.files = launch->files;
    start.config_dir = env.config_dir;
    start.locale = env.locale;
    start.no_vsync = env.vsync == quorvane::ui::Switch::Off;
    start.control = launch->control;
    start.sample = launch->sample;
    start.no_native_menu = env.no_native_menu;
    start.system_cursor = env.system_cursor;
    if (env.stencil == quorvane::ui::Switch::Off) {
        quorvane::log::warn(TARGET, "QUORVANE_STENCIL is off: the window has no stencil buffer; clipped layout viewports draw unclipped");
        start.stencil_bits = 0;
    }
    if (auto ran = quorvane::window::run(std::move(start)); !ran) {
        std::fprintf(stderr, "%s\n", ran.error().c_str());
        return 1;
    }
    return 0;
}
