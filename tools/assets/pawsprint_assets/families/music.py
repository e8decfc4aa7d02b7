"""TODO"""


def register(registry):
    pass
