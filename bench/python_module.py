"""The Python module against the Gatekit program, side by side in one run:

- bbm-001's steady states (471,040 of them) into a NumPy array
  (Model.fixpoints(as_array=True), the model read by gatekit.load) against
  `Gatekit fixpoints` writing them to /dev/null: the target is at most 1.2x;
- the same states as a generator of dicts, one dict per state;
- the call overhead of count_fixpoints on a 5-node model: the target is under
  1 ms.

Usage: /usr/bin/python3 bench/python_module.py BUILD_DIR [MODELS_DIR] [RUNS]
(BUILD_DIR holds gatekit/Gatekit and python/gatekit, a Release or
RelWithDebInfo build). Medians of RUNS runs (default 5), taken in turns."""
import os
import statistics
import subprocess
import sys
import time

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
here = os.path.dirname(os.path.abspath(__file__))
models = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "..", "shared", "models")
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
sys.path.insert(0, os.path.join(build, "python"))
import gatekit  # noqa: E402

program = os.path.join(build, "gatekit", "Gatekit")
model_path = os.path.join(models, "bbm-001_SIGNALING-IN-MACROPHAGE-ACTIVATION.bnet")
if not os.path.exists(model_path):
    sys.exit(f"python_module.py: no {model_path}: give the folder of the shared models")


def timed(work):
    start = time.perf_counter()
    result = work()
    return time.perf_counter() - start, result


def command():
    with open(os.devnull, "wb") as sink:
        subprocess.run([program, "fixpoints", model_path, "--quiet"], stdout=sink, check=True)


def as_array():
    return gatekit.load(model_path).fixpoints(as_array=True).shape


def as_dicts():
    return sum(1 for _ in gatekit.load(model_path).fixpoints())


times = {"command": [], "array": [], "dicts": []}
for _ in range(runs):
    times["command"].append(timed(command)[0])
    seconds, shape = timed(as_array)
    times["array"].append(seconds)
    seconds, count = timed(as_dicts)
    times["dicts"].append(seconds)
assert shape[0] == count == 471040, (shape, count)

small = gatekit.parse("A, B & !E\nB, A | C\nC, !A\nD, C & E\nE, E\n")
calls = 2000
overhead = []
for _ in range(runs):
    seconds, _ = timed(lambda: [small.count_fixpoints() for _ in range(calls)])
    overhead.append(seconds / calls)

median = {what: statistics.median(values) for what, values in times.items()}
print(f"bbm-001, {count} steady states of {shape[1]} nodes, medians of {runs} runs")
print("| what | seconds | against the command |")
print("|---|---:|---:|")
print(f"| Gatekit fixpoints > /dev/null | {median['command']:.3f} | 1.00x |")
print(f"| load + fixpoints(as_array=True) | {median['array']:.3f} | {median['array'] / median['command']:.2f}x |")
print(f"| load + fixpoints(), a dict per state | {median['dicts']:.3f} | {median['dicts'] / median['command']:.2f}x |")
print(f"count_fixpoints() on a 5-node model: {statistics.median(overhead) * 1e3:.3f} ms per call")
