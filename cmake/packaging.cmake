# The Debian package: `cpack -G DEB` in the build folder makes
# <name>_<version>_<arch>.deb of what `cmake --install` installs, under /usr,
# with its dependencies computed by dpkg-shlibdeps from the shared libraries
# the programs and the Python module load, and the module's interpreter
# (dpkg-dev and file must be installed).
set(CPACK_PACKAGE_NAME gatewright)
set(CPACK_PACKAGE_VENDOR "Gatewright maintainers")
set(CPACK_PACKAGE_CONTACT "Gatewright maintainers <maintainers@gatewright.example>"
    CACHE STRING "Maintainer of the Debian package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rewrite Boolean networks into AND-NOT form")
# The summary is the first line of the package's description, this the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Gatewright rewrites a Boolean network, one function per line, into an
AND-NOT network, in which every node computes a literal or an AND of
literals, and prints it as a signed edge list. Gatescribe rewrites each
expression on its own into a list of AND-NOT entries. Gatekit imports
real models (bnet, BooleanNet, BoolNet), exports the results with their
names (bnet, SIF, Graphviz, AIGER) and proves conversions right with a
SAT solver.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
if(GATE_PYTHON)
  # The Python module's interpreter and NumPy, which no shared library
  # dependency shows; pandas serves as_dataframe() only.
  string(REPLACE "." ";" GATE_PYTHON_PARTS ${GATE_PYTHON_VERSION})
  list(GET GATE_PYTHON_PARTS 1 GATE_PYTHON_MINOR)
  math(EXPR GATE_PYTHON_NEXT "${GATE_PYTHON_MINOR} + 1")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3 (>= ${GATE_PYTHON_VERSION}), python3 (<< 3.${GATE_PYTHON_NEXT}), python3-numpy")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-pandas")
endif()
set(CPACK_GENERATOR DEB)
include(CPack)
