#include "reports/screens/install_tax_reports_ui.h"

#include "reportframework/rules/report_filter_dialogs.h"
#include "reportframework/rules/search_filters.h"
#include "reports/rules/criteria/cert_exemptions_criteria.h"
#include "reports/rules/criteria/ds4410_criteria.h"
#include "reports/rules/criteria/renzone_criteria.h"
#include "reports/rules/criteria/vns_parcel_criteria.h"
#include "reportframework/screens/tax_reports_filter_form.h"
#include "reports/rules/parcels/qv_rpt_top_rank_exec.h"
#include "reports/screens/jx_delinquent_bills_filter_form.h"
#include "reports/screens/jx_ds4410_report_filter_form.h"
#include "reports/screens/jx_district_statistics_graph_frame.h"
#include "reports/screens/jx_tax_bill_stats_graph_frame.h"
#include "reports/screens/qv_cert_exemptions_filter_form.h"
#include "reports/screens/qv_epayments_filter_form.h"
#include "reports/screens/qv_parcels_filter_form.h"
#include "reports/screens/qv_receipt_filter_form.h"
#include "reports/screens/qv_tax_reports_setup_form.h"
#include "reports/screens/qv_tax_roll_general_filter_form.h"
#include "reports/screens/qv_tax_roll_levy_filter_form.h"
#include "reports/screens/vns_manage_pa_filter_form.h"
#include "reports/screens/vns_select_renzone_form.h"
#include "reports/screens/qv_top_rank_filter_form.h"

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
  renzone::ZoneDialog() = ShowRenZoneForm;
  ds4410::FilterDialog() = ShowDS4410ReportsFilterForm;
  ds4410::TIFAAndDistrictDialog() = [](std::string& tifas, std::string& districts) {
    return ShowTIFAFilterForm(tifas, districts);
  };
  vns_parcel::FilterDialog() = ShowVNSReportFilterForm;
  TopRankDialog() = ShowTopRankReportForm;
  RegisterDistrictStatisticsGraphFrame();
  RegisterTaxBillStatsGraphFrame();
  ReceiptSearchFilter() = [](TStringList& criteria, TTblSyTempDataBusinessRules* keyLists, bool& filtersChanged) {
    TReceiptReportFilterOptions options;
    options.Caption = "Filter";
    options.KeyListRules = keyLists;
    options.ShowPrintToPrinter = false;
    return ShowQVReceiptFilterForm(criteria, options, filtersChanged);
  };
  ParcelSearchFilter() = ShowParcelFilterForm;
}
