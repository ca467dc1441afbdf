"""Writes generated files, leaving unchanged ones untouched so nothing rebuilds."""

import os


def write_if_changed(path: str, text: str) -> bool:
    try:
        with open(path, encoding="latin-1", newline="") as f:
            if f.read() == text:
                return False
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="latin-1", newline="") as f:
        f.write(text)
    os.replace(temporary, path)
    return True
