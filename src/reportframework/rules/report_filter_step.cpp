/*
 * Sets up a report's filter dialog, shows it and hands the answers to the report. The general path
 * runs in one short-lived object: option words set the defaults, the report's kinds pick the
 * dialog, the report's own flags and late settings are laid over that, then the dialog runs and
 * the criteria are handed over. The order matters, since later stages overwrite what earlier ones
 * set. The criteria list is shared by the stages and changed in place. E-payment reports take a
 * separate path with their own options and hooks.
 */
#include "reportframework/rules/report_filter_step.h"

#include <cstdint>
#include <memory>

#include "foundation/services/logging/trace.h"
#include "ground/values/number_texts.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "platform/report/report_model.h"
#include "reportframework/rules/qv_report.h"
#include "reportframework/rules/qv_rpt_common_exec1.h"
#include "reportframework/rules/qv_rpt_main_common_exec.h"
#include "reportframework/rules/report_binding.h"
#include "reportframework/rules/report_devices.h"
#include "reportframework/rules/report_filter_dialogs.h"
#include "reportframework/rules/report_filter_hooks.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/report_utils.h"
#include "reportframework/rules/template_scans.h"
#include "reportframework/rules/within_authority_criteria.h"

namespace {

// The hooks of a report class that declares none.
TReportFilterHooks& NoHooks() {
  // One object serves all such reports; it holds no state, so nothing passes from one report to
  // the next.
  static TReportFilterHooks none;
  return none;
}

// Upper and lower case count alike: "t" and "True" are true, while "Y", "1" and an empty text are
// not.
bool IsTrueText(const std::string& value) {
  const std::string upper = UpperCase(value);
  return upper == "T" || upper == "TRUE";
}

// One run of the filter step for one report. It borrows the report, the criteria, the options and
// the key list, so these must outlive it. The tax options are held by shared pointer because some
// reports keep them for their run.
class TFilterStep {
 public:
  // The casts find out at run time what the report is. main_ and common_ are null for a report
  // without that base and must be tested before use; hooks_ falls back to the do-nothing object,
  // so its calls need no test.
  TFilterStep(TVNSQVReport& report, TStringList& criteria, bool showDialog, bool showTIFA, const std::string& options,
              const TStringList* keyList)
      : report_(report),
        main_(dynamic_cast<TVNSQVRptMainCommonExec*>(&report)),
        common_(dynamic_cast<TVNSQVRptCommonExec1*>(&report)),
        hooks_(dynamic_cast<TReportFilterHooks*>(&report) ? *dynamic_cast<TReportFilterHooks*>(&report) : NoHooks()),
        criteria_(criteria),
        showDialog_(showDialog),
        showTIFA_(showTIFA),
        options_(options),
        keyList_(keyList),
        tax_(std::make_shared<TTaxReportFilterOptions>()) {}

  bool Run();

 private:
  bool Word(const char* word) const { return OptionWordPresent(options_, word); }
  bool Is(TReportKind kind) const { return hooks_.IsKind(kind); }

  void ApplyGeneralWords();
  void ApplyDeviceWords();
  void ApplyReceiptDialogWords();
  void PrepareDialogs();
  void PrepareReceiptStatistics();
  void ChooseOnly(bool& dialog);
  void PrepareWithoutDialog();
  void CopyReportOptions();
  void ApplyLateSetUps();
  bool ShowChosenDialog();
  void HandOverCriteria();
  void HandOverAuthorityCriteria();

  TVNSQVReport& report_;
  TVNSQVRptMainCommonExec* main_;
  TVNSQVRptCommonExec1* common_;
  TReportFilterHooks& hooks_;
  TStringList& criteria_;
  bool showDialog_;
  bool showTIFA_;
  const std::string& options_;
  const TStringList* keyList_;
  std::shared_ptr<TTaxReportFilterOptions> tax_;
  // These two end with the step, so a hook that receives them must copy what the report needs
  // later.
  TReceiptReportFilterOptions receipt_;
  TDeliquentBillsFilterOptions delinquent_;
  // Which dialog to show. More than one flag can be set; ShowChosenDialog takes the first in its
  // own order.
  bool taxDialog_ = false;
  bool receiptDialog_ = false;
  bool delinquentDialog_ = false;
  bool generalDialog_ = false;
  bool levyDialog_ = false;
  bool tifaOptional_ = false;
  // Stays true unless a certified exemptions report asks its own form, so a run without that form
  // goes ahead.
  bool ownDialogResult_ = true;
};

// Answers whether to run the report. The hand-over at the end takes place on either answer, so
// after false the report has already been given the criteria.
bool TFilterStep::Run() {
  // Kept aside because the dialogs can rewrite the criteria; the value is put back before the
  // hand-over reads them.
  const std::string tableXlates = criteria_.Values("TABLEXLATES");
  // Read before the option words, so that HIDERESQUALAGOPTION can still switch it off.
  if (common_) tax_->ShowResQualAg = common_->ShowResQualAg;
  ApplyGeneralWords();
  // Plain pointers to the report's TempData: the report keeps ownership and must live as long as
  // the options are used.
  tax_->KeyList = report_.TempData.get();
  receipt_.KeyListRules = report_.TempData.get();
  if (keyList_) {
    for (int i = 0; i < keyList_->Count(); ++i) receipt_.KeyList.Add((*keyList_)[i]);
  }
  if (showDialog_)
    PrepareDialogs();
  else
    PrepareWithoutDialog();
  CopyReportOptions();
  ApplyLateSetUps();
  // Has to follow both calls above: CopyReportOptions overwrites ShowOrderTab, and ApplyLateSetUps
  // fills SortOrderOverride. With a sort order already fixed, the tab is not offered.
  if (!Trim(main_ ? main_->SortOrderOverride : "").empty() ||
      (Is(TReportKind::TaxByPeriod) && !Word("SHOWTSUMORDERBY")))
    tax_->ShowOrderTab = false;
  bool result = ShowChosenDialog();
  // The district dialog comes second, and only after a true answer. Without showDialog_ the stage
  // before can still answer true, so this dialog can appear on such a run too.
  if (result && showTIFA_) result = ShowTIFAFilterFormEntry(criteria_, tifaOptional_);
  criteria_.SetValue("TABLEXLATES", tableXlates);
  HandOverCriteria();
  return result;
}

// A word that is present moves its options away from their defaults; a missing one leaves them
// alone. This runs first, so PrepareDialogs and the hooks it calls see the results.
void TFilterStep::ApplyGeneralWords() {
  TTaxReportFilterOptions& tax = *tax_;
  if (Word("ENABLETBILLPAYOFFDATE")) tax.EnableTBillPayoffDate = true;
  if (Word("NOSUBTOTALS")) receipt_.ShowSubTotals = delinquent_.ShowSubTotals = false;
  if (Word("NOZEROLINES")) tax.ShowPrintAllZero = false;
  if (Word("SHOWONLYZEROLINES")) tax.ShowZeroLinesOnly = true;
  if (Word("EXCLUDERETIREDUNCHECKED")) receipt_.ExcludeRetiredClasses = tax.ExcludeRetiredClasses = false;
  if (Word("HIDERESQUALAGOPTION")) tax.ShowResQualAg = false;
  if (Word("SHOWINTERESTPENALTYOPTION")) tax.ShowInterestPenalty = true;
  if (Word("CHANGEDONLY")) tax.DefaultChangedOnly = true;
  if (Word("MAILINGLABEL")) tax.ShowNameCategoryTab = true;
  if (Word("HIDEIFDIFF")) tax.HideIfDiffList = true;
  if (Word("HIDETAXPERIOD")) tax.HideTaxPeriod = true;
  if (Word("HIDETAXYEAR")) tax.HideTaxYear = true;
  if (Word("HIDEMBORVALUE")) tax.HideValueOptions = true;
  // The word can only add the district dialog; a caller's request for it stands without the word.
  if (Word("SHOWTIFAFORM")) showTIFA_ = true;
  if (Word("SHOWSWAMPCODE")) tax.HideSwampCode = false;
  if (Word("PRIORYEARONLY")) tax.TaxYearRequired = true;
  if (Word("DEFAULTPRINTZEROCHECKED")) {
    tax.DefaultPrintZeroChecked = true;
    // A receipt listing may get the receipt dialog in place of the tax one, so those options take
    // the same default.
    if (Is(TReportKind::ReceiptListing)) receipt_.ShowAllZeroLines = receipt_.DefaultPrintZeroChecked = true;
  }
  if (Word("FORCEMBORTOFINAL")) tax.ForceMBORToFinal = true;
  if (Word("SHOWNOTESTAB")) tax.ShowNotesTab = true;
  std::string rollTypes;
  // The codes come out in the order of this table, not of the words in the options: ROLLTYPETIFA
  // together with ROLLTYPEADVAL gives "ADV&TIF&".
  for (const auto& [word, code] : {std::pair{"ROLLTYPEADVAL", "ADV"}, std::pair{"ROLLTYPEIFT", "IFT"},
                                   std::pair{"ROLLTYPEDNR", "DNR"}, std::pair{"ROLLTYPETIFA", "TIF"}})
    if (Word(word)) rollTypes += std::string(code) + "&";
  if (!rollTypes.empty()) tax.DefaultRollTypes = rollTypes;
  if (Word("DEFAULTEXCLUDELEVY")) tax.DefaultExcludeLevy = true;
  if (Word("HIDEROWCOLUMNPOS")) tax.HideRowColumnPos = true;
  if (Word("SHOWSKIPDUPADDRESSES")) tax.ShowSkipDupAddresses = true;
  ApplyDeviceWords();
  if (Word("DEFAULTSPLITDATES")) tax.DefaultSplitDates = true;
  if (Word("SHOWZIPCODEORDERBY")) tax.ShowZipCodeOrderBy = true;
  if (Word("SHOWYEARRANGE")) tax.ShowYearRange = true;
  if (Word("NOYEARDEFAULT")) tax.NoYearDefault = true;
  if (Word("SHOWPAYDATES")) tax.ShowPayDates = true;
  if (Word("SHOWDENIALS")) receipt_.ShowDenials = true;
}

// A file output forced by the template; the later word wins.
void TFilterStep::ApplyDeviceWords() {
  struct TDeviceWord {
    const char* word;
    const TQorFileDeviceClass& device;
  };
  // Later means further down this list, not further along the options: with PRINTTOPRN and
  // PRINTTOTXT both present, the loop sets the text device first and ends on PRN. A match also
  // takes away the tax dialog's printer choice.
  for (const TDeviceWord& forced :
       {TDeviceWord{"PRINTTOTXT", TQorReportTextFileDevice}, TDeviceWord{"PRINTTOCSV", TQorTextFileDevice},
        TDeviceWord{"PRINTTOPDF", TQorPDFDevice}, TDeviceWord{"PRINTTOPRN", TQorPRNDevice}}) {
    if (!Word(forced.word)) continue;
    report_.DeviceType = forced.device.DeviceName();
    tax_->ShowToPrinter = false;
  }
}

// Picks the dialog and presets its options. A report can be of several kinds and the blocks run in
// a fixed order, so a later block can override an earlier choice; moving a block may change which
// dialog such a report gets.
void TFilterStep::PrepareDialogs() {
  if (main_) {
    // Added before the copy below, so that ReportCriteria receives this line as well. The copy
    // must skip a list that is ReportCriteria itself: its Count() would grow with each Add and the
    // loop would not end.
    criteria_.Add("DEFAULTSORTORDER=" + main_->GetDefaultOrderByVals());
    main_->RefilterOptions = options_;
    main_->RefilterShowTIFA = showTIFA_;
    main_->RefilterEnabled = true;
    // A re-filter fills ReportCriteria itself.
    if (&criteria_ != &main_->ReportCriteria)
      for (int i = 0; i < criteria_.Count(); ++i) main_->ReportCriteria.Add(criteria_[i]);
  }
  if (report_.Refiltering) {
    // In a re-filter all three dialogs lose their printer choice; the delinquent option is worded
    // the other way round, hence true.
    tax_->ShowToPrinter = receipt_.ShowPrintToPrinter = false;
    delinquent_.HidePrintToPrinter = true;
  }
  // The starting choice: a report on the common base gets the tax dialog unless a block below
  // decides otherwise.
  taxDialog_ = common_ != nullptr;
  if (Is(TReportKind::ParcelReport)) {
    tax_->ParcelReportMode = true;
    if (Word("SKIPDUPFALSE")) tax_->SkipDupFalse = true;
    hooks_.SetPriorYearOnly(Word("PRIORYEARONLY") ? "Y" : "N");
  }
  if (Is(TReportKind::District)) hooks_.SetHideMBORValue(tax_->HideValueOptions);
  if (Is(TReportKind::ParcelData)) {
    // The hook receives the options by non-const reference and may change them, so
    // ShowNameCategoryTab is read after it.
    hooks_.AssignReportProperties(*tax_);
    hooks_.SetMailingLabels(tax_->ShowNameCategoryTab);
    // This word wins over MAILINGLABEL: the labels flag passed just above is taken back.
    if (Word("DOPCLNAMEHISTORY")) {
      hooks_.SetMailingLabels(false);
      tax_->HideRowColumnPos = true;
      tax_->NameCategoryList = "OWNER&TBILL";
    }
  }
  if (Is(TReportKind::TaxByPeriod)) hooks_.AssignFilterFormProps(*tax_);
  if (Is(TReportKind::ReceiptListing)) {
    ApplyReceiptDialogWords();
    // RECEIPTFILTER is tested first and beats MULTIYEARRCPTFORM when a template has both. With
    // neither, the tax dialog is chosen, even for a report without common_.
    if (Word("RECEIPTFILTER"))
      ChooseOnly(receiptDialog_);
    else if (Word("MULTIYEARRCPTFORM"))
      ChooseOnly(delinquentDialog_);
    else
      ChooseOnly(taxDialog_);
  }
  if (Is(TReportKind::DenialCollectionReceipt)) {
    ChooseOnly(delinquentDialog_);
    if (Word("SHOWDENIALDETAIL")) hooks_.SetDenialDetail(true);
    if (Word("DOREGONLY")) receipt_.IncludeAll = false;
    if (Word("DOSPLITREGOTHER")) receipt_.SplitRegularOther = true;
    if (Word("DEFAULTBOTHTOCURRENT")) delinquent_.DefaultBothToCurrent = true;
    if (Word("DEFAULTENDTOCURRENT")) delinquent_.DefaultEndToCurrent = true;
  }
  if (Is(TReportKind::ReceiptStatistics)) PrepareReceiptStatistics();
  if (Is(TReportKind::DepositSlip)) {
    // The hook presets the options here; HandOverCriteria passes the same object back through
    // AssignProps after the dialog.
    hooks_.AssignFilterFormProps(delinquent_);
    ChooseOnly(delinquentDialog_);
  }
  if (Is(TReportKind::CertifiedExemptions)) {
    // This form is shown during the set-up, before the late settings are applied. Its answer is
    // kept for ShowChosenDialog, which falls through to it once the flags are cleared.
    ownDialogResult_ = hooks_.ShowFilterForm();
    taxDialog_ = receiptDialog_ = delinquentDialog_ = false;
  }
  if (Is(TReportKind::TaxReceipt)) {
    // delinquentDialog_ is left as it is. ShowChosenDialog tests the receipt flag first, so the
    // receipt dialog wins even where the receipt listing block chose the delinquent one.
    receiptDialog_ = true;
    taxDialog_ = false;
    receipt_.IncludeAll = true;
    if (Word("HIDEWGPANELOVERRIDE")) receipt_.HideWGPanelOverride = true;
    if (Word("DOREGONLY")) receipt_.IncludeAll = false;
    if (Word("DOSPLITREGOTHER")) receipt_.SplitRegularOther = true;
  }
  if (Is(TReportKind::ReceiptsWithinAuthority)) ChooseOnly(receiptDialog_);
  if (Is(TReportKind::TaxRollGeneral)) {
    generalDialog_ = true;
    taxDialog_ = receiptDialog_ = levyDialog_ = false;
  }
  if (Is(TReportKind::TaxRollLevy)) {
    levyDialog_ = true;
    taxDialog_ = receiptDialog_ = generalDialog_ = false;
  }
  // Clears the way to these reports' own forms at the end of ShowChosenDialog.
  if (Is(TReportKind::TopRank) || Is(TReportKind::DS4410)) taxDialog_ = false;
}

void TFilterStep::ApplyReceiptDialogWords() {
  if (Word("HIDESELECTIONTAB")) receipt_.ShowSelectionTab = false;
  if (Word("DOALLINCLUDE")) receipt_.IncludeAll = true;
  // Read after DOALLINCLUDE, so this word wins when both are given.
  if (Word("DOREGONLY")) receipt_.IncludeAll = false;
  if (Word("DOSPLITREGOTHER")) receipt_.SplitRegularOther = true;
  if (Word("SHOWPAYMENTTAB")) receipt_.ShowPaymentTab = true;
  if (Word("ISFORDENIALS")) hooks_.SetForDenials(true);
  if (Word("ORDERDATEPERIOD")) delinquent_.OrderDatePeriod = true;
  if (Word("DEFAULTBOTHTOCURRENT")) delinquent_.DefaultBothToCurrent = true;
  if (Word("DEFAULTENDTOCURRENT")) delinquent_.DefaultEndToCurrent = true;
}

void TFilterStep::PrepareReceiptStatistics() {
  // IncludeAll is settled before the branches, because the multi-year branch copies it into the
  // delinquent options.
  receipt_.IncludeAll = true;
  if (Word("DOREGONLY")) receipt_.IncludeAll = false;
  if (Word("DOSPLITREGOTHER")) receipt_.SplitRegularOther = true;
  if (Word("RECEIPTFILTER")) {
    ChooseOnly(receiptDialog_);
  } else if (Word("MULTIYEARRCPTFORM")) {
    ChooseOnly(delinquentDialog_);
    delinquent_.ShowPaymentTypesTab = true;
    delinquent_.ShowSelectionTab = true;
    delinquent_.IncludeAll = receipt_.IncludeAll;
    if (Word("SHOWAUTHORITYTAB")) delinquent_.ShowAuthorityTab = true;
    if (Word("DEFAULTBOTHTOCURRENT")) delinquent_.DefaultBothToCurrent = true;
    if (Word("DEFAULTENDTOCURRENT")) delinquent_.DefaultEndToCurrent = true;
  } else {
    ChooseOnly(taxDialog_);
  }
}

// One of the three dialogs of the receipt branches, the other two not.
void TFilterStep::ChooseOnly(bool& dialog) {
  // The clearing must come first: dialog refers to one of these three flags, and the choice would
  // be lost the other way round.
  taxDialog_ = receiptDialog_ = delinquentDialog_ = false;
  dialog = true;
}

void TFilterStep::PrepareWithoutDialog() {
  // Options remembered from an earlier run are kept and only an empty field is filled, whereas
  // PrepareDialogs replaces them each time.
  if (main_ && main_->RefilterOptions.empty()) main_->RefilterOptions = options_;
  // A label template printed without its dialog still prints labels.
  if (Is(TReportKind::ParcelData)) hooks_.SetMailingLabels(tax_->ShowNameCategoryTab && !Word("DOPCLNAMEHISTORY"));
}

// Runs after the dialog set-up, so for these four flags the report's own fields win over what a
// hook put into the options. Without common_ the flags stay as they are and ReportOptionWords is
// empty.
void TFilterStep::CopyReportOptions() {
  tax_->ReportOptionWords.clear();
  if (!common_) return;
  tax_->ShowAuthorityTab = common_->ShowAuthorityTab;
  tax_->ShowOrderTab = common_->ShowOrderTab;
  tax_->ShowAuthoritySelections = common_->ShowAuthoritySelections;
  tax_->ShowAllLevies = common_->ShowAllLevies;
  tax_->ReportOptionWords = options_;
}

void TFilterStep::ApplyLateSetUps() {
  if (main_) main_->SortOrderOverride = SortOrderisOverridden(report_.TemplateFileName, "reportsortorder");
  if (Word("HIDETAXBILLOPTIONS")) tax_->ShowTaxBillOptionsTab = false;
  if (Word("SORTBYTAXPERIOD")) delinquent_.SortByTaxPeriod = true;
  // Set only now, since CopyReportOptions would overwrite the authority tab of the tax options.
  if (Is(TReportKind::ReceiptsWithinAuthority)) tax_->ShowAuthorityTab = receipt_.ShowAuthorityTab = true;
  if (Is(TReportKind::TaxStatistics)) {
    tax_->AllowMultiSelectVillage = false;
    tifaOptional_ = true;
  }
  // Also when a form prints without its dialog (a denial receipt after posting).
  if ((Is(TReportKind::ReceiptListing) || Is(TReportKind::DenialCollectionReceipt)) && Word("SHOWDENIALDETAIL"))
    hooks_.SetDenialDetail(true);
  if (Is(TReportKind::ReceiptListing) && Word("DOPERIODTOTALS")) hooks_.SetPeriodTotals(true);
  if (Is(TReportKind::ContactHistory)) hooks_.SetFilterOptions(*tax_);
  // The report shares this very object, so what the dialog writes into it later reaches the report
  // too.
  if (Is(TReportKind::ByStateCategory) || Is(TReportKind::TaxBill)) hooks_.KeepTaxOptions(tax_);
  if (Is(TReportKind::TaxBill)) hooks_.AssignReportProperties(*tax_);
  if (Is(TReportKind::Form4142)) {
    receipt_.ShowTaxYear = receipt_.ShowNoYearOrPeriod = true;
    receipt_.ShowSubTotals = false;
  }
  if (Is(TReportKind::Denials)) {
    // Denial reports take their options before their form opens. AssignUnitProps is called again
    // in HandOverCriteria, with the criteria as the form left them.
    hooks_.TakeDenialOptions(*tax_);
    hooks_.AssignUnitProps(criteria_);
    taxDialog_ = false;
  }
}

bool TFilterStep::ShowChosenDialog() {
  // This skips the five shared dialogs only. The hooks at the end are not tied to showDialog_, so
  // a TopRank, DS4410 or Denials report still has its ShowFilterForm called.
  if (!showDialog_) taxDialog_ = receiptDialog_ = delinquentDialog_ = generalDialog_ = levyDialog_ = false;
  if (taxDialog_) {
    // Both stay 0 for a report without the name category tab; the template is loaded for its label
    // layout only when that tab is shown.
    tax_->LabelRows = tax_->LabelColumns = 0;
    if (tax_->ShowNameCategoryTab) GetMailingLabelOptions(*tax_, report_.TemplateFileName);
    return ShowTaxReportsFilterForm(criteria_, *tax_);
  }
  if (receiptDialog_) {
    receipt_.CheckPeriodKind = true;
    bool unused = false;
    return ShowReceiptFilterForm(criteria_, receipt_, unused);
  }
  if (delinquentDialog_) {
    const bool shown = ShowDeliquentBillsFilterForm(delinquent_, criteria_);
    // The WHERE text goes to the trace after a cancel as well.
    Trace("DELINQ = " + delinquent_.Criteria.GetWhere(""));
    return shown;
  }
  if (generalDialog_) return ShowTaxGeneralFilterForm(criteria_, report_.Refiltering);
  if (levyDialog_) return ShowTaxLevyFilterForm(criteria_, Word("SHOWSHORTLONGFORM"), report_.Refiltering);
  bool result = Is(TReportKind::CertifiedExemptions) ? ownDialogResult_ : true;
  // Each match replaces result, so for a report of several of these kinds the last form's answer
  // counts.
  if (Is(TReportKind::TopRank)) result = hooks_.ShowFilterForm(criteria_, tax_->ShowPrintAllZero);
  if (Is(TReportKind::DS4410)) {
    // Set here in time for Run, which passes it to the district dialog afterwards.
    tifaOptional_ = true;
    result = hooks_.ShowFilterForm(criteria_);
  }
  if (Is(TReportKind::Denials)) result = hooks_.ShowFilterForm(criteria_);
  return result;
}

// Works from the general to the particular: the main base, then the common base, then the class's
// hooks, which can thus build on what the bases have set. The tests of common_ further down keep
// the hook with the tax options from being called a second time.
void TFilterStep::HandOverCriteria() {
  if (main_) {
    main_->RunCriteria = criteria_;
    main_->AssignUnitProp(criteria_);
  }
  if (common_) {
    common_->AssignUnitProperties(criteria_, *tax_);
    hooks_.AssignUnitProperties(criteria_, *tax_);
    // The last match stands: USETBILLMAILINGADDR together with USEADDRMAILINGADDR gives "ADDR".
    // With none of the words the hook is still called, with an empty text.
    std::string source;
    if (Word("USETBILLMAILINGADDR")) source = "TBILL";
    if (Word("USEOWNERMAILINGADDR")) source = "OWNER";
    if (Word("USEADDRMAILINGADDR")) source = "ADDR";
    hooks_.SetMailingAddressSource(source);
  }
  if (Is(TReportKind::ParcelReport)) {
    hooks_.SetDoParcelDistricts(Word("DOPARCELDIST"));
    hooks_.AssignUnitProperties(criteria_);
  }
  // A class of the common base had its part above.
  if (Is(TReportKind::ParcelNotes) && !common_) hooks_.AssignUnitProperties(criteria_, *tax_);
  if (Is(TReportKind::Denials)) hooks_.AssignUnitProps(criteria_);
  if (Is(TReportKind::DS4410) || Is(TReportKind::ContactHistory)) hooks_.AssignUnitProperties(criteria_);
  if (Is(TReportKind::RenaissanceZone)) hooks_.AssignProperties(*tax_);
  if (Is(TReportKind::TIFAParcel)) hooks_.SetTIFACode(criteria_.Values("Filter_TIFACode"));
  if (Is(TReportKind::ParcelData)) {
    hooks_.SetDoParcelContactHistory(Word("DOPCLNAMEHISTORY"));
    if (!common_) hooks_.AssignUnitProperties(criteria_, *tax_);
  }
  if (Is(TReportKind::ReceiptReport)) {
    hooks_.AssignUnitProperties(criteria_, receipt_);
    hooks_.SetOrderByTaxCode(Word("ORDER2TAXCODE"));
    // The check box counts only where the option offers it; otherwise the flag is set to true
    // without reading the criteria.
    if (main_)
      main_->PrintAllZeroLines = tax_->ShowPrintAllZero ? IsTrueText(criteria_.Values("CKBPRINTALLZERO")) : true;
  }
  if (Is(TReportKind::TaxByPeriod)) {
    // The sort texts are fetched here, after AssignUnitProp has been given the final criteria.
    if (Word("SHOWTSUMORDERBY") && main_) {
      main_->OrderBy = main_->GetOrderByIs();
      main_->UIOrderBy = main_->GetUIOrderByIs();
    }
    if (!common_) hooks_.AssignUnitProperties(criteria_, *tax_);
  }
  // Tax-by-period reports are left out because the block above has already made this call for
  // them.
  if (Is(TReportKind::TaxBill) && !Is(TReportKind::TaxByPeriod) && !common_)
    hooks_.AssignUnitProperties(criteria_, *tax_);
  HandOverAuthorityCriteria();
  if (Is(TReportKind::TaxReceipt) || Is(TReportKind::DenialCollectionReceipt))
    hooks_.SetReceiptIDList(criteria_.Values("TaxReceiptIDList_In"));
  if (Is(TReportKind::DepositSlip)) hooks_.AssignProps(delinquent_);
  // SetRates takes four doubles, so a mix-up would compile: interest, deferred interest, penalty,
  // deferred penalty.
  if (Is(TReportKind::TaxStatistics))
    hooks_.SetRates(RateOr0(criteria_.Values("EDTUNPAIDINT")), RateOr0(criteria_.Values("EDTDEFERREDINT")),
                    RateOr0(criteria_.Values("EDTUNPAIDPEN")), RateOr0(criteria_.Values("EDTDEFERREDPEN")));
  if (Is(TReportKind::TaxRollGeneral) || Is(TReportKind::TaxRollLevy)) hooks_.AssignProperties(criteria_);
  if (Is(TReportKind::TaxBillWithNames)) hooks_.AssignUnitProperties(criteria_);
}

void TFilterStep::HandOverAuthorityCriteria() {
  const bool withinAuthority = Is(TReportKind::TaxesWithinAuthority) || Is(TReportKind::ReceiptsWithinAuthority);
  if (withinAuthority) hooks_.SetTaxAuthority(criteria_.Values("CBTAXAUTHORITIES"));
  if (withinAuthority || Is(TReportKind::TaxesUserSelected)) {
    std::string taxIDs = WholeTaxIDList(criteria_.Values("TaxIDList_In"));
    // A filled ALLAUTHORITIES replaces the list from TaxIDList_In; the two are not joined.
    if (!criteria_.Values("ALLAUTHORITIES").empty()) taxIDs = WholeTaxIDList(criteria_.Values("ALLAUTHORITIES"));
    ChopTaxIDList(taxIDs);
    hooks_.SetTaxIDList_In(taxIDs);
  }
  // This kind needs the authority alone, so it is kept out of the tax ID block above.
  if (Is(TReportKind::LeviedWithinAuthorityList)) hooks_.SetTaxAuthority(criteria_.Values("CBTAXAUTHORITIES"));
}

}  // namespace

bool AssignUnitProperties(TVNSQVReport& report, TStringList& criteria, bool showDialog, bool showTIFADialog,
                          const std::string& options, const TStringList* keyList) {
  return TFilterStep(report, criteria, showDialog, showTIFADialog, options, keyList).Run();
}

// The dialog opens on each call. The caller's criteria only supply its starting values and are not
// written; the answers are read from epay.Values. The key list, the sort override and the
// re-filter fields are set before the answer is tested, so a cancel does not hold them back.
bool AssignEPayProperties(TVNSQVReport& report, TStringList& criteria, const TStringList* keyList,
                          const std::string& options) {
  TEPaymentFilterOptions epay;
  epay.Values = criteria;
  if (keyList) epay.KeyList = *keyList;
  epay.Refilter = report.Refiltering;
  epay.Options = options;
  const bool result = ShowEPaymentReportsFilterForm(epay);

  auto* hooks = dynamic_cast<TEPaymentReportHooks*>(&report);
  // Takes the calls for a report without these hooks, so the lines below need no test.
  TEPaymentReportHooks none;
  TEPaymentReportHooks& batch = hooks ? *hooks : none;
  batch.SetKeyList(keyList ? *keyList : TStringList());
  if (auto* main = dynamic_cast<TVNSQVRptMainCommonExec*>(&report)) {
    main->SortOrderOverride = SortOrderisOverridden(report.TemplateFileName, "reportsortorder");
    main->RefilterOptions = options;
    main->RefilterEnabled = true;
  }
  // A cancelled dialog leaves the run as it was (a re-filter's preview keeps it).
  if (!result) return false;
  batch.SetTaxPeriod(epay.Values.Values("CBTAXPERIOD"));
  batch.SetCollectionAgent(epay.Values.Values("CBESCROWAGENT"));
  batch.SetBatchNumber(epay.Values.Values("EDTBATCHNUMBER"));
  batch.SetFirstParcel(epay.Values.Values("EDTBEGINPARCELNBR"));
  batch.SetLastParcel(epay.Values.Values("EDTENDPARCELNBR"));
  // Plain substrings, not "&"-led words: "UNPOSTED" also holds "POSTED" and wins.
  if (options.find("POSTED") != std::string::npos) batch.SetPostingState("P");
  if (options.find("UNPOSTED") != std::string::npos) batch.SetPostingState("U");
  // Only switched on here, never off, so a printer request already on the report stays. The match
  // is exact, unlike IsTrueText: "True" would not count.
  if (epay.Values.Values("CKBTOPRINTER") == "TRUE") report.PrintToPrinter = true;
  if (options.find("SKIPNULLAFTER") != std::string::npos) batch.SetSkipNullAfter("Y");
  return result;
}

bool RunReportFilterStep(TVNSQVReport& report, TStringList& criteria, bool showDialog, bool showTIFADialog,
                         const std::string& options, const TStringList* keyList) {
  auto* hooks = dynamic_cast<TReportFilterHooks*>(&report);
  // On this path showDialog and showTIFADialog have no effect. A report without hooks has no kinds
  // and takes the general path.
  if (hooks && hooks->IsKind(TReportKind::EPayment)) return AssignEPayProperties(report, criteria, keyList, options);
  return AssignUnitProperties(report, criteria, showDialog, showTIFADialog, options, keyList);
}

void GetMailingLabelOptions(TTaxReportFilterOptions& options, const std::string& templateFile) {
  // One by one holds while the template loads; the layout found there then replaces both values.
  options.LabelRows = options.LabelColumns = 1;
  const report::LabelGeometry geometry = report::ReportModel::loadFile(templateFile)->labelGeometry();
  options.LabelRows = static_cast<int>(geometry.rows);
  options.LabelColumns = static_cast<int>(geometry.columns);
  // Only the rows have a fallback: a layout of 0 rows and 3 columns gives 10 and 3, while 0
  // columns stay 0.
  if (options.LabelRows == 0) options.LabelRows = 10;
}
