#!/usr/bin/python3
"""Makes the pictures that the README and docs/reference.md show, from a build:
the interaction graph and the AND-NOT network of the mammalian cell cycle
model (Gatekit convert, laid out by Graphviz's dot), its trajectory and its
attractor heatmap (the Python module's plots, under matplotlib's Agg
backend), and the gut microbiome model's network and state transition graph.
The test readme.pictures reruns it into the build tree and checks what it
makes.  Usage: tools/pictures.py BUILD_DIR [OUTPUT_DIR]  (default docs/images)"""
import os
import subprocess
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CELL_CYCLE = os.path.join(REPO, "examples", "models", "faure_cellcycle.bnet")
GUT = os.path.join(REPO, "examples", "models", "bbm-064_METABOLIC-INTERACTIONS-IN-GUT-MICROBIOME.bnet")
# The gut model's four inputs and two more nodes held: 64 states left.
GUT_HELD = ["v_Coprobacillus=0", "v_Clindamycin_=1", "v_Enterobacteriaceae=0", "v_Mollicutes=0",
            "v_Barnesiella=0", "v_Akkermansia_=0"]


def render(dot_text, path):
    subprocess.run(["dot", "-Tpng", "-o", path], input=dot_text, check=True)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.split("Usage: ")[1])
    build = os.path.abspath(sys.argv[1])
    out = os.path.abspath(sys.argv[2]) if len(sys.argv) == 3 else os.path.join(REPO, "docs", "images")
    os.makedirs(out, exist_ok=True)
    gatekit_program = os.path.join(build, "gatekit", "Gatekit")

    def gatekit_output(*args):
        return subprocess.run([gatekit_program, *args, "--quiet"], stdout=subprocess.PIPE, check=True).stdout

    # The graphs, as Gatekit writes them and dot lays them out.
    render(gatekit_output("convert", CELL_CYCLE, "--format", "dot", "--form", "model"),
           os.path.join(out, "faure-cellcycle-model.png"))
    render(gatekit_output("convert", CELL_CYCLE, "--format", "dot"), os.path.join(out, "faure-cellcycle-network.png"))
    render(gatekit_output("convert", GUT, "--format", "dot"), os.path.join(out, "gut-microbiome.png"))
    held = [option for value in GUT_HELD for option in ("--fix", value)]
    render(gatekit_output("stg", GUT, "--update", "async", *held), os.path.join(out, "gut-microbiome-stg.png"))

    # The dynamics, as the module draws them.
    sys.path.insert(0, os.path.join(build, "python"))
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot

    import gatekit

    model = gatekit.load(CELL_CYCLE)
    ax = model.simulate(update="sync", init={"CycD": 1}, steps=20).plot()
    ax.set_title("faure_cellcycle: a synchronous run from CycD = 1")
    ax.figure.savefig(os.path.join(out, "faure-cellcycle-trajectory.png"), dpi=80, bbox_inches="tight")
    ax = model.attractors(update="sync").plot()
    ax.set_title("faure_cellcycle: the synchronous attractors")
    ax.figure.savefig(os.path.join(out, "faure-cellcycle-attractors.png"), dpi=80, bbox_inches="tight")
    matplotlib.pyplot.close("all")


if __name__ == "__main__":
    main()
