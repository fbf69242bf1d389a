# qv_fuzz_target(<name> <lib> <source> CORPUS <dir>): a libFuzzer entry over one module.
# With QV_FUZZ (clang only) it becomes a fuzzing executable; in every other build the
# same entry is linked with a small replay driver and the committed corpus runs as a
# test, so the seeds keep passing on the everyday compiler.
option(QV_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(QV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QV_FUZZ needs clang; configure with CMAKE_CXX_COMPILER=clang++-19")
  endif()
  # Coverage for the libraries under test; the entry itself links the engine.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

function(qv_fuzz_target name lib source)
  cmake_parse_arguments(ARG "" "CORPUS" "" ${ARGN})
  if(QV_FUZZ)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${lib})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  elseif(QV_BUILD_TESTS)
    add_executable(${name}_replay ${source} "${PROJECT_SOURCE_DIR}/ostrel/dxf/fuzz/replay_main.cpp")
    target_link_libraries(${name}_replay PRIVATE ${lib})
    add_test(NAME ${name}.corpus COMMAND ${name}_replay "${ARG_CORPUS}")
    set_tests_properties(${name}.corpus PROPERTIES TIMEOUT 300)
  endif()
endfunction()
