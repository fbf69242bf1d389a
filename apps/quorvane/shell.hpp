// The application shell: what the window loop calls every frame around the
// application object, and the creation step that builds everything once the
// window exists (the session and application object, the LISP support folder, the
// control server, the sample drawing and the launch files), and the storage of
// the preferences and autosave settings.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apps/quorvane/state_file.hpp"
#include "apps/quorvane/workspace.hpp"
#include "quorvane/ui/cad_app.hpp"
#include "quorvane/ui/switch.hpp"

namespace quorvane {

// What the entry point hands to the creation step.
struct StartValues {
    std::vector<std::string> files;
    std::optional<std::filesystem::path> config_dir;
    std::optional<std::string> locale;
    bool no_vsync = false;
    std::optional<std::uint16_t> control;
    bool sample = false;
    ui::Switch no_native_menu = ui::Switch::Unset;
    ui::Switch system_cursor = ui::Switch::Unset;
    std::uint8_t stencil_bits = 8;
};

class App {
public:
    // `wake` asks the window for a frame; any thread may call it.
    App(StartValues start, std::function<void()> wake);

    void logic(ui::WindowOps& window);
    void ui(ui::WindowOps& window);
    void on_exit();

    ui::CadApp& cad() { return app_; }

private:
    void persist_workspace(ui::WindowOps* window);
    void persist_state();

    ui::CadApp app_;
    state_file::Store store_;
    double last_store_ms_ = 0;
    workspace::Workspace workspace_;
    std::optional<std::string> reported_workspace_error_;
    std::optional<std::uint16_t> control_port_;  // the port really bound
    std::function<void(std::chrono::milliseconds)> flush_replies_;
};

}  // namespace quorvane
