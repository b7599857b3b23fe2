# The manual pages and the programs' --help texts, both generated from
# docs/man/<Program>.txt by man_page.cmake: man/<Program>.1 (and .1.gz, which
# is installed) and generated/help/<program>.h in the build folder. A program
# whose main prints its help calls gate_use_help_texts(<target>).
set(GATE_MAN_PROGRAMS Gatewright Gatescribe Gatekit)
set(GATE_MAN_DIR ${PROJECT_BINARY_DIR}/man)
set(GATE_HELP_INCLUDE_DIR ${PROJECT_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${GATE_MAN_DIR} ${GATE_HELP_INCLUDE_DIR}/help)

set(gate_man_outputs "")
foreach(program IN LISTS GATE_MAN_PROGRAMS)
  string(TOLOWER ${program} name)
  set(page ${GATE_MAN_DIR}/${program}.1)
  set(header ${GATE_HELP_INCLUDE_DIR}/help/${name}.h)
  # The version lives in the top-level CMakeLists.txt, hence its dependency.
  add_custom_command(
    OUTPUT ${page} ${page}.gz ${header}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/docs/man/${program}.txt
            -DPROGRAM=${program} -DVERSION=${PROJECT_VERSION} -DPAGE=${page} -DHEADER=${header}
            -P ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/${program}.txt ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
            ${PROJECT_SOURCE_DIR}/CMakeLists.txt
    COMMENT "Manual page and help text of ${program}"
    VERBATIM)
  list(APPEND gate_man_outputs ${page} ${page}.gz ${header})
endforeach()
add_custom_target(gate_man_pages ALL DEPENDS ${gate_man_outputs})

function(gate_use_help_texts target)
  add_dependencies(${target} gate_man_pages)
  target_include_directories(${target} PRIVATE ${GATE_HELP_INCLUDE_DIR})
endfunction()
