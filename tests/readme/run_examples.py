"""Runs the examples that a page of the documentation shows and compares their
output with the page: ctest's readme.examples runs it on README.md, and the
build's programs and Python module answer. Usage:
run_examples.py BUILD_DIR PAGE...

An example is a fenced code block right after a line `<!-- example -->`.

- A block whose first line starts with `>>> ` is a Python session, run by
  doctest with ELLIPSIS and NORMALIZE_WHITESPACE (`...` in an output stands
  for any text), with the build's module first on the path and matplotlib
  drawing off screen.
- Any other block is a shell session: a line `$ COMMAND` (continued on the
  next line after a final `\\`) is run by bash, and the lines up to the next
  `$ ` are what it writes. A line that ends in two or more blanks and
  `(on standard error)` is a line of standard error, the others lines of
  standard output; each stream must equal its lines byte for byte, and the
  command must end with status 0. Two things are not compared: a time
  written as `in N.NN s` (any digits match), and, where the shown standard
  output ends with a line `...`, everything after the lines before it, which
  must then begin the output.

The sessions of one page run one after another in one scratch folder,
BUILD_DIR/readme/<page>, where `examples` leads to the repository's examples
and `build` to BUILD_DIR, with BUILD_DIR/gatekit and BUILD_DIR/builder first
on PATH: so a page's commands read and write as they would at the
repository's root, without writing into it."""
import doctest
import os
import re
import shutil
import subprocess
import sys

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MARK = "<!-- example -->"
ON_STDERR = re.compile(r"^(.*?)\s{2,}\(on standard error\)$")
TIME = re.compile(r"\bin [0-9]+\.[0-9]{2} s\b")


def examples(page):
    """(line number, lines of the block) of each marked block."""
    lines = open(page, encoding="utf-8").read().split("\n")
    found = []
    for k, line in enumerate(lines):
        if line.strip() != MARK:
            continue
        if k + 1 >= len(lines) or not lines[k + 1].startswith("```"):
            raise SystemExit(f"{page}:{k + 1}: {MARK} stands before no code block")
        end = next((j for j in range(k + 2, len(lines)) if lines[j].startswith("```")), None)
        if end is None:
            raise SystemExit(f"{page}:{k + 2}: the code block does not end")
        found.append((k + 3, lines[k + 2:end]))
    return found


def shell_steps(block):
    """(command, shown standard output lines, shown standard error lines)."""
    steps = []
    k = 0
    while k < len(block):
        if not block[k].startswith("$ "):
            raise ValueError(f"a line that is no command stands before the first one: {block[k]!r}")
        command = block[k][2:]
        while command.endswith("\\") and k + 1 < len(block):
            k += 1
            command += "\n" + block[k]  # bash reads the backslash and line feed as a blank
        k += 1
        out, err = [], []
        while k < len(block) and not block[k].startswith("$ "):
            match = ON_STDERR.match(block[k])
            (err.append(match.group(1).rstrip()) if match else out.append(block[k]))
            k += 1
        steps.append((command, out, err))
    return steps


def same(shown, written):
    """Whether the written lines are the shown ones (see the rules above)."""
    shown = [TIME.sub("in # s", line) for line in shown]
    written = [TIME.sub("in # s", line) for line in written]
    if shown and shown[-1] == "...":
        return written[:len(shown) - 1] == shown[:-1]
    return written == shown


def run_shell(block, folder, environment):
    failures = []
    for command, out, err in shell_steps(block):
        done = subprocess.run(["bash", "-c", command], cwd=folder, env=environment, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE)
        written_out = done.stdout.decode(errors="replace").split("\n")
        written_err = done.stderr.decode(errors="replace").split("\n")
        # A last line feed ends the last line.
        written_out = written_out[:-1] if written_out[-1] == "" else written_out
        written_err = written_err[:-1] if written_err[-1] == "" else written_err
        if done.returncode != 0 or not same(out, written_out) or not same(err, written_err):
            failures.append(f"$ {command}\n  status {done.returncode}\n"
                            + "".join(f"  shown out:   {line}\n" for line in out)
                            + "".join(f"  written out: {line}\n" for line in written_out)
                            + "".join(f"  shown err:   {line}\n" for line in err)
                            + "".join(f"  written err: {line}\n" for line in written_err))
            break  # the commands after it may rely on it
    return failures


def run_python(block, folder, page, line, scope):
    test = doctest.DocTestParser().get_doctest("\n".join(block) + "\n", scope, page, page, line - 1)
    report = []
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS | doctest.NORMALIZE_WHITESPACE)
    here = os.getcwd()
    os.chdir(folder)
    try:
        runner.run(test, out=report.append, clear_globs=False)
    finally:
        os.chdir(here)
    return ["".join(report)] if runner.failures or runner.tries == 0 else []


def skip_without_pictures():
    """Ends with status 77, which ctest reads as skipped, where Graphviz's dot
    or matplotlib is missing (tools/setup.sh test installs both)."""
    missing = [] if shutil.which("dot") else ["Graphviz's dot (Debian graphviz)"]
    try:
        import matplotlib  # noqa: F401
    except ImportError:
        missing.append("matplotlib (Debian python3-matplotlib)")
    if missing:
        print("skipped: the examples draw with " + " and ".join(missing) + ", which is not installed")
        sys.exit(77)


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__.split("Usage:\n")[1].split("\n")[0])
    skip_without_pictures()
    build = os.path.abspath(sys.argv[1])
    sys.path.insert(0, os.path.join(build, "python"))
    os.environ.setdefault("MPLBACKEND", "Agg")
    environment = dict(os.environ, PATH=os.pathsep.join(
        [os.path.join(build, "gatekit"), os.path.join(build, "builder"), os.environ.get("PATH", "")]))
    failed = 0
    for page in sys.argv[2:]:
        folder = os.path.join(build, "readme", os.path.basename(page))
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        os.symlink(os.path.join(REPO, "examples"), os.path.join(folder, "examples"))
        os.symlink(build, os.path.join(folder, "build"))
        scope = {}
        found = examples(page)
        wrong = 0
        if not found:
            raise SystemExit(f"{page}: no example is marked")
        for line, block in found:
            python = bool(block) and block[0].startswith(">>> ")
            failures = run_python(block, folder, page, line, scope) if python else run_shell(block, folder, environment)
            for failure in failures:
                print(f"{page}:{line}: the example does not give what the page shows\n{failure}")
            wrong += bool(failures)
        print(f"{page}: {len(found) - wrong} of {len(found)} examples give what the page shows")
        failed += wrong
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
