"""Counts and naming checks of the prefixed tables and the views of the catalogue.

Run: python3 -m unittest discover -s tools/codegen/tests
"""

import collections
import os
import re
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CATALOGUE = os.path.join(HERE, "..", "..", "..", "schema", "catalogue")
DOMAINS = os.path.join(CATALOGUE, "domains.txt")

_WORD = re.compile(r'[^\s=]+="(?:[^"]|"")*"|\S+')


def _split(words):
    flags, attributes = set(), {}
    for word in words:
        if "=" in word:
            key, value = word.split("=", 1)
            attributes[key] = value
        else:
            flags.add(word)
    return flags, attributes


def read_blocks(file_name, kind):
    """[(name, flags, attributes, [(column, domain, flags, attributes)])]"""
    blocks = []
    with open(os.path.join(CATALOGUE, file_name), encoding="latin-1") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            words = _WORD.findall(line)
            if not line[0].isspace():
                assert words[0] == kind, line
                blocks.append((words[1], *_split(words[2:]), []))
            else:
                blocks[-1][3].append((words[0], words[1], *_split(words[2:])))
    return blocks


def read_domains():
    domains = {}
    with open(DOMAINS, encoding="latin-1") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                name, base_type, width, sql, _ = line.split()
                domains[name] = (base_type, width, sql)
    return domains


def type_word(domain):
    """The type word of a column of the domain (width-0 text is "text 0")."""
    base_type, width, sql = domain
    if base_type == "text":
        return f"text {width}"
    if base_type == "datetime":
        return "date" if sql == "date" else "date-time"
    return {"memo": "memo", "int32": "Integer", "int16": "SmallInt", "int64": "Int64",
            "currency": "Currency", "number": "Double"}[base_type]


def plural_stem(name):
    return "".join(part[:1].upper() + part[1:].lower() for part in name.split("_"))


def singular(stem):
    if stem.endswith("ies"):
        return stem[:-3] + "y"
    if stem.endswith("xes"):
        return stem[:-2]
    if stem.endswith("s"):
        return stem[:-1]
    return stem


TABLES = read_blocks("prefixed_tables.txt", "table")
VIEWS = read_blocks("views.txt", "view")


class Counts(unittest.TestCase):
    def test_tables_and_views_with_their_columns(self):
        self.assertEqual(len(TABLES), 18)
        self.assertEqual(sum(len(members) for *_, members in TABLES), 438)
        self.assertEqual(len(VIEWS), 72)
        self.assertEqual(sum(len(members) for *_, members in VIEWS), 1050)

    @unittest.skipUnless(os.path.exists(DOMAINS), "domains.txt not in this tree")
    def test_view_columns_by_type_word(self):
        domains = read_domains()
        words = collections.Counter()
        for *_, members in VIEWS:
            for column, domain, _, _ in members:
                word = type_word(domains[domain])
                words["text" if word.startswith("text") else word] += 1
                words["text 0"] += word == "text 0"
        self.assertEqual(dict(words), {
            "text": 557, "Currency": 170, "Integer": 156, "date": 70, "memo": 46, "date-time": 36,
            "SmallInt": 12, "Double": 2, "Int64": 1, "text 0": 5})

    @unittest.skipUnless(os.path.exists(DOMAINS), "domains.txt not in this tree")
    def test_every_member_domain_exists(self):
        domains = read_domains()
        for name, _, _, members in TABLES + VIEWS:
            for column, domain, _, _ in members:
                self.assertIn(domain, domains, f"{name}.{column}")

    def test_collections_defaults_finders_and_key_exposure(self):
        def having(blocks, test):
            return sorted(name for name, flags, attributes, members in blocks if test(flags, attributes, members))

        self.assertEqual(len(having(VIEWS, lambda f, a, m: "collection" in a)), 41)
        self.assertEqual(having(VIEWS, lambda f, a, m: "nogetitem" in f), ["VIEW_PARCELLEGALS", "VIEW_PARCELS"])
        self.assertEqual(len(having(TABLES, lambda f, a, m: "collection" not in a)), 4)
        self.assertEqual(len(having(VIEWS, lambda f, a, m: any("default" in ma or "init" in ma
                                                               for *_, ma in m))), 24)
        self.assertEqual(having(TABLES + VIEWS, lambda f, a, m: "findpk" in f),
                         ["QV_JXTAXRECEIPTS", "QV_SYSOPTIONS", "VIEW_ASSESSMENTYEARCONTROL", "VIEW_CLASSES"])
        self.assertEqual(having(TABLES + VIEWS, lambda f, a, m: "ownercreate" in a),
                         ["QV_SYSOPTIONS", "VIEW_ASSESSMENTYEARCONTROL"])
        self.assertEqual(having(TABLES, lambda f, a, m: "exposepk" in a), ["QV_TAXBILL_PARCEL_OWNERS"])
        self.assertEqual(len(having(VIEWS, lambda f, a, m: "exposepk" in a)), 5)
        self.assertEqual(having(VIEWS, lambda f, a, m: "getcollection" in f), ["VIEW_TAXBILLS_DENIALS"])


class Naming(unittest.TestCase):
    def test_stems_states_and_collections_follow_the_names(self):
        for name, flags, attributes, _ in TABLES + VIEWS:
            with self.subTest(name):
                plural = plural_stem(name)
                stem = singular(plural)
                self.assertEqual(attributes["stem"], stem)
                self.assertEqual("entrystate" in flags, stem == plural)
                if "collection" in attributes:
                    self.assertEqual(attributes["collection"], "T" + plural)
                if "ownercreate" in attributes:
                    self.assertEqual(attributes["ownercreate"], "TCustom" + stem)

    def test_keys_name_flagged_columns_and_exposed_keys_come_first(self):
        for name, _, attributes, members in TABLES + VIEWS:
            with self.subTest(name):
                keys = attributes["key"].split(",") if "key" in attributes else []
                self.assertEqual(sorted(keys), sorted(c for c, _, flags, _ in members if "key" in flags))
                if "exposepk" in attributes:
                    self.assertEqual(attributes["exposepk"], members[0][0])

    def test_columns_whose_last_part_is_a_digit(self):
        split = sorted({column for *_, members in VIEWS for column, *_ in members if re.search(r"_\d$", column)})
        self.assertEqual(split, [f"{stem}_{n}" for stem in ("ASSESSOR", "SENDPAYMENTTO", "TREASURER")
                                 for n in range(1, 5)])


if __name__ == "__main__":
    unittest.main()
