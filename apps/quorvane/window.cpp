#include "apps/quorvane/window.hpp"
#include "apps/quorvane/window_state.hpp"

#include <SDL.h>
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <atomic>
#include <optional>
#include <vector>

#include <GL/gl.h>

#include "quorvane/base/log.hpp"

namespace quorvane::window {
namespace {

constexpr int DEFAULT_WIDTH = 1600, DEFAULT_HEIGHT = 1000;
// While nothing asks for a frame the loop still wakes this often.
constexpr int IDLE_WAIT_MS = 250;

std::atomic<Uint32>& wake_event() {
    static std::atomic<Uint32> type{0};
    return type;
}

void wake() {
    SDL_Event e{};
    e.type = wake_event().load();
    if (e.type != 0) SDL_PushEvent(&e);
}

class SdlWindow final : public ui::WindowOps {
public:
    explicit SdlWindow(SDL_Window* w) : window_(w) {}
    void request_repaint() override { repaint_ = true; }
    void close() override { closing_ = true; }
    void cancel_close() override { close_cancelled_ = true; }
    void resize(float w, float h) override { pending_size_ = std::pair{w, h}; }
    void focus() override { focus_ = true; }
    std::pair<float, float> size() const override {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    // The window commands run after the frame.
    void after_frame() {
        if (pending_size_) SDL_SetWindowSize(window_, static_cast<int>(pending_size_->first), static_cast<int>(pending_size_->second));
        pending_size_.reset();
        if (focus_) SDL_RaiseWindow(window_);
        focus_ = false;
    }
    bool take_repaint() { return std::exchange(repaint_, false); }
    // A close request of the window system: it goes through the application's logic,
    // which may hold it back for save prompts.
    void ask_close() { close_asked_ = true; }
    bool take_close_asked() { return std::exchange(close_asked_, false); }
    void settle_close(bool asked) {
        if (asked && !std::exchange(close_cancelled_, false)) closing_ = true;
        close_cancelled_ = false;
    }
    std::vector<std::string> dropped;
    bool closing() const { return closing_; }

private:
    SDL_Window* window_;
    bool repaint_ = true;
    bool closing_ = false;
    bool focus_ = false;
    bool close_asked_ = false;
    bool close_cancelled_ = false;
    std::optional<std::pair<float, float>> pending_size_;
};

// Reads the frame just drawn (the one about to be presented), rows top to bottom.
std::vector<std::uint8_t> read_back(int w, int h) {
    std::vector<std::uint8_t> flipped(static_cast<std::size_t>(w) * h * 4), rows(flipped.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(flipped.data() + static_cast<std::size_t>(h - 1 - y) * stride, stride, rows.data() + y * stride);
    for (std::size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;  // the window is opaque
    return rows;
}

struct Gl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Gl() {
        wake_event() = 0;  // connection threads that outlive the window stop posting events
        if (context != nullptr) SDL_GL_DeleteContext(context);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

std::expected<void, std::string> open_window(Gl& gl, const StartValues& start) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return std::unexpected(fmt::format("SDL: {}", SDL_GetError()));
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, start.stencil_bits);
    // A stored window too small for the layout is dropped first; without one
    // the window opens centred at its default size.
    const auto stored = window_state::clean(start.config_dir) ? window_state::stored_size(start.config_dir)
                                                               : std::nullopt;
    const int place = stored ? SDL_WINDOWPOS_UNDEFINED : SDL_WINDOWPOS_CENTERED;
    gl.window = SDL_CreateWindow("Tirvano", place, place, stored ? stored->first : DEFAULT_WIDTH,
                                 stored ? stored->second : DEFAULT_HEIGHT,
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (gl.window == nullptr) return std::unexpected(fmt::format("the window could not be made: {}", SDL_GetError()));
    SDL_SetWindowMinimumSize(gl.window, static_cast<int>(ui::MIN_WIDTH), static_cast<int>(ui::MIN_HEIGHT));
    gl.context = SDL_GL_CreateContext(gl.window);
    if (gl.context == nullptr) return std::unexpected(fmt::format("no OpenGL 3.3 context: {}", SDL_GetError()));
    SDL_GL_MakeCurrent(gl.window, gl.context);
    SDL_GL_SetSwapInterval(start.no_vsync ? 0 : 1);
    wake_event() = SDL_RegisterEvents(1);
    return {};
}

// Drains the waiting events; false when the window was asked to close.
bool pump_events(SDL_Window* window, SdlWindow& ops, bool wait) {
    SDL_Event e;
    bool any = wait ? SDL_WaitEventTimeout(&e, IDLE_WAIT_MS) != 0 : SDL_PollEvent(&e) != 0;
    bool open = true;
    while (any) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_QUIT) ops.ask_close();
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
            e.window.windowID == SDL_GetWindowID(window))
            ops.ask_close();
        if (e.type == SDL_DROPFILE && e.drop.file != nullptr) {
            ops.dropped.emplace_back(e.drop.file);
            SDL_free(e.drop.file);
        }
        ops.request_repaint();
        any = SDL_PollEvent(&e) != 0;
    }
    return open;
}

void frame(Gl& gl, App& app, SdlWindow& ops) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const bool asked = ops.take_close_asked();
    app.cad().close_requested = asked;
    for (auto& file : std::exchange(ops.dropped, {})) app.cad().dropped_files.push_back(std::move(file));
    app.logic(ops);
    ops.settle_close(asked);
    app.ui(ops);
    ImGui::Render();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(gl.window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.13f, 0.16f, 0.19f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    ui::CadApp& cad = app.cad();
    ++cad.passes;
    if (cad.captures.wants_frame(cad.passes) && w > 0 && h > 0) {
        const auto pixels = read_back(w, h);
        cad.captures.deliver(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), pixels, cad.passes);
    }
    SDL_GL_SwapWindow(gl.window);
    ops.after_frame();
}

}  // namespace

std::expected<void, std::string> run(StartValues start) {
    Gl gl;
    if (auto opened = open_window(gl, start); !opened) return opened;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // the toolkit's widget state is not kept between runs
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(gl.window, gl.context);
    ImGui_ImplOpenGL3_Init("#version 330");
    const auto settings = start.config_dir;
    {
        App app(std::move(start), wake);
        SdlWindow ops(gl.window);
        bool open = true;
        while (open && !ops.closing()) {
            const bool busy = ops.take_repaint() || !app.cad().captures.empty();
            open = pump_events(gl.window, ops, !busy);
            frame(gl, app, ops);
        }
        app.on_exit();
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(gl.window, &width, &height);
    window_state::store(settings, width, height);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return {};
}

}  // namespace quorvane::window
