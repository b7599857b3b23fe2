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

class Listing(Iterator[Dict[str, Value]]):
    def __iter__(self) -> Listing: ...
    def __next__(self) -> Dict[str, Value]: ...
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
        self, fix: Optional[Fix] = None, limit: Optional[int] = None, as_array: bool = False
    ) -> Union[Listing, numpy.typing.NDArray[numpy.uint8]]: ...
    def trap_spaces(
        self, kind: Literal["min", "max"] = "min", fix: Optional[Fix] = None, limit: Optional[int] = None
    ) -> Listing: ...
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
