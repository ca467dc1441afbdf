/*
 * Connects the report code to its dialogs by storing form functions in hooks that other code
 * calls, so callers need only the hook and not the form's header. One call to InstallTaxReportsUI
 * fills the hooks and also registers the two graph frames. It has to run before a hook is used or
 * a graph frame is looked up.
 */
#include "reports/ui/install_tax_reports_ui.h"

#include "reportframework/core/report_filter_dialogs.h"
#include "reportframework/search_filters.h"
#include "reports/criteria/cert_exemptions_criteria.h"
#include "reports/criteria/ds4410_criteria.h"
#include "reports/criteria/renzone_criteria.h"
#include "reports/criteria/vns_parcel_criteria.h"
#include "reportframework/ui/tax_reports_filter_form.h"
#include "reports/parcels/qv_rpt_top_rank_exec.h"
#include "reports/ui/jx_delinquent_bills_filter_form.h"
#include "reports/ui/jx_ds4410_report_filter_form.h"
#include "reports/ui/jx_district_statistics_graph_frame.h"
#include "reports/ui/jx_tax_bill_stats_graph_frame.h"
#include "reports/ui/qv_cert_exemptions_filter_form.h"
#include "reports/ui/qv_epayments_filter_form.h"
#include "reports/ui/qv_parcels_filter_form.h"
#include "reports/ui/qv_receipt_filter_form.h"
#include "reports/ui/qv_tax_reports_setup_form.h"
#include "reports/ui/qv_tax_roll_general_filter_form.h"
#include "reports/ui/qv_tax_roll_levy_filter_form.h"
#include "reports/ui/vns_manage_pa_filter_form.h"
#include "reports/ui/vns_select_renzone_form.h"
#include "reports/ui/qv_top_rank_filter_form.h"

void InstallTaxReportsUI() {
  TReportFilterDialogs& dialogs = ReportFilterDialogs();
  dialogs.ShowReceiptFilterForm = ShowQVReceiptFilterForm;
  dialogs.ShowTaxReportsFilterForm = ShowQVTaxReportsFilterForm;
  dialogs.ShowEPaymentReportsFilterForm = ShowQVEPaymentReportsFilterForm;
  dialogs.ShowDeliquentBillsFilterForm = ShowJXDeliquentBillsFilterForm;
  dialogs.ShowTaxLevyFilterForm = ShowQVTaxLevyFilterForm;
  dialogs.ShowTaxGeneralFilterForm = ShowQVTaxGeneralFilterForm;
  cert_exemptions::FilterDialog() = ShowCertExemptionFilterForm;
  DenialsFilterDialog() = ShowDenialsFilterForm;
  // This form writes the choice on Cancel too, so whoever calls the hook must test the returned
  // bool before using the zones.
  renzone::ZoneDialog() = ShowRenZoneForm;
  ds4410::FilterDialog() = ShowDS4410ReportsFilterForm;
  ds4410::TIFAAndDistrictDialog() = [](std::string& tifas, std::string& districts) {
    return ShowTIFAFilterForm(tifas, districts);
  };
  vns_parcel::FilterDialog() = ShowVNSReportFilterForm;
  TopRankDialog() = ShowTopRankReportForm;
  RegisterDistrictStatisticsGraphFrame();
  RegisterTaxBillStatsGraphFrame();
  // The search screen's filter reuses the receipt report's form, the same one installed above for
  // reports. The lambda is needed because the hook has no options parameter: it builds the options
  // itself, with its own caption and without printing, and passes the criteria and the changed
  // flag straight through.
  ReceiptSearchFilter() = [](TStringList& criteria, TTblSyTempDataBusinessRules* keyLists, bool& filtersChanged) {
    TReceiptReportFilterOptions options;
    options.Caption = "Filter";
    options.KeyListRules = keyLists;
    options.ShowPrintToPrinter = false;
    return ShowQVReceiptFilterForm(criteria, options, filtersChanged);
  };
  ParcelSearchFilter() = ShowQVParcelFilterForm;
}
