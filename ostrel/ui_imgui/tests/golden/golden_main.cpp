// Draws the dock's demonstration layout in a real window and checks each state against
// its committed PNG. States: at rest; a tab dragged over a side zone (the drop preview);
// after the drop; a tab dragged over the canvas (the floating preview); the flyout of the
// iconic column opened by its icon. Usage:
//   ostrel_ui_imgui_golden <folder of goldens> <folder for actual images>
// With QV_UPDATE_GOLDENS=1 the goldens are rewritten instead of compared.

#include <GL/gl.h>
#include <SDL.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../dock_fixture.hpp"
#include "ostrel/image_codecs/image_compare.hpp"
#include "ostrel/image_codecs/png_decode.hpp"
#include "ostrel/image_codecs/png_encode.hpp"
#include "ostrel/ui_imgui/screenshot.hpp"

namespace fs = std::filesystem;
using namespace ostrel::ui;
using namespace ostrel::ui::testing;

namespace {

constexpr int W = static_cast<int>(WIDTH);
constexpr int H = static_cast<int>(HEIGHT);

std::optional<capture::Image> read_png(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto img = ostrel::image_codecs::png::decode_rgba(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    if (!img) return std::nullopt;
    return capture::Image{img->width, img->height, std::move(img->rgba)};
}

bool write_png(const fs::path& path, const capture::Image& img) {
    auto bytes = ostrel::image_codecs::png::encode_rgba(static_cast<std::uint32_t>(img.width),
                                                        static_cast<std::uint32_t>(img.height), img.rgba);
    if (!bytes) return false;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << *bytes;
    return true;
}

// Anti-aliased edges vary between GL drivers: the shared tolerance lets a few pixels differ.
std::string compare(const capture::Image& want, const capture::Image& got) {
    return ostrel::image_codecs::compare_rgba(static_cast<std::uint32_t>(want.width),
                                              static_cast<std::uint32_t>(want.height), want.rgba,
                                              static_cast<std::uint32_t>(got.width),
                                              static_cast<std::uint32_t>(got.height), got.rgba);
}

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
};

std::optional<Window> open_window() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::nullopt;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Window w;
    w.window = SDL_CreateWindow("dock golden", 0, 0, W, H, SDL_WINDOW_OPENGL);
    if (w.window == nullptr) return std::nullopt;
    w.gl = SDL_GL_CreateContext(w.window);
    if (w.gl == nullptr) return std::nullopt;
    SDL_GL_MakeCurrent(w.window, w.gl);
    return w;
}

struct Pointer {
    float x = -100.0F;
    float y = -100.0F;
    bool down = false;
};

// One frame with the pointer as scripted; answers the framebuffer.
capture::Image draw_frame(const Window& w, DockScene& scene, Pointer p, float delta = 1.0F / 60.0F) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) ImGui_ImplSDL2_ProcessEvent(&e);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {WIDTH, HEIGHT};
    io.DisplayFramebufferScale = {1, 1};
    io.MousePos = {p.x, p.y};
    for (bool& b : io.MouseDown) b = false;
    io.MouseDown[0] = p.down;
    io.DeltaTime = delta;
    ImGui::NewFrame();
    scene.area.show(scene.ws, scene.content, scene.style, {0, 0, WIDTH, HEIGHT}, true);
    ImGui::Render();
    glViewport(0, 0, W, H);
    glClearColor(0.1F, 0.1F, 0.1F, 1.0F);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glFinish();
    capture::Image img = docking::imgui::read_framebuffer(W, H);
    SDL_GL_SwapWindow(w.window);
    return img;
}

struct State {
    const char* name;
    std::vector<Pointer> script;  // the last frame is the one compared
};

std::vector<Pointer> drag_script(float x0, float y0, float x1, float y1, bool release) {
    std::vector<Pointer> s{{x0, y0, false}, {x0, y0, true}};
    for (int i = 1; i <= 6; ++i) {
        const float t = static_cast<float>(i) / 6.0F;
        s.push_back({x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, true});
    }
    if (release) {
        s.push_back({x1, y1, false});
        s.push_back({-100, -100, false});
        s.push_back({-100, -100, false});
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <golden folder> <actual folder>\n", argv[0]);
        return 2;
    }
    const fs::path goldens = argv[1];
    const fs::path actual = argv[2];
    const bool update = std::getenv("QV_UPDATE_GOLDENS") != nullptr && std::string(std::getenv("QV_UPDATE_GOLDENS")) == "1";
    auto w = open_window();
    if (!w) {
        std::fprintf(stderr, "no OpenGL 3.3 window: %s (run under xvfb-run)\n", SDL_GetError());
        return 1;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(w->window, w->gl);
    ImGui_ImplOpenGL3_Init("#version 330");

    const std::vector<State> states{
        {"rest", {{}, {}, {}}},
        {"drag-side-preview", drag_script(30, 27, 668, 200, false)},
        {"dropped-beside", drag_script(30, 27, 668, 200, true)},
        {"drag-float-preview", drag_script(700, 13, 400, 200, false)},
        {"flyout-open", {{198, 28, false}, {198, 28, true}, {198, 28, false}, {-100, -100, false}, {-100, -100, false}}},
    };
    int failed = 0;
    for (const auto& s : states) {
        DockScene scene(demo_layout());
        scene.style = test_style();
        capture::Image img;
        for (const auto& p : s.script) img = draw_frame(*w, scene, p);
        // End any drag the state left going, and let a second pass so that the next
        // state's first press is not taken for a double click.
        draw_frame(*w, scene, {-100, -100, false}, 1.0F);
        const fs::path golden = goldens / (std::string(s.name) + ".png");
        if (update) {
            write_png(golden, img);
            std::printf("%s: written\n", s.name);
            continue;
        }
        const auto want = read_png(golden);
        const std::string problem = want ? compare(*want, img) : "no golden image " + golden.string();
        if (!problem.empty()) {
            const fs::path out = actual / (std::string(s.name) + ".png");
            write_png(out, img);
            std::printf("%s: FAILED: %s; actual image: %s\n", s.name, problem.c_str(), out.c_str());
            ++failed;
        } else {
            std::printf("%s: ok\n", s.name);
        }
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(w->gl);
    SDL_DestroyWindow(w->window);
    SDL_Quit();
    return failed == 0 ? 0 : 1;
}
