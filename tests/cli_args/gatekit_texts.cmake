# Gatekit's help header against what Gatekit prints: the usage without a
# command, the help for --help, the version for --version (also after a
# command), each command's help for COMMAND --help, check's usage after wrong
# arguments; the synopses of the command sections make up the whole synopsis,
# and import's help is pinned in a fixture. Help written to a full device is
# a failed write. Usage:
#   cmake -DGATEKIT=... -DTEXTS=gatekit_help_texts -DIMPORT_HELP=... -DVERSION=... -DWORKDIR=...
#         -P gatekit_texts.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")
set(failures "")

function(text var)
  execute_process(COMMAND "${TEXTS}" ${ARGN} OUTPUT_VARIABLE out RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gatekit_help_texts ${ARGN}: status ${status}")
  endif()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

# Runs Gatekit with ARGN and compares its status and one stream with `expected`.
# With `stream` "full", standard output goes to /dev/full and standard error is
# compared.
function(expect label status stream expected)
  if(stream STREQUAL "full")
    execute_process(COMMAND "${GATEKIT}" ${ARGN} OUTPUT_FILE /dev/full ERROR_VARIABLE err
                    RESULT_VARIABLE got WORKING_DIRECTORY "${WORKDIR}")
  else()
    execute_process(COMMAND "${GATEKIT}" ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err
                    RESULT_VARIABLE got WORKING_DIRECTORY "${WORKDIR}")
  endif()
  if(stream STREQUAL "stdout")
    set(shown "${out}")
  else()
    set(shown "${err}")
  endif()
  if(NOT got STREQUAL "${status}" OR NOT shown STREQUAL expected)
    set(failures "${failures}${label}: status ${got}, ${stream}:\n${shown}\nexpected:\n${expected}\n"
        PARENT_SCOPE)
  endif()
endfunction()

text(usage usage)
text(help help)
text(checkUsage check usage)
expect("Gatekit without a command" 2 stderr "${usage}")
expect("Gatekit --help" 0 stdout "${help}" --help)
expect("Gatekit -h" 0 stdout "${help}" -h)
expect("Gatekit --version" 0 stdout "Gatekit ${VERSION}\n" --version)
expect("Gatekit check with one file" 2 stderr "${checkUsage}" check network)
if(EXISTS /dev/full)
  expect("Gatekit --help to a full device" 3 full
         "Gatekit: cannot write 'standard output': No space left on device\n" --help)
  expect("Gatekit import --help to a full device" 3 full
         "Gatekit import: cannot write 'standard output': No space left on device\n" import --help)
endif()

text(commands commands)
string(REGEX REPLACE "\n$" "" commands "${commands}")
string(REPLACE "\n" ";" commands "${commands}")
if(NOT commands STREQUAL "import;export;convert;check;fixpoints;trapspaces;attractors;simulate;reach;info;stg;screen")
  string(APPEND failures "commands: ${commands}\n")
endif()
set(joined "")
foreach(command IN LISTS commands)
  text(commandUsage ${command} usage)
  string(APPEND joined "${commandUsage}")
  text(commandHelp ${command} help)
  # --help wins over the other arguments before it, wherever it stands.
  expect("Gatekit ${command} --help" 0 stdout "${commandHelp}" ${command} --help)
  expect("Gatekit ${command} ... -h" 0 stdout "${commandHelp}" ${command} model.bnet -h)
  expect("Gatekit ${command} --version" 0 stdout "Gatekit ${VERSION}\n" ${command} --version)
endforeach()
string(REPLACE "\nusage: " "\n       " joined "${joined}")
if(NOT joined STREQUAL usage)
  string(APPEND failures "the commands' synopses:\n${joined}\ndiffer from the synopsis:\n${usage}\n")
endif()

text(importHelp import help)
file(READ "${IMPORT_HELP}" expected)
if(NOT importHelp STREQUAL expected)
  string(APPEND failures "import's help:\n${importHelp}\nexpected:\n${expected}\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
