#include "reports/ui/install_tax_reports_ui.h"

#include "reportframework/core/report_filter_dialogs.h"
#include "reportframework/search_filters.h"
#include "reports/criteria/cert_exemptions_criteria.h"
#include "reports/parcels/qv_rpt_top_rank_exec.h"
#include "reports/ui/jx_delinquent_bills_filter_form.h"
#include "reports/ui/jx_district_statistics_graph_frame.h"
#include "reports/ui/qv_cert_exemptions_filter_form.h"
#include "reports/ui/qv_epayments_filter_form.h"
#include "reports/ui/qv_parcels_filter_form.h"
#include "reports/ui/qv_receipt_filter_form.h"
#include "reports/ui/qv_tax_reports_setup_form.h"
#include "reports/ui/qv_tax_roll_general_filter_form.h"
#include "reports/ui/qv_tax_roll_levy_filter_form.h"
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
  TopRankDialog() = ShowTopRankReportForm;
  RegisterDistrictStatisticsGraphFrame();
  ReceiptSearchFilter() = [](TStringList& criteria, TTblSyTempDataBusinessRules* keyLists, bool& filtersChanged) {
    TReceiptReportFilterOptions options;
    options.Caption = "Filter";
    options.KeyListRules = keyLists;
    options.ShowPrintToPrinter = false;
    return ShowQVReceiptFilterForm(criteria, options, filtersChanged);
  };
  ParcelSearchFilter() = ShowQVParcelFilterForm;
}
