#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine with g++, cmake and GoogleTest lacks.
#   tools/setup.sh run    the parser, SAT solver, BDD, allocator and SBML libraries (with
#                         libxml2-dev, which libsbml's pkg-config file requires), the
#                         build tools, and pybind11, NumPy, pandas and pip (with
#                         setuptools, wheel and venv) for the Python module
#   tools/setup.sh test   also what the test suite uses: GoogleTest, the
#                         logic-synthesis system and Graphviz for Gatekit's
#                         checks, clang and its runtime for the fuzzers, valgrind,
#                         hyperfine and GNU time for the benchmark runs, man for
#                         the manual pages' check, and dpkg-dev and file, with
#                         which cpack builds the Debian package, clang-format
#                         and git for the formatting check, pytest for the
#                         Python module, nbconvert with the IPython kernel,
#                         which run the notebook, matplotlib for its and the
#                         module's pictures, and Slurm (slurm-wlm with
#                         munge) for the test that runs a sharded screen on a
#                         one-node cluster, and script (bsdutils) for the
#                         progress lines' tests on a terminal
#   tools/setup.sh bench  also the peers and profiler of the benchmarks in bench/:
#                         clingo (gringo), R's BoolNet (r-cran-boolnet) and
#                         perf (linux-perf)
# Installs nothing that is already there; runs apt-get update only when
# something is missing.
set -euo pipefail
mode="${1:-test}"
packages=(boolstuff-dev libcadical-dev libbdd-dev libjemalloc-dev libsbml5-dev libxml2-dev cmake g++ make pkg-config
          pybind11-dev python3-dev python3-numpy python3-pandas python3-pip python3-setuptools python3-wheel
          python3-venv)
if [ "$mode" = test ] || [ "$mode" = bench ]; then
  packages+=(libgtest-dev clang-format git berkeley-abc graphviz clang libclang-rt-14-dev valgrind hyperfine time
            man-db dpkg-dev file python3-pytest jupyter-nbconvert python3-ipykernel python3-matplotlib slurm-wlm munge bsdutils)
fi
if [ "$mode" = bench ]; then
  packages+=(gringo r-cran-boolnet linux-perf)
fi
needed=()
for pkg in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || needed+=("$pkg")
done
if [ "${#needed[@]}" -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${needed[@]}"
fi
