"""The storage family on small catalogues."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from taxgen import catalogue  # noqa: E402
from taxgen.families import storage  # noqa: E402
from test_catalogue import TEMPLATES, write_catalogue  # noqa: E402

DOMAINS = "TSysidDomain int32 - integer any\n"


def generate(tables):
    with tempfile.TemporaryDirectory() as folder:
        write_catalogue(folder, DOMAINS, "", tables)
        return storage.generate(catalogue.load(folder), TEMPLATES)


class StorageFamily(unittest.TestCase):
    def test_a_written_table_needs_a_place_in_the_unit_of_work(self):
        with self.assertRaisesRegex(storage.StorageError, "NEWTABLE"):
            generate("table NEWTABLE  key=ID\n  ID  TSysidDomain  key\n")
        # The tables that are never written need none.
        generate("table LEVYXCODES  key=ID\n  ID  TSysidDomain  key\n")

    def test_unit_of_work_lists_parents_before_children(self):
        text = generate("table WGTAXBILLFEES  key=ID\n  ID  TSysidDomain  key\n"
                        "table PARCELS  key=ID\n  ID  TSysidDomain  key\n")[storage.SOURCE]
        self.assertLess(text.index('{"PARCELS"'), text.index('{"WGTAXBILLFEES"'))

    def test_cascade_rewrites_each_child_column(self):
        text = generate("table WGTAXSALES  key=WGTAXSALEID  temp=Gen_Wgtaxsales_ID  generator=wg_taxsales_id"
                        "  cascade=WGTAXSALERECEIPTS.WGTAXSALEID\n  WGTAXSALEID  TSysidDomain  key\n"
                        "table WGTAXSALERECEIPTS  key=ID\n  ID  TSysidDomain  key\n"
                        "  WGTAXSALEID  TSysidDomain\n")[storage.SOURCE]
        self.assertIn('"wg_taxsales_id"', text)
        self.assertIn("static_cast<TCustomWgtaxsalereceipt&>(row).SetWgtaxsaleid(key)", text)


if __name__ == "__main__":
    unittest.main()
