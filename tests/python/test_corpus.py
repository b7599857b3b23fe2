"""On the shared corpus, the module's results equal the commands' outputs:
steady states (the first ones, with and without a fix), counts, minimal
trap spaces (the first ones) and conversions. Skipped with a message without the shared models. The work is
bounded so that the whole corpus stays within a few minutes: the first
states only, fewer of them and no count past LARGE nodes (some of those
counts take many seconds in both); GATE_PYTHON_CORPUS=small keeps to the
models of at most 40 nodes."""
import _thread
import os
import threading

import pytest

import gatekit
from conftest import SHARED_MODELS, command_states, run_gatekit

LISTED = 300  # states compared per model and fix
LARGE = 100


def corpus():
    if not os.path.isdir(SHARED_MODELS):
        return [pytest.param(None, marks=pytest.mark.skip(reason=f"no shared models in {SHARED_MODELS}"))]
    return sorted(os.path.join(SHARED_MODELS, name) for name in os.listdir(SHARED_MODELS)
                  if name.endswith((".bnet", ".booleannet", ".sbml")))


def small_only(model):
    if os.environ.get("GATE_PYTHON_CORPUS") == "small" and len(model.nodes) > 40:
        pytest.skip("GATE_PYTHON_CORPUS=small")


@pytest.mark.parametrize("path", corpus(), ids=lambda p: os.path.basename(p) if p else "absent")
def test_corpus_model(path):
    model = gatekit.load(path)
    small_only(model)
    large = len(model.nodes) > LARGE
    listed = 20 if large else LISTED
    header, rows = command_states(path, "--limit", str(listed))
    assert model.nodes == header
    assert model.fixpoints(limit=listed, as_array=True).tolist() == rows
    node = model.inputs[0] if model.inputs else model.nodes[-1]
    fixed = command_states(path, "--limit", str(listed), "--fix", node + "=0")[1]
    assert [list(s.values()) for s in model.fixpoints(fix={node: 0}, limit=listed)] == fixed
    if path.endswith(".bnet") and not large:
        for options in ([], ["--fix", node + "=1"]):
            done = run_gatekit("fixpoints", path, "--count", "--quiet", *options, check=False)
            fix = {node: 1} if options else None
            if done:
                assert model.count_fixpoints(fix=fix) == int(done)
            else:
                with pytest.raises(MemoryError):
                    model.count_fixpoints(fix=fix)
    spaces = command_states(path, "--limit", str(listed), command="trapspaces")[1]
    assert model.trap_spaces(limit=listed).as_dataframe().values.tolist() == spaces
    for fmt, form in [("bnet", "network"), ("bnet", "model"), ("sif", "model"), ("aig", "network")]:
        text = model.convert(fmt, form=form)
        expected = run_gatekit("convert", path, "--format", fmt, "--form", form, "--quiet")
        assert (text if isinstance(text, bytes) else text.encode()) == expected, (fmt, form)


def test_a_long_count_is_interrupted():
    path = os.path.join(SHARED_MODELS, "bbm-261_SARS-COV-2-HOST-INTERACTION.bnet")
    if not os.path.exists(path):
        pytest.skip(f"no {path}")
    model = gatekit.load(path)
    timer = threading.Timer(0.3, _thread.interrupt_main)
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        model.count_fixpoints()
    timer.join()
    assert model.count_fixpoints(fix={model.inputs[0]: 0}) == int(
        run_gatekit("fixpoints", path, "--count", "--quiet", "--fix", model.inputs[0] + "=0"))
