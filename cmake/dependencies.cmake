# The two solvers every analysis builds on, as imported targets that the
# libraries, tests and benchmarks link by name: gate::buddy, the BDD package
# (Debian's libbdd-dev), and gate::cadical, the SAT solver's C++ API
# (Debian's libcadical-dev, which ships cadical.hpp and the static
# libcadical.a). Included once by the top-level CMakeLists.txt.
find_path(BUDDY_INCLUDE_DIR bdd.h REQUIRED)
find_library(BUDDY_LIBRARY NAMES libbdd.a bdd REQUIRED)
# Debian's libbdd.a is not position-independent: a shared object that links
# BuDDy (the Python module) sets the target property GATE_SHARED_BUDDY and
# gets libbdd.so instead, on every path through the libraries it links, so
# that its link line holds one BuDDy only.
find_library(BUDDY_SHARED_LIBRARY NAMES libbdd.so bdd)
add_library(gate::buddy INTERFACE IMPORTED)
set_target_properties(
  gate::buddy
  PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${BUDDY_INCLUDE_DIR}"
             INTERFACE_LINK_LIBRARIES
             "$<IF:$<BOOL:$<TARGET_PROPERTY:GATE_SHARED_BUDDY>>,${BUDDY_SHARED_LIBRARY},${BUDDY_LIBRARY}>")

find_path(CADICAL_INCLUDE_DIR cadical.hpp REQUIRED)
find_library(CADICAL_LIBRARY NAMES libcadical.a cadical REQUIRED)
add_library(gate::cadical INTERFACE IMPORTED)
set_target_properties(gate::cadical PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CADICAL_INCLUDE_DIR}"
                                               INTERFACE_LINK_LIBRARIES "${CADICAL_LIBRARY}")
