"""The registry of outputs: every file under data/ with the function that builds it.

A family module (one per screen or asset family) registers its outputs in `register(registry)`.
A builder is a module-level function `build(dest, *args)` that writes the file `dest`; it runs in a
worker process, so its arguments are plain data.
"""

from dataclasses import dataclass


@dataclass(frozen=True)
class Output:
    path: str            # relative to the build folder, "data/pic/picCommon/Fish.png"
    module: str          # the module that holds the builder
    function: str
    args: tuple
    cost: int            # rough relative cost, so expensive jobs start first


class Registry:
    def __init__(self):
        self.outputs = {}

    def add(self, path, builder, *args, cost=1):
        """Registers `path`, built by `builder(dest, *args)`. A path may be registered once."""
        if not path.startswith("data/"):
            raise ValueError(f"{path}: outputs live under data/")
        if path in self.outputs:
            raise ValueError(f"{path} is registered twice")
        self.outputs[path] = Output(path, builder.__module__, builder.__name__, tuple(args), cost)

    def paths(self):
        return sorted(self.outputs)
