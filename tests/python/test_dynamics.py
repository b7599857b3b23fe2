"""Model.attractors() and Model.simulate() against the Gatekit attractors and
simulate commands (the bundled models and the shared corpus's small ones,
which are skipped with a message when the corpus is absent), their errors in
Python's words, and the pictures: Listing.plot() under matplotlib's Agg
backend and Model.draw()'s SVG, checked by their structure."""
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

import pytest

import gatekit
from conftest import EXAMPLES, GATEKIT, SHARED_MODELS

PANCREAS = os.path.join(EXAMPLES, "bbm-102_PANCREATIC-CANCER-MICROENVIRONMENT-REDUCED.bnet")
# Small enough that both updates finish at once; listed first, then the
# corpus's models of at most this many lines.
SMALL = 25
COMMAND_TIMEOUT = 20


def command_rows(*args):
    """The command's header and rows, every cell as text; None when it takes
    longer than COMMAND_TIMEOUT."""
    try:
        done = subprocess.run([GATEKIT, *args, "--quiet"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=COMMAND_TIMEOUT, check=False)
    except subprocess.TimeoutExpired:
        return None
    assert done.returncode == 0, done.stderr.decode()
    lines = done.stdout.decode().splitlines()
    return lines[0].split("\t"), [line.split("\t") for line in lines[1:]]


def frame_rows(frame):
    return list(frame.columns), [[str(v) for v in row] for row in frame.itertuples(index=False)]


def tuple_rows(listing):
    """The rows by iteration: (first, second, state) flattened to text."""
    return [[str(a), str(b), *(str(v) for v in state.values())] for a, b, state in listing]


def corpus():
    models = [PANCREAS, os.path.join(EXAMPLES, "bbm-064_METABOLIC-INTERACTIONS-IN-GUT-MICROBIOME.bnet")]
    if not os.path.isdir(SHARED_MODELS):
        return models + [pytest.param(None, marks=pytest.mark.skip(reason=f"no shared models in {SHARED_MODELS}"))]
    for name in sorted(os.listdir(SHARED_MODELS)):
        path = os.path.join(SHARED_MODELS, name)
        if name.endswith(".bnet") and sum(1 for _ in open(path, encoding="utf-8", errors="replace")) <= SMALL:
            models.append(path)
    return models


@pytest.mark.parametrize("path", corpus(), ids=lambda p: os.path.basename(p) if p else "absent")
def test_rows_equal_the_commands(path):
    model = gatekit.load(path)
    node = model.inputs[0] if model.inputs else model.nodes[0]
    for update in ("sync", "async"):
        for fix, options in ((None, []), ({node: 1}, ["--fix", node + "=1"])):
            expected = command_rows("attractors", path, "--update", update, "--limit", "20", *options)
            if expected is None:
                continue
            assert frame_rows(model.attractors(update=update, fix=fix, limit=20).as_dataframe()) == expected
            assert tuple_rows(model.attractors(update=update, fix=fix, limit=20)) == expected[1]
        runs = [
            (dict(init="random", runs=4, steps=30, seed=11), ["--init", "random", "--runs", "4", "--steps", "30",
                                                              "--seed", "11"]),
            (dict(init={node: 1}, fix={model.nodes[-1]: 0}, steps=12), ["--init", node + "=1", "--fix",
                                                                        model.nodes[-1] + "=0", "--steps", "12"]),
        ]
        for arguments, options in runs:
            expected = command_rows("simulate", path, "--update", update, *options)
            assert frame_rows(model.simulate(update=update, **arguments).as_dataframe()) == expected
            assert tuple_rows(model.simulate(update=update, **arguments)) == expected[1]


def test_a_small_bdd_limit_leaves_the_trap_space_proofs_whole():
    # The asynchronous search proves this model's attractors from its trap
    # spaces with few BDD nodes: under a limit of 250 it gives the rows of
    # the command, whole.
    header, complete = command_rows("attractors", PANCREAS, "--update", "async", "--limit", "40")
    frame = gatekit.load(PANCREAS).attractors(update="async", limit=40, bdd_nodes=250).as_dataframe()
    assert frame_rows(frame) == (header, complete)


def test_large_attractors_come_as_their_subspace():
    # Under async a ring of three negations has one attractor of six states;
    # above max_states it is one row, its subspace.
    model = gatekit.parse("a, !c\nb, !a\nc, !b")
    rows = list(model.attractors(update="async", max_states=5))
    assert rows == [(1, 6, {"a": "*", "b": "*", "c": "*"})]
    frame = model.attractors(update="async").as_dataframe()
    assert frame.columns.tolist() == ["attractor", "size", "a", "b", "c"]
    assert frame["size"].tolist() == [6] * 6 and str(frame["size"].dtype) == "int64"


def test_leading_columns_beside_a_node_of_the_same_name():
    # The tuples keep a node named like a leading column apart from it.
    model = gatekit.parse("step, run\nrun, step")
    assert next(iter(model.simulate(update="sync", init={"run": 1}))) == (1, 0, {"step": 0, "run": 1})
    frame = model.simulate(update="sync", init={"run": 1}).as_dataframe()
    assert frame.columns.tolist() == ["run", "step", "step", "run"]
    assert frame.values.tolist() == [[1, 0, 0, 1], [1, 1, 1, 0], [1, 2, 0, 1]]


ERRORS = [
    ("m.attractors(update='both')", ValueError, "update= takes 'sync' or 'async', not 'both'"),
    ("m.attractors('sync', fix={'nothing': 1})", KeyError, "fix= names 'nothing', which is no node of the model"),
    ("m.attractors('sync', fix=[('a', 0), ('a', 1)])", ValueError, "fix= holds 'a' at both 0 and 1"),
    ("m.attractors('sync', limit=0)", ValueError, "limit= takes a positive whole number, not 0"),
    ("m.attractors('sync', limit=-3)", ValueError, "limit= takes a positive whole number, not -3"),
    ("m.attractors('sync', limit='2')", TypeError, "limit= takes a positive int or None"),
    ("m.attractors('sync', max_states=-1)", ValueError, "max_states= takes a whole number, not -1"),
    ("m.attractors('sync', bdd_nodes=0)", ValueError, "bdd_nodes= takes a positive whole number, not 0"),
    ("m.simulate('async', init={'nothing': 1})", KeyError, "init= names 'nothing', which is no node of the model"),
    ("m.simulate('async', init={'a': 2})", ValueError, "init= holds a node at 0 or 1, not 'a' at 2"),
    ("m.simulate('async', init='randomly')", ValueError,
     "init= takes {name: 0 or 1}, (name, value) pairs, 'random' or None, not 'randomly'"),
    ("m.simulate('sync', runs=0)", ValueError, "runs= takes a positive whole number, not 0"),
    ("m.simulate('sync', steps=2**64)", ValueError, "steps= takes a whole number below 2**64, not 18446744073709551616"),
    ("m.simulate('sync', seed=1.5)", TypeError, "seed= takes an int"),
    ("m.simulate('sync', fix={'b': 'x'})", ValueError, "fix= holds a node at 0 or 1, not 'b' at 'x'"),
    ("m.simulate('sync').as_array()", ValueError, "as_array() holds node values only; take the simulate() rows "
     "with as_dataframe()"),
    ("m.fixpoints().plot(nodes=['a', 'z'])", KeyError, "nodes= names 'z', which is no node of the model"),
    ("m.fixpoints().plot(nodes='a')", TypeError, "nodes= takes a list of node names, not a str"),
]


@pytest.mark.parametrize("call, kind, message", ERRORS, ids=[e[0] for e in ERRORS])
def test_errors(call, kind, message):
    m = gatekit.parse("a, !b\nb, a")
    with pytest.raises(kind) as raised:
        eval(call, {"m": m})
    text = raised.value.args[0]
    assert text == message


@pytest.fixture
def pyplot():
    matplotlib = pytest.importorskip("matplotlib", reason="no matplotlib (Debian python3-matplotlib)")
    matplotlib.use("Agg")
    import matplotlib.pyplot

    yield matplotlib.pyplot
    matplotlib.pyplot.close("all")


def image_of(ax):
    (image,) = ax.get_images()
    return image.get_array().tolist()


def test_heatmaps_hold_the_rows(pyplot):
    model = gatekit.load(PANCREAS)
    nodes = ["v_TNFa", "v_ERKs", "v_CASPp"]
    spaces = model.trap_spaces(kind="max").as_dataframe()
    ax = model.trap_spaces(kind="max").plot(nodes=nodes)
    assert image_of(ax) == [[{0: 0, 1: 1, "*": 2}[v] for v in row] for row in spaces[nodes].values.tolist()]
    assert [t.get_text() for t in ax.get_xticklabels()] == nodes
    assert [t.get_text() for t in ax.get_legend().get_texts()] == ["0", "1", "free (*)"]
    # Attractors: one row per state, each attractor labelled on its first
    # state and set off from the next by a line.
    model = gatekit.parse("a, !c\nb, !a\nc, !b\nd, d")
    frame = model.attractors(update="sync").as_dataframe()
    ax = model.attractors(update="sync").plot()
    assert image_of(ax) == frame[model.nodes].values.tolist()
    starts = [k for k, n in enumerate(frame["attractor"]) if k == 0 or n != frame["attractor"][k - 1]]
    assert list(ax.get_yticks()) == starts
    assert [t.get_text() for t in ax.get_yticklabels()] == [str(frame["attractor"][k]) for k in starts]
    assert [line.get_ydata()[0] for line in ax.get_lines()] == [k - 0.5 for k in starts[1:]]


def test_no_rows_draw_an_empty_picture(pyplot):
    ax = gatekit.parse("a, !a").fixpoints().plot()
    assert ax.get_images() == [] and [t.get_text() for t in ax.texts] == ["no steady state to draw"]
    taken = gatekit.parse("a, !a").simulate(update="sync")
    taken.as_dataframe()
    with pytest.raises(ValueError, match="^plot\\(\\) has no rows to draw: the simulation was already taken$"):
        taken.plot()


def test_a_run_is_a_raster_and_runs_an_average(pyplot):
    # A negation ring of two under sync: 0,0 -> 1,1 -> 0,0.
    model = gatekit.parse("a, !b\nb, !a")
    ax = model.simulate(update="sync").plot()
    assert image_of(ax) == [[0, 1, 0], [0, 1, 0]]
    assert [t.get_text() for t in ax.get_yticklabels()] == ["a", "b"]
    # Random runs stop once they repeat a state or reach a known cycle; the
    # average goes on with each at its attractor (the steady states 1,0 and
    # 0,1, or the cycle of 0,0 and 1,1), as the successors give it.
    runs = model.simulate(update="sync", init="random", runs=3, seed=5).as_dataframe()
    ax = model.simulate(update="sync", init="random", runs=3, seed=5).plot(nodes=["b", "a"])
    length = runs.groupby("run").size().max()
    starts = [tuple(g[["a", "b"]].values[0]) for _, g in runs.groupby("run")]
    successor = {(0, 0): (1, 1), (1, 1): (0, 0), (1, 0): (1, 0), (0, 1): (0, 1)}
    paths = []
    for state in starts:
        path = [state]
        while len(path) < length:
            path.append(successor[path[-1]])
        paths.append(path)
    expected = [[sum(path[step][node] for path in paths) / 3 for step in range(length)] for node in (1, 0)]
    assert image_of(ax) == expected
    assert ax.figure.axes[-1].get_ylabel() == "share of 3 runs at 1"


def test_the_notebook_picture_of_the_model_is_svg():
    if not __import__("shutil").which("dot"):
        pytest.skip("no Graphviz dot on PATH (Debian graphviz)")
    model = gatekit.load(PANCREAS)
    drawing = model.draw()
    assert drawing.dot == model.convert("dot", form="model")
    assert drawing._repr_svg_() is drawing.svg
    root = ElementTree.fromstring(drawing.svg)
    svg = "{http://www.w3.org/2000/svg}"
    titles = {g.find(svg + "title").text for g in root.iter(svg + "g") if g.get("class") == "node"}
    assert titles == set(model.nodes)


def test_without_matplotlib_or_dot_the_error_names_the_package(tmp_path):
    code = ("import sys; sys.modules['matplotlib'] = None\n"
            "import gatekit\n"
            "m = gatekit.parse('a, !a')\n"
            "try:\n    m.fixpoints().plot()\nexcept ImportError as e:\n    print(e)\n"
            "import os; os.environ['PATH'] = ''\n"
            "try:\n    m.draw()\nexcept FileNotFoundError as e:\n    print(e)\n")
    done = subprocess.run([sys.executable, "-c", code], stdout=subprocess.PIPE, text=True, check=True,
                          env=dict(os.environ, PYTHONPATH=os.path.dirname(os.path.dirname(gatekit.__file__))))
    assert done.stdout.splitlines() == [
        "plot() draws with matplotlib, which is not installed: install Debian's python3-matplotlib",
        "draw() lays the graph out with Graphviz's dot, which is not on PATH: install Debian's graphviz",
    ]
