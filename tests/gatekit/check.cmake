# Tests of Gatekit check: planted faults, refused inputs and reading rules of
# both modes in-process (gatekit_check_tests), every golden case of both
# programs proven, and every corpus model proven through the Gatekit and
# Gatewright binaries (skipped without the shared models).
add_executable(gatekit_check_tests
  check_support.cpp check_network_test.cpp check_entries_test.cpp check_golden_test.cpp
  check_corpus_test.cpp)
target_link_libraries(gatekit_check_tests PRIVATE gate_gatekit gate_builder gate_converter gate_test_support
                      GTest::gtest_main)
target_compile_definitions(gatekit_check_tests PRIVATE
  CHECK_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}/check"
  CHECK_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden"
  CHECK_MODELS_DIR="${PROJECT_SOURCE_DIR}/../shared/models"
  CHECK_GATEKIT="$<TARGET_FILE:Gatekit>"
  CHECK_GATEWRIGHT="$<TARGET_FILE:Gatewright>")
add_dependencies(gatekit_check_tests Gatekit Gatewright)
gtest_discover_tests(gatekit_check_tests TEST_PREFIX gatekit.check. DISCOVERY_TIMEOUT 60
                     PROPERTIES TIMEOUT 600)
