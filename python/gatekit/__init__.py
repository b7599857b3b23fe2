"""Boolean network models: read them as Gatekit reads them, list and count their
steady states and convert them, with the same answers as the Gatekit commands.

    >>> import gatekit
    >>> m = gatekit.parse("A, !B\\nB, A")
    >>> m.count_fixpoints()
    0
"""
from ._gatekit import Listing, Model, ModelError, load, parse

__all__ = ["Listing", "Model", "ModelError", "load", "parse"]
