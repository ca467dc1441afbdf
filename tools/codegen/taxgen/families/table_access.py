"""The table readers T<Collection>Enumerator and writers T<Collection>Mutator
of the base tables, over the storage's working and snapshot caches.

Catalogue words read here (tables.txt explains them): key=, readers=,
generator=, cascade=, unwritten (table and column), nullable, references=."""

from ..cpp import GENERATED_NOTICE, parameter, string_literal
from .properties import getter_name, property_name, setter_name
from .rows import collection as _collection, key_members as _keys, stem as _stem

READERS_HEADER = "data/storage/table_readers.h"
READERS_SOURCE = "data/storage/table_readers.cpp"
WRITERS_HEADER = "data/storage/table_writers.h"
WRITERS_SOURCE = "data/storage/table_writers.cpp"

READER_FORMS = ("All", "PK", "ParcelnbrFK", "Filter", "FirstPage", "LastPage", "NextPage", "PriorPage")

FIELD_READ = {
    "text": "AsString()",
    "memo": "AsString()",
    "int32": "AsInteger()",
    "int16": "AsInt16()",
    "int64": "AsInt64()",
    "currency": "AsCurrency()",
    "datetime": "AsDateTime()",
    "number": "AsDouble()",
}
NULL_READ = {
    "int32": "QColToInteger",
    "int16": "QColToInteger",
    "int64": "QColToInteger",
    "currency": "QColToCurrency",
    "datetime": "QColToDateTime",
    "number": "QColToFloat",
}
# The column types an UPDATE matches by their old values (see _Table.guard).
GUARDED_TYPES = {"text", "memo", "int16", "int32", "int64", "currency", "datetime"}

NULL_TEST = {
    "text": "IsNullString",
    "memo": "IsNullString",
    "int32": "IsNullInteger",
    "int16": "IsNullInteger",
    "int64": "IsNullInteger",
    "currency": "IsNullCurrency",
    "datetime": "IsNullDate",
    "number": "IsNullFloat",
}


# The alternative of a finder's key value (TKeyValue) that holds each type.
REQUEST_TYPE = {
    "text": "std::string",
    "memo": "std::string",
    "int32": "int32_t",
    "datetime": "double",
    "currency": "Currency",
}


class TableAccessError(Exception):
    pass


def outputs(catalogue):
    return [READERS_HEADER, READERS_SOURCE, WRITERS_HEADER, WRITERS_SOURCE]


def _forms(table):
    forms = [f for f in table.attributes.get("readers", "").split(",") if f]
    for form in forms:
        if form not in READER_FORMS:
            raise TableAccessError(f"{table.name}: unknown reader form {form}")
    return forms


def _literal(member, value):
    domain = member.domain
    if not domain.has_renderer:
        raise TableAccessError(f"{member.name}: domain {domain.name} renders no SQL")
    return f"{domain.name}_AsSqlString({value})"


def _cut(member, value):
    if member.domain.base_type == "text":
        return f"CutText({value}, {member.domain.width})"
    return value


def _record_value(member):
    """The column's value of the query's current record, as the row takes it."""
    base = member.domain.base_type
    name = string_literal(member.name)
    if "nullable" in member.flags:
        if base in ("text", "memo"):
            return f"ColumnText(query, {name})"
        return f"{NULL_READ[base]}(query, {name})"
    value = f"query.FieldByName({name}).{FIELD_READ[base]}"
    return value


def _key_value(member):
    """A key column of the record, as a cached row holds it."""
    base = member.domain.base_type
    value = _cut(member, _record_value(member))
    if base == "datetime":  # the rows keep every date-time as a whole day
        value = f"DateOf({value})"
    if base == "int16":
        value = f"static_cast<int16_t>({value})"
    return value


def _written(table):
    return [m for m in table.members if "unwritten" not in m.flags]


def _column_literal(member, row):
    value = f"{row}.{getter_name(member)}()"
    literal = _literal(member, value)
    if "nullable" in member.flags:
        return f'({NULL_TEST[member.domain.base_type]}({value}) ? std::string("null") : {literal})'
    return literal


# The binder of each literal kind (bound_sql_values.h); the server's own
# values stay SQL expressions in the statement.
BINDERS = {
    "text": "BindSqlText(insert.Params({index}), {value}, {width})",
    "memo": "BindSqlMemo(insert.Params({index}), {value})",
    "integer": "BindSqlInteger(insert.Params({index}), {value})",
    "currency": "BindSqlCurrency(insert.Params({index}), {value})",
    "number": "BindSqlNumber(insert.Params({index}), {value})",
    "date": "BindSqlDate(insert.Params({index}), {value})",
    "datetime": "BindSqlDateTime(insert.Params({index}), {value})",
}
SERVER_VALUES = {"current_timestamp": "current_timestamp", "current_user": "current_user"}


def _insert_marks(written):
    return ",".join(SERVER_VALUES.get(m.domain.sql, "?") for m in written)


def _insert_binds(source, written):
    lines = []
    index = 0
    for member in written:
        kind = member.domain.sql
        if kind in SERVER_VALUES:
            continue
        if kind not in BINDERS:
            raise TableAccessError(f"{member.name}: domain {member.domain.name} has no binder for {kind}")
        getter = getter_name(member)
        bind = BINDERS[kind].format(index=index, value=f"row.{getter}()", width=member.domain.width)
        if "nullable" in member.flags:
            lines.append(source.snippet("bind_nullable", null_test=NULL_TEST[member.domain.base_type], getter=getter,
                                        index=index, bind=bind))
        else:
            lines.append(source.snippet("bind", bind=bind))
        index += 1
    return "".join(lines)


def _key_clause(keys, row):
    parts = []
    for index, key in enumerate(keys):
        lead = " " if index == 0 else " and "
        parts.append(f'std::string("{lead}{key.name} = ") + {_literal(key, f"{row}.{getter_name(key)}()")}')
    return " + ".join(parts)


def _key_order(table, descending):
    suffix = " desc" if descending else ""
    return " , ".join(f"{table.name}.{k.name}{suffix}" for k in _keys(table)) + "  "


def _pk_params(keys):
    return ", ".join(f"{parameter(k.domain)} {property_name(k).lower()}" for k in keys)


def _pk_lines(table, keys):
    lines = []
    for index, key in enumerate(keys):
        lead = " where " if index == 0 else "   and "
        value = _literal(key, _cut(key, property_name(key).lower()))
        lines.append(f'      std::string({string_literal(lead + key.name + " = ")}) + {value},\n')
    return "".join(lines)


class _Table:
    def __init__(self, table, by_name):
        self.table = table
        self.keys = _keys(table)
        self.stem = _stem(table)
        self.collection = _collection(table)
        self.reader = self.collection + "Enumerator"
        self.writer = self.collection + "Mutator"
        self.row = f"TCustom{self.stem}"
        self.by_name = by_name

    def common(self):
        return {
            "table": self.table.name,
            "table_literal": string_literal(self.table.name),
            "stem": self.stem,
            "collection": self.collection,
            "reader": self.reader,
            "writer": self.writer,
            "row": self.row,
            "caches": self.collection[1:],
        }

    # Readers

    def reader_values(self, header, source):
        forms = _forms(self.table)
        first = self.keys[0]
        values = dict(self.common())
        values["pk_params"] = _pk_params(self.keys)
        values["pk_lines"] = _pk_lines(self.table, self.keys)
        values["key_order"] = string_literal(_key_order(self.table, False))
        values["key_order_desc"] = string_literal(_key_order(self.table, True))
        values["page_key"] = string_literal(first.name)
        values["page_key_literal"] = _literal(first, "key")
        values["key_reads"] = "".join(
            f"  const auto key{i} = {_key_value(k)};\n" for i, k in enumerate(self.keys))
        values["key_args"] = ", ".join(f"key{i}" for i in range(len(self.keys)))
        fills = []
        for member in self.table.members:
            fills.append(f"  row.{setter_name(member)}({_record_value(member)});\n")
        values["fills"] = "".join(fills)
        values["declarations"] = "".join(header.snippet("decl_" + f.lower(), **values) for f in forms)
        values["definitions"] = "".join(source.snippet("def_" + f.lower(), **values) for f in forms)
        values["key_count"] = str(len(self.keys))
        if "PK" in forms:
            values["request_keys"] = ", ".join(
                f"std::get<{REQUEST_TYPE[k.domain.base_type]}>(request.Keys[{i}])" for i, k in enumerate(self.keys))
        values["dispatch"] = "".join(source.snippet("dispatch_" + f.lower(), **values) for f in forms)
        return values

    # Writers

    def writer_values(self, source):
        table = self.table
        values = dict(self.common())
        written = _written(table)
        values["insert_columns"] = string_literal(",".join(m.name for m in written))
        values["insert_values"] = ' + "," + '.join(_column_literal(m, "row") for m in written)
        if any("nullable" in m.flags and m.domain.sql in SERVER_VALUES for m in written):
            # Null or the server's value, row by row: only the literal statement can say which.
            values["insert_text"] = '""'
            values["insert_binds"] = ""
        else:
            values["insert_text"] = (f'"insert into " {values["table_literal"]} " (" {values["insert_columns"]} '
                                     f'") values (" {string_literal(_insert_marks(written))} ")"')
            values["insert_binds"] = _insert_binds(source, written)
        values["update_columns"] = "".join(
            source.snippet(
                "update_column",
                changed=f"oldRow.{getter_name(m)}() != newRow.{getter_name(m)}()",
                assignment=string_literal(m.name + " = "),
                literal=_column_literal(m, "newRow"),
                guard=self.guard(source, m)) for m in written)
        values["old_key_clause"] = _key_clause(self.keys, "oldRow")
        values["row_key_clause"] = _key_clause(self.keys, "row")
        values["prime"] = self.prime(source)
        values["checks"] = self.checks(source)
        values["writable"] = "false" if "unwritten" in table.flags else "true"
        return values

    def guard(self, source, member):
        """The condition an UPDATE puts on a column it changes, so that it
        matches the record only as it was read: the old value, or IS NULL.
        Key columns are matched by the key clause already; columns whose values
        may not compare exactly as the program holds them (floating numbers,
        date-times with fractions of seconds) are not matched."""
        base = member.domain.base_type
        if member in self.keys or base not in GUARDED_TYPES:
            return ""
        if base == "datetime" and member.domain.sql != "date":
            return ""
        value = f"oldRow.{getter_name(member)}()"
        is_null = f" and {member.name} is null"
        if base in ("text", "memo"):
            is_null = f" and ({member.name} is null or {member.name} = '')"
        condition = (f'({NULL_TEST[base]}({value}) ? std::string({string_literal(is_null)}) : '
                     f'std::string({string_literal(" and " + member.name + " = ")}) + {_literal(member, value)})')
        return source.snippet("update_guard", condition=condition)

    def prime(self, source):
        table = self.table
        if "cascade" in table.attributes:
            operation = "Cascade_" + table.attributes["temp"].removeprefix("Gen_")
            return source.snippet("prime_cascade", operation=operation, **self.common())
        if "generator" not in table.attributes:
            return ""
        key = self.keys[0]
        base = key.domain.base_type
        generator = string_literal(table.attributes["generator"])
        if base == "currency":
            negative, drawn = "< Currency()", f"Currency::FromUnits(storage_.GenID({generator}, 1))"
        elif base == "int64":
            negative, drawn = "< 0", f"static_cast<int64_t>(storage_.GenID({generator}, 1))"
        elif base == "int32":
            negative, drawn = "< 0", f"storage_.GenID({generator}, 1)"
        else:
            raise TableAccessError(f"{table.name}: a generator key must be a number")
        return source.snippet("prime_generator", getter=getter_name(key), setter=setter_name(key), negative=negative,
                              drawn=drawn, **self.common())

    def checks(self, source):
        lines = []
        for member in self.table.members:
            if "unwritten" in member.flags:
                lines.append(source.snippet("check_unwritten", column=string_literal(member.name),
                                            getter=getter_name(member), **self.common()))
            if "references" in member.attributes:
                parent = member.attributes["references"]
                if parent not in self.by_name:
                    raise TableAccessError(f"{self.table.name}.{member.name}: no table {parent}")
                if member.domain.base_type not in ("int32", "int64", "int16"):
                    raise TableAccessError(f"{self.table.name}.{member.name}: a reference must be an integer")
                lines.append(source.snippet("check_reference", column=string_literal(member.name),
                                            parent=string_literal(parent), getter=getter_name(member),
                                            **self.common()))
        return "".join(lines)


def generate(catalogue, templates):
    readers_h = templates.load("table_access/table_readers.h.in")
    readers_cpp = templates.load("table_access/table_readers.cpp.in")
    writers_h = templates.load("table_access/table_writers.h.in")
    writers_cpp = templates.load("table_access/table_writers.cpp.in")
    by_name = {t.name: t for t in catalogue.tables}
    tables = [_Table(t, by_name) for t in catalogue.tables]
    read = [t for t in tables if _forms(t.table)]
    reader_values = [t.reader_values(readers_h, readers_cpp) for t in read]
    writer_values = [t.writer_values(writers_cpp) for t in tables]
    return {
        READERS_HEADER: readers_h.frame(notice=GENERATED_NOTICE, readers=readers_h.each("reader", reader_values)),
        READERS_SOURCE: readers_cpp.frame(notice=GENERATED_NOTICE,
                                          readers=readers_cpp.each("reader", reader_values),
                                          registrations=readers_cpp.each("registration", reader_values)),
        WRITERS_HEADER: writers_h.frame(notice=GENERATED_NOTICE,
                                        writers=writers_h.each("writer", [t.common() for t in tables])),
        WRITERS_SOURCE: writers_cpp.frame(notice=GENERATED_NOTICE,
                                          writers=writers_cpp.each("writer", writer_values),
                                          registrations=writers_cpp.each("registration", writer_values)),
    }
