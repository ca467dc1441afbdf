"""Reads schema/catalogue/ into plain Python objects and checks it.

Every file is line-oriented: blank lines and lines starting with "#" are
skipped. domains.txt and lists.txt hold one object per line. The object files
(tables.txt, prefixed_tables.txt, views.txt, procedures.txt) hold blocks: a header line at the
left margin ("table PARCELNOTES key=RECORDID") followed by indented member
lines ("  PARCELNBR  TSysparcelnbrDomain  notnull").
"""

from __future__ import annotations

import dataclasses
import os
import re

BASE_TYPES = ("text", "memo", "int32", "int16", "int64", "currency", "datetime", "number")
SQL_KINDS = ("-", "text", "memo", "integer", "currency", "number", "date", "datetime",
             "current_timestamp", "current_user")
CHECKS = ("-", "any", "list")

# The literal kinds that fit each base type.
SQL_KINDS_OF_TYPE = {
    "text": {"text", "current_user"},
    "memo": {"memo"},
    "int32": {"integer"},
    "int16": {"integer"},
    "int64": {"integer"},
    "currency": {"currency"},
    "datetime": {"date", "datetime", "current_timestamp"},
    "number": {"number"},
}

# Each object file and the kind of block it holds. First-generation and
# prefixed tables follow different patterns, so they keep files of their own.
OBJECT_FILES = {
    "tables.txt": "table",
    "prefixed_tables.txt": "table",
    "views.txt": "view",
    "procedures.txt": "procedure",
    "report_procedures.txt": "procedure",
}


class CatalogueError(Exception):
    pass


@dataclasses.dataclass
class Domain:
    name: str
    base_type: str
    width: int | None
    sql: str
    check: str
    allowed: list[str] | None = None

    @property
    def has_renderer(self) -> bool:
        return self.sql != "-"

    @property
    def has_validator(self) -> bool:
        return self.check != "-"


@dataclasses.dataclass
class Member:
    """A column of a table or view, or a parameter of a procedure."""
    name: str
    domain: Domain
    flags: set[str]
    attributes: dict[str, str]
    line: str


@dataclasses.dataclass
class SchemaObject:
    """A table, view or procedure with its members in declared order."""
    kind: str
    name: str
    flags: set[str]
    attributes: dict[str, str]
    members: list[Member]


@dataclasses.dataclass
class Catalogue:
    domains: list[Domain]
    # The blocks of each object file, keyed by the file's name.
    objects: dict[str, list[SchemaObject]]

    def domain(self, name: str) -> Domain:
        return self._by_name[name]

    def __post_init__(self):
        self._by_name = {d.name: d for d in self.domains}

    @property
    def tables(self) -> list[SchemaObject]:
        """The first-generation base tables."""
        return self.objects["tables.txt"]

    @property
    def prefixed_tables(self) -> list[SchemaObject]:
        return self.objects["prefixed_tables.txt"]

    @property
    def views(self) -> list[SchemaObject]:
        return self.objects["views.txt"]

    @property
    def procedures(self) -> list[SchemaObject]:
        return self.objects["procedures.txt"]

    @property
    def report_procedures(self) -> list[SchemaObject]:
        """The procedures reports select from: shapes only, no typed calls."""
        return self.objects["report_procedures.txt"]


def _lines(path):
    with open(path, encoding="latin-1") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if line.strip() and not line.lstrip().startswith("#"):
                yield f"{os.path.basename(path)}:{number}", line


# A word, or key="a value" whose quotes allow blanks ("" inside is one quote).
_WORD = re.compile(r'[^\s=]+="(?:[^"]|"")*"|\S+')


def _words(line):
    return _WORD.findall(line)


def _split_attributes(words):
    """Bare words are flags; key=value words are attributes."""
    flags, attributes = set(), {}
    for word in words:
        if "=" in word:
            key, value = word.split("=", 1)
            if value.startswith('"') and value.endswith('"') and len(value) >= 2:
                value = value[1:-1].replace('""', '"')
            attributes[key] = value
        else:
            flags.add(word)
    return flags, attributes


def _read_domains(path):
    domains = []
    for where, line in _lines(path):
        fields = line.split()
        if len(fields) != 5:
            raise CatalogueError(f"{where}: expected name, type, width, sql and check")
        name, base_type, width, sql, check = fields
        if not (name.startswith("T") and name.endswith("Domain")):
            raise CatalogueError(f"{where}: {name} is not named T<stem>Domain")
        if base_type not in BASE_TYPES:
            raise CatalogueError(f"{where}: unknown type {base_type}")
        if sql not in SQL_KINDS or check not in CHECKS:
            raise CatalogueError(f"{where}: unknown sql kind {sql} or check {check}")
        if sql != "-" and sql not in SQL_KINDS_OF_TYPE[base_type]:
            raise CatalogueError(f"{where}: a {base_type} domain cannot render as {sql}")
        if base_type == "text":
            if not width.isdigit() or not 0 <= int(width) <= 255:
                raise CatalogueError(f"{where}: a text domain needs a width of 0 to 255")
            width_value = int(width)
        elif width != "-":
            raise CatalogueError(f"{where}: only text domains have a width")
        else:
            width_value = None
        domains.append(Domain(name, base_type, width_value, sql, check))
    names = [d.name for d in domains]
    if len(set(names)) != len(names):
        raise CatalogueError(f"{path}: a domain is listed twice")
    return domains


def _read_lists(path, domains):
    by_name = {d.name: d for d in domains}
    for where, line in _lines(path):
        words = _quoted_values(line, where)
        name, values = words[0], words[1:]
        domain = by_name.get(name)
        if domain is None or domain.check != "list":
            raise CatalogueError(f"{where}: {name} is not a \"list\" domain of domains.txt")
        if domain.allowed is not None:
            raise CatalogueError(f"{where}: {name} has two lists")
        for value in values:
            if domain.width is not None and len(value) > domain.width:
                raise CatalogueError(f"{where}: {value!r} is wider than {name}")
        domain.allowed = values
    for domain in domains:
        if domain.check == "list" and domain.allowed is None:
            raise CatalogueError(f"{domain.name} has no line in lists.txt")


def _quoted_values(line, where):
    """The leading name, then each "..." value ("" inside stands for one quote)."""
    name, _, rest = line.strip().partition(" ")
    values, i, rest = [], 0, rest.strip()
    while i < len(rest):
        if rest[i].isspace():
            i += 1
            continue
        if rest[i] != '"':
            raise CatalogueError(f"{where}: values must be in double quotes")
        i += 1
        value = []
        while True:
            if i >= len(rest):
                raise CatalogueError(f"{where}: unterminated value")
            if rest[i] == '"':
                if i + 1 < len(rest) and rest[i + 1] == '"':
                    value.append('"')
                    i += 2
                    continue
                i += 1
                break
            value.append(rest[i])
            i += 1
        values.append("".join(value))
    return [name] + values


# The parameter types of procedures.txt and the base type each stands for.
PARAMETER_TYPES = {
    "text": "memo",
    "integer": "int32",
    "smallint": "int16",
    "bigint": "int64",
    "money": "currency",
    "float": "number",
    "datetime": "datetime",
}
_TEXT_N = re.compile(r"text\((\d+)\)$")


def parameter_type(word):
    """The domain-like type of a procedure parameter: text(N) (N from 1 to
    255), text, integer, smallint, bigint, money, float or datetime; None otherwise."""
    match = _TEXT_N.match(word)
    if match:
        width = int(match.group(1))
        return Domain(word, "text", width, "-", "-") if 1 <= width <= 255 else None
    if word in PARAMETER_TYPES:
        return Domain(word, PARAMETER_TYPES[word], None, "-", "-")
    return None


def _read_objects(path, kind, domains):
    """Blocks of one kind: a header line and indented member lines. Members
    of tables and views name a domain; parameters of procedures a type."""
    objects = []
    if not os.path.exists(path):
        return objects
    for where, line in _lines(path):
        words = _words(line)
        if not line[0].isspace():
            if words[0] != kind or len(words) < 2:
                raise CatalogueError(f"{where}: expected \"{kind} NAME ...\"")
            flags, attributes = _split_attributes(words[2:])
            objects.append(SchemaObject(kind, words[1], flags, attributes, []))
            continue
        if not objects:
            raise CatalogueError(f"{where}: a member line before the first {kind}")
        domain = None
        if len(words) >= 2:
            domain = parameter_type(words[1]) if kind == "procedure" else domains.get(words[1])
        if domain is None:
            expected = "a parameter type" if kind == "procedure" else "a known domain"
            raise CatalogueError(f"{where}: expected a member name and {expected}")
        flags, attributes = _split_attributes(words[2:])
        objects[-1].members.append(Member(words[0], domain, flags, attributes, where))
    names = [o.name for o in objects]
    if len(set(names)) != len(names):
        raise CatalogueError(f"{path}: a {kind} is listed twice")
    return objects


def load(folder: str) -> Catalogue:
    domains = _read_domains(os.path.join(folder, "domains.txt"))
    _read_lists(os.path.join(folder, "lists.txt"), domains)
    by_name = {d.name: d for d in domains}
    objects = {file: _read_objects(os.path.join(folder, file), kind, by_name)
               for file, kind in OBJECT_FILES.items()}
    for kind in set(OBJECT_FILES.values()):
        names = [o.name for blocks in objects.values() for o in blocks if o.kind == kind]
        if len(set(names)) != len(names):
            raise CatalogueError(f"a {kind} is described in two files")
    return Catalogue(domains, objects)

