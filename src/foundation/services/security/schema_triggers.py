#!/usr/bin/env python3
"""Writes the triggers, views, procedures, functions and packages the tax
schema's scripts make into a C++ source.

A trigger: its name, the body the scripts leave it (as the engine keeps it,
from AS to the end, its white space folded as the program folds it), the last
statement that made it, which makes it again, its table (none for a trigger
of the database), and what it fires on and its position as the engine keeps
them.

A view, procedure, function, package header or package body: its name, the
text the scripts leave it (as the engine keeps it, after AS, folded), its
columns or parameters as the engine names them, and the last statement that
made it, as CREATE OR ALTER (RECREATE for a package body). One the scripts
drop is left out.

The privileges the scripts give to their own procedures, functions,
packages, triggers and views (GRANT ... TO PROCEDURE x...), as the scripts
leave them (a REVOKE ... FROM such a holder taken out), per holder: a GRANT
statement for each object it holds privileges on."""
import pathlib
import re
import sys

HEAD = re.compile(r"^(CREATE|RECREATE|ALTER)(\s+OR\s+ALTER)?\s+TRIGGER\s+([A-Z0-9_$]+)\b", re.IGNORECASE)


def statements(text):
    lines = []
    for line in text.splitlines():
        if line.rstrip().endswith("#"):
            lines.append(line.rstrip()[:-1])
            yield "\n".join(lines).strip()
            lines = []
        else:
            lines.append(line)


def without_leading_comments(statement):
    lines = statement.split("\n")
    while lines and (not lines[0].strip() or lines[0].lstrip().startswith("--")):
        lines.pop(0)
    return "\n".join(lines)


def folded(text):
    # The blanks of C's isspace, as the program folds the engine's text: a
    # run with a line break to one line break, any other to one blank.
    return re.sub(r"[ \t\n\r\f\v]+", lambda run: "\n" if re.search(r"[\n\r]", run.group()) else " ",
                  text.strip(" \t\n\r\f\v"))


AS_WORD = re.compile(r"(?<![A-Za-z0-9_$])AS(?![A-Za-z0-9_$])", re.IGNORECASE)


def body(statement):
    match = AS_WORD.search(statement)
    return folded(statement[match.start():]) if match else None


DML_ACTIONS = {"INSERT": 1, "UPDATE": 2, "DELETE": 3}
# A trigger of the engine's statements: its flag and each statement's bit.
DDL_TRIGGER = 1 << 14
DDL_EVENTS = {("ALTER", "SEQUENCE"): 1 << 32}
DATABASE_EVENTS = ["CONNECT", "DISCONNECT", "TRANSACTION START", "TRANSACTION COMMIT", "TRANSACTION ROLLBACK"]


def header_of(name, header, table="", kind=None, position=0):
    """The table, the engine's trigger type and the position of a header; an
    ALTER keeps what its header leaves out."""
    words = re.findall(r"[A-Za-z0-9_$]+", header.upper())
    i = 0
    while i < len(words):
        word = words[i]
        if word == "FOR" and i + 1 < len(words):
            table, i = words[i + 1], i + 2
        elif word in ("ACTIVE", "INACTIVE"):
            i += 1
        elif word == "POSITION" and i + 1 < len(words) and words[i + 1].isdigit():
            position, i = int(words[i + 1]), i + 2
        elif word in ("BEFORE", "AFTER") and tuple(words[i + 1:i + 3]) in DDL_EVENTS:
            kind, i = DDL_TRIGGER + DDL_EVENTS[tuple(words[i + 1:i + 3])] + (1 if word == "AFTER" else 0), i + 3
        elif word in ("BEFORE", "AFTER"):
            i += 1
            actions = []
            while i < len(words) and words[i] in DML_ACTIONS:
                actions.append(DML_ACTIONS[words[i]])
                i += 1
                if i < len(words) and words[i] == "OR":
                    i += 1
            if not actions:
                sys.exit("trigger %s: no event in its header" % name)
            kind = (1 if word == "AFTER" else 0) + sum(a << (2 * n + 1) for n, a in enumerate(actions)) - 1
        elif word == "ON" and i + 1 < len(words):
            event = words[i + 1] + (" " + words[i + 2] if words[i + 1] == "TRANSACTION" and i + 2 < len(words) else "")
            if event in DATABASE_EVENTS:
                kind, i = 8192 + DATABASE_EVENTS.index(event), i + 1 + len(event.split())
            else:
                table, i = words[i + 1], i + 2
        else:
            sys.exit("trigger %s: %s not understood in its header" % (name, word))
    if kind is None:
        sys.exit("trigger %s: no event in its header" % name)
    return table, kind, position


OBJECT_HEAD = re.compile(r"^(CREATE|RECREATE|ALTER)(\s+OR\s+ALTER)?\s+(VIEW|PROCEDURE|FUNCTION|PACKAGE\s+BODY|PACKAGE)"
                         r"\s+([A-Z0-9_$]+)\b", re.IGNORECASE)
OBJECT_DROP = re.compile(r"^DROP\s+(VIEW|PROCEDURE|FUNCTION|PACKAGE\s+BODY|PACKAGE)\s+([A-Z0-9_$]+)\b", re.IGNORECASE)
OBJECT_KINDS = {"VIEW": "V", "PROCEDURE": "P", "FUNCTION": "F", "PACKAGE": "K", "PACKAGE BODY": "B"}


def without_comments(text):
    """The text with each comment a blank (a "--" one to its line's end),
    its quoted strings and names kept."""
    out, i = [], 0
    while i < len(text):
        if text.startswith("--", i):
            end = text.find("\n", i)
            i = len(text) if end < 0 else end
            out.append(" ")
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = len(text) if end < 0 else end + 2
            out.append(" ")
        elif text[i] in "'\"":
            end = text.find(text[i], i + 1)
            while end >= 0 and text.startswith(text[i], end + 1):
                end = text.find(text[i], end + 2)
            end = len(text) if end < 0 else end + 1
            out.append(text[i:end])
            i = end
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def top_level(text):
    """Each character's depth of parentheses, quoted strings at depth -1."""
    depths, depth, quote = [], 0, None
    for c in text:
        if quote:
            depths.append(-1)
            if c == quote:
                quote = None
            continue
        if c in "'\"":
            quote = c
            depths.append(-1)
            continue
        if c == ")":
            depth -= 1
        depths.append(depth)
        if c == "(":
            depth += 1
    return depths


def split_top(text, separator=","):
    """Text split at the separators outside parentheses and quotes."""
    parts, start, depths = [], 0, top_level(text)
    for i, c in enumerate(text):
        if c == separator and depths[i] == 0:
            parts.append(text[start:i])
            start = i + 1
    parts.append(text[start:])
    return [part.strip() for part in parts if part.strip()]


def word_at_top(text, word, start=0):
    """Where the word first stands outside parentheses and quotes, or -1."""
    depths = top_level(text)
    for match in re.finditer(r"(?<![A-Za-z0-9_$])%s(?![A-Za-z0-9_$])" % word, text[start:], re.IGNORECASE):
        if depths[start + match.start()] == 0:
            return start + match.start()
    return -1


def parenthesised(text, start):
    """The text inside the parentheses opening at or after start, and where they end."""
    opening = text.index("(", start)
    depths = top_level(text)
    for i in range(opening + 1, len(text)):
        if text[i] == ")" and depths[i] == 0:
            return text[opening + 1:i], i + 1
    sys.exit("no closing parenthesis in: " + text)


def parameters(text, direction=None):
    """Each parameter of a list as the program reads it from the engine: its
    direction when given, its name and its default as the engine keeps it."""
    fields = []
    for item in split_top(text):
        name = re.match(r"[A-Za-z0-9_$]+", item).group().upper()
        default = re.search(r"(=|(?<![A-Za-z0-9_$])DEFAULT(?![A-Za-z0-9_$]))", item[len(name):], re.IGNORECASE)
        field = ("%d " % direction if direction is not None else "") + name
        if default:
            field += " " + folded(item[len(name) + default.start():])
        fields.append(field)
    return fields


def view_columns(name, header, text):
    """The view's columns: its header's list, else the names of its first
    select list's items."""
    if "(" in header:
        return [column.upper() for column in split_top(parenthesised(header, 0)[0])]
    plain = without_comments(text)
    select = word_at_top(plain, "SELECT")
    end = word_at_top(plain, "FROM", select)
    columns = []
    for item in split_top(plain[select + len("SELECT"):end]):
        last = re.search(r"([A-Za-z0-9_$]+)\s*$", item)
        if not last or re.match(r"^[0-9]", last.group(1)):
            sys.exit("view %s: the name of %s not known" % (name, item))
        columns.append(last.group(1).upper())
    return columns


def object_fields(kind, name, header, text):
    header = without_comments(header)
    if kind == "V":
        return view_columns(name, header, text)
    if kind == "P":
        returns = word_at_top(header, "RETURNS")
        inputs = header if returns < 0 else header[:returns]
        fields = parameters(parenthesised(inputs, 0)[0], 0) if "(" in inputs else []
        if returns >= 0:
            fields += parameters(parenthesised(header, returns)[0], 1)
        return fields
    if kind == "F":
        returns = word_at_top(header, "RETURNS")
        inputs = header[:returns]
        return parameters(parenthesised(inputs, 0)[0]) if "(" in inputs else []
    return []


def read_object(objects, order, statement):
    """Notes what a statement makes or drops of the views and routines."""
    dropped = OBJECT_DROP.match(statement)
    if dropped:
        kind, name = OBJECT_KINDS[" ".join(dropped.group(1).upper().split())], dropped.group(2).upper()
        objects.pop((kind, name), None)
        if kind == "K":
            objects.pop(("B", name), None)
        return
    head = OBJECT_HEAD.match(statement)
    if not head:
        return
    kind, name = OBJECT_KINDS[" ".join(head.group(3).upper().split())], head.group(4).upper()
    plain = without_comments(statement)
    made_as = word_at_top(plain, "AS", head.end())
    if made_as < 0:
        sys.exit("%s: no AS" % name)
    text = statement[made_as + 2:]
    made = "RECREATE PACKAGE BODY " if kind == "B" else "CREATE OR ALTER " + " ".join(head.group(3).upper().split()) + " "
    objects[(kind, name)] = {"order": order, "text": folded(text), "statement": made + statement[head.start(4):],
                             "fields": object_fields(kind, name, statement[head.end():made_as], text)}


HOLDER_KINDS = {"VIEW": "V", "PROCEDURE": "P", "FUNCTION": "F", "PACKAGE": "K", "TRIGGER": "T"}
GRANT = re.compile(r"^(GRANT|REVOKE)\s+(.+?)\s+ON\s+((?:TABLE|VIEW|PROCEDURE|FUNCTION|PACKAGE|SEQUENCE|GENERATOR|"
                   r"EXCEPTION)\s+)?([A-Z0-9_$]+)\s+(TO|FROM)\s+(.+)$", re.IGNORECASE | re.DOTALL)


def read_grant(grants, statement):
    """Notes what a GRANT or REVOKE statement gives to or takes from the
    scripts' routines, triggers and views: grants[(kind, holder)] maps each
    object (its kind word and name) to its privileges, in order."""
    plain = " ".join(without_comments(statement).split())
    dropped = re.match(r"^DROP\s+(VIEW|PROCEDURE|FUNCTION|PACKAGE|TRIGGER)\s+([A-Z0-9_$]+)\s*$", plain, re.IGNORECASE)
    if dropped:
        # The engine drops what a dropped holder held.
        grants.pop((HOLDER_KINDS[dropped.group(1).upper()], dropped.group(2).upper()), None)
        return
    match = GRANT.match(plain)
    if not match:
        return
    if re.search(r"\b(WITH\s+GRANT\s+OPTION|GRANTED\s+BY|GRANT\s+OPTION\s+FOR)\b", plain, re.IGNORECASE):
        sys.exit("a grant to a routine, trigger or view with a grant option or a grantor: " + plain)
    on = ((match.group(3) or "").upper().split() or ["TABLE"])[0]
    on = {"VIEW": "TABLE", "GENERATOR": "SEQUENCE"}.get(on, on)
    target = (on, match.group(4).upper())
    privileges = [" ".join(privilege.upper().split()) for privilege in split_top(match.group(2))]
    for holder in split_top(match.group(6)):
        words = holder.split()
        if len(words) != 2 or words[0].upper() not in HOLDER_KINDS:
            continue
        held = grants.setdefault((HOLDER_KINDS[words[0].upper()], words[1].upper()), {})
        for privilege in privileges:
            if match.group(1).upper() == "GRANT":
                held.setdefault(target, [])
                if privilege not in held[target]:
                    held[target].append(privilege)
            elif target in held:
                held[target] = [given for given in held[target] if given != privilege]


def grant_rows(grants):
    words = {value: key for key, value in HOLDER_KINDS.items()}
    rows = []
    for (kind, holder), held in sorted(grants.items()):
        statements = ["GRANT %s ON %s%s TO %s %s" % (", ".join(privileges), "" if on == "TABLE" else on + " ", name,
                                                     words[kind], holder)
                      for (on, name), privileges in held.items() if privileges]
        if statements:
            rows.append("    {{'%s', \"%s\"}, {%s}}," % (kind, holder, ", ".join("\"%s\"" % s for s in statements)))
    return rows


def cpp_text(text):
    return "R\"trg(" + text + ")trg\""


def main():
    scripts, out = sorted(pathlib.Path(sys.argv[1]).glob("*.sql")), pathlib.Path(sys.argv[2])
    triggers, objects, grants, order = {}, {}, {}, 0
    for script in scripts:
        for statement in statements(script.read_text(encoding="latin-1")):
            statement = without_leading_comments(statement)
            order += 1
            read_object(objects, order, statement)
            read_grant(grants, statement)
            head = HEAD.match(statement)
            if not head:
                continue
            trigger = triggers.setdefault(head.group(3).upper(), {"body": "", "statement": "", "table": "",
                                                                  "type": None, "position": 0})
            text = body(statement)
            if text is None:
                continue
            trigger["body"] = text
            trigger["statement"] = "CREATE OR ALTER TRIGGER " + statement[head.start(3):]
            header = statement[head.end():AS_WORD.search(statement).start()]
            if head.group(1).upper() == "ALTER" and not head.group(2):
                kept = (trigger["table"], trigger["type"], trigger["position"])
            else:
                kept = ()
            trigger["table"], trigger["type"], trigger["position"] = header_of(head.group(3), header, *kept)
    rows = []
    for name in sorted(triggers):
        trigger = triggers[name]
        rows.append("    {\"%s\", {%s, %s, \"%s\", %d, %d}}," % (name, cpp_text(trigger["body"]), cpp_text(trigger["statement"]),
                                                                trigger["table"], trigger["type"], trigger["position"]))
    made = []
    for (kind, name), made_by in sorted(objects.items(), key=lambda item: item[1]["order"]):
        fields = ", ".join("\"%s\"" % field.replace("\\", "\\\\").replace("\"", "\\\"") for field in made_by["fields"])
        made.append("    {'%s', \"%s\", %s, {%s}, %s}," % (kind, name, cpp_text(made_by["text"]), fields,
                                                     cpp_text(made_by["statement"])))
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(
        "// Generated by src/foundation/services/security/schema_triggers.py from schema/tax/*.sql; do not edit.\n"
        "#include \"foundation/services/security/schema_triggers.h\"\n\n"
        "const std::map<std::string, TSchemaTrigger>& SchemaTriggers() {\n"
        "  static const std::map<std::string, TSchemaTrigger> triggers = {\n" + "\n".join(rows) + "\n  };\n"
        "  return triggers;\n}\n\n"
        "const std::vector<TSchemaObject>& SchemaObjects() {\n"
        "  static const std::vector<TSchemaObject> objects = {\n" + "\n".join(made) + "\n  };\n"
        "  return objects;\n}\n\n"
        "const std::map<std::pair<char, std::string>, std::vector<std::string>>& SchemaObjectGrants() {\n"
        "  static const std::map<std::pair<char, std::string>, std::vector<std::string>> grants = {\n" +
        "\n".join(grant_rows(grants)) + "\n  };\n"
        "  return grants;\n}\n",
        encoding="latin-1")


if __name__ == "__main__":
    main()
