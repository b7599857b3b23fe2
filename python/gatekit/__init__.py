"""Boolean network models: read them as Gatekit reads them, list and count their
steady states, trap spaces and attractors, simulate them, convert them and draw
them, with the same answers as the Gatekit commands.

    >>> import gatekit
    >>> m = gatekit.parse("A, !B\\nB, A")
    >>> m.count_fixpoints()
    0
"""
from ._gatekit import Listing, Model, ModelError, load, parse
from ._pictures import Drawing, draw_model as _draw_model, plot_listing as _plot_listing

Listing.plot = _plot_listing
Model.draw = _draw_model

__all__ = ["Drawing", "Listing", "Model", "ModelError", "load", "parse"]
