# The attractor search under a low limit on the address space, on a ring of
# 10^4 negations with either update: its BDD package cannot hold the four
# variables per node that the search starts with, and the command says so
# with status 5 (INCOMPLETE, the BDDs out of memory) or 6 (out of memory),
# never a signal. Usage:
#   cmake -DGATEKIT=... -DWORKDIR=... -P attractors_memory.cmake
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")
set(ring "")
foreach(k RANGE 9999)
  math(EXPR next "(${k} + 1) % 10000")
  string(APPEND ring "v${k}, !v${next}\n")
endforeach()
file(WRITE "${WORKDIR}/ring.bnet" "${ring}")

set(failures "")
foreach(update sync async)
  execute_process(COMMAND sh -c "ulimit -v 80000 && exec \"$0\" attractors ring.bnet --update $1 --limit 3"
                          "${GATEKIT}" ${update}
                  OUTPUT_FILE "${WORKDIR}/out" ERROR_VARIABLE err RESULT_VARIABLE rc WORKING_DIRECTORY "${WORKDIR}")
  string(FIND "${err}" "Gatekit attractors: INCOMPLETE: stopped at the memory the BDDs may take;" incomplete)
  string(FIND "${err}" "Gatekit: out of memory" exhausted)
  if(NOT ((rc STREQUAL "5" AND NOT incomplete EQUAL -1) OR (rc STREQUAL "6" AND NOT exhausted EQUAL -1)))
    string(APPEND failures "--update ${update}: status ${rc}, standard error '${err}'\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
