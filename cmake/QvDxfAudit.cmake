# The independent-reader check: a small program writes the round-trip drawing
# in every release, ASCII and binary, and Debian's python3-ezdxf reads and
# audits each file (scripts/dxf_audit.py). Any error or repair fails the test.
if(NOT QV_BUILD_TESTS)
  return()
endif()
add_executable(dxf_write_fixture "${CMAKE_CURRENT_SOURCE_DIR}/quorvane/io/tests/tools/write_fixture.cpp")
target_link_libraries(dxf_write_fixture PRIVATE quorvane_io)
add_test(NAME dxf_independent_reader
         COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/scripts/dxf_audit_test.sh" $<TARGET_FILE:dxf_write_fixture>
                 "${CMAKE_BINARY_DIR}/audit_dxf")
set_tests_properties(dxf_independent_reader PROPERTIES TIMEOUT 600)

# The same reader over the corpus: every sample file saved in the forms the
# record-level round trip checks, all audited in one Python process.
add_executable(dxf_corpus_writer "${CMAKE_CURRENT_SOURCE_DIR}/quorvane/io/tests/tools/corpus_writer.cpp")
target_link_libraries(dxf_corpus_writer PRIVATE quorvane_io)
target_compile_definitions(dxf_corpus_writer PRIVATE QV_CORPUS_DIR="${QV_CORPUS_DIR}")
add_test(NAME dxf_corpus_independent_reader
         COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/scripts/dxf_corpus_audit_test.sh" $<TARGET_FILE:dxf_corpus_writer>
                 "${CMAKE_BINARY_DIR}/corpus_audit_dxf" "${QV_CORPUS_DIR}/dxf")
set_tests_properties(dxf_corpus_independent_reader PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77)

# AUDIT with repair over the corpus: no sample may crash the pass, and each
# repaired drawing, saved, must satisfy the independent reader too.
add_executable(audit_corpus_writer "${CMAKE_CURRENT_SOURCE_DIR}/quorvane/engine/tests/tools/audit_corpus_writer.cpp")
target_link_libraries(audit_corpus_writer PRIVATE quorvane_engine quorvane_io)
target_compile_definitions(audit_corpus_writer PRIVATE QV_CORPUS_DIR="${QV_CORPUS_DIR}")
add_test(NAME dxf_corpus_audit_repair
         COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/scripts/dxf_corpus_audit_test.sh" $<TARGET_FILE:audit_corpus_writer>
                 "${CMAKE_BINARY_DIR}/corpus_audit_repaired" "${QV_CORPUS_DIR}/dxf" --repaired)
set_tests_properties(dxf_corpus_audit_repair PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77)

# The built-in sample bracket, written in every release, must satisfy the same reader.
add_executable(sample_dxf_writer "${CMAKE_CURRENT_SOURCE_DIR}/quorvane/engine/tests/tools/sample_writer.cpp")
target_link_libraries(sample_dxf_writer PRIVATE quorvane_engine quorvane_io)
add_test(NAME sample_independent_reader
         COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/scripts/dxf_audit_test.sh" $<TARGET_FILE:sample_dxf_writer>
                 "${CMAKE_BINARY_DIR}/sample_audit_dxf")
set_tests_properties(sample_independent_reader PROPERTIES TIMEOUT 600)
