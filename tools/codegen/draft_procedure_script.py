#!/usr/bin/env python3
"""Prints the first draft of the procedure script: every procedure of the
catalogue with its parameters and a body that raises E_NOT_IMPLEMENTED.

  draft_procedure_script.py schema/catalogue > schema/tax/020-procedures.sql

The script is committed and kept by hand from then on."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from taxgen import catalogue  # noqa: E402
from taxgen.families import procedures  # noqa: E402

if __name__ == "__main__":
    print(procedures.draft_script(catalogue.load(sys.argv[1])), end="")
