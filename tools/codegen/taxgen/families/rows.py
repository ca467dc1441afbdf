"""The row families of the base tables (tables.txt): per table the state
T<Stem>State behind its interface I<Stem>State, the row TCustom<Stem> with
its property table, the concrete TDefault<Stem> and the typed collection;
plus the registry of all families.

Each table has a header of its own; the definitions go into a few large
translation units, for build speed.
"""

from ..cpp import GENERATED_NOTICE, camel, parameter, string_literal
from .properties import getter_name, property_name, property_table, setter_name

HEADER_FOLDER = "data/models/rows"
SOURCE_COUNT = 4
ALL_HEADER = "data/models/all_table_rows.h"
# The parts of a row class that every row family writes alike.
ROW_PARTS = "row_parts/row_parts.in"
REGISTRY_SOURCE = "data/models/table_model_registry_table.cpp"

NULL_SENTINELS = {
    "text": "NullString",
    "memo": "NullString",
    "int32": "NullInteger",
    "currency": "NullCurrency",
    "number": "NullFloat",
    "datetime": "NullDate",
}


def header_path(table):
    return f"{HEADER_FOLDER}/{table.name.lower()}.h"


def source_path(number):
    return f"data/models/table_rows_{number}.cpp"


def outputs(catalogue):
    return ([header_path(t) for t in catalogue.tables] + [ALL_HEADER, REGISTRY_SOURCE]
            + [source_path(n) for n in range(1, SOURCE_COUNT + 1)])


def caption(member):
    """The validation caption: each _-separated part capitalised, joined."""
    return camel(member.name.lower())


def stem(table):
    """stem= when given, else the words of the name capitalised, a plural S dropped."""
    if "stem" in table.attributes:
        return table.attributes["stem"]
    words = camel(table.name.lower())
    return words[:-1] if words.endswith("s") else words


def collection(table):
    """collection= when given, else T<Stem>s, or T<Stem> when the name has no plural S."""
    if "collection" in table.attributes:
        return table.attributes["collection"]
    return f"T{stem(table)}s" if table.name.endswith("S") else f"T{stem(table)}"


def state_name(table):
    return f"T{stem(table)}EntryState" if collection(table) == f"T{stem(table)}" else f"T{stem(table)}State"


# Text accessors of the base tables take at most this many characters.
SHORT_TEXT = 255


def is_date(member):
    """Columns of a date domain keep whole days; in the prefixed tables and
    views every other date-time keeps its time."""
    return member.domain.sql == "date"


def member_values(member, whole_days=False, long_text_cut=None):
    """The values of one column that the row templates are filled with;
    `whole_days` keeps every date-time column (the base tables') as whole days;
    `long_text_cut` is what the setters cut a text of a column wider than
    three characters to before comparing it (None: compared whole)."""
    domain = member.domain
    if domain.base_type == "text":
        store = f"CutText(value, {domain.width})"
    elif is_date(member) or (whole_days and domain.base_type == "datetime"):
        store = "DateOf(value)"
    else:
        store = "value"
    return {"prop": property_name(member), "type": domain.name, "param": parameter(domain), "store": store,
            "unchanged": unchanged_test(member, long_text_cut), "getter": getter_name(member),
            "setter": setter_name(member),
            "domain": domain.name, "caption": caption(member)}


def table_member_values(member):
    """member_values of a base-table column."""
    return member_values(member, whole_days=True, long_text_cut=SHORT_TEXT)


def unchanged_test(member, long_text_cut=None):
    """When a row setter changes nothing: the kept value equals the given value
    as it is passed, a text of up to three characters first cut to its width,
    a longer one to `long_text_cut` when given (so a longer text than the
    column keeps, or a date with a time of day, counts as a change every time)."""
    prop, domain = property_name(member), member.domain
    if domain.base_type != "text":
        return f"FState->Get{prop}() == value"
    if domain.width <= 3:
        return f"SameCutText(FState->Get{prop}(), value, {domain.width})"
    if long_text_cut is None:
        return f"FState->Get{prop}() == value"
    return f"SameCutText(FState->Get{prop}(), value, {long_text_cut})"


def default_value(table, member):
    attributes, base_type = member.attributes, member.domain.base_type
    where = f"{table.name}.{member.name}"
    if "init" in attributes:
        init = attributes["init"]
        if init == "user":
            return "DefaultCurrentUser()"
        if init == "now":
            return "DefaultNow()"
        if init == "today":
            return "DateOf(DefaultNow())"
        if init == "null":
            if base_type not in NULL_SENTINELS:
                raise ValueError(f"{where}: a {base_type} column has no NULL sentinel")
            return NULL_SENTINELS[base_type]
        raise ValueError(f"{where}: unknown init={init}")
    if "default" not in attributes:
        return None
    literal = attributes["default"]
    if base_type in ("text", "memo"):
        return string_literal(literal)
    if base_type in ("int32", "int16", "int64"):
        return str(int(literal))
    if base_type == "currency":
        return f"Currency::FromUnits({int(literal)})"
    if base_type == "number":
        return repr(float(literal))
    raise ValueError(f"{where}: a {base_type} column takes no literal default")


def row_header_values(parts, members, key_props=()):
    """The state class's accessors and fields and the row's accessor declarations;
    the setters of the key columns named in `key_props` report real changes."""
    accessors = "".join(parts.snippet("state_key_accessor" if m["prop"] in key_props else "state_accessor", **m)
                        for m in members)
    return {"state_accessors": accessors,
            "state_fields": parts.each("state_field", members),
            "row_declarations": parts.each("row_declaration", members)}


def row_methods(parts, schema_object, members, common):
    """Clone, Equals, Validate, SetDefaults and GetObjectState of a row class;
    `members` are the member_values of the object's members."""
    defaults = []
    for member, values in zip(schema_object.members, members):
        value = default_value(schema_object, member)
        if value is not None:
            defaults.append(dict(values, value=value))
    validated = [v for m, v in zip(schema_object.members, members) if m.domain.has_validator]
    return parts.snippet(
        "row_methods",
        clone_lines=parts.each("clone_line", members),
        equal_terms="\n         && ".join(f"FState->Get{v['prop']}() == theirs.Get{v['prop']}()" for v in members),
        validate_lines=parts.each("validate_line", validated),
        default_lines=parts.each("default_line", defaults),
        **common)


def _temporary_value(member):
    base_type = member.domain.base_type
    if base_type == "currency":
        return "Currency::FromUnits(NextTemporaryId())"
    if base_type == "int64":
        return "int64_t{NextTemporaryId()}"
    if base_type == "int32":
        return "NextTemporaryId()"
    raise ValueError(f"{member.line}: a temporary key cannot go into a {base_type} column")


def parameter_name(member):
    prop = property_name(member)
    return prop[:1].lower() + prop[1:]


def key_members(table):
    """key= in WHERE order; else the columns flagged key, in column order; else
    the first column."""
    by_name = {m.name: m for m in table.members}
    if "key" not in table.attributes:
        return [m for m in table.members if "key" in m.flags] or table.members[:1]
    missing = [name for name in table.attributes["key"].split(",") if name not in by_name]
    if missing:
        raise ValueError(f"{table.name} has no column {', '.join(missing)}")
    return [by_name[name] for name in table.attributes["key"].split(",")]


class _Family:
    """The values of one table that the templates are filled with."""

    def __init__(self, table, templates):
        self.table = table
        self.header = templates.load("rows/table_rows.h.in")
        self.source = templates.load("rows/table_rows.cpp.in")
        self.parts = templates.load(ROW_PARTS)
        self.templates = templates
        self.common = {"table": table.name, "stem": stem(table), "collection": collection(table),
                       "state": state_name(table)}
        self.members = [dict(self.common, **table_member_values(m)) for m in table.members]
        self.keys = key_members(table)
        key_values = [dict(self.common, **table_member_values(m)) for m in self.keys]
        self.common["key_params"] = ", ".join(f"{v['param']} {parameter_name(m)}"
                                              for v, m in zip(key_values, self.keys))
        self.common["key_args"] = ", ".join(parameter_name(m) for m in self.keys)
        # A text key is cut to its column's width before it is looked up.
        self.common["find_args"] = ", ".join(
            f"CutText({parameter_name(m)}, {m.domain.width})" if m.domain.base_type == "text" else parameter_name(m)
            for m in self.keys)
        self.common["row_keys"] = ", ".join(f"row.{v['getter']}()" for v in key_values)

    def _options(self, file, prefix=""):
        """The optional members of the collection and row, as the header flags ask."""
        flags, attributes = self.table.flags, self.table.attributes
        deletepk = set(attributes.get("deletepk", "").split(",")) - {""}
        parts = []
        if "ownercreate" in attributes:
            if attributes["ownercreate"] != f"TCustom{self.common['stem']}":
                raise ValueError(f"{self.table.name}: ownercreate names another row class")
            parts.append(file.snippet("owner_create", **self.common))
        if "insert" in flags:
            parts.append(file.snippet("insert", **self.common))
        if deletepk and "findpk" not in flags:
            raise ValueError(f"{self.table.name}: deletepk needs findpk")
        if "findpk" in flags:
            parts.append(file.snippet("find_pk", **self.common))
        if "key" in deletepk:
            parts.append(file.snippet("delete_pk_key", **self.common))
        if "row" in deletepk:
            parts.append(file.snippet("delete_pk_row", **self.common))
        return prefix.join(parts)

    def declaration(self):
        header = self.header
        get_collection = header.snippet("get_collection", **self.common) \
            if "getcollection" in self.table.flags else ""
        return header.frame(
            notice=GENERATED_NOTICE,
            get_collection_declaration=get_collection,
            hidden_insert="" if "insert" in self.table.flags else header.snippet("hidden_insert"),
            collection_declarations=self._options(header),
            interface="I" + self.common["state"][1:],
            interface_accessors=header.each("interface_accessor", self.members),
            **row_header_values(self.parts, self.members, {property_name(k) for k in self.keys}),
            **self.common)

    def definition(self):
        source, table = self.source, self.table
        temporary = ""
        if "temp" in table.attributes:
            first = table.members[0]
            temporary = source.snippet("temporary_id", **dict(self.members[0], value=_temporary_value(first)))
        first_key = dict(self.common, **table_member_values(self.keys[0]))
        get_collection = source.snippet("get_collection", **self.common) \
            if "getcollection" in table.flags else ""
        options = self._options(source, "\n")
        return source.snippet(
            "family",
            row_accessors="".join(
                source.snippet("key_row_accessor" if member in self.keys else "row_accessor", **values)
                for member, values in zip(table.members, self.members)),
            row_methods=row_methods(self.parts, table, self.members, self.common),
            property_table=property_table(self.templates, table, f"TCustom{self.common['stem']}"),
            get_collection=get_collection,
            temporary_id=temporary,
            first_key_getter=first_key["getter"],
            first_key_setter=first_key["setter"],
            collection_definitions="\n" + options if options else "",
            **self.common)


def source_groups(tables, count):
    """Consecutive tables in `count` groups of about equal column counts (some
    may be empty when there are few tables)."""
    total = sum(len(t.members) for t in tables)
    groups, current, size = [], [], 0
    for table in tables:
        current.append(table)
        size += len(table.members)
        if size * count >= total * (len(groups) + 1) and len(groups) < count - 1:
            groups.append(current)
            current = []
    groups.append(current)
    return groups + [[] for _ in range(count - len(groups))]


def _registry(catalogue, templates):
    template = templates.load("rows/table_model_registry_table.cpp.in")
    lists, entries = [], []
    for table in catalogue.tables:
        values = {"table": table.name, "stem": stem(table), "collection": collection(table),
                  "temporary": "true" if "temp" in table.attributes else "false"}
        columns = [{"name": m.name, "domain": m.domain.name,
                    "key": "true" if "key" in m.flags else "false",
                    "nullable": "true" if "nullable" in m.flags else "false"} for m in table.members]
        lists.append(template.snippet("column_list", columns=template.each("column", columns), **values))
        entries.append(template.snippet("entry", **values))
    return template.frame(notice=GENERATED_NOTICE, column_lists="".join(lists), entries="".join(entries))


def generate(catalogue, templates):
    files = {}
    families = {t.name: _Family(t, templates) for t in catalogue.tables}
    for table in catalogue.tables:
        files[header_path(table)] = families[table.name].declaration()
    every_header = [{"header": header_path(t)} for t in catalogue.tables]
    all_rows = templates.load("rows/all_table_rows.h.in")
    files[ALL_HEADER] = all_rows.frame(notice=GENERATED_NOTICE, includes=all_rows.each("include", every_header))
    source = templates.load("rows/table_rows.cpp.in")
    for number, group in enumerate(source_groups(catalogue.tables, SOURCE_COUNT), 1):
        files[source_path(number)] = source.frame(
            notice=GENERATED_NOTICE,
            includes=source.each("include", [{"header": header_path(t)} for t in group]),
            families="\n".join(families[t.name].definition() for t in group))
    files[REGISTRY_SOURCE] = _registry(catalogue, templates)
    return files
