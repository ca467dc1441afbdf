"""The tables of the tax storage TStorage: per base table its snapshot and
working caches, its writer and its row-class slot; the row-class slots of the
prefixed tables and views; the temporary-key counters and Gen_<T>_ID; the key
cascades; the fixed parent-first order of the unit of work; the finders."""

from ..cpp import GENERATED_NOTICE, parameter, string_literal
from .procedures import storage_declarations
from .queries import storage_declarations as query_declarations
from .properties import getter_name, setter_name
from .rows import ALL_HEADER, collection, parameter_name, stem

HEADER = "data/storage/storage.h"
SOURCE = "data/storage/storage.cpp"
FINDERS_SOURCE = "data/storage/storage_finders.cpp"

# The order in which the unit of work primes and writes the tables, parents
# before children. LEVYXCODES and PARCELTAXABLEXS are never written: they
# follow the others so that their writers refuse any pending change.
UNIT_OF_WORK_ORDER = """
    DS4410TVS TAXRECEIPTVOIDREASONS VNSIMPORTTYPES IMP_BATCH IMP_CONTACT IMP_TSUM IMP_TDET IMP_LEGAL
    IMP_RECORDINGS IMP_STREETINDEX VNSVALIDATIONWARNINGS TAXESEXEMPTIONS PVCHANGEREASONS PVTCHANGEREASONS
    SY_EVT_ENTRIES SY_TEMP_DATA RZTAXUNITS RZFACTORRATIOS TRIBUNALINTERESTRATES LEVYXCODEMETHODS LANDUSECODES
    IMP_LNDUCODESMAPS WGFEEITEMS TAXROLLTYPES TAXROLLCERTIFICATETYPES ASSESSMENTYEAR ASSESSMENTYEARCONTROL
    RECORDINGS SCHOOLS TAXUNITCONTROL PAYMENTMETHODS EXEMPTIONCODES EXEMPTIONALLOWANCE TAXESDISCOUNTS PARCELS
    RECORDINGNAMES PARCELCONTACTS PARCELDISTRICTS PARCELIFTCFTS PARCELLEGALS PARCELNOTES PARCELRECORDINGS
    PARCELTIFAS PARCELLEVYXS PARCELVALUES PARCELSPLITSCOMBINES PARCELIMAGES PARCELVALUESTENT
    PARCELVALUESTENTREASONS PARCELVALUESTENTWARNINGS WGTAXBILLS WGTAXBILLBASE WGTAXBILLFEES WGFEEPAYMENTS
    WGTAXSALES WGTAXSALERECEIPTS SY_RPT_NOTED_REPORTS SY_RPT_MSG_REPORTS SY_RPT_MSG_DETAILS SY_RPT_PARAMS
    SY_RPT_FILTERS_DETAIL
""".split()
NEVER_WRITTEN = {"LEVYXCODES", "PARCELTAXABLEXS"}

# The finders of each table: pk (T<Stems>_ByPK), custom_pk (TCustom<Stem>_ByPK),
# parcel (_ByParcelnbrFK), first, last, next, prior (the pages), filter
# (_ByCreateFilter), all (_All), count (_Count), exists (_Exists), reset
# (<Stems>CacheReset).
FINDERS = {
    "ASSESSMENTYEARCONTROL": "pk",
    "WGTAXBILLFEES": "count exists",
    "WGTAXBILLS": "first",
    "IMP_BATCH": "pk",
    "IMP_LNDUCODESMAPS": "custom_pk first",
    "IMP_TDET": "custom_pk pk count",
    "IMP_TSUM": "pk",
    "LANDUSECODES": "custom_pk first",
    "LEVYXCODEMETHODS": "first",
    "PARCELCONTACTS": "parcel",
    "PARCELDISTRICTS": "parcel",
    "PARCELIFTCFTS": "parcel",
    "PARCELIMAGES": "filter",
    "PARCELLEGALS": "first",
    "PARCELLEVYXS": "parcel filter",
    "PARCELNOTES": "first prior next last reset",
    "PARCELRECORDINGS": "parcel",
    "PARCELS": "custom_pk pk first reset",
    "PARCELSPLITSCOMBINES": "first",
    "PARCELTIFAS": "parcel",
    "PARCELVALUES": "parcel first last",
    "PAYMENTMETHODS": "all custom_pk first",
    "SY_EVT_ENTRIES": "reset",
    "SY_RPT_MSG_DETAILS": "custom_pk first",
    "SY_RPT_MSG_REPORTS": "first",
    "SY_RPT_NOTED_REPORTS": "first",
    "SY_RPT_PARAMS": "first",
    "SY_TEMP_DATA": "custom_pk filter",
    "TAXESEXEMPTIONS": "first",
    "TAXRECEIPTVOIDREASONS": "first",
    "TAXROLLCERTIFICATETYPES": "first",
    "TAXROLLTYPES": "custom_pk first",
    "TAXUNITCONTROL": "pk filter",
    "TRIBUNALINTERESTRATES": "first",
}
# The reader-based kinds: the reader twin's name, the request kind, where the
# rows go.
PAGE_KINDS = {
    "first": ("ByCreateFirstPage", "FirstPage", "Append"),
    "last": ("ByCreateLastPage", "LastPage", "Prepend"),
    "next": ("ByCreateNextPage", "NextPage", "Append"),
    "prior": ("ByCreatePriorPage", "PriorPage", "Prepend"),
}


class StorageError(Exception):
    pass


def outputs(catalogue):
    return [HEADER, SOURCE, FINDERS_SOURCE]


def _member(table, column):
    for member in table.members:
        if member.name == column:
            return member
    raise StorageError(f"{table.name} has no column {column}")


def _accessors(member):
    return getter_name(member), setter_name(member)


def _block(table):
    collection_class = collection(table)
    return {
        "table": table.name,
        "table_literal": string_literal(table.name),
        "stem": stem(table),
        "collection": collection_class,
        "caches": collection_class[1:],
    }


def _temporary_key(table):
    operation = table.attributes["temp"]
    return dict(_block(table), operation=operation, counter="F" + operation.removeprefix("Gen_"))


def _cascade(table, by_name):
    key = _member(table, table.attributes["key"].split(",")[0])
    if key.domain.base_type != "int32":
        raise StorageError(f"{table.name}: a cascaded key must be a 32-bit integer")
    get_key, set_key = _accessors(key)
    children = []
    for target in table.attributes["cascade"].split(","):
        child_name, column = target.split(".")
        child = by_name[child_name]
        get_fk, set_fk = _accessors(_member(child, column))
        children.append(dict(_block(child), child_stem=stem(child), get_fk=get_fk, set_fk=set_fk))
    return dict(_block(table), operation="Cascade_" + table.attributes["temp"].removeprefix("Gen_"),
                generator=string_literal(table.attributes["generator"]), get_key=get_key, set_key=set_key,
                children=children)


def _key_values(table):
    """The key columns as parameters and as the request's key list."""
    keys = [_member(table, name) for name in table.attributes["key"].split(",")]
    names = [parameter_name(k) for k in keys]
    return {
        "key_params": ", ".join(f"{parameter(k.domain)} {n}" for k, n in zip(keys, names)),
        "key_args": ", ".join(names),
        "key_list": ", ".join(f"TKeyValue({'std::string(' + n + ')' if k.domain.base_type in ('text', 'memo') else n})"
                              for k, n in zip(keys, names)),
    }


def _finders(table, header, source):
    """The declarations and definitions of a table's finders."""
    kinds = FINDERS.get(table.name, "").split()
    values = _block(table)
    if "pk" in kinds or "custom_pk" in kinds:
        values.update(_key_values(table))
    snippets = []
    if "pk" in kinds or "custom_pk" in kinds:
        snippets.append("pk_twin")
    if "pk" in kinds:
        snippets.append("pk")
    if "custom_pk" in kinds:
        snippets.append("custom_pk")
    if "parcel" in kinds:
        snippets += ["parcel_twin", "parcel"]
    for kind, (twin, request, placement) in PAGE_KINDS.items():
        if kind in kinds:
            page = dict(values, twin=twin, request=request, placement=placement)
            section = "page" if kind in ("first", "last") else "boundary_page"
            snippets.append((section + "_twin", page))
            snippets.append((section, page))
    if "filter" in kinds:
        snippets += ["filter_twin", "filter"]
    if "all" in kinds:
        snippets += ["all_twin", "all"]
    snippets += [kind for kind in ("count", "exists", "reset") if kind in kinds]
    declarations, definitions = [], []
    for snippet in snippets:
        name, snippet_values = snippet if isinstance(snippet, tuple) else (snippet, values)
        declarations.append(header.snippet("finder_" + name, **snippet_values))
        definitions.append(source.snippet(name, **snippet_values))
    return "".join(declarations), "".join(definitions)


def _unit_order(catalogue):
    """The tables of the catalogue in the unit-of-work order, the never-written last."""
    names = {t.name for t in catalogue.tables}
    unordered = names - NEVER_WRITTEN - set(UNIT_OF_WORK_ORDER)
    if unordered:
        raise StorageError(f"the unit-of-work order does not place {', '.join(sorted(unordered))}")
    return [name for name in UNIT_OF_WORK_ORDER + sorted(NEVER_WRITTEN) if name in names]


def generate(catalogue, templates):
    header = templates.load("storage/storage.h.in")
    source = templates.load("storage/storage.cpp.in")
    finders_source = templates.load("storage/storage_finders.cpp.in")
    finders = [_finders(t, header, finders_source) for t in catalogue.tables]
    by_name = {t.name: t for t in catalogue.tables}
    blocks = [_block(t) for t in catalogue.tables]
    slots = [{"stem": stem(o)} for o in catalogue.prefixed_tables + catalogue.views]
    stems = [b["stem"] for b in blocks] + [s["stem"] for s in slots]
    if len(set(stems)) != len(stems):
        raise StorageError("two row-class slots would have the same name")
    temporary = [_temporary_key(t) for t in catalogue.tables if "temp" in t.attributes]
    cascades = [_cascade(t, by_name) for t in catalogue.tables if "cascade" in t.attributes]
    for cascade in cascades:
        cascade["children"] = "".join(source.snippet("cascade_child", **c) for c in cascade["children"])
    unit = [_block(by_name[name]) for name in _unit_order(catalogue)]
    result_classes, procedure_methods = storage_declarations(catalogue)
    query_classes, query_finders = query_declarations(catalogue, templates)
    return {
        HEADER: header.frame(
            notice=GENERATED_NOTICE, rows_header=ALL_HEADER, table_count=len(blocks), slot_count=len(slots),
            table_classes=header.each("table_class", blocks),
            blocks=header.each("block", blocks), slots=header.each("slot", slots),
            temporary_keys=header.each("temporary_key", temporary), cascades=header.each("cascade", cascades),
            finders="".join(declarations for declarations, _ in finders), counters=header.each("counter", temporary),
            result_classes=result_classes, procedure_methods=procedure_methods, query_classes=query_classes,
            query_finders=query_finders),
        FINDERS_SOURCE: finders_source.frame(notice=GENERATED_NOTICE,
                                             definitions="".join(definitions for _, definitions in finders)),
        SOURCE: source.frame(
            notice=GENERATED_NOTICE,
            default_classes=source.each("default_class", blocks + slots),
            create_tables=source.each("create_table", blocks),
            free_tables=source.each("free_table", blocks),
            clear_tables=source.each("clear_table", blocks),
            unit_tables=source.each("unit_table", unit),
            working_lookups=source.each("working_lookup", blocks),
            snapshot_lookups=source.each("snapshot_lookup", blocks),
            temporary_lookups=source.each("temporary_lookup", temporary),
            temporary_keys=source.each("temporary_key", temporary),
            cascades=source.each("cascade", cascades)),
    }
