"""One module per screen or asset family; each registers its outputs.

Every module of this folder is a family: a new screen's assets slot in by adding its module.
"""

import pkgutil

FAMILIES = sorted(module.name for module in pkgutil.iter_modules(__path__))
