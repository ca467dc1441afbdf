"""The query objects family on the real catalogue."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from taxgen import catalogue  # noqa: E402
from taxgen.families import queries, storage  # noqa: E402
from test_catalogue import TEMPLATES  # noqa: E402

CATALOGUE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "schema", "catalogue")


class QueriesFamily(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.catalogue = catalogue.load(CATALOGUE)
        cls.files = queries.generate(cls.catalogue, TEMPLATES)

    def test_57_enumerators_and_136_finders(self):
        header = self.files[queries.HEADER]
        self.assertEqual(len(re.findall(r"^class \w+Enumerator : public TQueryEnumerator", header, re.M)), 57)
        _, declarations = queries.storage_declarations(self.catalogue, TEMPLATES)
        self.assertIn(declarations, storage.generate(self.catalogue, TEMPLATES)[storage.HEADER])
        finders = re.findall(r"^  \S.*? (\w+_(?:By\w+|Count|Exists))\(", declarations, re.M)
        self.assertEqual(len(finders), 136)
        self.assertEqual(len(set(finders)), 136)
        self.assertIn("TViewAssessmentyearcontrol_ByPK", finders)
        # The directly used views have enumerators and no finders.
        self.assertIn("class TViewSyEvtEntriesEnumerator", header)
        self.assertFalse([f for f in finders if f.startswith(("TViewSyEvtEntries_", "TViewImpTbillsum"))])

    def test_only_the_import_summaries_stream(self):
        header = self.files[queries.HEADER]
        streaming = re.findall(r"class (\w+) : public TQueryEnumerator \{(?:(?!^\};).)*NextItem", header, re.M | re.S)
        self.assertEqual(streaming, ["TViewImpTbillsumEnumerator", "TViewImpTbillsumSettleEnumerator"])

    def test_the_option_name_key_is_rendered_by_its_own_domain(self):
        sources = "".join(text for path, text in self.files.items() if path.endswith(".cpp"))
        self.assertIn("TSysoptionsNameDomain_AsSqlString(optionname)", sources)

    def test_keyset_pages_need_a_one_column_key(self):
        view = next(v for v in self.catalogue.views if v.name == "VIEW_ASSESSMENTYEARCONTROL")
        view.attributes["queries"] = "All,PK,First,Next"
        try:
            with self.assertRaisesRegex(queries.QueriesError, "one-column key"):
                queries.generate(self.catalogue, TEMPLATES)
            view.attributes["queries"] = "All,Sideways"
            with self.assertRaisesRegex(queries.QueriesError, "Sideways"):
                queries.generate(self.catalogue, TEMPLATES)
        finally:
            view.attributes["queries"] = "All,PK,First"


if __name__ == "__main__":
    unittest.main()
