"""Keyword arguments as the values the runner's settings table reads:
``size=(37, 61), edge=True`` is size "37x61" and edge "on",
``distance=[2, "nb"]`` is distance "2,nb". The table itself (in the
compiled part) reads and checks them, so bad values raise ValueError with
the runner's own message."""

import operator

from . import _vestrel

# The settings of a run's model, each a keyword argument of run() and sweep().
SETTINGS = tuple(_vestrel.setting_names())


def setting_texts(settings):
    """(name, text) for each setting, in the order given."""
    unknown = sorted(set(settings) - set(SETTINGS))
    if unknown:
        raise TypeError(f"unexpected keyword argument {unknown[0]!r}; the settings are {', '.join(SETTINGS)}")
    return [(name, _values(name, value)) for name, value in settings.items()]


def option_texts(**options):
    """(name, text) for each option that is given: not None, and not False
    for a switch such as ``paired``; keywords take '_' where the runner's
    flags take '-'."""
    texts = []
    for keyword, value in options.items():
        if value is None or value is False:
            continue
        name = keyword.replace("_", "-")
        texts.append((name, "" if value is True else _option_value(name, value)))
    return texts


def _option_value(name, value):
    if name == "shard" and isinstance(value, tuple):
        return "/".join(_value(name, part) for part in value)
    return _value(name, value)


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
