# Gatekit's SBML-qual reader and writer. The reader parses with libSBML
# (Debian's libsbml5-dev, pkg-config libsbml, which has the qual package);
# only sbml_document.cpp includes its headers.
#
# Debian's libSBML declares its classes in the global namespace, among them a
# class Model, whose destructor and copy members have the same symbols as the
# inline members of Gatekit's Model. An executable exports its own copy of such
# a symbol whenever the shared library defines it too, and libSBML then calls
# the wrong destructor. Hidden inline members are never exported, so every
# file that sees Gatekit's Model is compiled with them (PUBLIC: the tests too).
pkg_check_modules(LIBSBML REQUIRED IMPORTED_TARGET GLOBAL libsbml)
target_sources(gate_gatekit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sbml_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sbml_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sbml_writer.cpp)
target_link_libraries(gate_gatekit PRIVATE PkgConfig::LIBSBML)
target_compile_options(gate_gatekit PUBLIC -fvisibility-inlines-hidden)
