"""The typed calls of the stored procedures (procedures.txt): per procedure
its shape (name, form, parameters), its TStorage method and, for the forms
that return rows or objects, T<Proc>Result and T<Proc>ResultSet.

TStorage is written by the storage family in the storage layer; it declares
the methods (storage_declarations), whose bodies and result classes are
compiled a layer higher, in tax_data_procedures."""

from ..cpp import CPP_TYPES, GENERATED_NOTICE, camel, string_literal
from .rows import parameter_name

RESULTS_HEADER = "data/procedures/procedure_results.h"
SHAPES_SOURCE = "data/procedures/procedure_catalogue_table.cpp"
CALLS_SOURCE_COUNT = 2
FORMS = {
    "execute": "Execute",
    "output": "Output",
    "object": "Object",
    "rowset": "RowSet",
    "row": "Row",
    "value": "Value",
}
# The engine's setter and reader of each base type, and its type word.
ACCESS = {
    "text": ("Text", "Text"),
    "memo": ("Text", "Memo"),
    "int32": ("Integer", "Integer"),
    "int16": ("SmallInt", "SmallInt"),
    "int64": ("BigInt", "BigInt"),
    "currency": ("Money", "Money"),
    "number": ("Float", "Float"),
    "datetime": ("DateTime", "DateTime"),
}
# From this many inputs a procedure's method also takes them as a struct
# whose fields name each value at the call.
NAMED_INPUTS = 8
CPP_KEYWORDS = {"class", "delete", "default", "operator", "new", "private", "public", "register", "switch",
                "template", "this", "union", "using", "virtual", "volatile", "case", "char", "const", "do",
                "double", "else", "enum", "float", "for", "goto", "if", "int", "long", "return", "short",
                "signed", "sizeof", "static", "struct", "typedef", "unsigned", "void", "while"}


class ProcedureError(Exception):
    pass


def calls_source(number):
    return f"data/procedures/procedure_calls_{number}.cpp"


def outputs(catalogue):
    return [RESULTS_HEADER, SHAPES_SOURCE] + [calls_source(n) for n in range(1, CALLS_SOURCE_COUNT + 1)]


def stem(procedure):
    """The name cut at the underscores, each piece capitalised: JX_TAXPAY_PAYINFULL_EXEC
    gives JxTaxpayPayinfullExec."""
    return camel(procedure.name.lower())


def inputs(procedure):
    return [m for m in procedure.members if "in" in m.flags]


def results(procedure):
    return [m for m in procedure.members if "out" in m.flags]


def named(procedure):
    """Whether the method also takes its inputs as T<Proc>Params."""
    return len(inputs(procedure)) >= NAMED_INPUTS


def _form(procedure):
    forms = [f for f in FORMS if f in procedure.flags]
    if len(forms) != 1:
        raise ProcedureError(f"{procedure.name}: expected one form of {', '.join(FORMS)}")
    return forms[0]


def _check(procedure):
    form = _form(procedure)
    for member in procedure.members:
        if ("in" in member.flags) == ("out" in member.flags):
            raise ProcedureError(f"{member.line}: {member.name} must be in or out")
        if "null" in member.flags and "out" in member.flags:
            raise ProcedureError(f"{member.line}: an output cannot be null-when-empty")
    count = len(results(procedure))
    if form == "execute" and count:
        raise ProcedureError(f"{procedure.name}: an execute call has no outputs")
    if form in ("output", "value") and count != 1:
        raise ProcedureError(f"{procedure.name}: an {form} call has exactly one output")
    if form in ("object", "rowset", "row") and not count:
        raise ProcedureError(f"{procedure.name}: a {form} call needs outputs")
    return form


def _argument(member):
    name = parameter_name(member)
    if name in CPP_KEYWORDS:
        name += "Value"
    cpp = CPP_TYPES[member.domain.base_type]
    return name, (f"const {cpp}& {name}" if cpp == "std::string" else f"{cpp} {name}")


def _return_type(procedure, form):
    if form == "execute":
        return "void"
    if form in ("output", "value"):
        return CPP_TYPES[results(procedure)[0].domain.base_type]
    suffix = "ResultSet" if form == "rowset" else "Result"
    return f"T{stem(procedure)}{suffix}*"


def declaration(procedure):
    """The method's declaration inside TStorage, and its named form's."""
    form = _check(procedure)
    arguments = ", ".join(_argument(m)[1] for m in inputs(procedure))
    text = f"  {_return_type(procedure, form)} {stem(procedure)}({arguments});\n"
    if named(procedure):
        text += f"  {_return_type(procedure, form)} {stem(procedure)}(const T{stem(procedure)}Params& params);\n"
    return text


def storage_declarations(catalogue):
    """(forward declarations of the result classes, method declarations) for TStorage."""
    forward = []
    for procedure in catalogue.procedures:
        form = _check(procedure)
        if form in ("object", "row", "rowset"):
            forward.append(f"class T{stem(procedure)}Result;\n")
        if form == "rowset":
            forward.append(f"class T{stem(procedure)}ResultSet;\n")
        if named(procedure):
            forward.append(f"struct T{stem(procedure)}Params;\n")
    return "".join(forward), "".join(declaration(p) for p in catalogue.procedures)


def _param(member):
    width = member.domain.width if member.domain.base_type == "text" else 0
    kind = ACCESS[member.domain.base_type][1]
    null = "true" if "null" in member.flags else "false"
    return f"    {{{string_literal(member.name)}, TProcedureParamType::{kind}, {width}, {null}}},\n"


def _shape(index, procedure):
    form = _check(procedure)
    stem_name = stem(procedure)
    ins, outs = inputs(procedure), results(procedure)
    order_by = procedure.attributes.get("orderby")
    return {
        "index": index,
        "stem": stem_name,
        "name": string_literal(procedure.name),
        "form": FORMS[form],
        "inputs": "".join(_param(m) for m in ins) or "    {nullptr, TProcedureParamType::Text, 0, false},\n",
        "outputs": "".join(_param(m) for m in outs) or "    {nullptr, TProcedureParamType::Text, 0, false},\n",
        "input_span": f"std::span<const TProcedureParam>(k{stem_name}Inputs, {len(ins)})",
        "output_span": f"std::span<const TProcedureParam>(k{stem_name}Outputs, {len(outs)})",
        "order_by": string_literal(order_by) if order_by else "nullptr",
    }


def _fields(procedure):
    lines = []
    for member in results(procedure):
        cpp = CPP_TYPES[member.domain.base_type]
        initial = "" if cpp in ("std::string", "Currency") else " = 0"
        lines.append(f"  {cpp} {member.name}{initial};\n")
    return "".join(lines)


def _param_fields(procedure):
    return "".join(f"  TRequired<{CPP_TYPES[m.domain.base_type]}> {m.name};\n" for m in inputs(procedure))


def _reads(procedure):
    return "".join(f"  result.{m.name} = call.{ACCESS[m.domain.base_type][0]}({i});\n"
                   for i, m in enumerate(results(procedure)))


def _method(index, procedure, source):
    form = _check(procedure)
    arguments = [_argument(m) for m in inputs(procedure)]
    binds = "".join(f"  call.Set{ACCESS[m.domain.base_type][0]}({i}, {name});\n"
                    for i, (m, (name, _)) in enumerate(zip(inputs(procedure), arguments)))
    values = {
        "index": index,
        "stem": stem(procedure),
        "return_type": _return_type(procedure, form),
        "arguments": ", ".join(a for _, a in arguments),
        "binds": binds,
    }
    if form in ("output", "value"):
        values["read"] = ACCESS[results(procedure)[0].domain.base_type][0]
    text = source.snippet("method_" + form, **values)
    if named(procedure):
        text += source.snippet("method_named", stem=values["stem"], return_type=values["return_type"],
                               values=", ".join(f"params.{m.name}" for m in inputs(procedure)))
    return text


def generate(catalogue, templates):
    header = templates.load("procedures/procedure_results.h.in")
    shapes = templates.load("procedures/procedure_catalogue_table.cpp.in")
    calls = templates.load("procedures/procedure_calls.cpp.in")
    procedures = catalogue.procedures
    stems = [stem(p) for p in procedures]
    if len(set(stems)) != len(stems):
        raise ProcedureError("two procedures would have the same method name")
    classes = []
    for procedure in procedures:
        form = _check(procedure)
        if form in ("object", "row", "rowset"):
            classes.append(header.snippet("result", stem=stem(procedure), name=procedure.name,
                                          fields=_fields(procedure)))
        if form == "rowset":
            classes.append(header.snippet("result_set", stem=stem(procedure)))
        if named(procedure):
            classes.append(header.snippet("params", stem=stem(procedure), name=procedure.name,
                                          fields=_param_fields(procedure)))
    shape_values = [_shape(i, p) for i, p in enumerate(procedures)]
    report_values = [_shape(i, p) for i, p in enumerate(catalogue.report_procedures)]
    files = {
        RESULTS_HEADER: header.frame(notice=GENERATED_NOTICE, classes="".join(classes)),
        SHAPES_SOURCE: shapes.frame(notice=GENERATED_NOTICE, count=len(procedures),
                                    params=shapes.each("params", shape_values),
                                    shapes=shapes.each("shape", shape_values),
                                    report_count=len(report_values),
                                    report_params=shapes.each("params", report_values),
                                    report_shapes=shapes.each("shape", report_values)),
    }
    per_file = -(-len(procedures) // CALLS_SOURCE_COUNT)
    for number in range(1, CALLS_SOURCE_COUNT + 1):
        first = (number - 1) * per_file
        chunk = list(enumerate(procedures))[first:first + per_file]
        readers = "".join(calls.snippet("reader", stem=stem(p), reads=_reads(p))
                          for _, p in chunk if _check(p) in ("object", "row", "rowset"))
        files[calls_source(number)] = calls.frame(
            notice=GENERATED_NOTICE, readers=readers,
            methods="".join(_method(i, p, calls) for i, p in chunk))
    return files


# The SQL type of each parameter type, for the first draft of the script.
SQL_TYPES = {
    "memo": "BLOB SUB_TYPE TEXT",
    "int32": "INTEGER",
    "int16": "SMALLINT",
    "int64": "BIGINT",
    "currency": "NUMERIC(18,4)",
    "number": "DOUBLE PRECISION",
    "datetime": "TIMESTAMP",
}


def _sql_type(member):
    if member.domain.base_type == "text":
        return f"VARCHAR({member.domain.width})"
    return SQL_TYPES[member.domain.base_type]


def _sql_parameters(members):
    return ",\n".join(f"  {m.name} {_sql_type(m)}" for m in members)


def draft_script(catalogue):
    """The CREATE PROCEDURE statements of every procedure with a body that
    raises E_NOT_IMPLEMENTED, in the schema scripts' format. Written once to
    start the script, which is then kept by hand."""
    statements = []
    for procedure in catalogue.procedures:
        form = _check(procedure)
        text = f"CREATE PROCEDURE {procedure.name}"
        if inputs(procedure):
            text += f" (\n{_sql_parameters(inputs(procedure))})"
        if results(procedure):
            text += f"\nRETURNS (\n{_sql_parameters(results(procedure))})"
        suspend = "  SUSPEND;\n" if form in ("rowset", "row", "value") else ""
        text += (f"\nAS\nBEGIN\n  EXCEPTION E_NOT_IMPLEMENTED '{procedure.name} is not implemented yet.';\n"
                 f"{suspend}END#\n")
        statements.append(text)
    return "\n".join(statements)
