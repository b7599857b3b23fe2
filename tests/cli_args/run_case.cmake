# Runs one command-line case of a filter in a fresh folder and checks its
# whole standard output and standard error and its status. Standard input is a
# directory, so that a program that reads it fails with a read error instead
# of waiting; Gatewright finds a tree log of an earlier run, which must stay
# as it was. Usage:
#   cmake -DPROGRAM=... -DNAME=Gatewright -DKIND=help|version|wrong|full
#         -DUNEXPECTED=... -DHELP=expected.help -DVERSION=... -DWORKDIR=...
#         -P run_case.cmake -- ARGUMENTS...
# KIND says what is expected: the help (HELP), the version, the usage on
# standard error after UNEXPECTED, or a failed write of the help or version
# to /dev/full.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}/input")
set(earlierLog "(x1 & x2)\nfrom an earlier run\n")
if(NAME STREQUAL "Gatewright")
  file(WRITE "${WORKDIR}/Gatewright.log" "${earlierLog}")
endif()

set(arguments "")
set(afterSeparator FALSE)
foreach(i RANGE ${CMAKE_ARGC})
  if(afterSeparator AND DEFINED CMAKE_ARGV${i})
    list(APPEND arguments "${CMAKE_ARGV${i}}")
  elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
    set(afterSeparator TRUE)
  endif()
endforeach()

file(READ "${HELP}" help)
string(FIND "${help}" "\n\n" usageEnd)
math(EXPR usageEnd "${usageEnd} + 1")
string(SUBSTRING "${help}" 0 ${usageEnd} usage)
set(expectedOut "")
set(expectedErr "")
set(expectedStatus 0)
set(output "${WORKDIR}/stdout")
if(KIND STREQUAL "help")
  set(expectedOut "${help}")
elseif(KIND STREQUAL "version")
  set(expectedOut "${NAME} ${VERSION}\n")
elseif(KIND STREQUAL "wrong")
  set(expectedErr "${NAME}: unexpected argument '${UNEXPECTED}'\n${usage}")
  set(expectedStatus 7)
elseif(KIND STREQUAL "full")
  set(output /dev/full)
  set(expectedErr "Error writing standard output: No space left on device\n")
  set(expectedStatus 5)
endif()

execute_process(COMMAND "${PROGRAM}" ${arguments} INPUT_FILE "${WORKDIR}/input"
                OUTPUT_FILE "${output}" ERROR_FILE "${WORKDIR}/stderr"
                RESULT_VARIABLE status WORKING_DIRECTORY "${WORKDIR}")
set(failures "")
if(NOT status STREQUAL "${expectedStatus}")
  string(APPEND failures "exit status ${status}, expected ${expectedStatus}\n")
endif()
if(NOT output STREQUAL "/dev/full")
  file(READ "${output}" out)
  if(NOT out STREQUAL expectedOut)
    string(APPEND failures "standard output:\n${out}\nexpected:\n${expectedOut}\n")
  endif()
endif()
file(READ "${WORKDIR}/stderr" err)
if(NOT err STREQUAL expectedErr)
  string(APPEND failures "standard error:\n${err}\nexpected:\n${expectedErr}\n")
endif()
if(NAME STREQUAL "Gatewright")
  file(READ "${WORKDIR}/Gatewright.log" log)
  if(NOT log STREQUAL earlierLog)
    string(APPEND failures "the tree log of the earlier run became:\n${log}\n")
  endif()
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
