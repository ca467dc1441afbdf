"""IsValid_<Domain>: accepting validators and allowed-value lists."""

from ..cpp import GENERATED_NOTICE, parameter, string_literal

HEADER = "data/dictionary/domain_validators.h"
SOURCE = "data/dictionary/domain_validators.cpp"


def outputs(catalogue):
    return [HEADER, SOURCE]


def generate(catalogue, templates):
    header = templates.load("validators/domain_validators.h.in")
    source = templates.load("validators/domain_validators.cpp.in")
    checked = [d for d in catalogue.domains if d.has_validator]
    lists = [{"name": d.name, "values": ", ".join(map(string_literal, d.allowed))}
             for d in checked if d.check == "list"]
    functions = [{"name": d.name, "param": parameter(d), "kind": d.check} for d in checked]
    return {
        HEADER: header.frame(notice=GENERATED_NOTICE, allowed_lists=header.each("allowed_list", lists),
                             declarations=header.each("declaration", functions)),
        SOURCE: source.frame(notice=GENERATED_NOTICE,
                             definitions="".join(source.snippet(f["kind"], **f) for f in functions)),
    }
