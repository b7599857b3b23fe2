# Runs one Gatekit command line that must fail, in a fresh WORKDIR under the
# build tree into which the FIXTURES (files or folders, a list) are copied
# first: PROGRAM with ARGS (separated by blanks) must exit with STATUS, write
# nothing on standard output, write exactly the contents of ERR on standard
# error, and, when ABSENT is given, leave that file uncreated.
# Usage: cmake -DPROGRAM=... -DARGS=... -DWORKDIR=... -DFIXTURES=... -DSTATUS=... -DERR=... [-DABSENT=...]
#        -P cli_case.cmake
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")
foreach(fixture ${FIXTURES})
  if(IS_DIRECTORY "${fixture}")
    file(COPY "${fixture}/" DESTINATION "${WORKDIR}")
  else()
    file(COPY "${fixture}" DESTINATION "${WORKDIR}")
  endif()
endforeach()
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND "${PROGRAM}" ${args} WORKING_DIRECTORY "${WORKDIR}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
file(READ "${ERR}" expected)
set(failures "")
if(NOT "${status}" STREQUAL "${STATUS}")
  string(APPEND failures "exit status ${status}, expected ${STATUS}\n")
endif()
if(NOT "${out}" STREQUAL "")
  string(APPEND failures "standard output is not empty:\n${out}\n")
endif()
if(NOT "${err}" STREQUAL "${expected}")
  string(APPEND failures "standard error differs; got:\n${err}expected:\n${expected}")
endif()
if(DEFINED ABSENT AND EXISTS "${WORKDIR}/${ABSENT}")
  string(APPEND failures "${ABSENT} was written\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
