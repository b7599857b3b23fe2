# Takes one model through the whole pipeline and compares every file with its
# golden copy: import (Gatewright's input and the map), Gatewright, the check
# of its run against the model, then export in each format and each form.
# EXPECTED is the fixture prefix: EXPECTED.input, EXPECTED.map,
# EXPECTED.check.model, EXPECTED.export.<format> and, for the model form,
# EXPECTED.export.model.<format>.
# Usage: cmake -DGATEKIT=... -DGATEWRIGHT=... -DMODEL=... -DEXPECTED=... -DWORKDIR=... -P pipeline_case.cmake
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")
set(failures "")
macro(compare expected actual)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${expected}" "${actual}"
                  RESULT_VARIABLE differs)
  if(differs)
    string(APPEND failures "${actual} differs from ${expected}\n")
  endif()
endmacro()
macro(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORKDIR}" RESULT_VARIABLE status
                  ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT "${err}" STREQUAL "")
    message(FATAL_ERROR "${ARGN}: status ${status}\n${err}")
  endif()
endmacro()

run("${GATEKIT}" import "${MODEL}" --map "${WORKDIR}/map" OUTPUT_FILE "${WORKDIR}/input")
compare("${EXPECTED}.input" "${WORKDIR}/input")
compare("${EXPECTED}.map" "${WORKDIR}/map")
run("${GATEWRIGHT}" INPUT_FILE "${WORKDIR}/input" OUTPUT_FILE "${WORKDIR}/report")
run("${GATEKIT}" check --model "${MODEL}" report Gatewright.log OUTPUT_FILE "${WORKDIR}/check.model")
compare("${EXPECTED}.check.model" "${WORKDIR}/check.model")
foreach(format bnet sif dot aag aig sbml)
  run("${GATEKIT}" export --map map --report report --log Gatewright.log --format ${format}
      OUTPUT_FILE "${WORKDIR}/export.${format}")
  compare("${EXPECTED}.export.${format}" "${WORKDIR}/export.${format}")
endforeach()
foreach(format bnet sif dot sbml)
  run("${GATEKIT}" export --map map --report report --log Gatewright.log --format ${format} --form model
      OUTPUT_FILE "${WORKDIR}/export.model.${format}")
  compare("${EXPECTED}.export.model.${format}" "${WORKDIR}/export.model.${format}")
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
