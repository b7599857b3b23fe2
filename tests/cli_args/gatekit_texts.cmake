# Gatekit's help header against Gatekit as it runs today, so that its main can
# take the texts over without a change of output: the usage is what Gatekit
# prints without a command and for --help, check's usage what check prints
# after wrong arguments, and the synopses of the command sections make up the
# whole synopsis. Import's help stands for the help of every command. Usage:
#   cmake -DGATEKIT=... -DTEXTS=gatekit_help_texts -DIMPORT_HELP=... -DWORKDIR=...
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
function(expect label status stream expected)
  execute_process(COMMAND "${GATEKIT}" ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE got WORKING_DIRECTORY "${WORKDIR}")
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
text(checkUsage check usage)
expect("Gatekit without a command" 2 stderr "${usage}")
expect("Gatekit --help" 0 stdout "${usage}" --help)
expect("Gatekit check with one file" 2 stderr "${checkUsage}" check network)

text(commands commands)
string(REGEX REPLACE "\n$" "" commands "${commands}")
string(REPLACE "\n" ";" commands "${commands}")
if(NOT commands STREQUAL "import;export;check")
  string(APPEND failures "commands: ${commands}\n")
endif()
set(joined "")
foreach(command IN LISTS commands)
  text(commandUsage ${command} usage)
  string(APPEND joined "${commandUsage}")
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
