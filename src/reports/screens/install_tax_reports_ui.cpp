/*
 * Connects the report rules, which know their dialogs only through replaceable functions, to the
 * concrete dialog windows. It does this in two ways. RegisterFilterDialogs stores a factory under
 * each dialog's name, which builds the dialog and sets it up with default options.
 * InstallTaxReportsUI then assigns the functions that show a dialog for a running report, and
 * registers the two graph frames. A new dialog usually needs an entry in both places, because
 * neither is derived from the other.
 */
#include "reports/screens/install_tax_reports_ui.h"

#include "reportframework/rules/report_filter_dialogs.h"
#include "reportframework/rules/search_filters.h"
#include "reportframework/screens/filter_dialog_classes.h"
#include "reportframework/screens/tax_reports_filter_form.h"
#include "reports/rules/criteria/cert_exemptions_criteria.h"
#include "reports/rules/criteria/ds4410_criteria.h"
#include "reports/rules/criteria/renzone_criteria.h"
#include "reports/rules/criteria/vns_parcel_criteria.h"
#include "reports/rules/parcels/qv_rpt_top_rank_exec.h"
#include "reports/screens/jx_delinquent_bills_filter_form.h"
#include "reports/screens/jx_district_statistics_graph_frame.h"
#include "reports/screens/jx_ds4410_report_filter_form.h"
#include "reports/screens/jx_tax_bill_stats_graph_frame.h"
#include "reports/screens/qv_cert_exemptions_filter_form.h"
#include "reports/screens/qv_epayments_filter_form.h"
#include "reports/screens/qv_parcels_filter_form.h"
#include "reports/screens/qv_receipt_filter_form.h"
#include "reports/screens/qv_report_select_by_frame.h"
#include "reports/screens/qv_tax_reports_setup_form.h"
#include "reports/screens/qv_tax_roll_general_filter_form.h"
#include "reports/screens/qv_tax_roll_levy_filter_form.h"
#include "reports/screens/qv_top_rank_filter_form.h"
#include "reports/screens/vns_manage_pa_filter_form.h"
#include "reports/screens/vns_select_renzone_form.h"

namespace {

// Wraps a dialog class and its set-up step into one factory. Each call makes a new dialog, runs
// setUp on it and hands ownership to the caller, so no state carries over from one request to the
// next. The set-up function is copied into the factory and does not depend on the registering
// scope.
template <class Dialog>
void Register(const std::string& name, std::function<void(Dialog&)> setUp) {
  RegisterFilterDialogClass(name, [setUp] {
    auto dialog = std::make_unique<Dialog>();
    setUp(*dialog);
    return dialog;
  });
}

// Every filter dialog, set up as its entry point sets it up for a request
// with the options' defaults; a dialog that options change much also as
// the reports that set them open it.
void RegisterFilterDialogs() {
  // The default options are built inside the lambda, so they are made afresh for each dialog.
  Register<TVNSTaxReportsFilterForm>("TVNSTaxReportsFilterForm", [](TVNSTaxReportsFilterForm& dialog) {
    dialog.LoadFilterInformation(TVNSTaxReportInputOptions());
  });
  // The statistics report's dialog also shows the interest and penalty rates.
  for (const bool rates : {false, true})
    Register<TQVTaxReportsSetupForm>(
        rates ? "TQVTaxReportsSetupForm SHOWINTERESTPENALTYOPTION" : "TQVTaxReportsSetupForm",
        [rates](TQVTaxReportsSetupForm& dialog) {
          // The flag is captured by value, so each of the two factories keeps its own setting
          // after the loop has moved on: the plain name gets false, the name with the suffix gets
          // true.
          TTaxReportFilterOptions options;
          options.ShowInterestPenalty = rates;
          dialog.ApplyOptions(options, TStringList());
        });
  Register<TQVReceiptFilterForm>("TQVReceiptFilterForm", [](TQVReceiptFilterForm& dialog) {
    dialog.ApplyOptions(TReceiptReportFilterOptions(), TStringList());
  });
  Register<TJXDeliquentBillsFilterForm>("TJXDeliquentBillsFilterForm", [](TJXDeliquentBillsFilterForm& dialog) {
    dialog.ApplyOptions(TDeliquentBillsFilterOptions(), TStringList());
  });
  for (const bool report2010 : {false, true})
    Register<TJXDS4410ReportFilterFOrm>(
        report2010 ? "TJXDS4410ReportFilterFOrm REPORT2010" : "TJXDS4410ReportFilterFOrm",
        [report2010](TJXDS4410ReportFilterFOrm& dialog) {
          // Both names open the same class; only Report2010 differs. The startup information goes
          // in before the data is loaded and the dialog prepared.
          TDS4410InputOptions input;
          input.Report2010 = report2010;
          dialog.SetStartupInformation(input);
          dialog.LoadData(false);
          dialog.PrepareDialog();
        });
  Register<TQVCertExemptionsFilterForm>("TQVCertExemptionsFilterForm", [](TQVCertExemptionsFilterForm& dialog) {
    dialog.ApplyOptions(cert_exemptions::TInputOptions());
  });
  Register<TQVParcelsFilterForm>("TQVParcelsFilterForm",
                                 [](TQVParcelsFilterForm& dialog) { dialog.ApplyOptions(TParcelFilterOptions()); });
  // The levy and top-rank dialogs take no options here, so their set-up step is empty and the
  // constructor's state is what a request gets.
  Register<TQVTaxRollLevyFilterForm>("TQVTaxRollLevyFilterForm", [](TQVTaxRollLevyFilterForm&) {});
  Register<TQVTopRankReportFilterForm>("TQVTopRankReportFilterForm", [](TQVTopRankReportFilterForm&) {});
  for (const bool denialBills : {false, true})
    Register<TVNSManagePAFilterForm>(
        denialBills ? "TVNSManagePAFilterForm AUTOCALCPAYOFFDATES" : "TVNSManagePAFilterForm",
        [denialBills](TVNSManagePAFilterForm& dialog) {
          // One flag drives two options: the suffixed name turns on both the non-transferrable
          // choice and the payoff calculation, the plain name neither.
          TVNSManagePAFilterInputOptions input;
          input.ShowNonTransferrable = denialBills;
          input.AutoCalcPayoff = denialBills;
          dialog.LoadFilterInformation(input);
          // Applied after the load, on the frame inside the dialog, since it is not one of the
          // input options.
          dialog.frameSelectBy->SetShowResQualAg(false);
        });
}

}  // namespace

void InstallTaxReportsUI() {
  RegisterFilterDialogs();
  // The reference is to the shared set of dialog functions, so these assignments take effect for
  // every report that calls through it.
  TReportFilterDialogs& dialogs = ReportFilterDialogs();
  dialogs.ShowReceiptFilterForm = ShowQVReceiptFilterForm;
  dialogs.ShowTaxReportsFilterForm = ShowQVTaxReportsFilterForm;
  dialogs.ShowEPaymentReportsFilterForm = ShowQVEPaymentReportsFilterForm;
  dialogs.ShowDeliquentBillsFilterForm = ShowJXDeliquentBillsFilterForm;
  dialogs.ShowTaxLevyFilterForm = ShowQVTaxLevyFilterForm;
  dialogs.ShowTaxGeneralFilterForm = ShowQVTaxGeneralFilterForm;
  cert_exemptions::FilterDialog() = ShowCertExemptionFilterForm;
  DenialsFilterDialog() = ShowDenialsFilterForm;
  renzone::ZoneDialog() = ShowRenZoneForm;
  ds4410::FilterDialog() = ShowDS4410ReportsFilterForm;
  // Both lists go by reference, so the dialog can hand its choices back in the caller's own
  // strings.
  ds4410::TIFAAndDistrictDialog() = [](std::string& tifas, std::string& districts) {
    return ShowTIFAFilterForm(tifas, districts);
  };
  vns_parcel::FilterDialog() = ShowVNSReportFilterForm;
  TopRankDialog() = ShowTopRankReportForm;
  RegisterDistrictStatisticsGraphFrame();
  RegisterTaxBillStatsGraphFrame();
  // The quick search reuses the receipt report dialog with its own options: another caption, the
  // caller's key lists and no print-to-printer box. The options are rebuilt on each call, while
  // criteria and filtersChanged are passed straight through to the dialog. The key lists are held
  // only as a pointer, so they must stay alive while the dialog is open.
  ReceiptSearchFilter() = [](TStringList& criteria, TTblSyTempDataBusinessRules* keyLists, bool& filtersChanged) {
    TReceiptReportFilterOptions options;
    options.Caption = "Filter";
    options.KeyListRules = keyLists;
    options.ShowPrintToPrinter = false;
    return ShowQVReceiptFilterForm(criteria, options, filtersChanged);
  };
  ParcelSearchFilter() = ShowParcelFilterForm;
}
