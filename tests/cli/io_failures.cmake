# Read and write failures end both programs with a message and status 5: a
# directory as standard input, /dev/full as standard output, and a tree log
# on a full device. Usage:
#   cmake -DGATEWRIGHT=... -DGATESCRIBE=... -DINPUT=... -DWORKDIR=... -P io_failures.cmake
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")
set(failures "")

# Runs PROGRAM with the given input and output files and checks the status
# and the start of standard error.
function(expect label program input output status message)
  execute_process(COMMAND "${program}" INPUT_FILE "${input}" OUTPUT_FILE "${output}"
                  ERROR_VARIABLE err RESULT_VARIABLE rc WORKING_DIRECTORY "${WORKDIR}")
  string(FIND "${err}" "${message}" at)
  if(NOT rc STREQUAL "${status}" OR NOT at EQUAL 0)
    set(failures "${failures}${label}: status ${rc}, standard error '${err}'\n" PARENT_SCOPE)
  endif()
endfunction()

expect("Gatewright, directory as input" "${GATEWRIGHT}" "${WORKDIR}" "${WORKDIR}/out" 5
       "Error reading standard input: Is a directory\n")
file(READ "${WORKDIR}/out" report)
if(NOT report STREQUAL "")
  string(APPEND failures "Gatewright wrote a report after a read error\n")
endif()
expect("Gatescribe, directory as input" "${GATESCRIBE}" "${WORKDIR}" "${WORKDIR}/out" 5
       "Error reading standard input: Is a directory\n")
if(EXISTS /dev/full)
  expect("Gatewright, full standard output" "${GATEWRIGHT}" "${INPUT}" /dev/full 5
         "Error writing standard output: No space left on device\n")
  expect("Gatescribe, full standard output" "${GATESCRIBE}" "${INPUT}" /dev/full 5
         "Error writing standard output: No space left on device\n")
  file(REMOVE "${WORKDIR}/Gatewright.log")
  file(CREATE_LINK /dev/full "${WORKDIR}/Gatewright.log" SYMBOLIC)
  expect("Gatewright, full tree log" "${GATEWRIGHT}" "${INPUT}" "${WORKDIR}/out" 5
         "Error writing output file Gatewright.log: No space left on device\n")
endif()

# A closed standard output: the tree log must not take its place.
file(REMOVE "${WORKDIR}/Gatewright.log")
execute_process(COMMAND sh -c "exec \"$0\" >&-" "${GATEWRIGHT}" INPUT_FILE "${INPUT}"
                ERROR_VARIABLE err RESULT_VARIABLE rc WORKING_DIRECTORY "${WORKDIR}")
file(READ "${WORKDIR}/Gatewright.log" log)
if(NOT rc STREQUAL "5" OR NOT err STREQUAL "Error writing standard output: Bad file descriptor\n"
   OR NOT log STREQUAL "")
  string(APPEND failures "Gatewright, closed standard output: status ${rc}, '${err}', log '${log}'\n")
endif()

# The stop at a NOT over an operator, when its message cannot be written.
if(EXISTS /dev/full)
  file(WRITE "${WORKDIR}/not.in" "a | b\n!(a | b)\n")
  expect("Gatescribe, stop message to a full device" "${GATESCRIBE}" "${WORKDIR}/not.in" /dev/full 5
         "Error writing standard output: No space left on device\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
