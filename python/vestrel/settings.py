"""Keyword arguments as the values the runner's settings table reads:
``size=(37, 61), edge=True`` is size "37x61" and edge "on",
``distance=[2, 1.5, "nb"]`` is distance "2,1.5,nb", and
``shares=[(7, 3), (0.55, 0.45)]`` is shares "7:3,0.55:0.45". The table
itself (in the compiled part) reads and checks them, so bad values raise
ValueError with the runner's own message. A text with a control character
(NUL among them, which would cut it short there) raises ValueError here."""

import operator
import unicodedata

import numpy

from . import _vestrel

# The settings of a run's model, each a keyword argument of run() and sweep().
SETTINGS = tuple(_vestrel.setting_names())


def setting_texts(settings):
    """(name, text) for each setting, in the order given."""
    unknown = sorted(set(settings) - set(SETTINGS))
    if unknown:
        raise TypeError(f"unexpected keyword argument {unknown[0]!r}; the settings are {', '.join(SETTINGS)}")
    return [(name, _checked(name, _values(name, value))) for name, value in settings.items()]


def option_texts(**options):
    """(name, text) for each option that is given: not None, and not False
    for a switch such as ``paired``; keywords take '_' where the runner's
    flags take '-'."""
    texts = []
    for keyword, value in options.items():
        if isinstance(value, numpy.bool_):
            value = bool(value)
        if value is None or value is False:
            continue
        name = keyword.replace("_", "-")
        texts.append((name, "" if value is True else _checked(keyword, _option_value(name, value))))
    return texts


def _checked(keyword, text):
    """The text, refused if it holds a control character: no value has one,
    and a NUL would cut the text short in the compiled part."""
    if any(unicodedata.category(character) == "Cc" for character in text):
        raise ValueError(f"{keyword}: {text!r} holds a control character")
    return text


def _option_value(name, value):
    if name == "shard" and isinstance(value, tuple):
        return "/".join(_value(name, part) for part in value)
    return _value(name, value)


# Settings whose one value a tuple gives: (width, height), (7, 3).
_TUPLES = {"size": "x", "shares": ":"}


def _values(name, value):
    """One value, or a list (any iterable but a string, and but a tuple for size and shares) joined by commas."""
    if isinstance(value, str) or (name in _TUPLES and isinstance(value, tuple)):
        return _value(name, value)
    try:
        items = list(value)
    except TypeError:
        return _value(name, value)
    return ",".join(_value(name, item) for item in items)


def _value(name, value):
    if isinstance(value, (bool, numpy.bool_)):
        return "on" if value else "off"
    if name == "size" and isinstance(value, tuple) and len(value) != 2:
        raise ValueError(f"size: a (width, height) tuple, not {value!r}")
    if name in _TUPLES and isinstance(value, tuple):
        return _TUPLES[name].join(_value(name, part) for part in value)
    try:
        return str(operator.index(value))  # Python's and numpy's integers
    except TypeError:
        pass
    if isinstance(value, (float, numpy.floating)):
        # The shortest digits that read back as the value, never "1e-05".
        return numpy.format_float_positional(value, unique=True, trim="-")
    return str(value)
