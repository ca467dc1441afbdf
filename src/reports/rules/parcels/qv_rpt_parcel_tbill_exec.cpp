/*
 * Drives the parcel data report and its mailing-label variant on top of the base parcel report.
 * The constructor registers the pipelines and keeps two parameter lists, a short one for counting
 * and a long one for the full run. Option words and dialog criteria then set the Do flags, and
 * label mode overrides several of them. SetParameters binds the main procedure, ExecuteProcedure
 * thins out duplicate label rows afterwards, and ExecuteSubProcedure links the per-parcel queries
 * that the flags ask for. Both of the last steps rely on flags set by AssignUnitProperties, so
 * that must come first.
 */
#include "reports/rules/parcels/qv_rpt_parcel_tbill_exec.h"

#include <stdexcept>

#include "ground/values/date_texts.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/report_filter_dialogs.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/report_run_state.h"
#include "reportframework/rules/report_utils.h"
#include "reportframework/rules/rtm_tables.h"
#include "reports/rules/names/duplicate_addresses.h"
#include "reports/rules/parcels/parcel_report_years.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"

namespace {

// Starts with a comma because it is appended to the base class's list. SetParameters binds these
// seven names one by one, so a name changed here has to change there too.
constexpr const char* ParcelDataParameters =
    ",:Force_Name_In,:CategoryList_Always_In, :CategoryList_IfDiff_In, :GetParcelNames_In, :ColumnToStartAt_In, "
    ":filter_printblankaddryn, :BeginTaxYear_In, :EndTaxYear_In";

// The pipelines of the per-parcel queries: component and user name.
const std::pair<const char*, const char*> ParcelDataPipelines[] = {
    {"ppIFTCFT", "IFTCFT"}, {"ppTIFA", "TIFA"}, {"ppTBILLSummary", "TBILLSummary"}, {"ppNameHistory", "Name History"}};

// Used twice: OverrideColumnSelectList makes sure these columns are selected, and ExecuteProcedure
// refuses to remove duplicates unless all five arrived.
const char* const DuplicateKeyColumns[] = {"ParcelNbr", "MailingAddress1", "MailingAddress2", "MailingAddress3",
                                    "MailingAddress4"};

// "T" and "TRUE" count in any case and with blanks around them; everything else, including "Y" and
// an empty text, is false.
bool LabelChoiceIsTrue(const std::string& text) {
  const std::string upper = UpperCase(Trim(text));
  return upper == "T" || upper == "TRUE";
}

// Names compare in any case: the select list may name a column in capitals.
void AppendColumnWhenMissing(std::string& list, const std::string& name) {
  // The test is a plain substring search over the whole list, so a name also counts as present
  // when it is part of a longer column name.
  if (UpperCase(list).find(UpperCase(name)) == std::string::npos) list += "," + name;
}

// A typed activity date as a bound value; no value when blank.
report::Value ActivityDateValue(const std::string& text) {
  if (Trim(text).empty()) return report::Value();
  TDateTime day = 0;
  // A text that does not parse stops the run with the typed text in the message, instead of being
  // treated like a blank date.
  if (!TryStrToDate(Trim(text), day)) throw std::invalid_argument("\"" + text + "\" is not a date");
  return report::Value::Date(day);
}

}  // namespace

// The base list is copied to CountParameterList before SetParameterList receives the longer one,
// so counting can go back to the short list later.
TVNSQVRptParcelTbillExec::TVNSQVRptParcelTbillExec(const std::string& fileName)
    : TVNSQVRptParcel(fileName), SalesRecordings(ReportDM->Tables->Add("SalesRecordings", &ReportDM->Pipeline("Parcels"))) {
  SetProcedureName("QV_RPT_PARCELDATA_EXEC");
  CountProcedureName = "JX_RPT_PARCEL_EXEC";
  CountParameterList = ParameterList;
  FullParameterList = ParameterList + ParcelDataParameters;
  SetParameterList(FullParameterList);
  ReportDM->Pipeline("Details").visible = true;
  SalesRecordings.SetSkipWhenNoRecords(false);
  SalesRecordings.SetVisible(false);
  ReportDM->Pipelines().addShared(SalesRecordings.Pipeline());
  // The four per-parcel pipelines start on this table with a single column, so they have a source
  // before a query is linked and also when a flag leaves them unlinked. They hold its address,
  // which is why it is a member and not a local.
  DetailPlaceholder.defineColumns({{"ParcelNbr", report::ColumnType::String, 25}});
  // Name History starts hidden, the other three visible; SetDoParcelContactHistory switches it.
  for (const auto& [component, user] : ParcelDataPipelines)
    ReportDM->Pipelines().add(component, user, &DetailPlaceholder).visible = std::string(user) != "Name History";
  CountSelect = "parcelcount";
  RecordFilters = true;
}

// A case-sensitive substring search, so the words are passed with their leading ampersand.
bool TVNSQVRptParcelTbillExec::HasOption(const char* word) const {
  return RefilterOptions.find(word) != std::string::npos;
}

// A missing word leaves the option as the caller set it; nothing is reset here.
void TVNSQVRptParcelTbillExec::AssignReportProperties(TTaxReportFilterOptions& options) {
  if (HasOption("&RETIREDONLY")) options.RetiredOnly = true;
  if (HasOption("&SHOWNBROFYEARS")) options.ShowNbrOfYears = true;
  if (HasOption("&HIDESKIPBLANK")) options.ShowSkipBlankAddr = false;
  if (HasOption("&HIDEROWCOL")) options.HideRowColumnPos = true;
  if (HasOption("&DOTBILLHIST")) options.ShowYearRange = true;
  // A split parcel: no default year, split dates and zero lines on, retired
  // classes not excluded.
  if (HasOption("&ASKISFORSPLITS") && AskIsForSplits()) {
    options.NoYearDefault = options.DefaultSplitDates = options.DefaultPrintZeroChecked = true;
    options.ExcludeRetiredClasses = false;
  }
}

// Keeps the flag and the pipeline's visibility in step. Setting DoContactHistory directly would
// link the query but leave its pipeline as it was.
void TVNSQVRptParcelTbillExec::SetDoParcelContactHistory(bool flag) {
  DoContactHistory = flag;
  ReportDM->Pipeline("Name History").visible = flag;
}

// The option words move their flags one way only, so a missing word leaves a flag as it stood,
// while StartingColumn and SkipDuplicates are reset on each call. Label mode comes last because it
// overrides what the words chose.
void TVNSQVRptParcelTbillExec::AssignUnitProperties(const TStringList& criteria) {
  TVNSQVRptParcel::AssignUnitProperties(criteria);
  if (HasOption("&SKIPPARCELDISTRICTS")) DoCodes = false;
  if (HasOption("&SKIPDDA")) DoCertificates = false;
  if (HasOption("&SKIPTIFA")) DoTIFA = false;
  if (HasOption("&SKIPTBILLSUM")) DoTBillSummary = false;
  if (HasOption("&DOALLNAMES")) DoAllNames = true;
  if (HasOption("&DOSALERECORDING")) DoSaleRecordings = true;
  if (HasOption("&DOTBILLHIST")) {
    DoTBillHistory = true;
    BeginTaxYear = criteria.Values("EDTBEGINTAXYEAR");
    EndTaxYear = criteria.Values("EDTENDTAXYEAR");
    // The history uses its own begin and end years, so the single report year is cleared.
    // SetParameters clears it again after the base call.
    TaxYearValue = 0;
  }
  if (HasOption("&MULTYEARS")) MultiYears = true;
  CategoryAlways = criteria.Values("Category_Always");
  CategoryIfDiff = criteria.Values("Category_IfDiff");
  StartingColumn = 0;
  SkipDuplicates = false;
  if (!MailingLabelMode) return;
  // Labels need none of the per-parcel detail, so these queries are not linked for them.
  DoCodes = DoCertificates = DoTIFA = DoTBillSummary = false;
  if (Trim(OrderBy).empty()) OrderBy = "ParcelNbr";
  // Keeps the names of one parcel together in category order. With no order chosen the result is
  // "ParcelNbr, CategoryOrder, LastName, FirstName, MiddleName".
  OrderBy += ", CategoryOrder, LastName, FirstName, MiddleName";
  StartingColumn = WholeNumberOr0(criteria.Values("StartingColumn"));
  SkipDuplicates = LabelChoiceIsTrue(criteria.Values("SKIPDUPS"));
  SkipBlankAddresses = LabelChoiceIsTrue(criteria.Values("SKIPBLANKADDR"));
}

// With DefaultsGiven set, the caller's ServerYear and DefaultTaxPeriod stand. Otherwise both are
// read afresh, and the year is 0 when there is no storage.
void TVNSQVRptParcelTbillExec::ReadDefaults() {
  if (DefaultsGiven) return;
  ServerYear = Storage() ? DecodeDate(Storage()->CurrentDate()).year : 0;
  DefaultTaxPeriod = TQvUserOptions().GetDefaultTaxPeriod();
}

// Reads ServerYear and DefaultTaxPeriod as they stand, so ReadDefaults has to run first;
// SetParameters and ExecuteSubProcedure both begin with it.
int TVNSQVRptParcelTbillExec::ReportYear() const {
  return ParcelReportYear(TaxYearValue, ServerYear, DefaultTaxPeriod);
}

// Follows MultiYears, unlike the range in SetParameters, which is worked out as if several years
// were wanted.
std::pair<int, int> TVNSQVRptParcelTbillExec::SummaryYears() const {
  return ParcelSummaryYears(ReportYear(), MultiYears, HasOption("&SHOWNBROFYEARS"),
                            ReportCriteria.Values("EDTNBROFYEARS"));
}

void TVNSQVRptParcelTbillExec::SetParameters() {
  ReadDefaults();
  // Passes true in place of MultiYears, so the main procedure's years do not depend on that flag.
  // They are taken before the history branch below clears TaxYearValue.
  const auto [beginYear, endYear] =
      ParcelSummaryYears(ReportYear(), true, HasOption("&SHOWNBROFYEARS"), ReportCriteria.Values("EDTNBROFYEARS"));
  // Sorting by mailing zip code needs the names, so they are switched on before the base call. "X"
  // is left alone because GetReportRecordCount sets it to keep names out of the count.
  if (LowerCase(OrderFields()).find("mailingzipcode") != std::string::npos && GetNames != "X") GetNames = "Y";
  TVNSQVRptParcel::SetParameters();
  // The history spans a range of years, so the single year and the tax-year part of the order are
  // dropped once the base has set its parameters.
  if (DoTBillHistory) {
    TaxYearValue = 0;
    OrderBy = OrderWithoutTaxYear(OrderBy);
  }
  // Binds a parameter when the current statement has it. The count list lacks these names, so the
  // same method serves both lists.
  auto set = [this](const char* name, auto apply) {
    if (ParamExists(name)) apply(qrySQL().ParamByName(name));
  };
  set("Force_Name_In", [](TReportParam& p) { p.SetString(TCustomSysOption().GetDefaultName().empty() ? "N" : "Y"); });
  set("CategoryList_Always_In", [this](TReportParam& p) { p.SetString(CategoryAlways); });
  set("CategoryList_IfDiff_In", [this](TReportParam& p) { p.SetString(CategoryIfDiff); });
  set("GetParcelNames_In", [this](TReportParam& p) { p.SetString(MailingLabelMode ? "Y" : "N"); });
  set("ColumnToStartAt_In", [this](TReportParam& p) { p.SetInteger(StartingColumn); });
  set("filter_printblankaddryn", [this](TReportParam& p) { p.SetString(SkipBlankAddresses ? "Y" : "N"); });
  set("BeginTaxYear_In", [beginYear](TReportParam& p) { p.SetInteger(beginYear); });
  set("EndTaxYear_In", [endYear](TReportParam& p) { p.SetInteger(endYear); });
  // This state is shared between reports and written on every call, so an ordinary run puts 0 back
  // after a label run that started further along the sheet.
  ReportRunState().StartingLabelOffset = StartingColumn;
}

// Counts with the short parameter list and with names switched off, then puts both back. The
// restore is done on the failure path as well; otherwise the next full run would keep the count's
// settings.
int TVNSQVRptParcelTbillExec::GetReportRecordCount() {
  const std::string names = GetNames;
  SetParameterList(CountParameterList);
  GetNames = "X";
  int count = 0;
  try {
    count = TVNSQVRptParcel::GetReportRecordCount();
  } catch (...) {
    SetParameterList(FullParameterList);
    GetNames = names;
    throw;
  }
  SetParameterList(FullParameterList);
  GetNames = names;
  return count;
}

void TVNSQVRptParcelTbillExec::OverrideColumnSelectList() {
  TVNSQVRptParcel::OverrideColumnSelectList();
  // "*" already brings every column, so there is nothing to add.
  if (ColumnSelectList != "*") {
    // ExecuteProcedure gives up on duplicates when one of these columns is missing, so a user's
    // own column choice must not leave them out.
    if (SkipDuplicates)
      for (const char* name : DuplicateKeyColumns) AppendColumnWhenMissing(ColumnSelectList, name);
    // Adds the same block for three prefixes. For "Owner" it is OwnerSortName, OwnerLabelLine1 to
    // OwnerLabelLine4, OwnerAddress1, the city pair, OwnerState and OwnerZipCode; "Addr" goes
    // without a SortName.
    if (DoAllNames) {
      for (const char* prefix : {"Owner", "Addr", "TBill"}) {
        const std::string p = prefix;
        if (p != "Addr") AppendColumnWhenMissing(ColumnSelectList, p + "SortName");
        for (const char* line : {"LabelLine1", "LabelLine2", "LabelLine3", "LabelLine4", "Address1"})
          AppendColumnWhenMissing(ColumnSelectList, p + line);
        // One test decides for both city columns, and they are appended directly. Going through
        // AppendColumnWhenMissing after CitySTZip was added would find "City" inside it and leave
        // the plain column out.
        if (UpperCase(ColumnSelectList).find(UpperCase(p + "City")) == std::string::npos) {
          if (p == "Owner")
            ColumnSelectList += "," + p + "CitySTZip," + p + "City";
          else
            ColumnSelectList += "," + p + "City," + p + "CitySTZip";
        }
        AppendColumnWhenMissing(ColumnSelectList, p + "State");
        AppendColumnWhenMissing(ColumnSelectList, p + "ZipCode");
      }
    }
  }
  // Comes last so that it replaces whatever list was built above.
  if (DoTBillHistory || DoSaleRecordings) ColumnSelectList = "*";
}

// Duplicates are removed from the fetched rows in memory, after the base has run the main
// procedure; design mode keeps the rows as they are.
void TVNSQVRptParcelTbillExec::ExecuteProcedure() {
  TVNSQVRptParcel::ExecuteProcedure();
  if (DesignMode || !SkipDuplicates) return;
  report::Table& rows = ReportDM->tblParcels();
  if (rows.size() == 0) return;
  // ParcelNbr must be there too, although only the four address columns are passed on for the
  // comparison.
  for (const char* name : DuplicateKeyColumns)
    if (rows.findColumn(name) < 0) return;
  // Removal needs the progress form and is skipped without one. A false answer marks the run as
  // not completed.
  if (ProgressForm &&
      !RemoveDuplicateRows(rows, {"MailingAddress1", "MailingAddress2", "MailingAddress3", "MailingAddress4"},
                           *ProgressForm))
    Completed = false;
}

// The descending order makes "first 2" pick the two latest base years. ReportYear is bound in
// ExecuteSubProcedure.
std::string TVNSQVRptParcelTbillExec::CertificatesSQL() const {
  return "Select first 2 * from qv_parceliftcft_forparcelnbr(:parcelnbr, 'N', :ReportYear) order by baseyear desc";
}

// The order decides which two rows survive: those with the lowest TifaCode.
std::string TVNSQVRptParcelTbillExec::TIFASQL() const {
  return "Select first 2 * from view_parceltifas where ParcelNbr = :ParcelNbr Order by TifaCode";
}

std::string TVNSQVRptParcelTbillExec::SummarySQL() const {
  return "select * from qv_rpt_parcel_taxsum_exec(:parcelnbr, 'y', :BeginYear, :EndYear)";
}

// The arguments are positional, with null for the filters not used here, so their number and order
// must stay as they are. The parcel number fills both the second and the third place.
std::string TVNSQVRptParcelTbillExec::NameHistorySQL() const {
  return "Select * from jx_rpt_parcelcontacthistory(null, :ParcelNbr, :ParcelNbr, null, null, null, null, null, null, "
         "null, null, null, null, null, null, :CategoryAlways, :CategoryIfDiff, null, :NameChangedFrom, "
         ":NameChangedTo)";
}

// The left joins keep a bill that has no delinquent record or receipt, and a bill with several
// receipts gives several rows, ordered by accounting date. The two procedures join on 1=1 because
// they already take the bill's own values as arguments.
std::string TVNSQVRptParcelTbillExec::TBillHistorySQL() const {
  std::string sql =
      "select * from taxbills t left join taxperiods tp on t.taxperiod = tp.taxperiod left join wgtaxbillbase wgtb on "
      "t.taxbillid = wgtb.taxbillid left join wgtaxbills wgb on wgtb.delinquentid = wgb.delinquentid left join "
      "VIEW_WGTAXRECEIPTS_JOINED wgr on wgb.delinquentid = wgr.delinquentid left join "
      "JX_TBILL_TOTALS_BYTAXBILLID(t.taxbillid) on 1=1 left join JX_TBILL_TAXUNITCONTROL(t.taxperiod, t.taxunit, "
      "t.villagecode) tuc on 1= 1 where t.ParcelNbr = :ParcelNbr ";
  // A bound that is blank or 0 is left out of the text, so "2019" with a blank end gives every
  // year from 2019 on. Once a bound is present, bills without a matching tax period drop out,
  // since their TaxYear is null.
  if (WholeNumberOr0(BeginTaxYear) != 0) sql += " and tp.TaxYear >= :BeginTaxYear ";
  if (WholeNumberOr0(EndTaxYear) != 0) sql += " and tp.TaxYear <= :EndTaxYear ";
  return sql + " order by tp.taxyear desc, tp.taxperiod desc, wgr.accountingdate ";
}

void TVNSQVRptParcelTbillExec::ExecuteSubProcedure() {
  ReadDefaults();
  // Codes, certificates and TIFA lines sit inside this branch, so turning the summary off with
  // &SKIPTBILLSUM drops them too, whatever their own flags say.
  if (DoTBillSummary) {
    const int year = ReportYear();
    if (DoCodes) ReportDM->LinkToParcels("Details", "Select * from qv_rpt_codes_union_exec (:ParcelNbr)");
    if (DoCertificates)
      ReportDM->LinkToParcels("IFTCFT", CertificatesSQL(), {{"ReportYear", report::Value::Integer(year)}});
    if (DoTIFA) ReportDM->LinkToParcels("TIFA", TIFASQL());
    const auto [beginYear, endYear] = SummaryYears();
    ReportDM->LinkToParcels("TBILLSummary", SummarySQL(),
                            {{"BeginYear", report::Value::Integer(beginYear)},
                             {"EndYear", report::Value::Integer(endYear)}});
  }
  if (DoContactHistory) {
    // The typed activity dates limit the history only when the chosen date types include "NAME";
    // otherwise both limits go in as null.
    const bool byNames = LastEditDateTypes.find("NAME") != std::string::npos;
    ReportDM->LinkToParcels("Name History", NameHistorySQL(),
                            {{"CategoryAlways", report::Value::Text(CategoryAlways)},
                             {"CategoryIfDiff", report::Value::Text(CategoryIfDiff)},
                             {"NameChangedFrom", byNames ? ActivityDateValue(LastEditDateLower) : report::Value()},
                             {"NameChangedTo", byNames ? ActivityDateValue(LastEditDateUpper) : report::Value()}});
  }
  // Feeds the same TBILLSummary pipeline as the summary above and is linked after it.
  if (DoTBillHistory) {
    report::QueryParams years;
    // These tests mirror the ones in TBillHistorySQL, so that a value is passed exactly when its
    // placeholder is in the statement.
    if (WholeNumberOr0(BeginTaxYear) != 0) years.push_back({"BeginTaxYear", report::Value::Integer(WholeNumberOr0(BeginTaxYear))});
    if (WholeNumberOr0(EndTaxYear) != 0) years.push_back({"EndTaxYear", report::Value::Integer(WholeNumberOr0(EndTaxYear))});
    ReportDM->LinkToParcels("TBILLSummary", TBillHistorySQL(), years);
  }
  if (DoSaleRecordings) SalesRecordings.SQLAdd("Select * from jx_rpt_salesrecordings_exec(:ParcelNbr)");
}
