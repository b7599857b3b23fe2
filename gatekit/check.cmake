# Gatekit check: equivalence proofs through CaDiCaL's C++ API (Debian's
# libcadical-dev ships cadical.hpp and the static libcadical.a).
find_path(CADICAL_INCLUDE_DIR cadical.hpp REQUIRED)
find_library(CADICAL_LIBRARY NAMES libcadical.a cadical REQUIRED)
target_sources(gate_gatekit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/check_cnf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/check_encode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/check_entries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/check_infix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/check_network.cpp
  ${CMAKE_CURRENT_LIST_DIR}/check_text.cpp)
target_include_directories(gate_gatekit SYSTEM PRIVATE ${CADICAL_INCLUDE_DIR})
target_link_libraries(gate_gatekit PRIVATE ${CADICAL_LIBRARY})
