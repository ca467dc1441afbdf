"""The row families of the prefixed tables (prefixed_tables.txt): per table
the state T<Stem>State, the row TCustom<Stem> with its property table, the
concrete TDefault<Stem> and, where the catalogue names one, the typed
collection; plus the registry of the families. views.py writes the views'
families with the same pattern.

Unlike the first generation these rows mirror nothing into a cache and draw
no temporary keys. Each object has a header of its own; the definitions go
into a few large translation units, for build speed.
"""

from ..cpp import GENERATED_NOTICE
from .properties import getter_name, property_table
# The shared row parts, column values, captions and the grouping into
# translation units are the same as the base tables'.
from .rows import (ROW_PARTS, caption, is_date, member_values, parameter_name, row_header_values, row_methods,
                   source_groups)


class Layout:
    """Where one family writes its files."""

    def __init__(self, folder, all_header, source_stem, source_count, registry_source, registry_function):
        self.folder = folder
        self.all_header = all_header
        self.source_stem = source_stem
        self.source_count = source_count
        self.registry_source = registry_source
        self.registry_function = registry_function

    def header(self, schema_object):
        return f"{self.folder}/{schema_object.name.lower()}.h"

    def source(self, number):
        return f"{self.source_stem}_{number}.cpp"

    def outputs(self, objects):
        return ([self.header(o) for o in objects] + [self.all_header, self.registry_source]
                + [self.source(n) for n in range(1, self.source_count + 1)])


LAYOUT = Layout("data/models/prefixed_tables", "data/models/all_prefixed_table_rows.h", "data/models/prefixed_table_rows", 2,
                "data/models/prefixed_table_registry_table.cpp", "PrefixedTableFamilies")


def outputs(catalogue):
    return LAYOUT.outputs(catalogue.prefixed_tables)


def generate(catalogue, templates):
    return generate_objects(catalogue.prefixed_tables, LAYOUT, templates)


def stem(schema_object):
    return schema_object.attributes["stem"]


def state_name(schema_object):
    suffix = "EntryState" if "entrystate" in schema_object.flags else "State"
    return f"T{stem(schema_object)}{suffix}"


class _Family:
    """The values of one table or view that the templates are filled with."""

    def __init__(self, schema_object, templates):
        self.object = schema_object
        self.header = templates.load("secondgen/family.h.in")
        self.source = templates.load("secondgen/families.cpp.in")
        self.parts = templates.load(ROW_PARTS)
        self.templates = templates
        flags, attributes = schema_object.flags, schema_object.attributes
        self.collection = attributes.get("collection")
        self.common = {"name": schema_object.name, "stem": stem(schema_object),
                       "state": state_name(schema_object), "collection": self.collection or ""}
        self.members = [dict(self.common, **member_values(m)) for m in schema_object.members]
        by_name = {m.name: m for m in schema_object.members}
        self.keys = [by_name[k] for k in attributes["key"].split(",")] if "key" in attributes else []
        for member in schema_object.members:
            if ("key" in member.flags) != (member in self.keys):
                raise ValueError(f"{member.line}: the key flag and key= of {schema_object.name} disagree")
        if "findpk" in flags and not (self.collection and self.keys):
            raise ValueError(f"{schema_object.name}: findpk needs a collection and key=")
        exposed = attributes.get("exposepk")
        if exposed is not None:
            exposed_member = by_name[exposed]
            if exposed_member is not schema_object.members[0] or exposed_member.domain.base_type != "int32":
                raise ValueError(f"{schema_object.name}: exposepk must name the first, Integer column")
            self.common["key_getter"] = getter_name(exposed_member)
        if ("getcollection" in flags or "ownercreate" in attributes) and not self.collection:
            raise ValueError(f"{schema_object.name}: getcollection and ownercreate need a collection")
        if attributes.get("ownercreate", f"TCustom{stem(schema_object)}") != f"TCustom{stem(schema_object)}":
            raise ValueError(f"{schema_object.name}: ownercreate names another row class")

    def _has(self, word):
        return word in self.object.flags or word in self.object.attributes

    def _find_pk_values(self):
        params, cuts, terms, notes = [], [], [], []
        for member in self.keys:
            values = member_values(member)
            name = parameter_name(member)
            params.append(f"{values['param']} {name}")
            if member.domain.base_type == "text":
                cuts.append(f"  const std::string cut{values['prop']} = CutText({name}, {member.domain.width});\n")
                name = f"cut{values['prop']}"
                notes.append(f"{values['prop']} cut to {member.domain.width} characters")
            terms.append(f"row->{values['getter']}() == {name}")
        note = ", ".join(notes) if notes else "compared whole"
        return {"key_params": ", ".join(params), "key_cuts": "".join(cuts), "key_match": " && ".join(terms),
                "key_cut_note": note}

    def _collection_parts(self, file):
        parts = []
        values = dict(self.common, **self._find_pk_values()) if "findpk" in self.object.flags else self.common
        if self._has("ownercreate"):
            parts.append(file.snippet("owner_create", **values))
        if file is self.header:
            parts.append(file.snippet("add", **values))
        if "insert" in self.object.flags:
            parts.append(file.snippet("insert", **values))
        if "nogetitem" not in self.object.flags:
            parts.append(file.snippet("get_item", **values))
        if "findpk" in self.object.flags:
            parts.append(file.snippet("find_pk", **values))
        if file is self.header and "insert" not in self.object.flags:
            parts.append(file.snippet("hidden_insert", **values))
        return "".join(parts)

    def declaration(self):
        header = self.header
        extras = []
        if self._has("exposepk"):
            extras.append(header.snippet("expose_pk", **self.common))
        if self._has("getcollection"):
            extras.append(header.snippet("get_collection", **self.common))
        collection = ""
        if self.collection:
            collection = "\n" + header.snippet("collection", collection_members=self._collection_parts(header),
                                               **self.common)
        return header.frame(
            notice=GENERATED_NOTICE,
            expose_include='#include "data/models/qor_expose_pk.h"\n' if self._has("exposepk") else "",
            collection_forward=f"\nclass {self.collection};\n" if self.collection else "",
            date_note=", dates to whole days" if any(is_date(m) for m in self.object.members) else "",
            expose_base=", public IQorExposePK" if self._has("exposepk") else "",
            row_extras="".join(extras),
            collection_declaration=collection,
            **row_header_values(self.parts, self.members),
            **self.common)

    def definition(self):
        source, schema_object = self.source, self.object
        extras = []
        if self._has("exposepk"):
            extras.append(source.snippet("expose_pk", **self.common))
        if self._has("getcollection"):
            extras.append(source.snippet("get_collection", **self.common))
        collection = ""
        if self.collection:
            collection = source.snippet("collection", collection_extras=self._collection_parts(source),
                                        **self.common)
        return source.snippet(
            "family",
            row_accessors=self.parts.each("row_accessor", self.members),
            row_methods=row_methods(self.parts, schema_object, self.members, self.common),
            property_table=property_table(self.templates, schema_object, f"TCustom{self.common['stem']}") + "\n",
            row_extras="".join(extras),
            collection_definitions=collection,
            **self.common)


def _registry(objects, layout, templates):
    template = templates.load("secondgen/registry.cpp.in")
    lists, entries = [], []
    for schema_object in objects:
        collection = schema_object.attributes.get("collection", "")
        values = {"name": schema_object.name, "stem": stem(schema_object), "collection": collection,
                  "create": f"&CreateCollection<{collection}>" if collection else "nullptr",
                  "expose": "true" if "exposepk" in schema_object.attributes else "false"}
        columns = [{"name": m.name, "caption": caption(m), "domain": m.domain.name,
                    "key": "true" if "key" in m.flags else "false",
                    "nullable": "true" if "nullable" in m.flags else "false"} for m in schema_object.members]
        lists.append(template.snippet("column_list", columns=template.each("column", columns), **values))
        entries.append(template.snippet("entry", **values))
    return template.frame(notice=GENERATED_NOTICE, all_header=layout.all_header, function=layout.registry_function,
                          column_lists="".join(lists), entries="".join(entries))


def generate_objects(objects, layout, templates):
    files = {}
    families = {o.name: _Family(o, templates) for o in objects}
    for schema_object in objects:
        files[layout.header(schema_object)] = families[schema_object.name].declaration()
    all_rows = templates.load("secondgen/all_families.h.in")
    files[layout.all_header] = all_rows.frame(
        notice=GENERATED_NOTICE, includes=all_rows.each("include", [{"header": layout.header(o)} for o in objects]))
    source = templates.load("secondgen/families.cpp.in")
    for number, group in enumerate(source_groups(objects, layout.source_count), 1):
        files[layout.source(number)] = source.frame(
            notice=GENERATED_NOTICE,
            includes=source.each("include", [{"header": layout.header(o)} for o in group]),
            families="\n".join(families[o.name].definition() for o in group))
    files[layout.registry_source] = _registry(objects, layout, templates)
    return files
