"""nodes= on the analyses and Model.reach() against the commands: the rows of
fixpoints(), trap_spaces(), attractors(), reach() and simulate() with nodes=
against the same command with --nodes, and reach() against Gatekit reach, on the
bundled models and the shared corpus's small ones (skipped with a message
when the corpus is absent); their errors, and Ctrl-C stopping a reach."""
import _thread
import os
import threading
import time

import pytest

import gatekit
from conftest import EXAMPLES
from test_dynamics import command_rows, corpus, frame_rows

# A binary counter under sync: its trajectory does not come back within the
# step limit of reach (2**26 steps, over a minute), so only a stop ends it.
COUNTER = "\n".join(["b0, !b0"] + [
    "b{0}, (b{0} & !({1})) | (!b{0} & ({1}))".format(k, " & ".join(f"b{j}" for j in range(k)))
    for k in range(1, 30)])


def chosen(model):
    """Node lists to project on: the first two (the sorted listings merge
    neighbours), and three out of order (held until the listing ends)."""
    nodes = model.nodes
    return [nodes[:2], [nodes[-1], nodes[0], nodes[len(nodes) // 2]]]


def text_rows(listing):
    """The rows by iteration as the command's cells: leading values, the
    state, then the count where there is one."""
    rows = []
    for row in listing:
        if isinstance(row, dict):
            row = (row,)
        cells = []
        for value in row:
            cells.extend(str(v) for v in value.values()) if isinstance(value, dict) else cells.append(str(value))
        rows.append(cells)
    return rows


@pytest.mark.parametrize("path", corpus(), ids=lambda p: os.path.basename(p) if p else "absent")
def test_projections_equal_the_commands(path):
    model = gatekit.load(path)
    for nodes in chosen(model):
        option = ["--nodes", ",".join(nodes)]
        calls = [
            (lambda: model.fixpoints(limit=200, nodes=nodes), ["fixpoints", path, "--limit", "200"]),
            (lambda: model.trap_spaces(limit=200, nodes=nodes), ["trapspaces", path, "--limit", "200"]),
            (lambda: model.trap_spaces(kind="max", limit=200, nodes=nodes),
             ["trapspaces", path, "--max", "--limit", "200"]),
            (lambda: model.simulate(update="async", init="random", runs=3, steps=20, seed=4, nodes=nodes),
             ["simulate", path, "--update", "async", "--init", "random", "--runs", "3", "--steps", "20",
              "--seed", "4"]),
        ] + [(lambda update=update: model.attractors(update=update, limit=20, nodes=nodes),
              ["attractors", path, "--update", update, "--limit", "20"]) for update in ("sync", "async")]
        for call, arguments in calls:
            expected = command_rows(*arguments, *option)
            if expected is None:
                continue
            assert frame_rows(call().as_dataframe()) == expected, arguments
            assert text_rows(call()) == expected[1], arguments


@pytest.mark.parametrize("path", corpus(), ids=lambda p: os.path.basename(p) if p else "absent")
def test_reach_equals_the_command(path):
    model = gatekit.load(path)
    first, last = model.nodes[0], model.nodes[-1]
    for update in ("sync", "async"):
        for init, fix, options in (({first: 1}, None, ["--init", first + "=1"]),
                                   ({last: 1, first: 0}, {first: 1},
                                    ["--init", f"{last}=1,{first}=0", "--fix", first + "=1"])):
            expected = command_rows("reach", path, "--update", update, *options)
            if expected is None:
                continue
            assert frame_rows(model.reach(update=update, init=init, fix=fix).as_dataframe()) == expected
            assert text_rows(model.reach(update=update, init=init, fix=fix)) == expected[1]
        nodes = chosen(model)[1]
        expected = command_rows("reach", path, "--update", update, "--init", first + "=1", "--nodes", ",".join(nodes))
        if expected is not None:
            assert frame_rows(model.reach(update=update, init={first: 1}, nodes=nodes).as_dataframe()) == expected


def test_merged_rows_carry_their_count():
    # The cell cycle's sync cycle of 7 states shows CycD, Rb and CycB in two
    # combinations, 5 and 2 times; a node named count stays a node column.
    model = gatekit.load(os.path.join(EXAMPLES, "faure_cellcycle.bnet"))
    assert list(model.attractors(update="sync", nodes=["CycD", "Rb", "CycB"])) == [
        (1, 1, {"CycD": 0, "Rb": 1, "CycB": 0}, 1),
        (2, 7, {"CycD": 1, "Rb": 0, "CycB": 0}, 5),
        (2, 7, {"CycD": 1, "Rb": 0, "CycB": 1}, 2),
    ]
    listing = gatekit.parse("count, count\nb, b\nc, count").fixpoints(nodes=["count"])
    assert listing.nodes == ["count"] and listing.counted
    frame = listing.as_dataframe()
    assert frame.columns.tolist() == ["count", "count"] and frame.values.tolist() == [[0, 2], [1, 2]]


ERRORS = [
    ("m.fixpoints(nodes=['a', 'bb'])", KeyError, "nodes= names 'bb', which is no node of the model: did you mean 'b'?"),
    ("m.trap_spaces(nodes=['a', 'a'])", ValueError, "nodes= names 'a' twice"),
    ("m.attractors('sync', nodes=[])", ValueError, "nodes= names no node"),
    ("m.simulate('sync', nodes='a')", TypeError, "nodes= takes a list of node names, not a str"),
    ("m.fixpoints(nodes=['a'], as_array=True)", ValueError,
     "as_array= holds every node's value; take the rows that nodes= merges with as_dataframe()"),
    ("m.fixpoints(nodes=['a']).as_array()", ValueError,
     "as_array() holds node values only; take the fixpoints() rows with as_dataframe()"),
    ("m.reach('async', init=None)", ValueError, "init= takes {name: 0 or 1} or (name, value) pairs, not None"),
    ("m.reach('async', init='random')", ValueError,
     "init= takes {name: 0 or 1} or (name, value) pairs, not 'random'"),
    ("m.reach('sync', init={'z': 1})", KeyError, "init= names 'z', which is no node of the model"),
    ("m.reach('both', init={'a': 1})", ValueError, "update= takes 'sync' or 'async', not 'both'"),
]


@pytest.mark.parametrize("call, kind, message", ERRORS, ids=[e[0] for e in ERRORS])
def test_errors(call, kind, message):
    m = gatekit.parse("a, !b\nb, a")
    with pytest.raises(kind) as raised:
        eval(call, {"m": m})
    assert raised.value.args[0] == message


def test_ctrl_c_stops_a_reach_within_a_second():
    model = gatekit.parse(COUNTER)
    timer = threading.Timer(0.3, _thread.interrupt_main)
    timer.start()
    began = time.monotonic()
    with pytest.raises(KeyboardInterrupt):
        list(model.reach(update="sync", init={}))
    assert time.monotonic() - began < 1.3
    timer.join()
    # The module goes on.
    assert list(model.reach(update="sync", init={}, fix={"b0": 0}, nodes=["b0", "b1"])) == [
        (1, 1, {"b0": 0, "b1": 0}, 1)]


def test_plots_of_reached_and_merged_rows():
    matplotlib = pytest.importorskip("matplotlib", reason="no matplotlib (Debian python3-matplotlib)")
    matplotlib.use("Agg")
    import matplotlib.pyplot

    try:
        model = gatekit.load(os.path.join(EXAMPLES, "faure_cellcycle.bnet"))
        ax = model.reach(update="sync", init={"CycD": 1}).plot(nodes=["CycD", "CycB"])
        frame = model.reach(update="sync", init={"CycD": 1}).as_dataframe()
        assert ax.get_images()[0].get_array().tolist() == frame[["CycD", "CycB"]].values.tolist()
        assert ax.get_ylabel() == "attractor"
        ax = model.trap_spaces(nodes=["Rb", "p27"]).plot()
        assert ax.get_images()[0].get_array().tolist() == [[1, 1], [0, 0]]
        runs = model.simulate(update="sync", init="random", runs=2, nodes=["CycD"])
        with pytest.raises(ValueError, match="^plot\\(\\) averages several runs over the whole states"):
            runs.plot()
    finally:
        matplotlib.pyplot.close("all")
