# A file-size limit (ulimit -f, in blocks of 1024 bytes) is a failed write
# like a full disk: every program and every Gatekit command ends with its
# write-failure status and the message, never by SIGXFSZ, and a filter's
# output stops exactly at the limit. Usage:
#   cmake -DGATEWRIGHT=... -DGATESCRIBE=... [-DGATEKIT=...] -DSOURCE=... -DWORKDIR=... -P file_size_limit.cmake
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}/files")
set(failures "")

# Inputs whose outputs pass 1024 bytes.
string(REPEAT "x1 & (x2 | x3)\n" 200 network)
file(WRITE "${WORKDIR}/files/network.txt" "${network}")
string(REPEAT "a | (b & c)\n" 200 expressions)
file(WRITE "${WORKDIR}/files/expressions.txt" "${expressions}")
set(model "${SOURCE}/examples/models/bbm-017_DIFFERENTIATION-OF-T-LYMPHOCYTES.bnet")
set(files "${WORKDIR}/files")

# Runs PROGRAM with ARGS under `ulimit -f LIMIT` in a fresh folder, standard
# input from INPUT and standard output into the file `out` (or /dev/null
# when OUTPUT is "null"), and checks status, standard error and, for a
# limit above 0 on `out`, that `out` holds exactly the limit.
function(expect label limit input output status message program)
  set(dir "${WORKDIR}/${label}")
  string(REPLACE " " "_" dir "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  if(output STREQUAL "null")
    set(target /dev/null)
  else()
    set(target out)
  endif()
  execute_process(COMMAND bash -c "ulimit -f ${limit} && exec \"$0\" \"$@\" > ${target}" "${program}" ${ARGN}
                  INPUT_FILE "${input}" ERROR_VARIABLE err RESULT_VARIABLE rc WORKING_DIRECTORY "${dir}")
  if(NOT rc STREQUAL "${status}" OR NOT err STREQUAL "${message}")
    string(APPEND failures "${label}: status ${rc}, standard error '${err}'\n")
  endif()
  if(NOT output STREQUAL "null" AND limit GREATER 0)
    file(SIZE "${dir}/out" size)
    math(EXPR expected "${limit} * 1024")
    if(NOT size EQUAL expected)
      string(APPEND failures "${label}: standard output holds ${size} bytes, not ${expected}\n")
    endif()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(tooLarge "File too large")
#      label                    limit input                       output status message (program and arguments follow)
expect("Gatewright report"      1 "${files}/network.txt"     out  5 "Error writing standard output: ${tooLarge}\n" "${GATEWRIGHT}")
expect("Gatewright tree log"    1 "${files}/network.txt"     null 5 "Error writing output file Gatewright.log: ${tooLarge}\n" "${GATEWRIGHT}")
expect("Gatewright help"        0 /dev/null                  out  5 "Error writing standard output: ${tooLarge}\n" "${GATEWRIGHT}" --help)
expect("Gatescribe entries"     1 "${files}/expressions.txt" out  5 "Error writing standard output: ${tooLarge}\n" "${GATESCRIBE}")
expect("Gatescribe version"     0 /dev/null                  out  5 "Error writing standard output: ${tooLarge}\n" "${GATESCRIBE}" --version)

if(GATEKIT)
  # What export and check read, made without a limit.
  execute_process(COMMAND "${GATEKIT}" import "${model}" --map map OUTPUT_FILE input WORKING_DIRECTORY "${files}")
  execute_process(COMMAND "${GATEWRIGHT}" INPUT_FILE input OUTPUT_FILE report WORKING_DIRECTORY "${files}")
  execute_process(COMMAND "${GATESCRIBE}" INPUT_FILE expressions.txt OUTPUT_FILE entries WORKING_DIRECTORY "${files}")
  set(cannot "cannot write 'standard output': ${tooLarge}\n")
  expect("Gatekit help"         0 /dev/null out  3 "Gatekit: ${cannot}" "${GATEKIT}" --help)
  expect("Gatekit import"       0 /dev/null out  3 "Gatekit import: ${cannot}" "${GATEKIT}" import --quiet "${model}")
  expect("Gatekit import map"   0 /dev/null null 3 "Gatekit import: cannot write 'map': ${tooLarge}\n"
         "${GATEKIT}" import --quiet "${model}" --map map)
  expect("Gatekit export"       0 /dev/null out  3 "Gatekit export: ${cannot}" "${GATEKIT}" export --map "${files}/map"
         --report "${files}/report" --log "${files}/Gatewright.log" --format aig)
  expect("Gatekit check"        0 /dev/null out  3 "Gatekit check: ${cannot}"
         "${GATEKIT}" check "${files}/input" "${files}/report" "${files}/Gatewright.log")
  expect("Gatekit convert"      0 /dev/null out  3 "Gatekit convert: ${cannot}"
         "${GATEKIT}" convert --quiet "${model}" --format bnet)
  expect("Gatekit fixpoints"    0 /dev/null out  3 "Gatekit fixpoints: ${cannot}"
         "${GATEKIT}" fixpoints --quiet "${model}")
  expect("Gatekit check entries" 0 /dev/null out 3 "Gatekit check: ${cannot}"
         "${GATEKIT}" check --entries "${files}/expressions.txt" "${files}/entries")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
