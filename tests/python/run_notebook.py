"""Runs the example notebook from end to end, as ctest's python.notebook
does, and checks what it shows: no cell calls a program, and the executed
notebook holds the pictures (the model's SVG and the module's plots).
Usage: run_notebook.py NOTEBOOK OUTPUT_DIR"""
import json
import os
import subprocess
import sys

notebook, output_dir = sys.argv[1], sys.argv[2]
cells = json.load(open(notebook, encoding="utf-8"))["cells"]
for cell in cells:
    source = "".join(cell["source"])
    if cell["cell_type"] == "code" and ("subprocess" in source or source.lstrip().startswith("!")):
        sys.exit(f"a cell calls a program: {source!r}")
# nbconvert fails on a failing cell.
subprocess.run([sys.executable, "-m", "nbconvert", "--to", "notebook", "--execute", "--output-dir", output_dir,
                notebook], check=True)
executed = json.load(open(os.path.join(output_dir, os.path.basename(notebook)), encoding="utf-8"))
kinds = [kind for cell in executed["cells"] for output in cell.get("outputs", []) for kind in output.get("data", {})]
pictures = {"image/svg+xml": kinds.count("image/svg+xml"), "image/png": kinds.count("image/png")}
# The interaction graph; the trap-space and attractor heatmaps, a run and the average of runs.
if pictures["image/svg+xml"] < 1 or pictures["image/png"] < 4:
    sys.exit(f"the notebook shows too few pictures: {pictures}")
print("the notebook ran and shows", pictures)
