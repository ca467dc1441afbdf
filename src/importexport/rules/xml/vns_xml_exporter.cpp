/*
 * Builds an XML document of one tax period's property tax data, or an XML Schema of it, and saves
 * it. DoExport calls BuildDocument, which makes the pump, then the root, the configuration groups
 * and one taxunit element per tax unit. Parcel data is read as a merge: the parcels query and the
 * queries beside it are all sorted by parcel number, and WriteTaxunit takes from each the rows
 * that match the current parcel. Output creates these queries and binds the parameters they share.
 * A cancel makes WriteTaxunit return false, which reaches DoExport before anything is saved.
 */
#include "importexport/rules/xml/vns_xml_exporter.h"

#include "foundation/services/files/file_names.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/logging/trace.h"
#include "importexport/rules/xml/xml_pump.h"
#include "importexport/rules/xml/xml_query_output.h"
#include "ground/db/statement.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"

namespace {

using Names = std::vector<std::string>;

// One data set read alongside the parcels: its rows in parcel order, each
// matched to its parcel by parcelnbr.
struct TParcelDetailSet {
  // WriteTaxunit skips the set unless DataSets contains this target. Sets may share one:
  // districts, tifas, certificates and levyexemptions all come with itParcels.
  TVNSImportTarget Target;
  // The element around a parcel's rows. GroupAlways decides whether WriteTaxunit creates it or
  // names it to the output as the enclosing element.
  const char* Group;
  const char* Row;
  const char* IdField;
  // Has to end in "where " or "and " and to call the parcels table p, because ParcelFilter's text
  // is appended as it stands and names p.taxunit.
  const char* Select;  // followed by the parcel filter
  // Has to begin with the parcel number, since the rows are consumed in step with parcels sorted
  // by p.parcelnbr.
  const char* OrderBy;
  // Columns kept out of the file. Each set lists parcelnbr, as its rows already stand inside their
  // parcel, but the query must still select it for the matching.
  Names Except;
  bool GroupAlways;  // the group is written for every parcel, empty when nothing matches
  bool SkipBlanks;
};

// Built once and not changed afterwards, so the pointers WriteTaxunit keeps to its entries stay
// valid. Legals and values take a parcel's latest asofdate: of rows dated 2001 and 2005 the 2005
// one is written, and two rows that share the latest date are both written. For values the latest
// date is sought within the tax year, so a newer row of another year does not hide it.
const std::vector<TParcelDetailSet>& ParcelDetailSets() {
  static const std::vector<TParcelDetailSet> sets = {
      {TVNSImportTarget::itNames, "contacts", "contact", "contactid",
       "select p.parcelnbr, pc.categorycode as category, c.contactid, c.title, c.firstname, c.middlename, c.lastname,"
       " c.suffix, c.nameline2, c.nameline3, c.streetnumber, c.fractional, c.streetdirection, c.streetname,"
       " c.streettype, c.quadrant, c.suiteunit, c.city, c.state, c.zipcode, c.pobox, c.country, c.phonenumber,"
       " c.faxnumber, c.email, c.autoformatnameyn, c.autoformataddressyn, c.issecureyn, c.asofdate"
       " from parcels p join parcelcontacts pc on p.parcelnbr = pc.parcelnbr"
       " join qv_contacts c on pc.contactid = c.contactid where ",
       "p.parcelnbr, pc.categorycode, c.contactid", {"parcelnbr"}, true, true},
      {TVNSImportTarget::itLegals, "propertydescriptions", "description", "",
       "select pl.parcelnbr, pl.asofdate, pl.text from parcels p join parcellegals pl on p.parcelnbr = pl.parcelnbr"
       " where pl.asofdate = (select max(pl2.asofdate) from parcellegals pl2 where pl2.parcelnbr = pl.parcelnbr)"
       " and ",
       "pl.parcelnbr", {"parcelnbr"}, true, false},
      {TVNSImportTarget::itValues, "values", "value", "",
       "select pv.* from parcels p join parcelvalues pv on p.parcelnbr = pv.parcelnbr where pv.taxyear = :YEAR"
       " and pv.asofdate = (select max(pv2.asofdate) from parcelvalues pv2 where pv2.parcelnbr = p.parcelnbr"
       " and pv2.taxyear = :YEAR) and ",
       "pv.parcelnbr", {"parcelnbr", "lasteditdate", "lastedituser"}, true, false},
      {TVNSImportTarget::itParcels, "districts", "district", "",
       "select d.* from parcels p join parceldistricts d on d.parcelnbr = p.parcelnbr where ", "d.parcelnbr",
       {"parcelnbr"}, false, false},
      {TVNSImportTarget::itParcels, "tifas", "tifa", "",
       "select t.* from parcels p join parceltifas t on t.parcelnbr = p.parcelnbr where ", "t.parcelnbr",
       {"parcelnbr"}, false, false},
      {TVNSImportTarget::itParcels, "certificates", "iftcft", "",
       "select i.* from parcels p join parceliftcfts i on i.parcelnbr = p.parcelnbr where ", "i.parcelnbr, i.recordid",
       {"parcelnbr", "recordid", "lasteditdate", "lastedituser"}, false, false},
      {TVNSImportTarget::itParcels, "levyexemptions", "levyexemption", "",
       "select x.* from parcels p join parcellevyxs x on x.parcelnbr = p.parcelnbr where ",
       "x.parcelnbr, x.levyxcode", {"parcelnbr", "recordid", "lasteditdate", "lastedituser"}, false, false},
      {TVNSImportTarget::itRecordings, "recordings", "recording", "recordingid",
       "select pr.parcelnbr, r.* from parcels p join parcelrecordings pr on pr.parcelnbr = p.parcelnbr"
       " join recordings r on pr.recordingid = r.recordingid where ",
       "pr.parcelnbr, r.recordingid", {"parcelnbr"}, false, false},
  };
  return sets;
}

// Applies when the parcels set is asked for; otherwise WriteTaxunit writes the parcel number
// alone.
const Names& ParcelLeftOut() {
  static const Names names = {"ownersortname", "propsortaddr", "lastedituser", "lasteditdate", "issecureyn",
                              "tbillsortname"};
  return names;
}

// periodtaxyear and periodtaxyeardsc are the period's year, kept on the bill
// by triggers for the bill lists' index; the file gives the period.
const Names& BillLeftOut() {
  static const Names names = {"parcelnbr",        "taxbillid",     "ownersortname",          "propsortaddr",
                              "tbillzipcode",     "tbillsortname", "ownerhistoriccontactid", "tbillhistoriccontactid",
                              "lasteditdate",     "lastedituser",  "ownercontactid",         "tbillcontactid",
                              "basepioverrideyn", "jxbillingtype", "periodtaxyear",          "periodtaxyeardsc"};
  return names;
}

// The parcel and bill keys are given by where the detail stands in the file. taxid stays out too,
// while the uitaxcode that the detail query adds is written.
const Names& DetailLeftOut() {
  static const Names names = {"parcelnbr", "taxbillid", "taxbilldetailid", "taxid", "taxperiod", "lasteditdate",
                              "lastedituser"};
  return names;
}

// The code tables of "systemconfiguration", in file order.
struct TCodeTable {
  const char* Group;
  const char* Row;
  // Either a table or view name or a full select. The two selects list just the codes that the
  // period's taxes use, through :PERIOD, which Output binds.
  const char* Query;
  // Passed to Output as the sort order, not as the id field.
  const char* Key;
};

constexpr TCodeTable CodeTables[] = {
    {"taxrolltypes", "taxrolltype", "taxrolltypes", "taxrollcode"},
    {"propertytypes", "propertytype", "view_propertytypes", "propertytype"},
    {"classes", "class", "classes", "propertyclass"},
    {"taxauthorities", "taxauthority",
     "select * from view_taxauthorities where authoritycode in (select authoritycode from taxes where taxperiod = :PERIOD)",
     "authoritycode"},
    {"taxesdisburseto", "disbursee",
     "select * from taxesdisburseto where disburseto in (select disburseto from taxes where taxperiod = :PERIOD)",
     "disburseto"},
    {"taxesdiscounts", "taxesdiscount", "taxesdiscounts", "discountcode"},
    {"taxbillmessagetypes", "taxbillmessagetype", "view_taxbillmessagetypes", "messagetype"},
    {"recordingtypes", "recordingtype", "view_recordingtypes", "instrumentcode"},
    {"tifas", "tifa", "tifas", "tifacode"},
    {"levyexemptions", "levyexemption", "levyxcodes", "levyxcode"},
};

// Lets Output offer its values to any statement: a name the statement does not contain gives a
// null Param and is passed over.
void BindIfUsed(db::Statement& query, const char* name, const std::string& value) {
  if (db::Param* param = query.FindParam(name)) param->SetString(value);
}

}  // namespace

TVNSXMLExporter::TVNSXMLExporter() = default;
// Defined here because the header only declares TQORIbxXMLPump, and the unique_ptr needs the
// complete type to delete it.
TVNSXMLExporter::~TVNSXMLExporter() = default;

TVNSImportTargets TVNSXMLExporter::AllDataSets() {
  using T = TVNSImportTarget;
  return {T::itParcels, T::itBills,         T::itNames,   T::itLegals,      T::itValues,
          T::itBillDetails, T::itNotes,     T::itRecordings, T::itSysConfig, T::itTaxrollConfig,
          T::itStreets, T::itTentValues,    T::itAddrs};
}

// Database has to be set beforehand, as BuildDocument dereferences it. The folder is made after
// the document is complete, so a cancelled run creates neither folder nor file.
bool TVNSXMLExporter::DoExport() {
  Trace("xml start");
  TXmlDocument document;
  if (!BuildDocument(document)) return false;
  const std::string folder = ExtractFilePath(FileName);
  // A bare file name has an empty path, and then there is no folder to make.
  if (!folder.empty()) ForceDirectories(folder);
  document.SaveToFile(FileName);
  Trace("xml stop");
  return true;
}

bool TVNSXMLExporter::BuildDocument(TXmlDocument& document) {
  // A new pump for each run, so nothing set on an earlier one carries over. It has to exist before
  // CreateRoot, whose schema branch uses it, and before the first call of Output.
  pump_ = std::make_unique<TQORIbxXMLPump>(*Database);
  pump_->SetSchemaOutput(SchemaOutput);
  pump_->SetOnElementProcessed([this](TXmlNode parcel) {
    if (OnXMLProgress) OnXMLProgress(parcel);
  });
  const TXmlNode root = CreateRoot(document);
  if (DataSets.Contains(TVNSImportTarget::itSysConfig)) WriteSystemConfiguration(root);
  if (DataSets.Contains(TVNSImportTarget::itTaxrollConfig)) WriteTaxrollConfiguration(root);
  // The two configuration sets do not depend on parcels. With them taken out, an export of
  // configuration alone leaves the tax units out instead of writing bare parcel numbers.
  TVNSImportTargets parcelSets = DataSets;
  parcelSets.Exclude({TVNSImportTarget::itSysConfig, TVNSImportTarget::itTaxrollConfig});
  if (!parcelSets.Empty()) {
    // A village without parcels gives an empty list: no taxunit is written and the export still
    // succeeds.
    for (const std::string& unit : ExportedUnits())
      if (!WriteTaxunit(root, unit)) return false;
  }
  return true;
}

TXmlNode TVNSXMLExporter::CreateRoot(TXmlDocument& document) {
  // The node returned here is the vnsdata declaration below xs:schema, not the document's root, so
  // the writers attach to it just as they attach to the vnsdata element of a data file.
  if (SchemaOutput) {
    TXmlNode schema = document.CreateRoot("xs:schema");
    schema.SetAttribute("xmlns:xs", "http://www.w3.org/2001/XMLSchema");
    schema.SetAttribute("xml:lang", "en");
    schema.SetAttribute("targetNamespace", VnsDataNamespace);
    schema.SetAttribute("elementFormDefault", "qualified");
    return pump_->NewComplexNode(schema, "vnsdata", false, 1, 1, "Property tax data");
  }
  TXmlNode root = document.CreateRoot("vnsdata");
  root.SetAttribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
  // The attribute holds a pair: the namespace, a space, then the address of its schema.
  root.SetAttribute("xsi:schemaLocation", std::string(VnsDataNamespace) + " " + VnsDataSchemaLocation);
  root.SetAttribute("xmlns", VnsDataNamespace);
  return root;
}

// Parameters outside the names bound here, such as TAXID and RECORDID, are left to the caller, who
// has to bind them before fetching the first row.
std::unique_ptr<TQORXMLQueryOutput> TVNSXMLExporter::Output(TXmlNode parent, const std::string& rowName,
                                                            const std::string& idField, const std::string& orderBy,
                                                            const std::string& sql, const std::string& unit) {
  auto output = pump_->GetXMLQueryOutput(parent, rowName, idField, orderBy, sql);
  db::Statement& query = output->Query();
  BindIfUsed(query, "PERIOD", Taxperiod);
  BindIfUsed(query, "UNIT", unit);
  BindIfUsed(query, "VILLAGE", TaxUnitVillage.GetVillagecode());
  BindIfUsed(query, "CODE", TaxUnitVillage.GetCode());
  if (db::Param* year = query.FindParam("YEAR")) year->SetInt32(TaxPeriodToYear(Taxperiod));
  // MaintenanceRange puts :STARTDATE and :ENDNEXTDAY into the SQL only for a date that is not
  // NullDate, so an open bound has no parameter to fill.
  if (db::Param* start = query.FindParam("STARTDATE")) start->SetDate(StartDate);
  // The day after the end date: the end date counts its whole day.
  if (db::Param* end = query.FindParam("ENDNEXTDAY")) end->SetDate(EndDate + 1);
  return output;
}

void TVNSXMLExporter::WriteSystemConfiguration(TXmlNode root) {
  const TXmlNode configuration = pump_->NewGroupNode(root, "systemconfiguration");
  for (const TCodeTable& table : CodeTables) {
    // The group node is made before any row is read, so a code table without rows still leaves its
    // empty group.
    const auto output = Output(pump_->NewGroupNode(configuration, table.Group), table.Row, "", table.Key,
                               table.Query);
    while (output->GetRow()) output->OutputFieldsExcept({});
  }
}

void TVNSXMLExporter::WriteTaxrollConfiguration(TXmlNode root) {
  // Taxes and tax rolls are nested in the period's row element, so a period that view_taxperiods
  // does not return gives neither.
  const auto periods = Output(root, "taxperiod", "", "", "select * from view_taxperiods where taxperiod = :PERIOD");
  while (periods->GetRow()) {
    periods->OutputFieldsExcept({});
    WriteTaxes(periods->RowNode());
    WriteTaxrolls(periods->RowNode());
  }
}

void TVNSXMLExporter::WriteTaxes(TXmlNode taxperiod) {
  const auto taxes = Output(taxperiod, "tax", "taxid", "taxid", "select * from view_taxes where taxperiod = :PERIOD");
  taxes->SetEnclosingElementName("taxes");
  while (taxes->GetRow()) {
    taxes->OutputFieldsExcept({"taxperiod"});
    // The scope and range queries are created anew for each tax and bound to its id, which has to
    // be read while the taxes query stands on that row.
    const int32_t taxID = taxes->Query().FieldByName("taxid").AsInteger();
    const auto scopes = Output(taxes->RowNode(), "scope", "recordid", "category",
                               "select recordid, category, districtcode, includeorexclude from qv_taxesdistricts"
                               " where taxid = :TAXID");
    scopes->Query().ParamByName("TAXID").SetInt32(taxID);
    scopes->SetEnclosingElementName("scopes");
    while (scopes->GetRow()) scopes->OutputFieldsExcept({"taxid"});
    const auto ranges = Output(taxes->RowNode(), "range", "recordid", "recordid",
                               "select * from qv_taxesparcelranges where taxid = :TAXID");
    ranges->Query().ParamByName("TAXID").SetInt32(taxID);
    ranges->SetEnclosingElementName("ranges");
    while (ranges->GetRow()) ranges->OutputFieldsExcept({"taxid"});
  }
}

void TVNSXMLExporter::WriteTaxrolls(TXmlNode taxperiod) {
  // A column name cannot be a bound parameter, so TaxUnitVillage's column is joined into the text
  // while its code is bound as :CODE.
  const auto taxrolls = Output(taxperiod, "taxroll", "recordid", "recordid",
                               "select * from taxunitcontrol where taxperiod = :PERIOD and " +
                                   TaxUnitVillage.GetColumnName() + " = :CODE");
  taxrolls->SetEnclosingElementName("taxrolls");
  while (taxrolls->GetRow()) {
    taxrolls->OutputFieldsExcept({"taxperiod", "adminfeetaxid"});
    const auto messages = Output(taxrolls->RowNode(), "message", "", "messagetype",
                                 "select messagetype, text from view_taxes_taxbillmessage where recordid = :RECORDID");
    messages->Query().ParamByName("RECORDID").SetInt32(taxrolls->Query().FieldByName("recordid").AsInteger());
    messages->SetEnclosingElementName("messages");
    while (messages->GetRow()) messages->OutputFieldsExcept({});
  }
}

std::vector<std::string> TVNSXMLExporter::ExportedUnits() {
  // A plain tax unit is the whole list. A village can lie in several tax units, so these are
  // collected from its parcels, and parcels without a unit are passed over.
  if (!TaxUnitVillage.GetIsVillage()) return {TaxUnitVillage.GetCode()};
  std::vector<std::string> units;
  db::Statement query(*Database,
                      "select distinct taxunit from parcels where villagecode = :VILLAGE and taxunit is not null"
                      " order by taxunit");
  query.ParamByName("VILLAGE").SetString(TaxUnitVillage.GetVillagecode());
  for (query.Execute(); !query.Eof(); query.Next()) units.push_back(query.Fields(0).AsString());
  query.Close();
  // One unit is enough to describe the structure; more would repeat the taxunit declaration in the
  // schema.
  if (SchemaOutput && units.size() > 1) units.resize(1);
  return units;
}

// For a village both columns are tested, because the unit alone would bring in its parcels outside
// the village.
std::string TVNSXMLExporter::ParcelFilter() const {
  return TaxUnitVillage.GetIsVillage() ? "p.taxunit = :UNIT and p.villagecode = :VILLAGE" : "p.taxunit = :UNIT";
}

// Gives the condition for a parcel's contact link (pc) or the contact itself (c) having been
// edited within the range. With both dates set, the pc half reads ((pc.lasteditdate >= :STARTDATE)
// and (pc.lasteditdate < :ENDNEXTDAY)); with one date, just that comparison remains.
std::string TVNSXMLExporter::MaintenanceRange() const {
  const auto range = [this](const std::string& column) {
    std::string condition;
    if (StartDate != NullDate) condition = "(" + column + " >= :STARTDATE)";
    if (EndDate != NullDate)
      condition += (condition.empty() ? "" : " and ") + std::string("(") + column + " < :ENDNEXTDAY)";
    return "(" + condition + ")";
  };
  // Empty text tells WriteTaxunit to add no condition. Without this return the lambda would yield
  // "()", which is not valid SQL.
  if (StartDate == NullDate && EndDate == NullDate) return {};
  return "(" + range("pc.lasteditdate") + " or " + range("c.lasteditdate") + ")";
}

// Creates all queries of the unit once, before the parcel loop, then moves them forward together.
// Each of them therefore has to sort by parcel number first.
bool TVNSXMLExporter::WriteTaxunit(TXmlNode root, const std::string& unit) {
  const auto taxunits = Output(root, "taxunit", "", "", "select * from taxunits where taxunit = :UNIT", unit);
  TXmlNode taxunit;
  if (taxunits->GetRow()) {
    taxunits->OutputFieldsExcept({});
    taxunit = taxunits->RowNode();
  } else {
    // A unit that has parcels but no row in taxunits still gets its element, holding the code
    // alone, so the parcels have a parent.
    taxunit = root.AddChild("taxunit");
    taxunit.AddChild("taxunit", unit);
  }
  const std::string filter = ParcelFilter();
  const std::string range = MaintenanceRange();
  std::string parcelSql = "select p.* from parcels p where " + filter;
  // "exists" keeps a parcel to one row however many of its contacts match, where a join would
  // repeat it. The left join lets an edited link count even when qv_contacts has no such contact.
  // The queries below use the plain filter, so they also read rows of parcels that the range
  // leaves out.
  if (!range.empty()) {
    parcelSql += " and exists (select 1 from parcelcontacts pc left join qv_contacts c on pc.contactid = c.contactid"
                 " where pc.parcelnbr = p.parcelnbr and " + range + ")";
  }
  const auto parcels = Output(taxunit, "parcel", "", "p.parcelnbr", parcelSql, unit);
  parcels->SetEnclosingElementName("parcels");
  parcels->SetReportProgress(true);

  std::vector<std::pair<const TParcelDetailSet*, std::unique_ptr<TQORXMLQueryOutput>>> details;
  for (const TParcelDetailSet& set : ParcelDetailSets()) {
    if (!DataSets.Contains(set.Target)) continue;
    auto output = Output(taxunit, set.Row, set.IdField, set.OrderBy, set.Select + filter, unit);
    output->SetMatchField("parcelnbr");
    output->SetSkipBlankValues(set.SkipBlanks);
    if (!set.GroupAlways) output->SetEnclosingElementName(set.Group);
    details.emplace_back(&set, std::move(output));
  }
  // Details are written inside a bill, so asking for details alone brings the bills too.
  const bool withBills =
      DataSets.Contains(TVNSImportTarget::itBills) || DataSets.Contains(TVNSImportTarget::itBillDetails);
  std::unique_ptr<TQORXMLQueryOutput> bills;
  std::unique_ptr<TQORXMLQueryOutput> billDetails;
  if (withBills) {
    bills = Output(taxunit, "bill", "", "tb.parcelnbr, tb.taxbillid",
                   "select tb.* from parcels p join taxbills tb on p.parcelnbr = tb.parcelnbr"
                   " where tb.taxperiod = :PERIOD and " + filter,
                   unit);
    bills->SetMatchField("parcelnbr");
    bills->SetSkipBlankValues(true);
    bills->SetEnclosingElementName("bills");
  }
  if (DataSets.Contains(TVNSImportTarget::itBillDetails)) {
    // RemapSQL becomes part of the statement, so it has to be a valid expression over the query's
    // columns; the parentheses keep it one operand of the else branch. The FEE test comes first: a
    // code such as "fee12" is written as FEE whatever the remap says. The left join on taxes keeps
    // details whose tax is not found; without a remap their uitaxcode is null.
    const std::string levyCode = RemapSQL.empty() ? "t.uitaxcode" : "(" + RemapSQL + ")";
    billDetails = Output(taxunit, "detail", "", "tb.parcelnbr, d.taxbilldetailid",
                         "select case when upper(t.uitaxcode) like 'FEE%' then 'FEE' else " + levyCode +
                             " end as uitaxcode, d.* from parcels p join taxbills tb on p.parcelnbr = tb.parcelnbr"
                             " join taxbilldetails d on d.taxbillid = tb.taxbillid"
                             " left join taxes t on d.taxid = t.taxid where tb.taxperiod = :PERIOD and " +
                             filter,
                         unit);
    billDetails->SetMatchField("parcelnbr");
    billDetails->SetSkipBlankValues(true);
    billDetails->SetEnclosingElementName("details");
  }

  while (parcels->GetRow()) {
    // Tested once per parcel, so a parcel already begun is finished. The OnXMLProgress handler may
    // set the flag.
    if (CancelProcess) return false;
    const TXmlNode parcel = parcels->RowNode();
    if (DataSets.Contains(TVNSImportTarget::itParcels)) {
      parcels->OutputFieldsExcept(ParcelLeftOut());
    } else {
      // The number is written even when parcel data is not asked for, as it identifies the parcel
      // that the nested rows belong to.
      parcels->OutputFields({"parcelnbr"});
    }
    // Schema output matches on an empty number instead of reading one from the parcels query.
    const std::string parcelNbr = SchemaOutput ? std::string() : parcels->Query().FieldByName("parcelnbr").AsString();
    for (auto& [set, output] : details) {
      // With GroupAlways the group is created before looking for rows, so it appears even when
      // none match. Otherwise the rows hang on the parcel and the output has the enclosing
      // element's name.
      output->SetParentNode(set->GroupAlways ? pump_->NewGroupNode(parcel, set->Group) : parcel);
      while (output->GetRowEx(parcelNbr)) output->OutputFieldsExcept(set->Except);
    }
    // Without bills there are no bill details either, since asking for details also creates the
    // bills query.
    if (!bills) continue;
    bills->SetParentNode(parcel);
    while (bills->GetRowEx(parcelNbr)) {
      bills->OutputFieldsExcept(BillLeftOut());
      if (!billDetails) continue;
      billDetails->SetParentNode(bills->RowNode());
      while (billDetails->GetRowEx(parcelNbr)) billDetails->OutputFieldsExcept(DetailLeftOut());
    }
  }
  return true;
}
