"""Where the tests find the module, the Gatekit program and the models.

ctest sets PYTHONPATH to the build tree's python folder and GATEKIT to the
program; run by hand, the default build folder serves."""
import os
import random
import subprocess
import sys

import pytest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("GATE_BUILD_DIR", os.path.join(REPO, "build"))
if "PYTHONPATH" not in os.environ:
    sys.path.insert(0, os.path.join(BUILD, "python"))
GATEKIT = os.environ.get("GATEKIT", os.path.join(BUILD, "gatekit", "Gatekit"))
EXAMPLES = os.path.join(REPO, "examples", "models")
SHARED_MODELS = os.environ.get("GATE_SHARED_MODELS", os.path.join(REPO, "..", "shared", "models"))


def tangled_model(nodes=400, seed=1):
    """Random functions of three nodes each, whose steady states the count's
    BDDs cannot hold: it gives up after a few seconds."""
    draw = random.Random(seed)
    return "".join("v{0}, (v{1} & !v{2}) | (v{3} & v{1}) | (!v{3} & v{2})\n".format(i, *draw.sample(range(nodes), 3))
                   for i in range(nodes))


def run_gatekit(*args, check=True):
    """Standard output of a Gatekit command, as bytes."""
    done = subprocess.run([GATEKIT, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if check and done.returncode != 0:
        raise AssertionError(f"Gatekit {' '.join(args)}: status {done.returncode}: {done.stderr.decode()}")
    return done.stdout


def command_states(path, *options, command="fixpoints"):
    """The header and the rows of `Gatekit fixpoints` (or trapspaces), with
    0 and 1 as ints and '*' as it is."""
    lines = run_gatekit(command, path, "--quiet", *options).decode().splitlines()
    value = {"0": 0, "1": 1, "*": "*"}
    return lines[0].split("\t"), [[value[v] for v in line.split("\t")] for line in lines[1:]]


@pytest.fixture
def bundled():
    return os.path.join(EXAMPLES, "bbm-064_METABOLIC-INTERACTIONS-IN-GUT-MICROBIOME.bnet")
