"""The module against the Gatekit program on the bundled models, its errors,
interruption and threads."""
import _thread
import itertools
import os
import subprocess
import sys
import threading

import pytest

import gatekit
from conftest import EXAMPLES, command_states, run_gatekit, tangled_model

BUNDLED = sorted(
    os.path.join(EXAMPLES, name)
    for name in os.listdir(EXAMPLES)
    if name.endswith((".bnet", ".booleannet", ".sbml")))


def inputs_model(inputs, extra=""):
    """A bnet model whose first `inputs` nodes keep their values (2^inputs
    steady states before `extra` narrows them)."""
    return "".join(f"i{k}, i{k}\n" for k in range(inputs)) + extra


# 2^12 states less those where c0..c5 disagree: enough for the listing to go
# from the solver on to the BDDs.
BDD_LISTED = inputs_model(12, "".join(f"c{k}, i{k} & !i{k + 6} | c{k} & i{k}\n" for k in range(6)))


@pytest.mark.parametrize("path", BUNDLED, ids=os.path.basename)
def test_results_equal_the_commands(path):
    model = gatekit.load(path)
    header, rows = command_states(path)
    assert model.nodes == header
    assert model.fixpoints(as_array=True).tolist() == rows
    assert [list(s.values()) for s in model.fixpoints()] == rows
    assert all(list(s) == header for s in model.fixpoints(limit=3))
    assert model.fixpoints(limit=3).as_dataframe().values.tolist() == rows[:3]
    assert model.count_fixpoints() == int(run_gatekit("fixpoints", path, "--count", "--quiet"))
    node = model.inputs[0] if model.inputs else model.nodes[0]
    fixed = command_states(path, "--fix", node + "=1")[1]
    assert model.fixpoints(fix={node: 1}, as_array=True).tolist() == fixed
    assert model.count_fixpoints(fix=[(node, True)]) == len(fixed)
    for kind, options in [("min", []), ("max", ["--max"])]:
        spaces = command_states(path, *options, command="trapspaces")[1]
        assert [list(s.values()) for s in model.trap_spaces(kind=kind)] == spaces
        assert model.trap_spaces(kind=kind, limit=2).as_dataframe().values.tolist() == spaces[:2]
    for fmt, form in [("bnet", "network"), ("sif", "network"), ("dot", "model"), ("aag", "network"),
                      ("aig", "network"), ("sbml", "model"), ("bnet", "model")]:
        text = model.convert(fmt, form=form)
        expected = run_gatekit("convert", path, "--format", fmt, "--form", form, "--quiet")
        assert (text if isinstance(text, bytes) else text.encode()) == expected, (fmt, form)


def test_functions_read_back_as_the_model(bundled):
    model = gatekit.load(bundled)
    assert set(model.inputs) <= set(model.nodes)
    text = "".join(f"{node}, {function}\n" for node, function in model.functions.items())
    again = gatekit.parse(text)
    assert again.nodes == model.nodes
    assert again.fixpoints(as_array=True).tolist() == model.fixpoints(as_array=True).tolist()


def test_counts_beyond_machine_integers():
    assert gatekit.parse(inputs_model(70)).count_fixpoints() == 2**70
    assert gatekit.parse("A, !B\nB, A").count_fixpoints() == 0
    # Past the 4,300 digits that int() takes from a decimal text.
    assert gatekit.parse(inputs_model(20000)).count_fixpoints() == 2**20000


def test_limit_and_early_stop():
    model = gatekit.parse(inputs_model(16))
    assert model.fixpoints(limit=5, as_array=True).shape == (5, 16)
    listing = model.fixpoints()
    first = list(itertools.islice(listing, 3))
    assert [list(s.values()) for s in first] == [[0] * 16, [0] * 15 + [1], [0] * 14 + [1, 0]]
    assert listing.as_array().shape == (2**16 - 3, 16)
    assert list(listing) == []
    closed = model.fixpoints()
    next(closed)
    closed.close()
    assert list(closed) == []


ERRORS = [
    (lambda: gatekit.parse("A, B &\n"), gatekit.ModelError, "<string>:1:7:"),
    (lambda: gatekit.parse("A* = B and\n", format="booleannet"), gatekit.ModelError, "<string>:1:"),
    (lambda: gatekit.load("no-such-model.bnet"), FileNotFoundError, "no-such-model.bnet"),
    (lambda: gatekit.load(EXAMPLES), ValueError, "cannot tell the format"),
    (lambda: gatekit.load(EXAMPLES, format="bnet"), IsADirectoryError, "Is a directory"),
    (lambda: gatekit.parse("A, A", format="tsv"), ValueError, "unknown format 'tsv'"),
    (lambda: gatekit.parse("A, A").convert("png"), ValueError, "unknown format 'png'"),
    (lambda: gatekit.parse("A, A").convert("aag", form="model"), ValueError, "no model form"),
    (lambda: gatekit.parse("A, A").convert("bnet", form="tree"), ValueError, "unknown form 'tree'"),
    (lambda: gatekit.parse("A, A").count_fixpoints(fix={"B": 1}), KeyError,
     "\"fix= names 'B', which is no node of the model\""),
    (lambda: gatekit.parse("A, A").count_fixpoints(fix={"A": 2}), ValueError,
     "fix= holds a node at 0 or 1, not 'A' at 2"),
    (lambda: gatekit.parse("A, A").count_fixpoints(fix=[("A", 0), ("A", 1)]), ValueError,
     "fix= holds 'A' at both 0 and 1"),
    (lambda: gatekit.parse("A, A").count_fixpoints(fix={1: 1}), TypeError, "str"),
    (lambda: gatekit.parse("A, A").fixpoints(limit=0), ValueError, "limit= takes a positive whole number, not 0"),
    (lambda: gatekit.parse("A, A").trap_spaces(limit=-3), ValueError, "limit= takes a positive whole number, not -3"),
    (lambda: gatekit.parse("A, A").fixpoints(limit=2**64), ValueError,
     "limit= takes a whole number below 2**64, not 18446744073709551616"),
    (lambda: gatekit.parse("A, A").fixpoints(limit="5"), TypeError, "positive"),
    (lambda: gatekit.parse("A, A").trap_spaces(kind="all"), ValueError, "'min' or 'max'"),
    (lambda: gatekit.load("-"), ValueError, "parse()"),
    (lambda: gatekit.parse(tangled_model()).count_fixpoints(), MemoryError,
     "count_fixpoints() gives up: its BDDs outgrow their limits (list the states with fixpoints(), or hold inputs "
     "with fix=)"),
]


@pytest.mark.parametrize("call,kind,text", ERRORS, ids=[e[2] for e in ERRORS])
def test_errors_are_exceptions(call, kind, text):
    with pytest.raises(kind) as raised:
        call()
    assert text in str(raised.value)
    # Python's words for the arguments, not the command line's options.
    assert "--" not in str(raised.value)


def test_model_error_has_its_place(tmp_path):
    path = tmp_path / "broken.bnet"
    path.write_text("A, B\nB, A & (\n")
    with pytest.raises(gatekit.ModelError) as raised:
        gatekit.load(str(path))
    error = raised.value
    assert isinstance(error, ValueError)
    assert (error.path, error.line, error.column) == (str(path), 2, 9)
    expected = run_gatekit("import", str(path), check=False)
    assert expected == b""
    assert str(error).endswith(str(path.name) + ":2:9: " + str(error).split(":2:9: ", 1)[1])


def interrupt_soon(seconds=0.2):
    timer = threading.Timer(seconds, _thread.interrupt_main)
    timer.start()
    return timer


def test_interruption_leaves_the_module_usable():
    model = gatekit.parse(inputs_model(40))
    taken = 0
    timer = interrupt_soon()
    with pytest.raises(KeyboardInterrupt):
        for _ in model.fixpoints():
            taken += 1
    timer.join()
    assert 0 < taken < 2**40
    timer = interrupt_soon()
    with pytest.raises(KeyboardInterrupt):
        model.fixpoints(limit=2**40, as_array=True)
    timer.join()
    assert model.count_fixpoints() == 2**40
    assert len(model.fixpoints(limit=7, as_array=True)) == 7


def test_two_threads_give_the_sequential_results():
    # The last model's functions read nodes with both signs: its trap spaces
    # take the BDD package too.
    models = [gatekit.parse(BDD_LISTED), gatekit.load(BUNDLED[0]),
              gatekit.parse(inputs_model(10, "x, i0 & !x | i1 & x\ny, (i2 & !y) | (!i2 & y)\n"))]

    def analyse(model):
        return ([list(s.values()) for s in model.fixpoints()], model.count_fixpoints(),
                model.trap_spaces(limit=50).as_array().tolist())

    expected = [analyse(m) for m in models]
    results = {}

    def work(index):
        results[index] = [analyse(models[index % len(models)]) for _ in range(3)]

    threads = [threading.Thread(target=work, args=(i,)) for i in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert sorted(results) == list(range(len(threads)))  # no thread failed
    for index, got in results.items():
        assert got == [expected[index % len(models)]] * 3


def test_listings_that_wait_for_each_other_in_one_thread():
    # Each listing's worker may hold the one BDD package while its caller
    # takes states from the other: both must go on to the end.
    a, b = gatekit.parse(BDD_LISTED), gatekit.parse(BDD_LISTED + "d, i0 | d\n")
    rows_a, rows_b = a.fixpoints(as_array=True).tolist(), b.fixpoints(as_array=True).tolist()
    pairs = list(zip(a.fixpoints(), b.fixpoints()))
    assert len(pairs) == min(len(rows_a), len(rows_b)) > 1000
    assert [list(x.values()) for x, _ in pairs] == rows_a[:len(pairs)]
    assert [list(y.values()) for _, y in pairs] == rows_b[:len(pairs)]
    held = a.fixpoints()
    list(itertools.islice(held, 1000))
    assert b.count_fixpoints() == len(rows_b)
    assert held.as_array().tolist() == rows_a[1000:]


def test_stub_lists_the_module():
    stub = open(os.path.join(os.path.dirname(gatekit.__file__), "__init__.pyi"), encoding="utf-8").read()
    for name in gatekit.__all__:
        assert f" {name}" in stub, name
    for method in ("fixpoints", "count_fixpoints", "trap_spaces", "attractors", "reach", "simulate", "draw", "convert",
                   "nodes", "inputs", "functions", "info"):
        assert f"def {method}(" in stub
        assert getattr(gatekit.Model, method).__doc__


def test_installed_module_imports_outside_the_tree(tmp_path):
    build = os.environ.get("GATE_BUILD_DIR")
    if not build or not os.path.exists(os.path.join(build, "cmake_install.cmake")):
        pytest.skip("GATE_BUILD_DIR names no build folder to install from")
    prefix, elsewhere = tmp_path / "prefix", tmp_path / "elsewhere"
    elsewhere.mkdir()
    subprocess.run(["cmake", "--install", build, "--prefix", str(prefix)], check=True, stdout=subprocess.DEVNULL)
    packages = [str(p.parent) for p in prefix.glob("lib/python3*/dist-packages/gatekit")]
    assert len(packages) == 1
    script = "import gatekit, sys; print(gatekit.__file__); print(gatekit.parse('A, A').count_fixpoints())"
    environment = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    environment["PYTHONPATH"] = packages[0]
    done = subprocess.run([sys.executable, "-c", script], cwd=elsewhere, env=environment, check=True,
                          stdout=subprocess.PIPE, text=True)
    where, count = done.stdout.splitlines()
    assert where.startswith(packages[0]) and count == "2"


def test_info_is_the_commands_summary(bundled):
    model = gatekit.load(bundled)
    node = model.nodes[0]
    held = (["--fix", node + "=1", "--max-loops", "5"], {"fix": {node: 1}, "max_loops": 5})
    for options, kwargs in [([], {}), held]:
        for fmt in ("text", "tsv"):
            expected = run_gatekit("info", bundled, "--format", fmt, *options)
            assert model.info(format=fmt, **kwargs).encode() == expected, (fmt, options)
        # The dict holds what the TSV lines hold.
        info = model.info(**kwargs)
        tsv = run_gatekit("info", bundled, "--format", "tsv", *options).decode()
        lines = [line.split("\t") for line in tsv.splitlines()]
        single = {fields[0]: fields[1:] for fields in lines}
        for key in ("nodes", "targets", "edges", "activating", "inhibiting", "dual", "components",
                    "positive_loops", "negative_loops", "free_input_loops"):
            assert info[key] == int(single[key][0]), key
        assert info["loops"] == int(single["loops"][0]) and info["loop_search"] == single["loops"][1]
        assert info["free_inputs"] == [f[1] for f in lines if f[0] == "free_input"] == model.inputs
        assert info["constants"] == {f[1]: int(f[2]) for f in lines if f[0] == "constant"}
        assert info["cyclic_components"] == [(int(f[1]), f[2]) for f in lines if f[0] == "cyclic_component"]
        assert info["largest_component"] == [f[1] for f in lines if f[0] == "largest_component"]
        assert info["near_targets"] == {f[1]: f[2] for f in lines if f[0] == "near_target"}
        assert info["positive_loop"] == {"yes": True, "no": False, "unknown": None}[single["positive_loop"][0]]
        assert info["negative_loop"] == (single["negative_loop"][0] == "yes")
        name, literals, regulators = single["largest_function"]
        assert info["largest_function"] == (name, int(literals), int(regulators))
    assert model.info(fix={node: 0})["constants"][node] == 0
    with pytest.raises(ValueError, match="unknown format 'json'"):
        model.info(format="json")
    with pytest.raises(ValueError, match="max_loops= takes a positive int, not 0"):
        model.info(max_loops=0)
    with pytest.raises(KeyError):
        model.info(fix={"no such node": 1})


def test_paths_as_open_takes_them(tmp_path):
    good, broken = "A, B\nB, A\n", "A, B\nB, A & (\n"
    # A name that is no UTF-8: os.listdir gives it surrogate-escaped.
    raw = os.fsencode(str(tmp_path)) + b"/caf\xe9.bnet"
    with open(raw, "w") as out:
        out.write(good)
    escaped = os.path.join(str(tmp_path), os.listdir(tmp_path)[0])
    assert escaped == os.fsdecode(raw)
    plain = tmp_path / "plain.bnet"
    plain.write_text(good)
    for given, shown in [(plain, str(plain)), (raw, escaped), (escaped, escaped), (str(plain).encode(), str(plain))]:
        model = gatekit.load(given)
        assert (model.nodes, model.path) == (["A", "B"], shown), given
        assert repr(model) == f"<gatekit.Model {shown!r}: 2 nodes, 0 inputs>"
    with open(raw, "w") as out:
        out.write(broken)
    for given in (raw, escaped):
        with pytest.raises(gatekit.ModelError) as raised:
            gatekit.load(given)
        assert (raised.value.path, raised.value.line, raised.value.column) == (escaped, 2, 9)
        # The message shows the name as the commands do, the byte escaped.
        assert str(raised.value).startswith(str(tmp_path) + "/caf\\xE9.bnet:2:9: expected a name")
    missing = os.fsencode(str(tmp_path)) + b"/gon\xe9.bnet"
    with pytest.raises(FileNotFoundError) as raised:
        gatekit.load(missing)
    assert raised.value.filename == os.fsdecode(missing)
    with pytest.raises(ValueError) as raised:
        gatekit.load(os.fsencode(str(tmp_path)) + b"/model.\xe9")
    assert str(raised.value).startswith("cannot tell the format of ")


@pytest.mark.parametrize("path,kind,text", [
    (EXAMPLES + "/davidich_yeast.bnet\0.sbml", ValueError, "embedded null byte"),
    (os.fsencode(EXAMPLES) + b"/a\0b.bnet", ValueError, "embedded null byte"),
    (42, TypeError, "expected str, bytes or os.PathLike object, not int"),
], ids=["str", "bytes", "int"])
def test_paths_that_open_refuses(path, kind, text):
    with pytest.raises(kind) as raised:
        gatekit.load(path)
    assert str(raised.value) == text


def read_from_threads(listing, threads, take):
    """What each of `threads` threads got from one listing, by `take`."""
    got, failures = [[] for _ in range(threads)], []

    def work(index):
        try:
            got[index] = take(listing)
        except Exception as error:  # noqa: BLE001 - reported below
            failures.append(error)

    workers = [threading.Thread(target=work, args=(i,)) for i in range(threads)]
    for t in workers:
        t.start()
    for t in workers:
        t.join(timeout=120)
    assert not failures and not any(t.is_alive() for t in workers)
    return got


def test_threads_that_read_one_listing_share_its_rows():
    # 2^14 states, many batches: each goes to exactly one thread, in order.
    model = gatekit.parse(inputs_model(14))
    rows = [tuple(r) for r in model.fixpoints(as_array=True).tolist()]
    by_loop = lambda listing: [tuple(s.values()) for s in listing]  # noqa: E731
    for threads in (2, 4):
        got = read_from_threads(model.fixpoints(), threads, by_loop)
        assert sorted(itertools.chain(*got)) == sorted(rows)
        assert all(part == sorted(part, key=rows.index) for part in got)
    mixed = read_from_threads(model.fixpoints(), 4,
                              lambda listing: [tuple(r) for r in listing.as_array().tolist()] + by_loop(listing))
    assert sorted(itertools.chain(*mixed)) == sorted(rows)
    # Trap spaces alike, through their DataFrames.
    spaces = gatekit.load(os.path.join(EXAMPLES, "bbm-017_DIFFERENTIATION-OF-T-LYMPHOCYTES.bnet"))
    expected = sorted(map(tuple, spaces.trap_spaces().as_dataframe().values.tolist()))
    got = read_from_threads(spaces.trap_spaces(), 3,
                            lambda listing: list(map(tuple, listing.as_dataframe().values.tolist())))
    assert sorted(itertools.chain(*got)) == expected


def test_close_from_another_thread_ends_the_reading_thread():
    model = gatekit.parse(inputs_model(40))
    for delay in (0.0, 0.05, 0.2):
        listing = model.fixpoints()
        taken = []
        reader = threading.Thread(target=lambda: taken.extend(s["i39"] for s in listing))
        reader.start()
        threading.Event().wait(delay)
        listing.close()
        reader.join(timeout=60)
        assert not reader.is_alive()
        assert taken[:4] == [0, 1, 0, 1][:len(taken)]
        assert list(listing) == [] and listing.as_array().shape == (0, 40)


def test_a_signal_handler_that_reads_the_listing_it_interrupts():
    import signal
    model = gatekit.parse(inputs_model(40))
    listing = model.fixpoints()
    previous = signal.signal(signal.SIGUSR1, lambda *_: next(listing))
    timer = threading.Timer(0.1, os.kill, (os.getpid(), signal.SIGUSR1))
    try:
        timer.start()
        with pytest.raises(ValueError) as raised:
            listing.as_array()
        assert str(raised.value) == "generator already executing"
    finally:
        timer.join()
        signal.signal(signal.SIGUSR1, previous)
    assert list(listing) == []
