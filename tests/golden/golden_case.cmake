# Runs one golden CLI case: feeds CASE.in to PROGRAM in a fresh directory and
# compares standard output, standard error, the tree log (when CASE.log
# exists) and the exit status with the expected files, byte for byte. With
# CASE.merged, standard output and standard error go to one file, compared
# with it. With CASE.logdir, Gatewright.log is a directory there.
# Usage: cmake -DPROGRAM=... -DCASE=dir/name -DWORKDIR=... -P golden_case.cmake
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")
if(EXISTS "${CASE}.logdir")
  file(MAKE_DIRECTORY "${WORKDIR}/Gatewright.log")
endif()

set(failures "")
macro(compare expected actual what)
  if(EXISTS "${expected}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${expected}" "${actual}"
                    RESULT_VARIABLE differs)
    if(differs)
      file(READ "${actual}" got)
      string(APPEND failures "${what} differs from ${expected}; got:\n${got}\n")
    endif()
  endif()
endmacro()

execute_process(COMMAND "${PROGRAM}" INPUT_FILE "${CASE}.in"
                OUTPUT_FILE "${WORKDIR}/stdout" ERROR_FILE "${WORKDIR}/stderr"
                RESULT_VARIABLE status WORKING_DIRECTORY "${WORKDIR}")
file(READ "${CASE}.status" expectedStatus)
string(STRIP "${expectedStatus}" expectedStatus)
if(NOT "${status}" STREQUAL "${expectedStatus}")
  string(APPEND failures "exit status ${status}, expected ${expectedStatus}\n")
endif()
compare("${CASE}.out" "${WORKDIR}/stdout" "standard output")
compare("${CASE}.err" "${WORKDIR}/stderr" "standard error")
if(EXISTS "${CASE}.log")
  compare("${CASE}.log" "${WORKDIR}/Gatewright.log" "tree log")
endif()

if(EXISTS "${CASE}.merged")
  execute_process(COMMAND "${PROGRAM}" INPUT_FILE "${CASE}.in"
                  OUTPUT_FILE "${WORKDIR}/merged" ERROR_FILE "${WORKDIR}/merged"
                  WORKING_DIRECTORY "${WORKDIR}")
  compare("${CASE}.merged" "${WORKDIR}/merged" "merged standard output and error")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
