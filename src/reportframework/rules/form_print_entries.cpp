/*
 * Prints receipts, parcels and tax bills through form templates. An entry finds its template from
 * the user's option or a default name, builds the criteria lines and, once the template is known
 * to exist, passes both to the dispatch function through Run. Receipts picked by ID travel as the
 * number of a stored key list, so the object that owns the list must live until Run returns. A
 * missing template raises an error, except for tax bills, where a message is shown and nothing is
 * printed.
 */
#include "reportframework/rules/form_print_entries.h"

#include <optional>
#include <utility>
#include <stdexcept>

#include "data/dictionary/domain_renderers.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/option_files.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/text_basics.h"
#include "data/models/prefixed_tables/qv_jxtaxreceipts.h"
#include "reportframework/rules/report_binding.h"
#include "reportframework/rules/report_preferences.h"
#include "reportframework/rules/report_utils.h"
#include "reportframework/rules/key_list_sql.h"
#include "reportframework/rules/own_transaction.h"
#include "reportframework/rules/report_files.h"
#include "reportframework/rules/temp_data_business_rules.h"
#include "reportframework/rules/template_scans.h"
#include "data/storage/model_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"

namespace {

constexpr const char* ViewMode = "VIEW";
constexpr const char* FormKey = "Reports1";
constexpr const char* ReceiptIDListCriterion = "TaxReceiptIDList_In=";

// rfind with position 0 is a prefix test; both slash styles count as UNC.
bool IsUncPath(const std::string& name) { return name.rfind("\\\\", 0) == 0 || name.rfind("//", 0) == 0; }

// The name under the folder unless it is blank or a UNC path.
std::string UnderFolder(const std::string& name, const std::string& folder) {
  if (name.empty() || IsUncPath(name)) return ReportPathFromStored(name);
  return ResolveReportPath(name, folder);
}

// The day the control row of the period's unit (or village) authorised
// collection; none without such a row.
std::optional<TDateTime> CollectionAuthorisedDate(const std::string& taxPeriod, const std::string& taxUnit,
                                                  const std::string& village) {
  std::optional<TDateTime> date;
  InOwnTransaction(*Storage(), [&](db::Statement& query) {
    query.SetSql("select COLLECTAUTHDATE from JX_TBILL_TAXUNITCONTROL(:PERIOD, :UNIT, :VILLAGE)");
    query.ParamByName("PERIOD").SetString(taxPeriod);
    for (const auto& [name, value] : {std::pair{"UNIT", taxUnit}, std::pair{"VILLAGE", village}}) {
      // An empty unit or village is sent as SQL NULL, not as an empty string.
      if (value.empty())
        query.ParamByName(name).Clear();
      else
        query.ParamByName(name).SetString(value);
    }
    query.Execute();
    // No row and a row with a NULL date give the same result, an empty optional, and the caller
    // then sets no date limit.
    if (!query.Eof() && !query.Fields(0).IsNull()) date = query.Fields(0).AsDateTime();
  });
  return date;
}

}  // namespace

TFormPrintEntries::TFormPrintEntries(TReportDispatch dispatch) : FDispatch(std::move(dispatch)) {}

TFormPrintEntries::TFormPrintEntries(TReportDispatch dispatch, TCustomIniFile& userOptions)
    : FDispatch(std::move(dispatch)), FUserOptions(&userOptions) {}

TCustomIniFile& TFormPrintEntries::UserOptions() const {
  // Without options given at construction, the service is asked again on each call and its result
  // isn't kept.
  return FUserOptions ? *FUserOptions : UserINIOptionsService->GetINI();
}

// The stored name, or the default when none is stored, is tried under the report folder first. The
// second try, under the metadata folder, uses the stored name alone, so a default template is
// looked for in one place. An empty result means that no template was found.
std::string TFormPrintEntries::FormTemplate(const std::string& section, const std::string& defaultName) {
  const std::string stored = Trim(UserOptions().ReadString(section, FormKey, ""));
  std::string name = UnderFolder(stored.empty() ? defaultName : stored, GetReportFilesPath());
  if (ReportFileExists(name)) return name;
  name = UnderFolder(stored, GetReportMetadataPath());
  return ReportFileExists(name) ? name : std::string();
}

std::string TFormPrintEntries::ReceiptFormName() {
  return FormTemplate("Print Receipts", "standard\\receipts\\Receipt1.rtm");
}

std::string TFormPrintEntries::DenialReceiptFormName() {
  return FormTemplate("Print Denial Receipts", "standard\\denials\\dnlcoll\\DenialReceipt1.rtm");
}

std::string TFormPrintEntries::ParcelFormName() {
  return FormTemplate("Parcels", "standard\\parcels\\pcldata\\PrclData.rtm");
}

bool TFormPrintEntries::PrintToPrinter() {
  // Without an application options file the preferences can't be read, and the form goes to the
  // preview.
  if (!AppOptionsFile) return false;
  return TQORReportPreferences::PrintToPrinter(FormsTaskType, *AppOptionsFile, UserOptions());
}

void TFormPrintEntries::Run(const std::string& templateFile, TStringList& criteria, bool printToPrinter) {
  FDispatch(templateFile, ViewMode, criteria, printToPrinter, true, nullptr);
}

void TFormPrintEntries::PrintReceiptFormForIDs(const std::string& receiptIDs, int keyListID) {
  // The key list's destructor erases the stored list, also after an error.
  TTblSyTempDataBusinessRules keyList;
  const bool printToPrinter = PrintToPrinter();
  int listID = keyListID;
  // Given IDs take precedence over keyListID. They are saved as a new list, whose number replaces
  // the caller's; with no IDs the caller's list is used as it is.
  if (!receiptIDs.empty()) {
    keyList.SaveFromList(receiptIDs);
    listID = keyList.TempDataID1;
  }
  TStringList criteria{ReceiptIDListCriterion + std::to_string(listID)};
  bool denials = false;
  {
    TModelFrame frame(*Storage());
    // A page of one row is enough, as only existence matters. A single receipt whose tax period
    // starts with 'D' switches the whole print to the denial form, even if the other receipts are
    // regular ones.
    denials = Storage()
                  ->TQvJxtaxreceipts_ByCreateFirstPage(
                      1, KeyListCondition("TaxReceiptID", listID) + " and TaxPeriod starting with 'D'", "")
                  ->Count() > 0;
  }
  const std::string templateFile = denials ? DenialReceiptFormName() : ReceiptFormName();
  if (!ReportFileExists(templateFile)) throw std::runtime_error(NoReceiptFormMessage);
  Run(templateFile, criteria, printToPrinter);
}

void TFormPrintEntries::PrintReceiptAppReport(const std::string& taxUnit, const std::string& village,
                                              const std::string& taxPeriod, bool printToPrinter, int batchID) {
  // These criteria select by unit, village and period and serve the print without a batch; a
  // positive batchID replaces them further down.
  TStringList criteria{"CBTAXUNIT=" + taxUnit,  "CBTAXPERIOD=" + taxPeriod,     "CKBPRINTALLZERO=TRUE",
                       "REGULAR=Y",             "BOR=Y",                        "SPLIT=Y",
                       "OTHER=Y",               "RECEIPTSTATUS=BOTH",           "PROPERTYTYPE=BOTH",
                       "Filter_Village=" + village};
  std::string templateFile = GetReportFilesPath() + "standard/receipts/RcptApp.rtm";
  // Declared outside the batch branch so that the stored list still exists when Run hands its
  // number to the report.
  TTblSyTempDataBusinessRules keyList;
  if (batchID > 0) {
    // The tax unit and village go to the control row's procedure as
    // parameters; the condition holds only literals the program made.
    std::string where = "taxperiod=" + TSystaxperiodDomain_AsSqlString(taxPeriod) +
                        " and parcelnbr in (select parcelnbr from imp_tsum where batchid=" + std::to_string(batchID) +
                        ") and receipttype='R'";
    if (const std::optional<TDateTime> authorised = CollectionAuthorisedDate(taxPeriod, taxUnit, village))
      where += " and payoffdate < " + TSysdateDomain_AsSqlString(*authorised);
    TStorage& storage = *Storage();
    {
      TModelFrame frame(storage);
      TUnitOfWork work(storage);
      // The page size is the largest 32-bit signed integer, so the first page is meant to hold all
      // matching receipts.
      TCustomModels* receipts = storage.TQvJxtaxreceipts_ByCreateFirstPage(2147483647, where, "");
      for (int i = 0; i < receipts->Count(); ++i)
        keyList.Add(static_cast<const TCustomQvJxtaxreceipt&>(*receipts->GetItem(i)).GetTaxreceiptid());
      work.Apply();
    }
    // The batch print drops the unit and period criteria altogether, since the key list already
    // names the receipts, and it uses the receipt form instead of the application report.
    criteria = TStringList{ReceiptIDListCriterion + std::to_string(keyList.TempDataID1)};
    templateFile = ReceiptFormName();
  }
  if (!ReportFileExists(templateFile)) throw std::runtime_error(NoReceiptAppReportMessage);
  Run(templateFile, criteria, printToPrinter);
}

void TFormPrintEntries::PrintParcelFormForParcelNbr(const std::string& parcelNbr) {
  // The same number at both ends makes a range of one parcel.
  TStringList criteria{"EDTBEGINPARCELNBR=" + parcelNbr, "EDTENDPARCELNBR=" + parcelNbr, "CKBPRINTALLZERO=TRUE"};
  const std::string templateFile = ParcelFormName();
  // ParcelFormName has already checked that the file exists and returns an empty name otherwise,
  // so testing for a blank name is enough.
  if (Trim(templateFile).empty()) throw std::runtime_error(NoParcelFormMessage);
  TReportBinding binding;
  ReadReportBinding(templateFile, binding);
  // The template's own option comes first: with HIDEMBORVALUE the criterion is N whatever the
  // system option says. Otherwise the system option decides between Y and N.
  if (OptionWordPresent(binding.Options, "HIDEMBORVALUE"))
    criteria.Add("FILTER_GETMBOR=N");
  else
    criteria.Add(std::string("FILTER_GETMBOR=") + (TCustomSysOption().GetTaxBillCalcUsingMBOR() ? "Y" : "N"));
  Run(templateFile, criteria, PrintToPrinter());
}

void TFormPrintEntries::ViewTaxBillSingleRecordReport(const std::string& taxPeriod, const std::string& parcelNbr) {
  std::string name = Trim(UserOptions().ReadString("Tax Bills", FormKey, ""));
  if (name.empty()) name = "standard\\taxbills\\tbbills\\TaxBill1.rtm";
  // The kind of name picks the folder: standard reports resolve under the report folder, others
  // under the metadata folder. Unlike FormTemplate, this makes no second try in the other folder.
  std::string templateFile =
      ResolveReportPath(name, IsStandardReport(name, false) ? GetReportFilesPath() : GetReportMetadataPath());
  if (!ReportFileExists(templateFile)) {
    MsgDlg(NoTaxBillFormMessage, mtInformation, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  // The tax year is derived from the period, so the two criteria can't disagree.
  TStringList criteria{"CBTAXPERIOD=" + taxPeriod, "CBTAXYEAR=" + std::to_string(TaxPeriodToYear(taxPeriod)),
                       "EDTBEGINPARCELNBR=" + parcelNbr, "EDTENDPARCELNBR=" + parcelNbr};
  const std::string caption = GetDataModuleName(templateFile, "RTMDMNAME");
  TStringList pieces;
  // The module name text is stored URL-encoded, so it is split into lines before the remaining
  // options are worked out from it.
  URLSplit(caption, pieces);
  std::string options;
  OtherOptionsAre(templateFile, pieces, options);
  // The word may stand in the module name text or among the other options, in any case. Templates
  // without it get no payoff date criteria.
  if (UpperCase(caption + options).find("ENABLETBILLPAYOFFDATE") != std::string::npos) {
    std::string date1, date2, date3;
    GetPayoffDateInitialStates(date1, date2, date3);
    criteria.Add("EDTPAYOFFDATE1=" + date1);
    criteria.Add("EDTPAYOFFDATE2=" + date2);
    criteria.Add("EDTPAYOFFDATE3=" + date3);
  }
  Run(templateFile, criteria, PrintToPrinter());
}
