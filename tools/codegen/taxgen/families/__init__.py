"""The generated families. Each module offers outputs(catalogue), the files it
writes below the output folder, and generate(catalogue, templates), a dict of
those files' texts. A new family is a module here, a template folder and its
name in FAMILIES."""

from . import domains, procedures, queries, renderers, rows, secondgen, storage, table_access, validators, views

FAMILIES = {
    "domains": domains,
    "validators": validators,
    "renderers": renderers,
    "rows": rows,
    "secondgen": secondgen,
    "views": views,
    "storage": storage,
    "table_access": table_access,
    "queries": queries,
    "procedures": procedures,
}
