/*
 * Carries a denial bills report from its filter dialog to its finished tables. TakeDenialOptions
 * and ShowFilterForm prepare the dialog's input, AssignUnitProps copies the chosen criteria into
 * members, and SetParameters turns those into procedure parameters. ExecuteProcedure then runs the
 * base report, fills the totals and may remove duplicate addresses. PublishedProperties words the
 * same members as readable texts. The members are shared between these steps, so AssignUnitProps
 * has to run before SetParameters and PublishedProperties; dates are checked only when they are
 * bound.
 */
#include "reports/rules/denials/jx_rpt_denials_exec.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "foundation/services/storage/qor_ibx_models_storage.h"
#include "ground/values/date_texts.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_strings_url.h"
#include "ground/values/text_basics.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/report_filters.h"
#include "reportframework/rules/report_run_state.h"
#include "reportframework/rules/report_run_support.h"
#include "reportframework/rules/report_utils.h"
#include "reportframework/rules/rtm_tables.h"
#include "reports/rules/receipts/receipt_sub_lists.h"
#include "taxrules/rules/lookups/lookup_loaders.h"

namespace {

using report::ColumnType;

// Starts with a comma because the constructor appends it to the base's ParameterList.
// SetParameters binds these names, so a name changed here must change there as well.
constexpr const char* DenialParameterList =
    ", :begindenialdate_in, :enddenialdate_in, :begingracedate_in, :endgracedate_in, :filter_deniedby_list, "
    ":payoffdate1, :payoffdate2, :payoffdate3, :force_name_in, :categorylist_always_in, :categorylist_ifdiff_in, "
    ":IsForMailingLabels, :columntostartat_in, :notecategories_in, :createdby_in, :alertyn_in, :securedyn_in, "
    ":notesmatchany_in, :notesmatchall_in, :notes_in, :sourceapps_in, :IncludeNonTranIEO, :CalculatePayoffDatesYn, "
    ":Filter_printblankaddryn";

bool DenialTrueText(const std::string& value) {
  const std::string upper = UpperCase(Trim(value));
  return upper == "T" || upper == "TRUE";
}

std::string DenialYesNo(bool value) {
  return value ? "Y" : "N";
}

// The pipeline is registered with the module but hidden; CalculateTotals shows it when totals are
// asked for.
TDenialTotals DenialTotalsTable(TQVParcelReportDataModule& module, const char* name,
                                std::vector<report::ColumnDef> columns) {
  TQORRtmTable& table = module.Tables->AddMemTable(name);
  table.Data().defineColumns(std::move(columns));
  table.SetVisible(false);
  module.Pipelines().addShared(table.Pipeline());
  return {table.Data(), table.Pipeline()};
}

// Uses the tax unit table and pipeline the module already has, giving them this report's columns,
// instead of adding a table.
TDenialTotals DenialUnitTotals(TQVParcelReportDataModule& module, std::vector<report::ColumnDef> columns) {
  module.cdsTaxUnitTotals().defineColumns(std::move(columns));
  report::Pipeline& pipeline = module.Pipeline("TaxUnitTotals");
  pipeline.visible = false;
  return {module.cdsTaxUnitTotals(), pipeline};
}

std::vector<report::ColumnDef> MoneyColumns(std::vector<report::ColumnDef> keys,
                                            std::initializer_list<const char*> names) {
  for (const char* name : names) keys.push_back({name, ColumnType::Currency, 0});
  return keys;
}

// The date of a criterion as the procedure takes it; a blank text is no
// value and a text that is no date is refused by name.
void BindDenialDate(TReportStatement& query, const char* name, const std::string& value) {
  if (Trim(value).empty()) return;
  TDateTime day = 0;
  if (!TryStrToDate(Trim(value), day)) throw ETaxBillCriterion(std::string(name) + " is not a date: \"" + value + "\"");
  query.ParamByName(name).SetDate(day);
}

}  // namespace

bool TDenialTotals::GetVisible() const {
  return Pipe.visible;
}
// Const because it changes the pipeline referred to, not this object, which lets CalculateTotals
// show the tables through const pointers.
void TDenialTotals::SetVisible(bool visible) const {
  Pipe.visible = visible;
}

// The total tables get their columns here, once; CalculateTotals only clears and refills them. The
// names in these lists must match the names it adds to.
TVNSJXRptDenialsExec::TVNSJXRptDenialsExec(const std::string& fileName)
    : TVNSQVRptTaxSumExec(fileName),
      DenialDetails(AddDenialDetailsList(*ReportDM)),
      SchoolTotals(DenialTotalsTable(
          *ReportDM, "SchoolTotals",
          MoneyColumns({{"SchoolDistrict", ColumnType::String, 5}}, {"DeniedLevy", "Paid", "YetDue"}))),
      TaxUnitTotals(DenialUnitTotals(
          *ReportDM,
          MoneyColumns({{"TaxUnit", ColumnType::String, 3}, {"UnitName", ColumnType::String, 30}},
                       {"Penalty", "PenaltyDuePaid", "PenaltyPaid", "PenaltyDue", "PenaltyDueAsOf", "InterestPaid",
                        "InterestDue", "InterestDueAsOf", "AdminFee", "FeePaid", "FeeDue"}))),
      CountyTotals(DenialTotalsTable(
          *ReportDM, "CountyTotals",
          MoneyColumns({{"Name", ColumnType::String, 30}}, {"InterestPaid", "InterestDue", "InterestDueAsOf"}))),
      GrandTotals(DenialTotalsTable(
          *ReportDM, "GrandTotals",
          MoneyColumns({{"Name", ColumnType::String, 30}}, {"InterestPaid", "InterestDue", "InterestDueAsOf"}))) {
  SetProcedureName("jx_rpt_denials_exec");
  SetColumnSelectList("*");
  ParameterList += DenialParameterList;
  DenialDetails.SetVisible(true);
  OrderBy = "ParcelNbr";
}

std::string TVNSJXRptDenialsExec::DenialPeriodOf(const std::string& taxYear) {
  const std::string year = Trim(taxYear);
  // The last two characters of the year follow the D: 2023 gives D23, a one-character text is kept
  // whole, and a blank year gives D alone.
  return "D" + (year.size() > 2 ? year.substr(year.size() - 2) : year);
}

// Has to come before ShowFilterForm, which searches DenialOptions for its option words.
// ShowNameCategoryTab reaches further: AssignUnitProps uses it to choose between a label run and a
// plain one.
void TVNSJXRptDenialsExec::TakeDenialOptions(const TTaxReportFilterOptions& options) {
  InputOptions.ShowNameCategoryTab = options.ShowNameCategoryTab;
  InputOptions.KeyListRules = options.KeyList;
  InputOptions.EnablePayoffDates = options.EnableTBillPayoffDate;
  InputOptions.DenialOptions = options.ReportOptionWords;
}

bool TVNSJXRptDenialsExec::ShowFilterForm(TStringList& criteria) {
  InputOptions.ShowPrintToPrinter = !Refiltering;
  InputOptions.ShowNonTransferrable = true;
  // The words are found anywhere in the joined text and in either case.
  const std::string words = UpperCase(RefilterOptions + InputOptions.DenialOptions);
  InputOptions.AutoCalcPayoff = words.find("AUTOCALCPAYOFFDATES") != std::string::npos;
  if (words.find("DEFAULTDENIALDATE1") != std::string::npos) {
    TStringList years;
    LoadTaxPeriodYears(nullptr, nullptr, &years, "D");
    const int year = years.Count() > 0 ? WholeNumberOr0(years[0]) : 0;
    // The day before 1 March of the following year: 2022 gives 28 February 2023, and 2023 gives 29
    // February 2024. Without the option word or a listed year, a date set by a derived class stays
    // as it is.
    if (year > 0) InputOptions.DefaultPayoffDate = EncodeDate(year + 1, 3, 1) - 1;
  }
  return ShowDenialsDialog(criteria);
}

bool TVNSJXRptDenialsExec::ShowDenialsDialog(TStringList& criteria) {
  // The dialog is installed from outside; calling the empty function would throw
  // std::bad_function_call, so this gives a readable message instead.
  if (!DenialsFilterDialog()) throw std::runtime_error("Report printing is not available yet.");
  const bool ok = DenialsFilterDialog()(InputOptions, OutputOptions);
  // The criteria are replaced after Cancel too; the return value alone tells the caller whether OK
  // closed the dialog.
  criteria.Clear();
  for (int i = 0; i < OutputOptions.Criteria.Count(); ++i) criteria.Add(OutputOptions.Criteria[i]);
  return ok;
}

void TVNSJXRptDenialsExec::AssignUnitProps(const TStringList& criteria) {
  auto read = [&criteria](const char* name) { return criteria.Values(name); };
  TaxYear = Trim(read("CBTAXYEAR"));
  BeginDenialDate = read("EDTBEGINDENIALDATE");
  EndDenialDate = read("EDTENDDENIALDATE");
  BeginGraceDate = read("EDTBEGINEOGDATE");
  EndGraceDate = read("EDTENDEOGDATE");
  DeniedByKeys = read("DENIEDBYTYPES");
  DeniedByItems = read("DENIEDBYITEMS");
  for (int i = 0; i < 3; ++i) PayoffDates[i] = read(("EDTPAYOFFDATE" + std::to_string(i + 1)).c_str());
  NonTransferrable = read("NONTRANSFERRABLE");
  NoteCategories = read("NOTECATEGORIES_IN");
  CreatedBy = read("EDTCREATEDBY");
  AlertYN = read("ALERTYN_IN");
  // B is stored as blank, which SetParameters leaves unbound and PublishedProperties shows as an
  // empty text; the same holds for SecuredYN.
  if (UpperCase(Trim(AlertYN)) == "B") AlertYN.clear();
  SecuredYN = read("SECUREDYN_IN");
  if (UpperCase(Trim(SecuredYN)) == "B") SecuredYN.clear();
  NotesMatchAny = DenialYesNo(DenialTrueText(read("RBMATCHANY")));
  NotesMatchAll = DenialYesNo(DenialTrueText(read("RBMATCHALL")));
  Notes = read("NOTES_IN");
  SourceApps = read("SOURCEAPPS_IN");
  PaymentStatus = read("Filter_PaymentStatus");
  CalculatePayoffDates = DenialTrueText(read("CKBAUTOCALCPAYOFF")) ? "y" : "n";
  PrintBlankAddresses = DenialTrueText(read("SKIPBLANKADDR"));
  // Whether totals are made comes from the refilter options and not from the dialog's criteria.
  ShowTotals = UpperCase(RefilterOptions).find("&SHOWDENIALTOTALS") != std::string::npos;
  if (InputOptions.ShowNameCategoryTab) {
    MailingLabels = "Y";
    CategoryAlways = read("Category_Always");
    CategoryIfDiff = read("Category_IfDiff");
    SkipDuplicates = DenialTrueText(read("SKIPDUPS"));
    StartingLabel = WholeNumberOr0(read("StartingColumn"));
  } else {
    // CategoryAlways and CategoryIfDiff may keep values of an earlier label run; SetParameters
    // reads them only when MailingLabels is Y.
    MailingLabels = "N";
    SkipDuplicates = false;
    StartingLabel = 0;
  }
}

void TVNSJXRptDenialsExec::CheckColumnSelectList() {
  TVNSQVRptTaxSumExec::CheckColumnSelectList();
  // An explicit list that names ownerzipcode, in upper or lower case, switches GetTBillAddrNames
  // on; the star names no column and leaves it alone.
  if (Trim(ColumnSelectList) != "*" && LowerCase(ColumnSelectList).find("ownerzipcode") != std::string::npos)
    GetTBillAddrNames = "Y";
}

void TVNSJXRptDenialsExec::OverrideColumnSelectList() {
  TVNSQVRptTaxSumExec::OverrideColumnSelectList();
  SetColumnSelectList("*");
}

void TVNSJXRptDenialsExec::SetParameters() {
  // Set before the base call and bound again after it, so the denial period stands whatever the
  // base binds to TaxPeriod_In.
  TaxPeriodValue = DenialPeriodOf(TaxYear);
  TVNSQVRptTaxSumExec::SetParameters();
  TReportStatement& query = qrySQL();
  query.ParamByName("TaxPeriod_In").SetString(TaxPeriodValue);
  const bool labels = MailingLabels == "Y";
  // The chosen order is read again from the criteria each time.
  if (Trim(OrderBy).empty()) OrderBy = "ParcelNbr";
  if (labels) OrderBy += ", CategoryOrder, LastName, FirstName, MiddleName";
  // A blank filter is left unbound instead of being sent as an empty text.
  auto text = [&query](const char* name, const std::string& value) {
    if (!Trim(value).empty()) query.ParamByName(name).SetString(value);
  };
  BindDenialDate(query, "begindenialdate_in", BeginDenialDate);
  BindDenialDate(query, "enddenialdate_in", EndDenialDate);
  BindDenialDate(query, "begingracedate_in", BeginGraceDate);
  BindDenialDate(query, "endgracedate_in", EndGraceDate);
  text("filter_deniedby_list", DeniedByKeys);
  for (int i = 0; i < 3; ++i) BindDenialDate(query, ("payoffdate" + std::to_string(i + 1)).c_str(), PayoffDates[i]);
  // These parameters are bound here for label runs only. Force_Name_In becomes Y when the system
  // option has a non-blank value; a missing row or a blank value gives N.
  if (labels) {
    db::Transaction transaction(ReportStore().Database());
    transaction.SetParams({"read_committed", "rec_version", "read"});
    transaction.Start();
    db::Statement option(ReportStore().Database(), "select OPTIONVALUE from QV_SYSOPTIONS where OPTIONNAME = :NAME",
                         &transaction);
    option.ParamByName("NAME").SetString("NAME.LABEL_DEFAULT_NAME");
    option.Execute();
    const bool forced = !option.Eof() && !Trim(option.FieldByName("OPTIONVALUE").AsString()).empty();
    option.Close();
    transaction.Rollback();
    query.ParamByName("Force_Name_In").SetString(forced ? "Y" : "N");
    query.ParamByName("categorylist_always_in").SetString(CategoryAlways);
    query.ParamByName("categorylist_ifdiff_in").SetString(CategoryIfDiff);
    query.ParamByName("columntostartat_in").SetInteger(StartingLabel);
    ReportRunState().StartingLabelOffset = StartingLabel;
  }
  text("notecategories_in", NoteCategories);
  text("createdby_in", CreatedBy);
  text("Alertyn_in", AlertYN);
  text("SecuredYN_In", SecuredYN);
  query.ParamByName("NotesMatchAny_In").SetString(NotesMatchAny);
  query.ParamByName("NotesMatchAll_In").SetString(NotesMatchAll);
  text("Notes_In", Notes);
  text("SourceApps_In", SourceApps);
  const std::string kept = UpperCase(Trim(NonTransferrable));
  // E and O pass, in either case and with blanks around them; other texts are sent as an empty
  // text.
  query.ParamByName("IncludeNonTranIEO").SetString(kept == "E" || kept == "O" ? kept : "");
  query.ParamByName("IsForMailingLabels").SetString(MailingLabels);
  query.ParamByName("CalculatePayoffDatesYn").SetString(CalculatePayoffDates);
  query.ParamByName("Filter_printblankaddryn").SetString(DenialYesNo(PrintBlankAddresses));
}

void TVNSJXRptDenialsExec::ExecuteProcedure() {
  TVNSQVRptTaxSumExec::ExecuteProcedure();
  // Totals come before the duplicates are removed, so a bill whose address is dropped still
  // counts. A run that was not completed, or one in EditRTM mode, keeps its duplicates.
  CalculateTotals();
  if (Completed && ReportMode != EditRTM && SkipDuplicates) CheckForDuplicates();
}

void TVNSJXRptDenialsExec::ExecuteSubProcedure() {
  TVNSQVRptTaxSumExec::ExecuteSubProcedure();
  // With no bills there is nothing to detail, so the sub-list is not opened.
  if (RecordCount != 0) OpenDenialDetails(DenialDetails);
}

IPublishedProperties::TPropertyTexts TVNSJXRptDenialsExec::PublishedProperties() const {
  TPropertyTexts texts = TVNSQVRptTaxSumExec::PublishedProperties();
  for (auto& [name, value] : texts) {
    if (name == "TaxYear") value = Trim(TaxYear);
    // The period is derived from TaxYear, which is shown instead.
    if (name == "TaxPeriod") value.clear();
  }
  const auto range = [](const std::string& begin, const std::string& end) {
    return TQorReportFilters::GetRange(Trim(begin), Trim(end));
  };
  std::string noteTexts;
  std::vector<std::string> notes(1);
  // The notes are split before they are decoded, so an encoded ampersand stays inside its note:
  // a%26b&c becomes a&b,c. Decoding first would give three notes.
  for (char c : Notes) {
    if (c == '&')
      notes.emplace_back();
    else
      notes.back().push_back(c);
  }
  for (const std::string& note : notes) {
    const std::string decoded = Trim(URLDecode(note));
    if (decoded.empty()) continue;
    if (!noteTexts.empty()) noteTexts += ",";
    noteTexts += decoded;
  }
  if (!noteTexts.empty() && NotesMatchAny == "Y") noteTexts = "Any - " + noteTexts;
  if (!noteTexts.empty() && NotesMatchAll == "Y") noteTexts = "All - " + noteTexts;
  const auto yesNo = [](const std::string& flag) {
    const std::string upper = UpperCase(Trim(flag));
    return upper == "Y" ? std::string("Yes") : upper == "N" ? std::string("No") : std::string();
  };
  const std::string kept = UpperCase(Trim(NonTransferrable));
  std::string categories = Trim(NoteCategories);
  // Takes the quotes off the list for reading: 'A','B' becomes A,B.
  std::erase(categories, '\'');
  std::string apps = Trim(SourceApps);
  std::replace(apps.begin(), apps.end(), '&', ',');
  texts.push_back({"Denial_Date_Range", range(BeginDenialDate, EndDenialDate)});
  texts.push_back({"Grace_End_Date_Range", range(BeginGraceDate, EndGraceDate)});
  texts.push_back({"Denied_By_Types", Trim(DeniedByItems)});
  texts.push_back({"Include_NonTransferable", kept == "E" ? "Exclude" : kept == "O" ? "Only" : ""});
  texts.push_back({"Note_Categories", categories});
  texts.push_back({"Note_Contents", noteTexts});
  texts.push_back({"Created_By", Trim(CreatedBy)});
  texts.push_back({"Application_Source", apps});
  texts.push_back({"Alert", yesNo(AlertYN)});
  texts.push_back({"Secured", yesNo(SecuredYN)});
  return texts;
}

TDenialsFilterDialog& DenialsFilterDialog() {
  // Built on the first call, so the dialog can be installed during start-up whatever the order in
  // which files are initialised.
  static TDenialsFilterDialog dialog;
  return dialog;
}
