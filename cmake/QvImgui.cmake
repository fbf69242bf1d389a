# Dear ImGui from Debian's libimgui-dev, with its SDL2 and OpenGL3 backends compiled
# here from the sources the package ships, and SDL2 with OpenGL for the window.
find_package(OpenGL REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
set(QV_IMGUI_BACKENDS /usr/share/doc/libimgui-dev/examples/backends)
add_library(qv_imgui STATIC
  ${QV_IMGUI_BACKENDS}/imgui_impl_sdl.cpp
  ${QV_IMGUI_BACKENDS}/imgui_impl_opengl3.cpp)
target_include_directories(qv_imgui SYSTEM PUBLIC /usr/include/imgui /usr/include/imgui/backends)
target_link_libraries(qv_imgui PUBLIC PkgConfig::IMGUI PkgConfig::SDL2 OpenGL::GL ${CMAKE_DL_LIBS})
# The package's own sources are not held to our warning settings, nor checked by the
# sanitizers (its GL loader indexes one past its table by design).
target_compile_options(qv_imgui PRIVATE -w -fno-sanitize=all)
