import os
from typing import Dict, Iterable, Iterator, List, Literal, Mapping, Optional, Sequence, Tuple, Union

import numpy
import numpy.typing
import pandas

Fix = Union[Mapping[str, int], Iterable[Tuple[str, int]]]

class ModelError(ValueError):
    path: Optional[str]
    line: Optional[int]
    column: Optional[int]

Value = Union[int, str]  # 0, 1, or '*' for a node a trap space leaves free

# A row: a state, or for attractors() and reach() (attractor, size, state)
# and for simulate() (run, step, state). With nodes=, the listings but
# simulate() end each row with its count: (state, count) or (attractor,
# size, state, count).
Row = Union[
    Dict[str, Value],
    Tuple[int, int, Dict[str, Value]],
    Tuple[Dict[str, Value], int],
    Tuple[int, int, Dict[str, Value], int],
]

class Drawing:
    dot: str
    svg: str
    def _repr_svg_(self) -> str: ...

class Listing(Iterator[Row]):
    @property
    def nodes(self) -> List[str]: ...
    @property
    def free(self) -> bool: ...
    @property
    def kind(self) -> Literal["fixpoints", "trap_spaces", "attractors", "reach", "simulate"]: ...
    @property
    def counted(self) -> bool: ...
    def __iter__(self) -> Listing: ...
    def __next__(self) -> Row: ...
    def plot(self, nodes: Optional[Sequence[str]] = None, ax: Optional[object] = None) -> object: ...
    def as_array(self) -> numpy.typing.NDArray[numpy.uint8]: ...
    def as_dataframe(self) -> pandas.DataFrame: ...
    def close(self) -> None: ...
    def __enter__(self) -> Listing: ...
    def __exit__(self, *args: object) -> None: ...

class Model:
    @property
    def nodes(self) -> List[str]: ...
    @property
    def inputs(self) -> List[str]: ...
    @property
    def functions(self) -> Dict[str, str]: ...
    @property
    def path(self) -> Optional[str]: ...
    def fixpoints(
        self,
        fix: Optional[Fix] = None,
        limit: Optional[int] = None,
        as_array: bool = False,
        nodes: Optional[Sequence[str]] = None,
    ) -> Union[Listing, numpy.typing.NDArray[numpy.uint8]]: ...
    def trap_spaces(
        self,
        kind: Literal["min", "max"] = "min",
        fix: Optional[Fix] = None,
        limit: Optional[int] = None,
        nodes: Optional[Sequence[str]] = None,
    ) -> Listing: ...
    def attractors(
        self,
        update: Literal["sync", "async"],
        fix: Optional[Fix] = None,
        limit: Optional[int] = None,
        max_states: int = 1000,
        bdd_nodes: Optional[int] = None,
        nodes: Optional[Sequence[str]] = None,
    ) -> Listing: ...
    def reach(
        self,
        update: Literal["sync", "async"],
        init: Fix,
        fix: Optional[Fix] = None,
        limit: Optional[int] = None,
        max_states: int = 1000,
        bdd_nodes: Optional[int] = None,
        nodes: Optional[Sequence[str]] = None,
    ) -> Listing: ...
    def simulate(
        self,
        update: Literal["sync", "async"],
        init: Union[None, Literal["random"], Fix] = None,
        steps: int = 100,
        runs: int = 1,
        seed: int = 0,
        fix: Optional[Fix] = None,
        nodes: Optional[Sequence[str]] = None,
    ) -> Listing: ...
    def draw(self) -> Drawing: ...
    def count_fixpoints(self, fix: Optional[Fix] = None) -> int: ...
    def screen(
        self,
        perturb: Literal["single", "double"] = "single",
        nodes: Optional[Sequence[str]] = None,
        values: Sequence[int] = (0, 1),
        analysis: Literal["trapspaces", "fixpoints", "attractors"] = "trapspaces",
        phenotype: Optional[Sequence[str]] = None,
        fix: Optional[Fix] = None,
        limit: Optional[int] = None,
        jobs: int = 1,
        timeout: int = 0,
    ) -> pandas.DataFrame: ...
    def convert(
        self,
        format: Literal["bnet", "sif", "dot", "aag", "aig", "sbml"],
        form: Literal["network", "model"] = "network",
    ) -> Union[str, bytes]: ...
    def info(
        self, fix: Optional[Fix] = None, max_loops: int = 10000, format: Optional[Literal["text", "tsv"]] = None
    ) -> Union[Dict[str, object], str]: ...

def load(path: Union[str, bytes, os.PathLike], format: Optional[Literal["bnet", "booleannet", "boolnet", "sbml"]] = None) -> Model: ...
def parse(text: str, format: Literal["bnet", "booleannet", "boolnet", "sbml"] = "bnet") -> Model: ...
