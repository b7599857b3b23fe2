"""The module in a child process of its own, where a test must control the
whole process: Ctrl-C during each kind of call, a limit on the address
space, and a fork while other threads work. Every child runs under a
timeout, so that a hang fails the test instead of stopping the suite."""
import os
import signal
import subprocess
import sys
import threading

import pytest

import gatekit
from conftest import tangled_model

# Where the children import the module from: the one these tests import.
MODULE_PATH = os.path.dirname(os.path.dirname(os.path.abspath(gatekit.__file__)))
CHILD_TIMEOUT = 120

# 2^40 steady states and as many minimal trap spaces: a listing that runs
# for as long as a test may want.
ENDLESS = "".join(f"i{k}, i{k}\n" for k in range(40))


def threading_wait(seconds):
    threading.Event().wait(seconds)


def start_python(code, *args):
    environment = dict(os.environ, PYTHONPATH=MODULE_PATH)
    return subprocess.Popen([sys.executable, "-c", code, *args], env=environment, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)


def finish(child):
    try:
        out, err = child.communicate(timeout=CHILD_TIMEOUT)
    except subprocess.TimeoutExpired:
        child.kill()
        child.communicate()
        raise AssertionError("the child did not end") from None
    return child.returncode, out, err


INTERRUPTED_CALLS = [
    "m.fixpoints().as_dataframe()",
    "m.fixpoints().as_array()",
    "m.fixpoints(as_array=True)",
    "m.trap_spaces().as_dataframe()",
    "m.trap_spaces().as_array()",
    "[None for _ in m.fixpoints()]",
    "m.attractors(update='async').as_dataframe()",
    "m.attractors(update='sync').as_dataframe()",
    # Every state is steady: each run is two rows, and the runs do not end.
    "m.simulate(update='sync', init='random', runs=2**60).as_dataframe()",
    "[None for _ in m.simulate(update='async', init='random', runs=2**60)]",
]


@pytest.mark.parametrize("call", INTERRUPTED_CALLS)
def test_ctrl_c_stops_every_call(call):
    # The child says when it is about to call; SIGINT lands inside the call.
    child = start_python("import sys, gatekit\n"
                         "m = gatekit.parse(sys.argv[1])\n"
                         "import pandas\n"
                         "print('calling', flush=True)\n" + call, ENDLESS)
    assert child.stdout.readline() == "calling\n"
    threading_wait(0.3)
    child.send_signal(signal.SIGINT)
    status, _, err = finish(child)
    # An uncaught KeyboardInterrupt ends Python by the signal itself.
    assert (status, err.splitlines()[-1]) == (-signal.SIGINT, "KeyboardInterrupt"), err


@pytest.fixture(scope="module")
def ring(tmp_path_factory):
    """A ring of 4,000 negations: two steady states, two minimal trap spaces."""
    path = tmp_path_factory.mktemp("ring") / "ring.bnet"
    n = 4000
    path.write_text("".join(f"v{i}, !v{(i + 1) % n}\n" for i in range(n)))
    return str(path)


LIMITED = "import sys, numpy, gatekit\nm = gatekit.load(sys.argv[1])\nprint(CALL)\n"


def limited_python(code, model, limit):
    """`code` under a limit on the address space (ulimit -v) of `limit` bytes."""
    import resource
    environment = dict(os.environ, PYTHONPATH=MODULE_PATH)
    return subprocess.Popen([sys.executable, "-c", code, model], env=environment, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True,
                            preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit)))


@pytest.mark.parametrize("call,answer", [("m.count_fixpoints()", "2"),
                                         ("m.trap_spaces().as_array().shape", "(2, 4000)"),
                                         ("m.fixpoints().as_array().shape", "(2, 4000)"),
                                         ("m.fixpoints(as_array=True).shape", "(2, 4000)")])
def test_a_limit_on_the_address_space_gives_memory_error(ring, call, answer):
    # Around what the interpreter maps once the model is read, to well
    # beyond what the call needs: where a worker thread's first exception
    # met exhausted memory, the loader ended the process (status 127).
    code = LIMITED.replace("CALL", call)
    probe = LIMITED.replace("CALL", "open('/proc/self/statm').read().split()[0]")  # pages mapped
    _, out, _ = finish(start_python(probe, ring))
    base = int(out) * os.sysconf("SC_PAGESIZE")
    limits = [base + room * 2**20 for room in range(-40, 130, 10)]
    results = set()
    for first in range(0, len(limits), 4):
        children = {limit: limited_python(code, ring, limit) for limit in limits[first:first + 4]}
        for limit, child in children.items():
            status, out, err = finish(child)
            last = err.splitlines()[-1] if err else ""
            failed = last.split(":")[0] in ("MemoryError", "ImportError")
            assert (status, out) == (0, answer + "\n") or (status, out, failed) == (1, "", True), \
                ((limit - base) >> 20, status, err)
            results.add(status)
    assert 0 in results


FORKED = """import os, sys, threading, time, gatekit
busy = gatekit.parse(sys.argv[2])  # a count that keeps the BDD package for seconds
small = gatekit.parse("A, A\\nB, B\\n")
half = gatekit.parse(sys.argv[1]).trap_spaces()
next(half)
done = threading.Event()

def work():
    while not done.is_set():
        try:
            busy.count_fixpoints()
        except MemoryError:
            pass

threading.Thread(target=work).start()
for child in range(8):
    time.sleep(0.05)
    pid = os.fork()
    if pid == 0:
        lines = []
        for call in (small.count_fixpoints, lambda: next(half), lambda: gatekit.parse("A, !A").nodes):
            try:
                lines.append(repr(call()))
            except RuntimeError as error:
                lines.append(str(error))
        print("|".join(lines), flush=True)
        sys.exit(0)  # through atexit, which closes the listings
    assert os.waitpid(pid, 0)[1] == 0
done.set()
print(next(half))
"""


def test_a_fork_while_other_threads_work():
    # Each child ends: it refuses what the parent's threads held (the BDD
    # package, a listing's worker) and does the rest.
    status, out, err = finish(start_python(FORKED, ENDLESS, tangled_model()))
    assert status == 0, err
    *children, parent = out.splitlines()
    refused = ("this process was forked while another thread used the BDD package (a gatekit call or an unfinished "
               "listing), which the child cannot use: fork before such work, or use multiprocessing's 'spawn' or "
               "'forkserver' start method")
    cut_off = ("this listing was started before the process forked, and its work stayed with the parent: list again "
               "in the child")
    assert len(children) == 8
    counts = []
    for line in children:
        count, listing, nodes = line.split("|")
        assert (listing, nodes) == (cut_off, "['A']")
        counts.append(count)
    assert set(counts) <= {"4", refused} and refused in counts
    # The parent's listing goes on.
    assert parent == "{" + ", ".join(f"'i{k}': {1 if k == 39 else 0}" for k in range(40)) + "}"


def test_interrupting_a_jupyter_kernel_stops_the_call():
    # The notebook's interrupt button sends the kernel SIGINT; the cell ends
    # with KeyboardInterrupt and the kernel goes on.
    manager = pytest.importorskip("jupyter_client.manager")
    pytest.importorskip("ipykernel")
    environment = dict(os.environ, PYTHONPATH=MODULE_PATH, PYDEVD_DISABLE_FILE_VALIDATION="1")
    kernel, client = manager.start_new_kernel(kernel_name="python3", env=environment)
    try:
        setup = client.execute_interactive(f"import gatekit\nm = gatekit.parse({ENDLESS!r})", timeout=CHILD_TIMEOUT)
        assert setup["content"]["status"] == "ok"
        client.execute("m.fixpoints().as_dataframe()")
        # The kernel says when the cell runs.
        while True:
            message = client.get_iopub_msg(timeout=CHILD_TIMEOUT)
            if message["msg_type"] == "status" and message["content"]["execution_state"] == "busy":
                break
        threading_wait(0.3)
        kernel.interrupt_kernel()
        reply = client.get_shell_msg(timeout=CHILD_TIMEOUT)
        assert (reply["content"]["status"], reply["content"]["ename"]) == ("error", "KeyboardInterrupt")
        # Requests that come while the kernel discards the failed cell's
        # queue are aborted: the next one waits for that.
        threading_wait(1.0)
        after = client.execute_interactive("print(m.count_fixpoints())", timeout=CHILD_TIMEOUT)
        assert after["content"]["status"] == "ok"
    finally:
        client.stop_channels()
        kernel.shutdown_kernel(now=True)
