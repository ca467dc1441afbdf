"""Property tables: name -> typed getter and setter of every column of a row
class, read by the binder, searches and report filters in place of run-time
type information. The row families call property_table() for each class they
write; the table stands in the same translation unit as the class's accessors.
"""

from ..cpp import camel

TEMPLATE = "properties/property_table.cpp.in"

# The property kind of each base type (ground/values/qor_typinfo.h).
PROP_KINDS = {
    "text": "String",
    "memo": "String",
    "int32": "Integer",
    "int16": "SmallInt",
    "int64": "Int64",
    "currency": "Currency",
    "datetime": "DateTime",
    "number": "Float",
}


def property_name(member) -> str:
    """The accessor stem: prop= when given, else each "_" part capitalised
    (PARCELNBR -> Parcelnbr, ENTRY_TYPE -> EntryType)."""
    if "prop" in member.attributes:
        return member.attributes["prop"]
    return camel(member.name.lower())


def getter_name(member) -> str:
    """Get<prop>, unless get= names the getter."""
    return member.attributes.get("get", "Get" + property_name(member))


def setter_name(member) -> str:
    """Set<prop>, unless set= names the setter."""
    return member.attributes.get("set", "Set" + property_name(member))


def property_kind(member) -> str:
    if "kind" in member.attributes:
        return member.attributes["kind"]
    if member.domain.sql == "date":
        return "Date"
    return PROP_KINDS[member.domain.base_type]


def property_table(templates, schema_object, class_name: str, parent: str = "nullptr") -> str:
    """The definition of class_name::PropTable() over the object's members.
    A member's accessors are Get<prop> and Set<prop> unless get= or set= name
    them; a member flagged readonly publishes no setter."""
    template = templates.load(TEMPLATE)
    entries = []
    for member in schema_object.members:
        setter = "nullptr" if "readonly" in member.flags else f"&{class_name}::{setter_name(member)}"
        kind = property_kind(member)
        args = f'"{property_name(member)}"'
        if kind == "String" and member.domain.base_type == "text" and member.domain.width:
            # The declared length, so that edits take no more than the column holds.
            args += f", {{}}, nullptr, {member.domain.width}"
        entries.append({
            "class_name": class_name,
            "kind": kind,
            "getter": f"&{class_name}::{getter_name(member)}",
            "setter": setter,
            "args": args,
        })
    return template.frame(class_name=class_name, parent=parent, entries=template.each("entry", entries))
