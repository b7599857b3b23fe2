"""Model.screen() against `Gatekit screen`: the same rows, the cells of a
phenotype node split into its three shares, and the errors as exceptions."""
import math
import os

import pytest

import gatekit
from conftest import EXAMPLES, run_gatekit

MODEL = os.path.join(EXAMPLES, "bbm-031_CELL-CYCLE-TRANSCRIPTION.bnet")


def command_rows(*options):
    """The rows of the command, each cell as the DataFrame holds it."""
    lines = run_gatekit("screen", MODEL, "--quiet", *options).decode().splitlines()
    rows = []
    for line in lines[1:]:
        cells = line.split("\t")
        row = [int(cells[0]), cells[1], cells[2], int(cells[3])]
        for cell in cells[4:]:
            row += [math.nan] * 3 if cell == "-" else [float(share) for share in cell.split("/")]
        rows.append(row)
    return lines[0].split("\t"), rows


@pytest.mark.parametrize(
    "options, kwargs",
    [
        ((), {}),
        (("--perturb", "double", "--phenotype", "v_SWI5,v_MBF"), {"perturb": "double", "phenotype": ["v_SWI5", "v_MBF"]}),
        (("--analysis", "attractors", "--values", "1", "--nodes", "v_SFF,v_CLN3", "--phenotype", "v_MBF", "--jobs", "2"),
         {"analysis": "attractors", "values": [1], "nodes": ["v_SFF", "v_CLN3"], "phenotype": ["v_MBF"], "jobs": 2}),
        (("--analysis", "fixpoints", "--fix", "v_CLN3=1", "--phenotype", "v_SWI5", "--limit", "1"),
         {"analysis": "fixpoints", "fix": {"v_CLN3": 1}, "phenotype": ["v_SWI5"], "limit": 1}),
    ],
)
def test_rows_equal_the_commands(options, kwargs):
    header, rows = command_rows(*options)
    frame = gatekit.load(MODEL).screen(**kwargs)
    names = header[4:]
    assert list(frame.columns) == header[:4] + [name + value for name in names for value in ("=1", "=0", "=*")]
    got = frame.values.tolist()
    assert len(got) == len(rows)
    for mine, theirs in zip(got, rows):
        assert len(mine) == len(theirs)
        for a, b in zip(mine, theirs):
            assert (isinstance(a, float) and math.isnan(a) and math.isnan(b)) or a == b, (mine, theirs)


@pytest.mark.parametrize(
    "kwargs, kind, text",
    [
        ({"nodes": ["v_NONE"]}, KeyError, "nodes= names 'v_NONE', which is no node of the model"),
        ({"phenotype": ["v_NONE"]}, KeyError, "phenotype= names 'v_NONE', which is no node of the model"),
        ({"perturb": "triple"}, ValueError, "perturb= takes 'single' or 'double', not 'triple'"),
        ({"values": [2]}, ValueError, "values= takes 0, 1 or both, each once"),
        ({"nodes": ["v_SFF"], "fix": {"v_SFF": 0}}, ValueError, "--nodes names 'v_SFF', which --fix holds in every row"),
    ],
)
def test_errors_are_exceptions(kwargs, kind, text):
    with pytest.raises(kind) as caught:
        gatekit.load(MODEL).screen(**kwargs)
    assert text in str(caught.value)
