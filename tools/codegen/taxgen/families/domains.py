"""Domain types (data/domains.h) and the run-time domain catalogue."""

from ..cpp import CPP_TYPES, GENERATED_NOTICE, camel

TYPES_HEADER = "data/dictionary/domains.h"
CATALOGUE_SOURCE = "data/dictionary/domain_catalogue_table.cpp"


def outputs(catalogue):
    return [TYPES_HEADER, CATALOGUE_SOURCE]


def _catalogue_row(domain):
    return {
        "name": domain.name,
        "base_type": camel(domain.base_type),
        "width": domain.width if domain.width is not None else -1,
        "sql": "None" if domain.sql == "-" else camel(domain.sql),
        "check": {"-": "None", "any": "AcceptAny", "list": "AllowedList"}[domain.check],
        "allowed": f"{domain.name}_AllowedValues" if domain.check == "list" else "{}",
    }


def generate(catalogue, templates):
    types = templates.load("domains/domains.h.in")
    aliases = []
    for domain in catalogue.domains:
        values = {"name": domain.name, "cpp_type": CPP_TYPES[domain.base_type], "width": domain.width}
        aliases.append(types.snippet("text" if domain.base_type == "text" else "alias", **values))
    table = templates.load("domains/domain_catalogue_table.cpp.in")
    return {
        TYPES_HEADER: types.frame(notice=GENERATED_NOTICE, aliases="".join(aliases)),
        CATALOGUE_SOURCE: table.frame(notice=GENERATED_NOTICE,
                                      rows=table.each("row", map(_catalogue_row, catalogue.domains))),
    }
