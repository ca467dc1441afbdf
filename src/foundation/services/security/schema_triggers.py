#!/usr/bin/env python3
"""Writes the triggers the tax schema's scripts make into a C++ source: each
trigger's name, every body a script gave it (as the engine keeps it, from AS
to the end, its white space folded as the program folds it), the last
statement that made it, which makes it again, its table (none for a trigger
of the database), and what it fires on and its position as the engine keeps
them."""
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


def cpp_text(text):
    return "R\"trg(" + text + ")trg\""


def main():
    scripts, out = sorted(pathlib.Path(sys.argv[1]).glob("*.sql")), pathlib.Path(sys.argv[2])
    triggers = {}
    for script in scripts:
        for statement in statements(script.read_text(encoding="latin-1")):
            statement = without_leading_comments(statement)
            head = HEAD.match(statement)
            if not head:
                continue
            trigger = triggers.setdefault(head.group(3).upper(), {"bodies": [], "statement": "", "table": "",
                                                                  "type": None, "position": 0})
            text = body(statement)
            if text is None:
                continue
            if text not in trigger["bodies"]:
                trigger["bodies"].append(text)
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
        bodies = ", ".join(cpp_text(text) for text in trigger["bodies"])
        rows.append("    {\"%s\", {{%s}, %s, \"%s\", %d, %d}}," % (name, bodies, cpp_text(trigger["statement"]),
                                                                trigger["table"], trigger["type"], trigger["position"]))
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(
        "// Generated by src/foundation/services/security/schema_triggers.py from schema/tax/*.sql; do not edit.\n"
        "#include \"foundation/services/security/schema_triggers.h\"\n\n"
        "const std::map<std::string, TSchemaTrigger>& SchemaTriggers() {\n"
        "  static const std::map<std::string, TSchemaTrigger> triggers = {\n" + "\n".join(rows) + "\n  };\n"
        "  return triggers;\n}\n",
        encoding="latin-1")


if __name__ == "__main__":
    main()
