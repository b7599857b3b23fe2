#!/usr/bin/env bash
# The whole test suite, from a fresh machine: installs what is missing, checks
# the formatting, builds with warnings as errors and runs every test in an
# AddressSanitizer + UndefinedBehaviorSanitizer build, runs the valgrind checks, a bounded fuzzing run and a benchmark smoke
# run, and ends with the test suite of the normal build.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh test
jobs="$(nproc)"

step() { printf '\n=== %s\n' "$*"; }

step "formatting"
# Every C++ file as .clang-format lays it out.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

step "build"
cmake -S . -B build -DGATE_WERROR=ON > /dev/null
cmake --build build -j "$jobs"

step "installation and Debian package"
# Installed into a temporary prefix, the programs run from another folder on
# the bundled examples; the package is built, not installed.
prefix="$(mktemp -d)"
run="$(mktemp -d)"
cmake --install build --prefix "$prefix" > /dev/null
(cd "$prefix" && find . -type f | LC_ALL=C sort) > "$run/installed"
python=/usr/bin/python3
pydir="$($python -c 'import sys; print("lib/python%d.%d/dist-packages" % sys.version_info[:2])')"
ext="$($python -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')"
printf '%s\n' ./bin/Gatekit ./bin/Gatescribe ./bin/Gatewright ./share/man/man1/Gatekit.1.gz \
  ./share/man/man1/Gatescribe.1.gz ./share/man/man1/Gatewright.1.gz "./$pydir/gatekit/__init__.py" \
  "./$pydir/gatekit/__init__.pyi" "./$pydir/gatekit/_gatekit$ext" "./$pydir/gatekit/_pictures.py" "./$pydir/gatekit/py.typed" |
  LC_ALL=C sort | diff - "$run/installed"
model="$PWD/examples/models/bbm-017_DIFFERENTIATION-OF-T-LYMPHOCYTES.bnet"
(cd "$run" && "$prefix/bin/Gatewright" < "$OLDPWD/examples/network.txt" > report)
cmp "$run/report" tests/golden/gatewright/worked_example.out
cmp "$run/Gatewright.log" tests/golden/gatewright/worked_example.log
(cd "$run" && "$prefix/bin/Gatekit" import "$model" > input && "$prefix/bin/Gatewright" < input > report &&
  "$prefix/bin/Gatekit" check input report Gatewright.log)
MANWIDTH=80 man -l "$prefix/share/man/man1/Gatewright.1.gz" > /dev/null
# The Python module, installed by cmake and by pip (into a virtual
# environment that sees Debian's packages: the system's own is externally
# managed), imports from another folder and counts as the program does.
venv="$(mktemp -d)"
$python -m venv --system-site-packages "$venv"
"$venv/bin/pip" install --quiet --no-index --no-build-isolation .
count="$("$prefix/bin/Gatekit" fixpoints "$model" --count --quiet)"
for run_python in "env PYTHONPATH=$prefix/$pydir $python" "$venv/bin/python"; do
  (cd "$run" && [ "$($run_python -c "import gatekit; print(gatekit.load('$model').count_fixpoints())")" = "$count" ])
done
rm -rf "$prefix" "$run" "$venv"
(cd build && cpack -G DEB > /dev/null)
dpkg-deb --field build/gatewright_*.deb Package Version Depends

step "sanitizer build (address + undefined) and its test suite"
cmake -S . -B build-asan -DGATE_SANITIZE=ON -DGATE_WERROR=ON -DCMAKE_BUILD_TYPE=Debug > /dev/null
cmake --build build-asan -j "$jobs"
(cd build-asan && GATE_FIXPOINTS_CORPUS=small ctest -j "$jobs" --output-on-failure --timeout 900)

if [ -x tools/valgrind_runs.sh ]; then step "valgrind"; tools/valgrind_runs.sh; fi
if [ -x tools/fuzz.sh ]; then step "fuzzing"; tools/fuzz.sh 120; fi
if [ -x bench/run.sh ]; then step "benchmark smoke run"; bench/run.sh --smoke; fi

step "test suite"
(cd build && ctest -j "$jobs" --output-on-failure --timeout 900)
