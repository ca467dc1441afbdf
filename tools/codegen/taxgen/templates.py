"""Template files of the generated families.

A template file holds the frame of one generated file, then any number of
named snippets, each introduced by a line "%% name". Placeholders are
string.Template's ${name}; a frame's list placeholders are filled with the
snippets rendered once per catalogue item.
"""

from __future__ import annotations

import os
import string


class TemplateFile:
    def __init__(self, path: str):
        self.path = path
        self.sections: dict[str, string.Template] = {}
        name, lines = "", []
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.startswith("%% "):
                    self.sections[name] = string.Template("".join(lines))
                    name, lines = line[3:].strip(), []
                else:
                    lines.append(line)
        self.sections[name] = string.Template("".join(lines))

    def frame(self, **values) -> str:
        return self.snippet("", **values)

    def snippet(self, section: str, **values) -> str:
        try:
            return self.sections[section].substitute(values)
        except KeyError as e:
            raise KeyError(f"{self.path} [{section or 'frame'}]: no value for {e}") from None

    def each(self, section: str, items) -> str:
        """The snippet rendered once per dict of values, joined."""
        return "".join(self.snippet(section, **values) for values in items)


class Templates:
    def __init__(self, folder: str):
        self.folder = folder

    def load(self, name: str) -> TemplateFile:
        return TemplateFile(os.path.join(self.folder, name))
