"""Pictures of a model and of its dynamics: Listing.plot() and Model.draw().

gatekit/__init__.py attaches these functions to the extension's classes.
matplotlib is imported on the first plot only, so that the module imports
without it; Model.draw() hands the model form of the DOT export to
Graphviz's dot, found on PATH, and keeps the SVG it writes.
"""
import shutil
import subprocess

# 0, 1 and a node left free ('*'), as the heatmaps colour them.
VALUE_COLOURS = ("#e8e8e8", "#2166ac", "#f4a582")
VALUE_NAMES = ("0", "1", "free (*)")


def _pyplot():
    try:
        import matplotlib.pyplot
    except ImportError:
        raise ImportError(
            "plot() draws with matplotlib, which is not installed: install Debian's python3-matplotlib"
        ) from None
    return matplotlib.pyplot


def _axes(ax, width, height):
    if ax is not None:
        return ax
    pyplot = _pyplot()
    figure, ax = pyplot.subplots(figsize=(min(max(width, 4.0), 16.0), min(max(height, 2.5), 12.0)))
    return ax


def _columns(frame, model_nodes, nodes):
    """The node columns to draw, in the order asked for."""
    if nodes is None:
        return list(model_nodes)
    if isinstance(nodes, str):
        raise TypeError("nodes= takes a list of node names, not a str")
    chosen = list(nodes)
    for name in chosen:
        if name not in model_nodes:
            raise KeyError(f"nodes= names {name!r}, which is no node of the model")
    if not chosen:
        raise ValueError("nodes= names no node")
    return chosen


def _node_values(frame, columns):
    """The rows over `columns` as a NumPy array of 0, 1 and 2 (free)."""
    import numpy

    values = frame[columns].to_numpy(dtype=object) if len(frame) else numpy.zeros((0, len(columns)), object)
    cells = numpy.zeros(values.shape, dtype=numpy.uint8)
    cells[values == 1] = 1
    cells[values == "*"] = 2
    return cells


def _node_ticks(ax, columns, axis):
    positions = range(len(columns))
    if axis == "x":
        ax.set_xticks(positions)
        ax.set_xticklabels(columns, rotation=90, fontsize=8 if len(columns) > 20 else 10)
    else:
        ax.set_yticks(positions)
        ax.set_yticklabels(columns, fontsize=8 if len(columns) > 20 else 10)


def plot_listing(listing, nodes=None, ax=None):
    """Draws the rows not yet taken with matplotlib and returns the Axes.

    Steady states, trap spaces and attractors (of attractors() and reach())
    are a heatmap, one row per state (per state of each attractor, which its
    label names), one column per node: 0, 1 and free ('*') in three colours;
    rows that nodes= merged are drawn once. simulate() rows are a trajectory: a
    node-by-step raster for one run, and for several runs each node's share of
    runs at 1 at each step, a run that ended at its attractor continuing round
    it. nodes= chooses the nodes and their order (default all); ax= draws into
    an existing Axes. Takes the rows, as as_dataframe() does.
    """
    _pyplot()
    model_nodes = listing.nodes
    if listing.kind == "simulate":
        return _plot_runs(listing, listing.as_dataframe(), _columns(None, model_nodes, nodes), ax)
    frame = listing.as_dataframe()
    columns = _columns(frame, model_nodes, nodes)
    cells = _node_values(frame, columns)
    from matplotlib.colors import ListedColormap
    from matplotlib.patches import Patch

    ax = _axes(ax, 0.3 * len(columns) + 2, 0.3 * len(cells) + 1.5)
    titles = {"fixpoints": "steady state", "trap_spaces": "trap space", "attractors": "attractor",
              "reach": "attractor"}
    ax.set_ylabel(titles[listing.kind])
    if not len(cells):
        # No row (a model without steady states, or the rows already taken).
        ax.text(0.5, 0.5, "no " + titles[listing.kind] + " to draw", ha="center", va="center",
                transform=ax.transAxes)
        ax.set_yticks([])
        ax.set_xticks([])
        return ax
    ax.imshow(cells, cmap=ListedColormap(VALUE_COLOURS), vmin=0, vmax=2, aspect="auto", interpolation="nearest")
    _node_ticks(ax, columns, "x")
    if listing.kind in ("attractors", "reach"):
        numbers = frame["attractor"].tolist() if len(frame) else []
        starts = [row for row in range(len(numbers)) if row == 0 or numbers[row] != numbers[row - 1]]
        # Each attractor's label on its first state, at most about 40 labels.
        every = max(1, -(-len(starts) // 40))
        ax.set_yticks(starts[::every])
        ax.set_yticklabels([str(numbers[row]) for row in starts[::every]], fontsize=8 if len(starts) > 20 else 10)
        # A line between one attractor's states and the next one's.
        for row in starts[1:]:
            ax.axhline(row - 0.5, color="black", linewidth=0.5 if len(starts) > 40 else 1)
    else:
        every = max(1, -(-len(cells) // 40))
        ax.set_yticks(range(0, len(cells), every))
        ax.set_yticklabels([str(n + 1) for n in range(0, len(cells), every)], fontsize=8 if len(cells) > 20 else 10)
    shown = [0, 1, 2] if listing.free else [0, 1]
    ax.legend(
        handles=[Patch(facecolor=VALUE_COLOURS[v], edgecolor="grey", label=VALUE_NAMES[v]) for v in shown],
        loc="upper left",
        bbox_to_anchor=(1.01, 1.0),
        frameon=False,
    )
    return ax


def _continued(runs, length):
    """Each run's states extended to `length` steps. A run that stopped early
    stopped at its attractor: a steady state, where it stays, or a cycle that
    it goes round, its own (sync comes back to a state it has visited) or one
    an earlier run found. An async run stops at a steady state only, which it
    visits once, so a state it visits again is never taken for a cycle."""
    cycles = {}  # a state on a cycle -> (the cycle, its place on it)
    extended = []
    for states in runs:
        states = list(states)
        last = states[-1]
        first = states.index(last)
        if last not in cycles and first < len(states) - 1:
            cycle = states[first:-1]
            for k, state in enumerate(cycle):
                cycles.setdefault(state, (cycle, k))
        if len(states) < length:
            cycle, place = cycles.get(last, ([last], 0))
            while len(states) < length:
                place = (place + 1) % len(cycle)
                states.append(cycle[place])
        extended.append(states)
    return extended


def _plot_runs(listing, frame, columns, ax):
    import numpy

    if not len(frame):
        raise ValueError("plot() has no rows to draw: the simulation was already taken")
    runs = [group for _, group in frame.groupby("run", sort=True)]
    if len(runs) == 1:
        from matplotlib.colors import ListedColormap
        from matplotlib.patches import Patch

        cells = runs[0][columns].to_numpy(dtype=numpy.uint8).T
        ax = _axes(ax, 0.15 * cells.shape[1] + 3, 0.3 * len(columns) + 1.5)
        ax.imshow(cells, cmap=ListedColormap(VALUE_COLOURS[:2]), vmin=0, vmax=1, aspect="auto",
                  interpolation="nearest")
        _node_ticks(ax, columns, "y")
        ax.set_xlabel("step")
        ax.legend(
            handles=[Patch(facecolor=VALUE_COLOURS[v], edgecolor="grey", label=VALUE_NAMES[v]) for v in (0, 1)],
            loc="upper left",
            bbox_to_anchor=(1.01, 1.0),
            frameon=False,
        )
        return ax
    if listing._projected:
        # A run that stopped early is continued round its attractor, which
        # only the whole states tell.
        raise ValueError(
            "plot() averages several runs over the whole states: simulate without nodes= and choose the "
            "nodes with plot(nodes=...)"
        )
    everything = listing.nodes
    places = [everything.index(name) for name in columns]
    states = [[tuple(row) for row in run[everything].to_numpy(dtype=numpy.uint8).tolist()] for run in runs]
    length = max(len(run) for run in states)
    extended = _continued(states, length)
    shares = numpy.array([[[state[p] for p in places] for state in run] for run in extended], dtype=float)
    average = shares.mean(axis=0).T  # nodes x steps
    ax = _axes(ax, 0.15 * length + 4, 0.3 * len(columns) + 1.5)
    image = ax.imshow(average, cmap="viridis", vmin=0.0, vmax=1.0, aspect="auto", interpolation="nearest")
    _node_ticks(ax, columns, "y")
    ax.set_xlabel("step")
    ax.figure.colorbar(image, ax=ax, label=f"share of {len(runs)} runs at 1")
    return ax


class Drawing:
    """A picture of a model: `dot` is the DOT text, `svg` the SVG Graphviz
    made of it, which a notebook shows inline."""

    def __init__(self, dot, svg):
        self.dot = dot
        self.svg = svg

    def _repr_svg_(self):
        return self.svg

    def __repr__(self):
        return f"<gatekit.Drawing: {len(self.svg)} characters of SVG>"


def draw_model(model):
    """The interaction graph (what convert("dot", form="model") writes), laid
    out by Graphviz's dot from PATH as SVG: a Drawing, shown inline in a
    notebook. Green arrows activate, red bars inhibit."""
    dot = model.convert("dot", form="model")
    program = shutil.which("dot")
    if program is None:
        raise FileNotFoundError(
            "draw() lays the graph out with Graphviz's dot, which is not on PATH: install Debian's graphviz"
        )
    done = subprocess.run([program, "-Tsvg"], input=dot.encode(), capture_output=True)
    if done.returncode != 0:
        raise RuntimeError("dot failed to lay the graph out: " + done.stderr.decode(errors="replace").strip())
    return Drawing(dot, done.stdout.decode())
