/*
 * Runs the tax bill report on top of the tax summary report. Option words set flags and dialog
 * options in AssignReportProperties, AssignUnitProperties reads the accepted criteria, and
 * SetParameters binds the results. ExecuteProcedure loads the main rows and, when totals are
 * wanted, runs a second report whose tables take the place of the totals placeholders.
 * ExecuteSubProcedure then links details, receipts and, on request, delinquent lines to the rows.
 * Counting may borrow the summary procedure and a shorter parameter list, which must be swapped
 * back before the main run.
 */
#include "reports/rules/taxbills/qv_rpt_tax_bill_exec.h"

#include <algorithm>

#include "ground/values/date_texts.h"
#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "ground/values/regional_formats.h"
#include "reportframework/rules/report_run_support.h"
#include "reportframework/rules/template_scans.h"
#include "reportframework/rules/report_filter_dialogs.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/report_filters.h"
#include "reportframework/rules/report_utils.h"
#include "reportframework/rules/rtm_tables.h"
#include "reports/rules/taxperiod/qv_rpt_tax_bala_exec.h"
#include "reports/rules/taxperiod/qv_rpt_tax_stats_exec.h"

namespace {

// Begins with a comma because it is appended to the list inherited from the summary report.
constexpr const char* TaxBillParameters =
    ", :AdviceOnly, :PayoffDate1, :PayoffDate2, :PayoffDate3, :beginyear_in, :endyear_in, :DoDelinqOnly, "
    ":HistoricNamesYN, :AmountDueFilter, :ExcludeXNPHP, :IsPartialParcelNbr, :Param_User_ID ";

// A year typed in the dialog; 0 when none (or negative).
int TaxYearOr0(const std::string& text) { return std::max(0, WholeNumberOr0(text)); }

// The amount of an edit that may show "$" and thousands separators; 0 when
// it is no amount.
Currency AmountTextOr0(std::string text) {
  // "$1,250.50" is read as 1250.50.
  std::string digits;
  for (char c : Trim(text))
    if (c != '$' && c != ',') digits += c;
  return Currency::TryParse(digits).value_or(Currency());
}

const char* FlagYN(bool flag) { return flag ? "Y" : "N"; }

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again and the loop ends.
void ReplaceEvery(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

TVNSQVRptTaxBillExec::TVNSQVRptTaxBillExec(const std::string& fileName)
    : TVNSQVRptTaxSumExec(fileName),
      Receipts(ReportDM->Tables->Add("Receipts", &ReportDM->Pipeline("Parcels"))) {
  ReportDM->Pipelines().addShared(Receipts.Pipeline());
  SetProcedureName("QV_RPT_TAXBILL_EXEC");
  CountProcedureName = "QV_RPT_TAXBILL_EXEC";
  CountSelect = "count(*)";
  // The inherited list is kept apart before it is extended: GetReportRecordCount uses the short
  // one for the quick count and the full one for everything else.
  SummaryParameterList = ParameterList;
  FullParameterList = ParameterList + TaxBillParameters;
  SetParameterList(FullParameterList);
  TotalsPlaceholder.defineColumns({{"TaxYear", report::ColumnType::Integer, 0}});
  // The three totals pipelines exist from the start, hidden and bound to a one-column table, so
  // they can be found by name before any totals were run. AttachTotals binds them to real tables
  // later.
  for (const char* name : {"SubTotalsForBill", "SummaryTotalsForBill", "GrandTotalsForBill"}) {
    report::Pipeline& pipeline = ReportDM->Pipelines().add(std::string("ppDB") + name, name, &TotalsPlaceholder);
    pipeline.visible = false;
  }
  ReportDM->Pipeline("Details").visible = true;
}

TVNSQVRptTaxBillExec::~TVNSQVRptTaxBillExec() = default;

// Finds the word anywhere in the options, whatever their letter case, so the word passed in must
// be upper case. A longer option that contains the word counts as well.
bool TVNSQVRptTaxBillExec::HasOption(const char* word) const {
  return UpperCase(RefilterOptions).find(word) != std::string::npos;
}

// Looks at the loaded parcel rows, so the answer holds only after the main procedure has run.
bool TVNSQVRptTaxBillExec::HasColumn(const char* name) {
  return ReportDM->tblParcels().findColumn(name) >= 0;
}

void TVNSQVRptTaxBillExec::AssignReportProperties(TTaxReportFilterOptions& options) {
  options.ParamCriteria = &ParamCriteria;
  options.LoadViewCodesUnion = true;
  SkipFeeAdd = HasOption("SKIPFEEADD");
  // These options are only switched on here; without the word the caller's setting stands.
  if (HasOption("DEFAULTTOSUMMER")) options.DefaultToSummer = true;
  if (HasOption("USESETTLEMENT")) options.UseSettlement = true;
  if (HasOption("SHOWYEARFILTER")) options.ShowYearFilter = true;
  if (HasOption("DEFAULTBANKRUPCYNO")) options.DefaultBankruptcyNo = true;
  if (HasOption("SHOWBANKRUPCY")) options.ShowBankruptcy = true;
  if (HasOption("SHOWAMOUNTDUE")) options.ShowAmountDue = true;
  DoDetailByParcel = HasOption("DODETAILBYPARCEL");
  AllowSubParcel = HasOption("ALLOWSUBPARCEL");
  DoDelinqOnly = "B";
  DoSubTotals = DoStatSubTotals = DoTIFATotals = false;
  AmountDue = Currency();
  DoHistoricNames = HasOption("DOHISTORICNAMES");
  // At most one kind of totals remains on: TIFA totals win over statistics totals, and those over
  // plain subtotals. With DOSUBTOTALS and DOTIFATOTALS both given, only DoTIFATotals is true.
  if (HasOption("DOSUBTOTALS") || HasOption("DOSTATSUBTOTALS") || HasOption("DOTIFATOTALS")) {
    DoSubTotals = HasOption("DOSUBTOTALS");
    if (HasOption("DOSTATSUBTOTALS")) {
      DoSubTotals = false;
      DoStatSubTotals = true;
    }
    if (HasOption("DOTIFATOTALS")) {
      DoSubTotals = DoStatSubTotals = false;
      DoTIFATotals = true;
    }
    // Edit mode takes "B" without a question. Otherwise the user is asked only while no choice is
    // known, so a further run keeps the first answer.
    if (UpperCase(ReportMode) == "EDIT") TotalsChoice = "B";
    if (TotalsChoice.empty()) TotalsChoice = AskDetailTotalsBoth(GetReportCaption(TemplateFileName));
  }
  options.ShowExcludeXNPHP = true;
  if (HasOption("DEFAULTXNPHPTRUE")) options.DefaultExcludeXNPHP = true;
}

void TVNSQVRptTaxBillExec::AssignUnitProperties(const TStringList& criteria, const TTaxReportFilterOptions& options) {
  TVNSQVRptTaxSumExec::AssignUnitProperties(criteria, options);
  // Without parameter criteria the user ID is 0, which GetReportRecordCount treats as no user
  // filter.
  ParamUserID = options.ParamCriteria ? options.ParamCriteria->GetParam_User_ID() : 0;
  IsAdvice = HasOption("&ISADVICE");
  if (HasOption("&DODELINQDETAIL")) DoDelinqDetail = true;
  // A missing or negative year becomes 0, which DetailSQL and the count take as no limit on that
  // side.
  BeginYear = TaxYearOr0(criteria.Values("EDTBEGINTAXYEAR"));
  EndYear = TaxYearOr0(criteria.Values("EDTENDTAXYEAR"));
  AmountDue = AmountTextOr0(criteria.Values("EDTAMOUNTDUE"));
  // Read only when the dialog offers the check box; otherwise the field keeps its value.
  if (options.ShowExcludeXNPHP) ExcludeXNPHP = IsTrueCriterion(criteria.Values("CKBEXCLUDEXNPHP"));
}

// Counts through the summary procedure while no year, amount, sub-parcel or user filter is set.
// These filters travel in the added parameters, which the short list does not have, so a begin
// year of 2015 alone is enough to require the full procedure.
int TVNSQVRptTaxBillExec::GetReportRecordCount() {
  if (BeginYear == 0 && EndYear == 0 && AmountDue.IsZero() && !AllowSubParcel && ParamUserID == 0) {
    CountProcedureName = "JX_RPT_TAXSUM_EXEC";
    CountSelect = "taxbillcount";
    SetParameterList(SummaryParameterList);
    // Has to run after an exception too, or the main run would go on with the summary procedure's
    // short list.
    auto restore = [this] {
      SetParameterList(FullParameterList);
      CountProcedureName = "QV_RPT_TAXBILL_EXEC";
      CountSelect = "count(*)";
    };
    try {
      RecordCount = TVNSQVRptTaxSumExec::GetReportRecordCount();
    } catch (...) {
      restore();
      throw;
    }
    restore();
  } else {
    // Goes to the common base directly, with the bill procedure and the full list still in place.
    RecordCount = TVNSQVRptMainCommonExec::GetReportRecordCount();
  }
  return RecordCount;
}

void TVNSQVRptTaxBillExec::SetParameters() {
  // Set before the base call, so the base class already finds it while binding.
  TableXLates = "/parceldistricts=view_parcelcodes_union/";
  TVNSQVRptTaxSumExec::SetParameters();
  // The check for the parameter matters during the quick count, when the statement carries the
  // short list and the added parameters are absent.
  auto text = [this](const char* name, const std::string& value) {
    if (ParamExists(name)) qrySQL().ParamByName(name).SetString(value);
  };
  auto whole = [this](const char* name, int value) {
    if (ParamExists(name)) qrySQL().ParamByName(name).SetInteger(value);
  };
  // A blank date leaves its parameter alone. A text that is no date raises ETaxBillCriterion with
  // the parameter name and the text typed.
  auto date = [this](const char* name, const std::string& value) {
    if (!ParamExists(name) || Trim(value).empty()) return;
    TDateTime day = 0;
    if (!TryStrToDate(Trim(value), day))
      throw ETaxBillCriterion(std::string(name) + " is not a date: \"" + value + "\"");
    qrySQL().ParamByName(name).SetDate(day);
  };
  text("AdviceOnly", FlagYN(IsAdvice));
  std::string date1 = PayoffDate1, date2 = PayoffDate2, date3 = PayoffDate3;
  // The bill's payoffs are priced at the dates its delinquent detail uses.
  if (DoDelinqDetail) DelinquentPayoffDates(date1, date2, date3);
  date("PayoffDate1", date1);
  date("PayoffDate2", date2);
  date("PayoffDate3", date3);
  whole("BeginYear_In", BeginYear);
  whole("EndYear_In", EndYear);
  text("DoDelinqOnly", DoDelinqOnly);
  text("HistoricNamesYN", FlagYN(DoHistoricNames));
  if (ParamExists("AmountDueFilter")) qrySQL().ParamByName("AmountDueFilter").SetCurrency(AmountDue);
  text("ExcludeXNPHP", FlagYN(ExcludeXNPHP));
  whole("Param_User_ID", ParamUserID);
  // The rest applies only to sub-parcel searches: the parcel texts are bound as they stand, over
  // whatever the base call set. Empty numbers and blank masks are left out.
  if (!AllowSubParcel) return;
  text("IsPartialParcelNbr", "y");
  const std::string blank = Trim(BlankParcelNbr());
  if (!Trim(BeginParcelNbr).empty() && Trim(BeginParcelNbr) != blank) text("BeginParcelNbr_In", BeginParcelNbr);
  if (!Trim(EndParcelNbr).empty() && Trim(EndParcelNbr) != blank) text("EndParcelNbr_In", EndParcelNbr);
}

// Adds the columns the report relies on when a template's own list lacks them; TaxBillID, for one,
// feeds the detail and receipt statements. Each goes in front, so "ParcelNbr" becomes
// "propsortaddr, tbillsortname, ownernameline1, ownersortname, TaxBillID, ParcelNbr".
void TVNSQVRptTaxBillExec::OverrideColumnSelectList() {
  if (Trim(ColumnSelectList) == "*") return;
  for (const char* column : {"TaxBillID", "ownersortname", "ownernameline1", "tbillsortname", "propsortaddr"})
    if (UpperCase(ColumnSelectList).find(UpperCase(column)) == std::string::npos)
      ColumnSelectList = std::string(column) + ", " + ColumnSelectList;
}

void TVNSQVRptTaxBillExec::ExecuteProcedure() {
  // Goes back to the placeholder before each run, so totals of an earlier run are not shown again
  // if this one attaches none.
  for (const char* name : {"SubTotalsForBill", "SummaryTotalsForBill", "GrandTotalsForBill"}) {
    report::Pipeline& pipeline = ReportDM->Pipeline(name);
    pipeline.bind(&TotalsPlaceholder);
    pipeline.visible = TotalsChoice == "B";
  }
  // The order texts must be changed before the base call runs the query with them.
  UseOwnerNameLineOrder();
  TVNSQVRptTaxSumExec::ExecuteProcedure();
  if (!Trim(TIFACode).empty() && ReportFilters) ReportFilters->AddLineToFilter("TIFA District:", TIFACode);
  // "D" stands for detail alone, so no totals report is run.
  if (TotalsChoice == "D") return;
  if (DoSubTotals) AttachTotals(BalanceRun, BalanceRun ? BalanceRun->GrandTotalsTable : TotalsPlaceholder,
                                BalanceRun ? BalanceRun->SummaryTotalsTable : TotalsPlaceholder);
  if (DoStatSubTotals) AttachTotals(StatsRun, StatsRun ? StatsRun->GrandTotalsTable : TotalsPlaceholder,
                                    StatsRun ? StatsRun->SummaryTotalsTable : TotalsPlaceholder);
  if (DoTIFATotals) AttachTotals(TIFAStatsRun, TIFAStatsRun ? TIFAStatsRun->GrandTotalsTable : TotalsPlaceholder,
                                 TIFAStatsRun ? TIFAStatsRun->SummaryTotalsTable : TotalsPlaceholder);
}

// Swaps the column in all four order texts. The match is case-sensitive and finds only the
// lower-case spelling.
void TVNSQVRptTaxBillExec::UseOwnerNameLineOrder() {
  if (!HasOption("ORDERBYCOWNER")) return;
  for (std::string* order : {&OrderBy, &OrderBy1, &OrderBy2, &OrderBy3})
    ReplaceEvery(*order, "ownersortname", "ownernameline1");
}

// Creates the totals report on first use and keeps it for later runs. The pipelines point into
// that report's tables, so it must live as long as they are bound to it. Binding comes after the
// execution, when the tables are filled.
template <class Run>
void TVNSQVRptTaxBillExec::AttachTotals(std::unique_ptr<Run>& run, report::Table&, report::Table&) {
  if (!run) {
    run = std::make_unique<Run>(TemplateFileName);
    // The hook hands over the criteria each time the totals report is about to set its parameters,
    // so a kept report follows the current filter. Capturing this is sound because the totals
    // report belongs to this object.
    run->OnBeforeSetParameters = [this](TVNSQVRptMainCommonExec& sender) {
      CopyCriteriaInto(static_cast<TVNSQVRptTaxSumExec&>(sender));
    };
  }
  run->ExecuteAsSubReport();
  ReportDM->Pipeline("SubTotalsForBill").bind(&run->DM().tblParcels());
  ReportDM->Pipeline("GrandTotalsForBill").bind(&run->GrandTotalsTable);
  ReportDM->Pipeline("SummaryTotalsForBill").bind(&run->SummaryTotalsTable);
  for (const char* name : {"SubTotalsForBill", "SummaryTotalsForBill", "GrandTotalsForBill"})
    ReportDM->Pipeline(name).visible = true;
}

void TVNSQVRptTaxBillExec::CopyCriteriaInto(TVNSQVRptTaxSumExec& run) {
  run.RefilterOptions = RefilterOptions;
  run.AssignUnitProp(RunCriteria);
  if (FilterOptions) {
    // The qualified name calls the common base's version directly; the plain call after it picks
    // the run's own, so both sets of fields are filled.
    run.TVNSQVRptCommonExec1::AssignUnitProperties(RunCriteria, *FilterOptions);
    run.AssignUnitProperties(RunCriteria, *FilterOptions);
  }
}

// Builds one of two statements, by parcel or by bill. Either takes the captured value from the row
// if the column is there and a literal 0 if not, so the parcels must be loaded first.
std::string TVNSQVRptTaxBillExec::DetailSQL() const {
  const bool captured = const_cast<TVNSQVRptTaxBillExec*>(this)->HasColumn("capturedtaxable");
  const std::string skipFee = "AuthorityCode <> 'FEEADD'";
  if (DoDetailByParcel) {
    std::string sql = std::string("Select * from QV_RPT_TBILLDETAIL_BYPRCL_EXEC(:ParcelNbr, ") +
                      (captured ? ":capturedtaxable" : "0") + ", 0)";
    std::string conditions;
    // Puts " and " only between conditions. Years 2010 and 2012 give a condition for TaxYear from
    // 2010 on, joined to one up to 2012; with no condition at all the where clause is left out.
    auto add = [&conditions](const std::string& condition) {
      conditions += (conditions.empty() ? "" : " and ") + condition;
    };
    if (BeginYear != 0) add(" TaxYear >= " + std::to_string(BeginYear));
    if (EndYear != 0) add(" TaxYear <= " + std::to_string(EndYear));
    if (SkipFeeAdd) add(skipFee);
    if (!conditions.empty()) sql += " where " + conditions;
    return sql + " order by TaxYear, uitaxcode";
  }
  // The LANDBANK option changes only which column of the row supplies the captured value.
  const char* column = HasOption("LANDBANK") ? "capturedtaxable_forland" : "capturedtaxable";
  const bool has = const_cast<TVNSQVRptTaxBillExec*>(this)->HasColumn(column);
  std::string sql = std::string("Select * from QV_RPT_TAXBILL_DETAIL_EXEC(:TaxBillID, ") +
                    (has ? std::string(":") + column : std::string("0")) + ")";
  if (SkipFeeAdd) sql += " where " + skipFee;
  return sql;
}

// Starts from the trimmed dates of the dialog. If even one is blank, all three go by reference to
// GetPayoffDateInitialStates, which may change them; three filled dates are used as they are.
void TVNSQVRptTaxBillExec::DelinquentPayoffDates(std::string& date1, std::string& date2, std::string& date3) const {
  date1 = Trim(PayoffDate1);
  date2 = Trim(PayoffDate2);
  date3 = Trim(PayoffDate3);
  if (date1.empty() || date2.empty() || date3.empty()) GetPayoffDateInitialStates(date1, date2, date3);
}

std::string TVNSQVRptTaxBillExec::DelinquentSQL() const {
  return "Select * from jx_taxpay_payoffbyyear_exec(:TaxBillID, :PayoffAsOf1, :PayoffAsOf2, :PayoffAsOf3, " +
         std::to_string(BeginYear) + ", " + std::to_string(EndYear) + ", 'N')";
}

void TVNSQVRptTaxBillExec::ExecuteSubProcedure() {
  // Nothing is linked when the count was 0 or no rows were loaded. RecordCount comes from
  // GetReportRecordCount, which therefore has to run first.
  if (RecordCount == 0 || ReportDM->tblParcels().size() == 0) return;
  ReportDM->LinkToParcels("Details", DetailSQL());
  Receipts.SQLAdd("Select * from View_JXTaxreceipts_Joined WHERE TAXBILLID = :TaxBillID order by AccountingDate, "
                  "UIReceiptNbr");
  if (DoDelinqDetail) ReportDM->LinkToParcels("DelInq", DelinquentSQL());
}

void TVNSQVRptTaxBillExec::AddRangesData() {
  TVNSQVRptTaxSumExec::AddRangesData();
  // Only completes the header row the base call wrote; without one there is nothing to edit.
  if (RangesTable.size() == 0) return;
  report::RowRef row = RangesTable.edit(0);
  // The template can read the totals choice here, but only in a run that has some kind of totals
  // switched on.
  if (DoSubTotals || DoStatSubTotals || DoTIFATotals) row.set("OtherData1", report::Value::Text(TotalsChoice));
  row.set("TIFACode", report::Value::Text(TIFACode.substr(0, 10)));
  row.set("BeginYear", report::Value::Integer(BeginYear));
  row.set("EndYear", report::Value::Integer(EndYear));
  row.post();
  RangesTable.first();
}

// Needs both years: a begin year of 2015 without an end year gives an empty text, though the query
// is still limited by it.
std::string TVNSQVRptTaxBillExec::GetTaxYearRange() const {
  if (!FilterOptions || !FilterOptions->ShowYearRange || BeginYear == 0 || EndYear == 0) return {};
  return TQorReportFilters::GetRange(std::to_string(BeginYear), std::to_string(EndYear));
}

std::string TVNSQVRptTaxBillExec::GetAmountDue() const {
  return AmountDue > Currency() ? FormatCurrencyText(AmountDue, 2) : std::string();
}

// Both entries are added even when their text is empty, so the names are present in each run.
IPublishedProperties::TPropertyTexts TVNSQVRptTaxBillExec::PublishedProperties() const {
  TPropertyTexts texts = TVNSQVRptTaxSumExec::PublishedProperties();
  texts.emplace_back("TaxYear_Range", GetTaxYearRange());
  texts.emplace_back("Amount_Due_Less_Than", GetAmountDue());
  return texts;
}
