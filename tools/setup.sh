#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine with g++, cmake and GoogleTest lacks:
# the parser library, and the tools the tests use (SAT solver library, the
# logic-synthesis system and Graphviz for the export checks, clang for the
# fuzzers, valgrind). Installs nothing that is already there.
set -euo pipefail
needed=()
for pkg in boolstuff-dev libcadical-dev berkeley-abc graphviz clang libclang-rt-14-dev valgrind \
           cmake g++ libgtest-dev pkg-config; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || needed+=("$pkg")
done
if [ "${#needed[@]}" -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${needed[@]}"
fi
