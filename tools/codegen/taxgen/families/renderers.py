"""<Domain>_AsSqlString: the SQL literal of a value, one snippet per literal kind."""

from ..cpp import GENERATED_NOTICE, parameter

HEADER = "data/dictionary/domain_renderers.h"
SOURCE = "data/dictionary/domain_renderers.cpp"


def outputs(catalogue):
    return [HEADER, SOURCE]


def generate(catalogue, templates):
    header = templates.load("renderers/domain_renderers.h.in")
    source = templates.load("renderers/domain_renderers.cpp.in")
    rendered = [{"name": d.name, "param": parameter(d), "width": d.width, "kind": d.sql}
                for d in catalogue.domains if d.has_renderer]
    return {
        HEADER: header.frame(notice=GENERATED_NOTICE, declarations=header.each("declaration", rendered)),
        SOURCE: source.frame(notice=GENERATED_NOTICE,
                             definitions="".join(source.snippet(r["kind"], **r) for r in rendered)),
    }
