# Tests of SBML-qual import and export: the readers' forms, refusals and deep
# nesting and the writer's output in-process (gatekit_sbml_tests), every
# corpus model's files imported as one network and its export read back
# (gatekit_sbml_corpus_tests, skipped without the shared models), and the
# whole pipeline on the cell fixture written as SBML-qual, which must give the
# very files that the .bnet gives.
add_executable(gatekit_sbml_tests sbml_test.cpp sbml_libsbml_check.cpp)
target_link_libraries(gatekit_sbml_tests PRIVATE gate_gatekit PkgConfig::LIBSBML GTest::gtest_main)
target_compile_definitions(gatekit_sbml_tests PRIVATE
  GATEKIT_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
  GATEKIT_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}/sbml")
gtest_discover_tests(gatekit_sbml_tests TEST_PREFIX gatekit.sbml. DISCOVERY_TIMEOUT 60)

add_executable(gatekit_sbml_corpus_tests sbml_corpus_test.cpp model_equivalence.cpp)
target_link_libraries(gatekit_sbml_corpus_tests PRIVATE gate_gatekit GTest::gtest_main)
target_compile_definitions(gatekit_sbml_corpus_tests PRIVATE
  GATEKIT_MODELS_DIR="${PROJECT_SOURCE_DIR}/../shared/models"
  GATEKIT_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}/sbml_corpus"
  GATEWRIGHT_PROGRAM="$<TARGET_FILE:Gatewright>")
add_dependencies(gatekit_sbml_corpus_tests Gatewright)
gtest_discover_tests(gatekit_sbml_corpus_tests TEST_PREFIX gatekit.sbml. DISCOVERY_TIMEOUT 60
                     PROPERTIES TIMEOUT 600)

add_test(NAME gatekit.pipeline.cell_sbml
         COMMAND ${CMAKE_COMMAND} -DGATEKIT=$<TARGET_FILE:Gatekit> -DGATEWRIGHT=$<TARGET_FILE:Gatewright>
                 -DMODEL=${CMAKE_CURRENT_SOURCE_DIR}/fixtures/sbml/cell.sbml
                 -DEXPECTED=${CMAKE_CURRENT_SOURCE_DIR}/fixtures/cell
                 -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/pipeline/cell_sbml
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/pipeline_case.cmake)
