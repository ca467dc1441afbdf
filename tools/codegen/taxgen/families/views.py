"""The row families of the views (views.txt), made as the prefixed tables'
families are (secondgen.py); text-0 columns stay empty whatever is set."""

from .secondgen import Layout, generate_objects

LAYOUT = Layout("data/models/views", "data/models/all_view_rows.h", "data/models/view_rows", 4,
                "data/models/view_registry_table.cpp", "ViewFamilies")


def outputs(catalogue):
    return LAYOUT.outputs(catalogue.views)


def generate(catalogue, templates):
    return generate_objects(catalogue.views, LAYOUT, templates)
