# qv_module(<lib> <dir> DEPS ...): one static library per module folder, built from every
# .cpp in the folder (not its subfolder tests/), plus one GoogleTest executable
# <lib>_tests from <dir>/tests/*.cpp, registered with CTest case by case.
# SHARDS n registers the executable as n CTest tests instead, each running one
# share of the cases in one process: for a module whose test program is large,
# starting it once per case costs more than the cases themselves. Run single
# cases of such a module with the program's own --gtest_filter.
function(qv_module lib dir)
  cmake_parse_arguments(ARG "" "SHARDS" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  list(FILTER srcs EXCLUDE REGEX "/${dir}/tests/")
  list(FILTER srcs EXCLUDE REGEX "/${dir}/fuzz/")
  if(srcs)
    add_library(${lib} STATIC ${srcs})
    target_include_directories(${lib} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${lib} PUBLIC ${ARG_DEPS})
  else()
    add_library(${lib} INTERFACE)
    target_include_directories(${lib} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${lib} INTERFACE ${ARG_DEPS})
  endif()

  if(NOT QV_BUILD_TESTS)
    return()
  endif()
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/tests/*.cpp")
  if(NOT tests)
    return()
  endif()
  add_executable(${lib}_tests ${tests})
  target_link_libraries(${lib}_tests PRIVATE ${lib} ${ARG_TEST_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${lib}_tests PRIVATE
    QV_CORPUS_DIR="${QV_CORPUS_DIR}"
    QV_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  target_precompile_headers(${lib}_tests PRIVATE <gtest/gtest.h> <string> <vector>)
  # Fixtures a module's tests generate at build time (for example small font files made
  # with fontTools): <dir>/tests/make_fixtures.py <output folder>.
  set(fixture_dir "${CMAKE_BINARY_DIR}/fixtures/${lib}")
  set(maker "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/tests/make_fixtures.py")
  if(EXISTS "${maker}")
    add_custom_command(OUTPUT "${fixture_dir}/.stamp"
      COMMAND /usr/bin/python3 "${maker}" "${fixture_dir}"
      COMMAND ${CMAKE_COMMAND} -E touch "${fixture_dir}/.stamp"
      DEPENDS "${maker}"
      COMMENT "Generating test fixtures for ${lib}")
    add_custom_target(${lib}_fixtures DEPENDS "${fixture_dir}/.stamp")
    add_dependencies(${lib}_tests ${lib}_fixtures)
  endif()
  target_compile_definitions(${lib}_tests PRIVATE QV_FIXTURE_DIR="${fixture_dir}")
  if(ARG_SHARDS)
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(i RANGE ${last})
      add_test(NAME ${lib}.shard${i} COMMAND ${lib}_tests --gtest_brief=1)
      set_tests_properties(${lib}.shard${i} PROPERTIES TIMEOUT 1800
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${i}")
    endforeach()
  else()
    gtest_discover_tests(${lib}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()
