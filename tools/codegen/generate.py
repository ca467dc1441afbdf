#!/usr/bin/env python3
"""Writes the generated C++ of the named families from the schema catalogue.

  generate.py --catalogue schema/catalogue --out build/generated --family domains ...
  generate.py --catalogue schema/catalogue --list-outputs --family domains ...
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from taxgen import catalogue as catalogue_module  # noqa: E402
from taxgen.families import FAMILIES  # noqa: E402
from taxgen.output import write_if_changed  # noqa: E402
from taxgen.templates import Templates  # noqa: E402

TEMPLATES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "templates")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--catalogue", required=True, help="the schema/catalogue folder")
    parser.add_argument("--out", help="folder that receives the generated files")
    parser.add_argument("--family", action="append", choices=sorted(FAMILIES), required=True)
    parser.add_argument("--list-outputs", action="store_true", help="print the files the families write")
    args = parser.parse_args(argv)

    try:
        catalogue = catalogue_module.load(args.catalogue)
    except catalogue_module.CatalogueError as e:
        print(f"{args.catalogue}: {e}", file=sys.stderr)
        return 1

    families = [FAMILIES[name] for name in args.family]
    if args.list_outputs:
        for family in families:
            for path in family.outputs(catalogue):
                print(path)
        return 0
    if not args.out:
        parser.error("--out is required unless --list-outputs is given")
    templates = Templates(TEMPLATES)
    for family in families:
        files = family.generate(catalogue, templates)
        assert sorted(files) == sorted(family.outputs(catalogue)), family.__name__
        for path, text in files.items():
            write_if_changed(os.path.join(args.out, path), text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
