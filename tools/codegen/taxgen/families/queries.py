"""The query objects of the views and prefixed tables: per object named in
the catalogue with queries=, its enumerator T<Collection>Enumerator (the
constructors listed, LoadInto, LoadIntoItem, NextItem for Stream) and the
finders TStorage::<Collection>_By<Kind>, Count and Exists (none for an object
marked direct, whose users make the enumerator themselves). The storage
family declares the finders in TStorage (storage_declarations); their bodies
are compiled in tax_data_queries, above the storage.

queries= lists the enumerator's constructors: All, SQL, PK, Filter, First,
Last, Next, Prior, and Stream for NextItem; the flag count adds the Count and
Exists finders."""

from ..cpp import GENERATED_NOTICE, parameter
from .properties import setter_name
from .rows import parameter_name
from .secondgen import LAYOUT as PREFIXED_LAYOUT, stem
from .views import LAYOUT as VIEW_LAYOUT

HEADER = "data/queries/query_enumerators.h"
SOURCE_COUNT = 2
FINDERS_SOURCE = "data/queries/query_finders.cpp"

CONSTRUCTORS = ("All", "SQL", "PK", "Filter", "First", "Last", "Next", "Prior", "Stream")
READERS = {
    "int32": "ReadInt32", "int16": "ReadInt16", "int64": "ReadInt64", "text": "ReadText", "memo": "ReadMemo",
    "currency": "ReadCurrency", "number": "ReadNumber", "datetime": "ReadDateTime",
}


class QueriesError(Exception):
    pass


def source_path(number):
    return f"data/queries/query_enumerators_{number}.cpp"


def outputs(catalogue):
    return [HEADER, FINDERS_SOURCE] + [source_path(n) for n in range(1, SOURCE_COUNT + 1)]


def query_objects(catalogue):
    objects = [(o, PREFIXED_LAYOUT) for o in catalogue.prefixed_tables] + [(o, VIEW_LAYOUT) for o in catalogue.views]
    return [(o, layout) for o, layout in objects if "queries" in o.attributes]


class _Query:
    def __init__(self, schema_object, layout, catalogue):
        self.object = schema_object
        self.layout = layout
        self.name = schema_object.name
        self.stem = stem(schema_object)
        self.collection = schema_object.attributes.get("collection")
        self.enumerator = f"{self.collection or 'T' + self.stem}Enumerator"
        self.row = f"TCustom{self.stem}"
        self.constructors = schema_object.attributes["queries"].split(",")
        unknown = set(self.constructors) - set(CONSTRUCTORS)
        if unknown:
            raise QueriesError(f"{self.name}: unknown queries= words {sorted(unknown)}")
        by_name = {m.name: m for m in schema_object.members}
        self.keys = [by_name[k] for k in schema_object.attributes.get("key", "").split(",") if k]
        needs_key = {"PK", "First", "Last", "Next", "Prior"} & set(self.constructors)
        if needs_key and not self.keys:
            raise QueriesError(f"{self.name}: {sorted(needs_key)} need key=")
        self.catalogue = catalogue
        for key in self.keys if {"PK", "Next", "Prior"} & set(self.constructors) else []:
            if not catalogue.domain(self.literal_domain(key)).has_renderer:
                raise QueriesError(f"{self.name}: key {key.name} has no SQL literal")
        if {"Next", "Prior"} & set(self.constructors) and len(self.keys) != 1:
            raise QueriesError(f"{self.name}: keyset pages need a one-column key")
        if "Stream" in self.constructors and self.collection:
            raise QueriesError(f"{self.name}: a streamed object has no collection")
        if not self.collection and set(self.constructors) - {"First", "Stream"}:
            raise QueriesError(f"{self.name}: only a collection can be loaded")
        self.direct = "direct" in schema_object.flags
        self.count = "count" in schema_object.flags

    @staticmethod
    def literal_domain(key):
        """The domain whose renderer writes the key's literal: literal= or the column's."""
        return key.attributes.get("literal", key.domain.name)

    def literal(self, key):
        return f"{self.literal_domain(key)}_AsSqlString({parameter_name(key)})"

    def values(self):
        return {"name": self.name, "enumerator": self.enumerator, "row": self.row, "collection": self.collection or "",
                "stem": self.stem, "object": f"k{self.stem}Query"}

    def key_params(self):
        return ", ".join(f"{parameter(k.domain)} {parameter_name(k)}" for k in self.keys)

    def key_args(self):
        return ", ".join(parameter_name(k) for k in self.keys)

    def key_literals(self):
        return ", ".join(self.literal(k) for k in self.keys)

    def boundary_param(self):
        key = self.keys[0]
        return f"{parameter(key.domain)} {parameter_name(key)}"

    def declaration(self, header):
        v = self.values()
        parts = []
        for c in self.constructors:
            if c == "Stream":
                continue
            section = {"First": "page", "Last": "page", "Next": "keyed_page", "Prior": "keyed_page"}.get(c, c.lower())
            parts.append(header.snippet(f"declare_{section}", kind=c, key_params=self.key_params(),
                                        boundary_param=self.boundary_param() if self.keys else "", **v))
        load = header.snippet("declare_load_into", **v) if self.collection else ""
        stream = header.snippet("declare_next_item", **v) if "Stream" in self.constructors else ""
        return header.snippet("enumerator", constructors="".join(parts), load_into=load, next_item=stream, **v)

    def definition(self, source):
        v = self.values()
        keys = ", ".join(f'"{k.name}"' for k in self.keys)
        parts = [source.snippet("object", keys=keys, **v)]
        for c in self.constructors:
            if c == "Stream":
                continue
            section = {"First": "page", "Last": "page", "Next": "keyed_page", "Prior": "keyed_page"}.get(c, c.lower())
            parts.append(source.snippet(
                f"define_{section}", kind=c, key_params=self.key_params(), key_literals=self.key_literals(),
                boundary_param=self.boundary_param() if self.keys else "",
                boundary_literal=self.literal(self.keys[0]) if self.keys else "", **v))
        if self.collection:
            parts.append(source.snippet("define_load_into", **v))
        columns = "".join(source.snippet("column", setter=setter_name(m), reader=READERS[m.domain.base_type],
                                         column=m.name) for m in self.object.members)
        parts.append(source.snippet("define_load_into_item", columns=columns, **v))
        if "Stream" in self.constructors:
            parts.append(source.snippet("define_next_item", **v))
        return "".join(parts)

    def finders(self, header, source):
        if self.direct:
            return [], []
        v = self.values()
        declarations, definitions = [], []
        kinds = [c for c in self.constructors if c != "Stream"] + (["Count", "Exists"] if self.count else [])
        for kind in kinds:
            section = {"First": "page", "Last": "page", "Next": "keyed_page", "Prior": "keyed_page"}.get(
                kind, kind.lower())
            values = dict(v, kind=kind, key_params=self.key_params(), key_args=self.key_args(),
                          boundary_param=self.boundary_param() if self.keys else "",
                          boundary_arg=parameter_name(self.keys[0]) if self.keys else "",
                          at_front="true" if kind in ("Last", "Prior") else "false")
            if header:
                declarations.append(header.snippet(f"finder_{section}", **values))
            if source:
                definitions.append(source.snippet(f"finder_{section}", **values))
        return declarations, definitions


def _forwards(queries):
    return "".join(f"class {q.row};\n" + (f"class {q.collection};\n" if q.collection else "") for q in queries)


def storage_declarations(catalogue, templates):
    """(forward declarations of the rows and collections, finder declarations) for TStorage."""
    finders_header = templates.load("queries/query_finders.h.in")
    queries = [_Query(o, layout, catalogue) for o, layout in query_objects(catalogue)]
    declarations = [d for q in queries for d in q.finders(finders_header, None)[0]]
    return _forwards(queries), "".join(declarations)


def generate(catalogue, templates):
    header = templates.load("queries/query_enumerators.h.in")
    source = templates.load("queries/query_enumerators.cpp.in")
    finders_source = templates.load("queries/query_finders.cpp.in")
    queries = [_Query(o, layout, catalogue) for o, layout in query_objects(catalogue)]
    row_headers = sorted({q.layout.header(q.object) for q in queries})
    includes = "".join(f'#include "{h}"\n' for h in row_headers)
    forwards = _forwards(queries)
    groups = [queries[i::SOURCE_COUNT] for i in range(SOURCE_COUNT)]
    files = {
        HEADER: header.frame(notice=GENERATED_NOTICE, forwards=forwards, count=len(queries),
                             enumerators="".join(q.declaration(header) for q in queries)),
    }
    for number, group in enumerate(groups, start=1):
        files[source_path(number)] = source.frame(notice=GENERATED_NOTICE, includes=includes,
                                                  definitions="".join(q.definition(source) for q in group))
    definitions = [d for q in queries for d in q.finders(None, finders_source)[1]]
    files[FINDERS_SOURCE] = finders_source.frame(notice=GENERATED_NOTICE, includes=includes,
                                                 finders="".join(definitions))
    return files
