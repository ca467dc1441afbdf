"""Tests of the row families of the prefixed tables and the views.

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
from taxgen.templates import Templates  # noqa: E402

TEMPLATES = Templates(os.path.join(os.path.dirname(HERE), "templates"))

DOMAINS = """\
TSysidDomain      int32     -  integer  any
TSysdateDomain    datetime  -  date     any
TSysstampDomain   datetime  -  current_timestamp  any
TCodeDomain       text      3  text     any
TEmptyDomain      text      0  -        any
"""


def generate(views):
    with tempfile.TemporaryDirectory() as folder:
        for name, text in (("domains.txt", DOMAINS), ("lists.txt", ""), ("views.txt", views)):
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
        return FAMILIES["views"].generate(catalogue.load(folder), TEMPLATES)


class ViewFamilies(unittest.TestCase):
    def test_columns_store_as_their_type_words_say(self):
        files = generate("view VIEW_THINGS  stem=ViewThing  collection=TViewThings  insert  key=CODE  findpk\n"
                         "  ID      TSysidDomain\n  CODE    TCodeDomain  key\n  DAY     TSysdateDomain\n"
                         "  STAMP   TSysstampDomain  init=now\n  NOTHING TEmptyDomain  default=\"\"\n")
        header = files["data/models/views/view_things.h"]
        self.assertIn("FCode = CutText(value, 3);", header)
        self.assertIn("FDay = DateOf(value);", header)
        self.assertIn("FStamp = value;", header)
        self.assertIn("FNothing = CutText(value, 0);", header)
        self.assertIn("TCustomViewThing* FindItemPK(const TCodeDomain& code) const;", header)
        source = "".join(text for path, text in files.items() if path.endswith(".cpp"))
        self.assertIn("const std::string cutCode = CutText(code, 3);", source)
        self.assertIn("  SetStamp(DefaultNow());\n  SetNothing(\"\");\n", source)

    def test_key_exposure_needs_the_first_integer_column(self):
        with self.assertRaisesRegex(ValueError, "exposepk"):
            generate("view VIEW_X  stem=ViewX  exposepk=CODE\n  ID  TSysidDomain\n  CODE  TCodeDomain\n")
        files = generate("view VIEW_X  stem=ViewX  exposepk=ID\n  ID  TSysidDomain\n")
        self.assertIn("public TCustomModel, public IQorExposePK", files["data/models/views/view_x.h"])

    def test_key_flags_agree_with_the_key(self):
        with self.assertRaisesRegex(ValueError, "disagree"):
            generate("view VIEW_X  stem=ViewX  key=ID\n  ID  TSysidDomain\n  CODE  TCodeDomain  key\n")
