#pragma once

#include <string>

#include "ground/values/string_list.h"
#include "reportframework/rules/delinquent_bills_criteria.h"
#include "reportframework/rules/qv_rpt_search_criteria.h"

class TQVTaxReportParamCriteria;
class TTblSyTempDataBusinessRules;

// The options that set up the report filter dialogs and receive what they
// chose. The dispatch fills them from a template's option words and hands one
// to the dialog it shows; the reports read them again during their run.
// Each constructor gives the defaults.

// The tax reports dialog ("Report Filter").
class TTaxReportFilterOptions {
 public:
  bool ShowAuthorityTab = false;
  bool ShowOrderTab = true;
  bool ShowAuthoritySelections = false;
  bool ShowAllLevies = false;
  bool ShowTaxBillOptionsTab = true;
  bool EnableTBillPayoffDate = false;
  bool ShowPrintAllZero = true;    // whether "CKBPRINTALLZERO" is read from the criteria
  bool ShowZeroLinesOnly = false;  // whether "CKBZEROLINESONLY" is read from the criteria
  bool ShowResQualAg = false;
  bool ExcludeRetiredClasses = true;
  bool ShowInterestPenalty = false;
  std::string ReportOptionWords;
  bool DefaultChangedOnly = false;
  bool ShowNameCategoryTab = false;
  bool HideTaxPeriod = false;
  bool HideTaxYear = false;
  bool HideValueOptions = false;
  int LabelRows = 0;
  int LabelColumns = 0;
  bool AllowMultiSelectVillage = true;
  bool ParcelReportMode = false;
  bool HideSwampCode = true;
  bool HideRowColumnPos = false;
  bool ShowSkipDupAddresses = false;
  std::string NameCategoryList;
  bool TaxYearRequired = false;
  bool DefaultPrintZeroChecked = false;
  bool ForceMBORToFinal = false;
  bool ShowNotesTab = false;
  std::string DefaultRollTypes;  // codes, each followed by "&"
  bool DefaultExcludeLevy = false;
  bool ShowToPrinter = true;
  bool DefaultSplitDates = false;
  bool ShowZipCodeOrderBy = false;
  bool HideIfDiffList = false;
  // The same six options under the names the report dispatch gives them.
  bool& ShowInterestPenaltyOption() { return ShowInterestPenalty; }
  bool& AllowMultiVillage() { return AllowMultiSelectVillage; }
  bool& ForParcelReport() { return ParcelReportMode; }
  bool& HideIfDifferent() { return HideIfDiffList; }
  bool& HideMBORValue() { return HideValueOptions; }
  bool& HideSwampCodeFilter() { return HideSwampCode; }
  TTblSyTempDataBusinessRules* KeyList = nullptr;  // the report's key lists; not owned
  bool ShowYearRange = false;
  bool NoYearDefault = false;
  bool ShowPayDates = false;
  bool SkipDupFalse = false;
  bool TaxBillActivitiesOnly = false;
  bool ShowAmountDue = false;
  bool ShowValuesTab = true;
  bool ShowSelectionTab = true;
  bool OwnerHistoryMode = false;
  // Caption=key pairs that replace the first Sort By's items.
  TStringList SortItems;
  bool ShowNbrOfYears = false;
  bool ShowExcludeXNPHP = false;
  bool ShowBLLLHIs = false;
  bool DefaultExcludeXNPHP = false;
  bool ShowBankruptcy = false;
  bool DefaultBankruptcyNo = false;
  bool ShowYearFilter = false;
  bool ShowSkipBlankAddr = true;
  bool DefaultToSummer = false;
  bool LoadViewCodesUnion = false;
  bool UseSettlement = false;
  bool RetiredOnly = false;
  // Filled by the dialog, whatever its answer.
  TQVRptTaxReportSearchCriteria SearchCriteria;
  std::string EnglishSQL;
  // The run's user parameters, saved by the dialog when given; not owned.
  TQVTaxReportParamCriteria* ParamCriteria = nullptr;
};

// The advanced filter of the tax-bill and parcel quick searches.
class TParcelFilterOptions {
 public:
  bool ShowValuesTab = true;
  bool ParcelActivitiesOnly = true;
  bool ShowChangedDeferred = true;
  bool ShowTaxPeriod = true;
  bool ShowActivityTab = true;
  // In: the saved choice to load, lines separated by line breaks; out: the
  // dialog's NAME=VALUE lines.
  std::string FilterLines;
  std::string TableName = "qv_parcels";
  bool ShowResQualAg = true;
  bool HideSwampCode = true;
  TTblSyTempDataBusinessRules* KeyList = nullptr;  // not owned
  bool HideValueOptions = true;
  bool ShowNotesTab = false;
  bool ExcludeRetiredClasses = true;
  bool ShowSelectionTab = true;
  bool TaxPeriodRequired = true;
  bool LoadViewCodesUnion = false;
};

// The receipt reports dialog.
class TReceiptReportFilterOptions {
 public:
  std::string Caption = "Report Filter";
  bool ShowSubTotals = true;
  bool ShowAllZeroLines = false;
  bool ShowAuthorityTab = false;
  bool IncludeAll = true;
  bool SplitRegularOther = false;
  bool ShowPaymentTab = true;
  TTblSyTempDataBusinessRules* KeyListRules = nullptr;  // not owned
  bool ShowDenials = false;
  bool CheckPeriodKind = false;
  bool DefaultPrintZeroChecked = false;
  bool ShowTaxYear = false;
  bool ShowNoYearOrPeriod = false;
  bool ExcludeRetiredClasses = false;
  bool ShowPrintToPrinter = true;
  bool ShowSelectionTab = true;
  bool ShowOrderTab = true;
  // Handed to the Selection page: its exemption-percent panel, and lists
  // written as plain lists.
  bool ShowResQualAg = false;
  bool ParcelReportMode = true;
  TStringList KeyList;  // the request's key list: the dialog's starting values
  bool HideWGPanelOverride = false;
};

// The delinquent bills dialog.
class TDeliquentBillsFilterOptions {
 public:
  bool ShowSubTotals = true;
  bool ShowAuthorityTab = false;
  bool ShowPaymentTypesTab = false;
  bool ShowSelectionTab = false;
  bool IncludeAll = false;
  bool SortByTaxPeriod = false;
  bool OrderDatePeriod = false;
  bool DefaultBothToCurrent = false;
  bool DefaultEndToCurrent = false;
  bool HidePrintToPrinter = false;
  bool ShowOrderTab = true;
  bool ShowResQualAg = false;
  // The name category starts at "TBill" instead of "Owner".
  bool DefaultToTBillName = false;
  // Sort by parcel number or owner name alone.
  bool ParcelOwnerSort = false;
  // Filled when the dialog closes; the report asks it for its WHERE text.
  TQVRptDeliquentBillsSearchCriteria Criteria;
};

// The e-payment reports dialog.
class TEPaymentFilterOptions {
 public:
  TStringList Values;     // NAME=VALUE lines; the dialog's values on OK
  TStringList KeyList;    // presets the dialog
  bool Refilter = false;  // "Print Directly to Printer" hidden
  std::string Options;    // the template's option string
};
