# Every manual page reads without a roff warning at 80 columns and names its
# program. Usage:
#   cmake -DMAN=man -DPAGES=build/man -DPROGRAMS="Gatewright;..." -P man_pages.cmake
cmake_minimum_required(VERSION 3.25)
set(failures "")
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 "${MAN}" --warnings -l
                          "${PAGES}/${program}.1"
                  OUTPUT_VARIABLE page ERROR_VARIABLE warnings RESULT_VARIABLE status)
  string(FIND "${page}" "NAME\n       ${program} - " name)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "" OR name EQUAL -1)
    string(APPEND failures "${program}.1: status ${status}, warnings:\n${warnings}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
