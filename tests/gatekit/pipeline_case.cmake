# Takes one model through the whole pipeline and compares every file with its
# golden copy: import (Gatewright's input, the map and the summary on standard
# error), Gatewright, the check of its run against the model, then export in
# each format and each form; import reading the model from standard input
# gives the same input. Convert must write, for each format and form, the
# same bytes as export, and with --map, --report and --log the same files as
# import and Gatewright, leaving no Gatewright.log behind.
# EXPECTED is the fixture prefix: EXPECTED.input, EXPECTED.map,
# EXPECTED.import.err, EXPECTED.check.model, EXPECTED.export.<format> and,
# for the model form, EXPECTED.export.model.<format>.
# Usage: cmake -DGATEKIT=... -DGATEWRIGHT=... -DMODEL=... -DEXPECTED=... -DWORKDIR=... -P pipeline_case.cmake
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}/convert")
set(failures "")
macro(compare expected actual)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${expected}" "${actual}"
                  RESULT_VARIABLE differs)
  if(differs)
    string(APPEND failures "${actual} differs from ${expected}\n")
  endif()
endmacro()
# Runs a command in `dir`, which must succeed with nothing on standard error.
macro(run dir)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${dir}" RESULT_VARIABLE status
                  ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT "${err}" STREQUAL "")
    message(FATAL_ERROR "${ARGN}: status ${status}\n${err}")
  endif()
endmacro()

execute_process(COMMAND "${GATEKIT}" import "${MODEL}" --map "${WORKDIR}/map" OUTPUT_FILE "${WORKDIR}/input"
                ERROR_FILE "${WORKDIR}/import.err" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "import: status ${status}")
endif()
compare("${EXPECTED}.input" "${WORKDIR}/input")
compare("${EXPECTED}.map" "${WORKDIR}/map")
compare("${EXPECTED}.import.err" "${WORKDIR}/import.err")
get_filename_component(extension "${MODEL}" LAST_EXT)
string(SUBSTRING "${extension}" 1 -1 format)
run("${WORKDIR}" "${GATEKIT}" import --quiet --format ${format} - INPUT_FILE "${MODEL}"
    OUTPUT_FILE "${WORKDIR}/input.stdin")
compare("${EXPECTED}.input" "${WORKDIR}/input.stdin")
run("${WORKDIR}" "${GATEWRIGHT}" INPUT_FILE "${WORKDIR}/input" OUTPUT_FILE "${WORKDIR}/report")
run("${WORKDIR}" "${GATEKIT}" check --model "${MODEL}" report Gatewright.log
    OUTPUT_FILE "${WORKDIR}/check.model")
compare("${EXPECTED}.check.model" "${WORKDIR}/check.model")
foreach(format bnet sif dot aag aig sbml)
  run("${WORKDIR}" "${GATEKIT}" export --map map --report report --log Gatewright.log --format ${format}
      OUTPUT_FILE "${WORKDIR}/export.${format}")
  compare("${EXPECTED}.export.${format}" "${WORKDIR}/export.${format}")
  run("${WORKDIR}/convert" "${GATEKIT}" convert "${MODEL}" --quiet --format ${format} -o convert.${format})
  compare("${EXPECTED}.export.${format}" "${WORKDIR}/convert/convert.${format}")
endforeach()
foreach(format bnet sif dot sbml)
  run("${WORKDIR}" "${GATEKIT}" export --map map --report report --log Gatewright.log --format ${format}
      --form model OUTPUT_FILE "${WORKDIR}/export.model.${format}")
  compare("${EXPECTED}.export.model.${format}" "${WORKDIR}/export.model.${format}")
  run("${WORKDIR}/convert" "${GATEKIT}" convert "${MODEL}" --quiet --format ${format} --form model
      -o convert.model.${format})
  compare("${EXPECTED}.export.model.${format}" "${WORKDIR}/convert/convert.model.${format}")
endforeach()
run("${WORKDIR}/convert" "${GATEKIT}" convert --quiet --format=aig "${MODEL}" --map map --report report
    --log log OUTPUT_FILE "${WORKDIR}/convert/stdout.aig")
compare("${EXPECTED}.export.aig" "${WORKDIR}/convert/stdout.aig")
compare("${WORKDIR}/map" "${WORKDIR}/convert/map")
compare("${WORKDIR}/report" "${WORKDIR}/convert/report")
compare("${WORKDIR}/Gatewright.log" "${WORKDIR}/convert/log")
if(EXISTS "${WORKDIR}/convert/Gatewright.log")
  string(APPEND failures "convert wrote Gatewright.log
")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
