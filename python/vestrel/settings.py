"""Keyword arguments as the values the runner's settings table reads:
``size=(37, 61), edge=True`` is size "37x61" and edge "on",
``distance=[2, 1.5, "nb"]`` is distance "2,1.5,nb", and
``shares=[(7, 3), (0.55, 0.45)]`` is shares "7:3,0.55:0.45". The table
itself (in the compiled part) reads and checks them, so bad values raise
ValueError with the runner's own message. A text with a control character
(NUL among them, which would cut it short there) raises ValueError here."""

import math
import numbers
import operator
import unicodedata

import numpy
import pandas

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
    """(name, text) for each option that is given: not None, and True for a
    switch such as ``paired``; keywords take '_' where the runner's flags
    take '-'."""
    texts = []
    for keyword, value in options.items():
        name = keyword.replace("_", "-")
        if name in _SWITCHES:
            if switch(keyword, value):
                texts.append((name, ""))
        elif value is not None:
            texts.append((name, _checked(keyword, _option_value(name, value))))
    return texts


# The runner's options that take no value.
_SWITCHES = frozenset(_vestrel.switch_names())


def switch(keyword, value):
    """Whether a switch is on: True or False (numpy's too), and nothing else,
    so that 0 or "no" is not taken for on."""
    if isinstance(value, (bool, numpy.bool_)):
        return bool(value)
    raise ValueError(f"{keyword}: True or False, not {value!r}")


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


# What may hold a list of values. Another iterable is refused rather than
# read: bytes would give their byte values, and the order of a set or a
# dict's keys (which numbers the runs and seeds them) could change.
_LISTS = (list, tuple, range, numpy.ndarray)


def _is_number(value):
    return isinstance(value, (numbers.Real, numpy.number)) and not isinstance(value, (bool, numpy.bool_))


def _values(name, value):
    """One value, or a list of values joined by commas. A string is one
    value, and so is a tuple for size and shares; for shares, so is any
    list or 1-D array of numbers, a list of tuples (or arrays, or strings)
    being a list of shares."""
    if isinstance(value, str) or (name in _TUPLES and isinstance(value, tuple)):
        return _value(name, value)
    if name == "shares" and isinstance(value, _LISTS) and len(value) > 0 and all(_is_number(v) for v in value):
        return _value(name, tuple(value))
    if name == "shares" and isinstance(value, numpy.ndarray) and value.ndim == 2:
        return ",".join(_value(name, tuple(row)) for row in value)
    if isinstance(value, numpy.ndarray) and value.ndim != 1:
        if value.ndim == 0:  # numpy.array(4): one value
            return _value(name, value)
        raise ValueError(f"{name}: a 1-D array of values, not {value.ndim}-D")
    if isinstance(value, _LISTS):
        return ",".join(_value(name, item) for item in value)
    try:
        iter(value)
    except TypeError:
        return _value(name, value)
    raise ValueError(f"{name}: one value or a list, tuple, range or 1-D array of them, not {type(value).__name__}")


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


def row_texts(row):
    """(column, text) of each field of a summary row (a pandas Series or a
    dict), as the runner's CSV writes it: "" for a missing value, whole
    numbers in decimal."""
    try:
        items = list(row.items())
    except AttributeError:
        raise TypeError(f"row: a pandas Series or a dict of a summary's columns, not {type(row).__name__}") from None
    texts = []
    for name, value in items:
        name = str(name)
        texts.append((name, _checked(name, _field_text(name, value))))
    return texts


def _field_text(name, value):
    if value is None or value is pandas.NA:
        return ""
    if isinstance(value, (float, numpy.floating)) and math.isnan(value):
        return ""
    if name in ("run", "seed", "base_seed") and isinstance(value, (float, numpy.floating)):
        # A float holds no seed beyond 2**53 exactly: a wrong seed would play another run.
        raise ValueError(f"{name}: {value!r} is a float, not the whole number the summary wrote")
    return _value(name, value)


def typed_settings(texts):
    """The keywords of (setting, text) pairs as run() takes them: size a
    (width, height) tuple, shares a tuple of numbers, on and off True and
    False, numbers as numbers, other words as they are."""
    return {name: _typed(name, text) for name, text in texts}


def _typed(name, text):
    if name == "size":
        width, _, height = text.partition("x")
        return (int(width), int(height or width))
    if name == "shares":
        return tuple(_number(part) for part in text.split(":"))
    if text in ("on", "off"):
        return text == "on"
    try:
        return _number(text)
    except ValueError:
        return text


def _number(text):
    try:
        return int(text)
    except ValueError:
        return float(text)
