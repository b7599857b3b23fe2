# Exhausted memory ends both programs with a message and status 6, never a
# signal: with the address space limited, a line nested too deeply for the
# stack, and a line too long for the heap. Gatewright's log is then what the
# run wrote, nothing, and no temporary file is left. Usage:
#   cmake -DGATEWRIGHT=... -DGATESCRIBE=... -DWORKDIR=... -P out_of_memory.cmake
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")
string(REPEAT "(" 4000000 open)
string(REPEAT ")" 4000000 close)
file(WRITE "${WORKDIR}/deep.in" "${open}x1${close}\n")
string(REPEAT "x1 & " 3000000 chain)
file(WRITE "${WORKDIR}/long.in" "${chain}x1\n")

set(failures "")
foreach(program "${GATEWRIGHT}" "${GATESCRIBE}")
  foreach(input deep long)
    file(WRITE "${WORKDIR}/Gatewright.log" "an earlier run's log\n")
    execute_process(COMMAND sh -c "ulimit -v 600000 && exec \"$0\"" "${program}"
                    INPUT_FILE "${WORKDIR}/${input}.in" OUTPUT_FILE "${WORKDIR}/out"
                    ERROR_VARIABLE err RESULT_VARIABLE rc WORKING_DIRECTORY "${WORKDIR}")
    string(FIND "${err}" ": out of memory" at)
    if(NOT rc STREQUAL "6" OR at EQUAL -1)
      string(APPEND failures "${program} on ${input}.in: status ${rc}, standard error '${err}'\n")
    endif()
    # Gatewright's log is in place, empty as after every stop before the
    # log, and no temporary file is left.
    if(program STREQUAL "${GATEWRIGHT}")
      file(GLOB temporary "${WORKDIR}/.Gatewright.log.*")
      file(READ "${WORKDIR}/Gatewright.log" log)
      if(temporary OR NOT log STREQUAL "")
        string(APPEND failures "Gatewright on ${input}.in: log '${log}', left '${temporary}'\n")
      endif()
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
