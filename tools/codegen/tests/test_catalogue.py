"""Tests of the catalogue reader and the generator's templates.

Run: python3 -m unittest discover -s tools/codegen/tests
"""

import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

from taxgen import catalogue  # noqa: E402
from taxgen.families import FAMILIES  # noqa: E402
from taxgen.families.properties import property_table  # noqa: E402
from taxgen.templates import Templates  # noqa: E402

FIXTURE = os.path.join(HERE, "fixture")
TEMPLATES = Templates(os.path.join(os.path.dirname(HERE), "templates"))


def write_catalogue(folder, domains, lists="", tables=None):
    with open(os.path.join(folder, "domains.txt"), "w") as f:
        f.write(domains)
    with open(os.path.join(folder, "lists.txt"), "w") as f:
        f.write(lists)
    if tables is not None:
        with open(os.path.join(folder, "tables.txt"), "w") as f:
            f.write(tables)


class CatalogueReading(unittest.TestCase):
    def test_reads_domains_lists_and_table_blocks(self):
        cat = catalogue.load(FIXTURE)
        self.assertEqual([d.name for d in cat.domains][:2], ["TSysidDomain", "TSysparcelnbrDomain"])
        self.assertEqual(cat.domain("TSysrequiredynDomain").allowed, ["N", "Y"])
        notes, payments = cat.tables
        self.assertEqual(notes.name, "PARCELNOTES")
        self.assertEqual(notes.attributes, {"stem": "Parcelnote", "key": "RECORDID"})
        self.assertEqual([m.name for m in notes.members], ["RECORDID", "PARCELNBR", "ACTIVEYN", "NOTEDATE"])
        self.assertEqual(notes.members[0].flags, {"key"})
        self.assertEqual(notes.members[1].attributes["default"], 'A "B"')
        self.assertIs(notes.members[1].domain, cat.domain("TSysparcelnbrDomain"))
        self.assertEqual(payments.members[0].attributes["prop"], "RecordID")
        self.assertEqual(cat.views, [])

    def test_refuses_faulty_catalogues(self):
        faults = {
            "unknown type": ("TADomain  texte 5 text any\n", ""),
            "width on a number": ("TADomain  int32 5 integer any\n", ""),
            "wide text": ("TADomain  text 256 text any\n", ""),
            "renderer of another type": ("TADomain  currency - text any\n", ""),
            "badly named": ("TA  text 5 text any\n", ""),
            "list without values": ("TADomain  text 1 text list\n", ""),
            "values of a domain without list": ("TADomain  text 1 text any\n", 'TADomain "A"\n'),
            "value wider than the domain": ("TADomain  text 1 text list\n", 'TADomain "AB"\n'),
            "listed twice": ("TADomain  text 1 text any\nTADomain  text 1 text any\n", ""),
        }
        for what, (domains, lists) in faults.items():
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                write_catalogue(folder, domains, lists)
                with self.assertRaises(catalogue.CatalogueError):
                    catalogue.load(folder)

    def test_refuses_a_member_of_an_unknown_domain(self):
        with tempfile.TemporaryDirectory() as folder:
            write_catalogue(folder, "TADomain text 1 text any\n", "", "table T\n  A TBDomain\n")
            with self.assertRaises(catalogue.CatalogueError):
                catalogue.load(folder)


class Families(unittest.TestCase):
    def test_every_family_writes_exactly_its_outputs(self):
        cat = catalogue.load(FIXTURE)
        for name, family in FAMILIES.items():
            with self.subTest(name):
                files = family.generate(cat, TEMPLATES)
                self.assertEqual(sorted(files), sorted(family.outputs(cat)))
                for text in files.values():
                    self.assertNotIn("${", text)

    def test_list_values_become_escaped_literals(self):
        with tempfile.TemporaryDirectory() as folder:
            write_catalogue(folder, "TADomain text 3 text list\n", 'TADomain "a""b" "\\\\" ""\n')
            header = FAMILIES["validators"].generate(catalogue.load(folder), TEMPLATES)["data/dictionary/domain_validators.h"]
        self.assertIn('TADomain_AllowedValues[] = {"a\\"b", "\\\\\\\\", ""};', header)

    def test_property_table_names_accessors_and_kinds(self):
        cat = catalogue.load(FIXTURE)
        notes = property_table(TEMPLATES, cat.tables[0], "TCustomParcelnote")
        self.assertIn("const TPropTable& TCustomParcelnote::PropTable() const {", notes)
        self.assertIn('MakeProp<TPropKind::Integer, &TCustomParcelnote::GetRecordid, '
                      '&TCustomParcelnote::SetRecordid>("Recordid")', notes)
        self.assertIn('MakeProp<TPropKind::Date, &TCustomParcelnote::GetNotedate, '
                      '&TCustomParcelnote::SetNotedate>("Notedate")', notes)
        self.assertIn('MakeProp<TPropKind::String, &TCustomParcelnote::GetParcelnbr, '
                      '&TCustomParcelnote::SetParcelnbr>("Parcelnbr", {}, nullptr, 25)', notes)
        payments = property_table(TEMPLATES, cat.tables[1], "TCustomWgfeepayment")
        self.assertIn('MakeProp<TPropKind::Currency, &TCustomWgfeepayment::GetRecordID, '
                      '&TCustomWgfeepayment::SetRecordID>("RecordID")', payments)


if __name__ == "__main__":
    unittest.main()
