# Tests of Gatekit import and export: unit tests of the readers and writers,
# the whole pipeline on the corpus of real models (simulated), golden files
# of every export format, failing command lines, and the binary AIGER read by
# the logic-synthesis system (skipped without it).
set(gatekit_fixtures ${CMAKE_CURRENT_SOURCE_DIR}/fixtures)

add_library(gatekit_simulation STATIC simulation.cpp)
target_link_libraries(gatekit_simulation PUBLIC gate_gatekit GTest::gtest)
target_include_directories(gatekit_simulation PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

add_executable(gatekit_import_export_tests
  model_reader_test.cpp gatewright_output_test.cpp export_test.cpp)
target_link_libraries(gatekit_import_export_tests PRIVATE gatekit_simulation GTest::gtest_main)
gtest_discover_tests(gatekit_import_export_tests DISCOVERY_TIMEOUT 60)

add_executable(gatekit_corpus_tests corpus_roundtrip_test.cpp)
target_link_libraries(gatekit_corpus_tests PRIVATE gatekit_simulation GTest::gtest_main)
target_compile_definitions(gatekit_corpus_tests PRIVATE
  GATEKIT_MODELS_DIR="${PROJECT_SOURCE_DIR}/../shared/models"
  GATEKIT_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}/corpus"
  GATEWRIGHT_PROGRAM="$<TARGET_FILE:Gatewright>")
add_dependencies(gatekit_corpus_tests Gatewright)
gtest_discover_tests(gatekit_corpus_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

add_test(NAME gatekit.pipeline.cell
         COMMAND ${CMAKE_COMMAND} -DGATEKIT=$<TARGET_FILE:Gatekit> -DGATEWRIGHT=$<TARGET_FILE:Gatewright>
                 -DMODEL=${gatekit_fixtures}/cell.bnet -DEXPECTED=${gatekit_fixtures}/cell
                 -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/pipeline/cell
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/pipeline_case.cmake)

# Command lines that must fail: name, status, then the blank-separated arguments; the
# expected standard error is fixtures/errors/<name>.err.
set(gatekit_cli_cases
  "import.unclosed|1|import unclosed.bnet --map out.map"
  "import.twice|1|import --map out.map twice.bnet"
  "import.empty|1|import empty.booleannet --map out.map"
  "import.delay|1|import --format boolnet delay.boolnet"
  "import.extension|2|import model.txt --map out.map"
  "import.format|2|import --format json model.txt"
  "import.missing|3|import absent.bnet --map out.map"
  "import.option|2|import twice.bnet --verbose"
  "export.short_log|1|export --map ../cell.map --report cell.report --log short.log --format bnet"
  "export.count|1|export --map ../cell.map --report count.report --log cell.log --format sif"
  "export.map|1|export --map short.map --report cell.report --log cell.log --format aig"
  "export.swapped|1|export --map ../cell.map --report cell.report --log cell.report --format dot"
  "export.format|2|export --map ../cell.map --report cell.report --log cell.log --format svg"
  "export.required|2|export --map ../cell.map --report cell.report --format aag")
foreach(case ${gatekit_cli_cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 status)
  list(GET fields 2 args)
  add_test(NAME gatekit.cli.${name}
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:Gatekit> "-DARGS=${args}"
                   -DWORKDIR=${gatekit_fixtures}/errors -DSTATUS=${status} -DABSENT=out.map
                   -DERR=${gatekit_fixtures}/errors/${name}.err
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/cli_case.cmake)
endforeach()

# The binary AIGER export of a few models, read by berkeley-abc: its latch and
# AND counts must equal the header of our ASCII export.
add_test(NAME gatekit.abc_counts
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/abc_counts.sh $<TARGET_FILE:Gatekit>
                 $<TARGET_FILE:Gatewright> ${PROJECT_SOURCE_DIR}/../shared/models
                 ${CMAKE_CURRENT_BINARY_DIR}/abc)
set_tests_properties(gatekit.abc_counts PROPERTIES SKIP_RETURN_CODE 77)
