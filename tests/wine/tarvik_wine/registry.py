"""The registry as the tests read and write it: through the probe's calls (64-bit view), not reg.exe
and its columns. Keys are written with their root's short name: HKCU\\..., HKLM\\..., HKCR\\..."""

from .errors import WineTestError
from .probe import probe

_NO_KEY = "no such key"
_NO_VALUE = "no such value"
DEFAULT_VALUE = "(Default)"


def _values(result):
    return {result["name.%d" % i]: (result["type.%d" % i], result["data.%d" % i])
            for i in range(int(result["count"]))}


def _subkeys(result):
    return [result["subkey.%d" % i] for i in range(int(result["subkeys"]))]


def _query(key, *name):
    result = probe("reg-query", key, *name, check=False)
    if result["ok"]:
        return result
    if result.get("error") in (_NO_KEY, _NO_VALUE):
        return None
    raise WineTestError("reading %s %s failed: %s" % (key, name[0] if name else "", result.get("error")))


def reg_query(key, name=None):
    """The values of a registry key as a dict name -> (type, data); with ``name``, just that value's
    (type, data). None when the key (or the value) does not exist. The unnamed value is "(Default)"
    in the dict; ``name`` "" asks for it alone."""
    if name is None:
        result = _query(key)
        return None if result is None else _values(result)
    result = _query(key, name)
    return None if result is None else (result["type"], result["data"])


def reg_add(key, name=None, data=None, kind="REG_SZ"):
    """Creates the key and, with ``name``, sets that value (``name`` "" is the unnamed value)."""
    if name is None:
        result = probe("reg-create", key, check=False)
    else:
        result = probe("reg-set", key, name, kind, "" if data is None else str(data), check=False)
    if not result["ok"]:
        raise WineTestError("writing %s %s failed: %s" % (key, name or "", result.get("error")))


def reg_delete(key, name=None):
    """Deletes a value, or the whole key with everything below it when ``name`` is None. A missing key
    is not an error."""
    result = probe("reg-delete", key, *([] if name is None else [name]), check=False)
    if not result["ok"]:
        raise WineTestError("deleting %s %s failed: %s" % (key, name or "", result.get("error")))


def registry_tree(key):
    """A key and everything below it as {key path: {value name: (type, data)}}, the paths written
    with the root as in the argument; None when the key does not exist."""
    top = _query(key)
    if top is None:
        return None
    tree = {}
    pending = [(key, top)]
    while pending:
        path, result = pending.pop()
        tree[path] = _values(result)
        for name in _subkeys(result):
            below = _query(path + "\\" + name)
            if below is not None:
                pending.append((path + "\\" + name, below))
    return tree
