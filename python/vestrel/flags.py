"""Keyword arguments as vestrel-batch's flags, so that the runner's own parser
reads and checks them: ``size=(37, 61), edge=True`` is ``--size=37x61
--edge=on``, ``distance=[2, 4]`` is ``--distance=2,4``."""

import operator

# The runner's settings, each a keyword argument of run() and sweep().
SETTINGS = ("size", "preset", "distance", "edge", "scope", "rings", "self", "model", "update", "rounds")


def runner_flags(settings, **options):
    """The flags for ``settings`` (named as SETTINGS), then one flag for each
    option that is not None, e.g. ``seed=7`` gives ``--seed=7``."""
    unknown = sorted(set(settings) - set(SETTINGS))
    if unknown:
        raise TypeError(f"unexpected keyword argument {unknown[0]!r}; the settings are {', '.join(SETTINGS)}")
    texts = [(name, _values(name, value)) for name, value in settings.items()]
    texts += [(name, str(value)) for name, value in options.items() if value is not None]
    return [arg for name, text in texts for arg in _flag(name, text)]


def _flag(name, text):
    # "--size=" would be the flag without a value, which takes the next
    # argument; the separate form keeps an empty value a value.
    return [f"--{name}", text] if text == "" else [f"--{name}={text}"]


def _values(name, value):
    """One value, or a list (any iterable but a string, and but a tuple for size) joined by commas."""
    if isinstance(value, str) or (name == "size" and isinstance(value, tuple)):
        return _value(name, value)
    try:
        items = list(value)
    except TypeError:
        return _value(name, value)
    return ",".join(_value(name, item) for item in items)


def _value(name, value):
    if isinstance(value, bool):
        return "on" if value else "off"
    if name == "size" and isinstance(value, tuple):
        if len(value) != 2:
            raise ValueError(f"size: a (width, height) tuple, not {value!r}")
        return "x".join(_value(name, side) for side in value)
    try:
        return str(operator.index(value))  # Python's and numpy's integers
    except TypeError:
        return str(value)
