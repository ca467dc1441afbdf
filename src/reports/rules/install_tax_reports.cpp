/*
 * Gives the report dispatch its factories, so that a report can be created from a class name or a
 * framework word without the caller knowing its type. InstallTaxReports registers them in one pass
 * and ignores repeated calls. Classes that need just the template file go through
 * RegisterOnTemplate; those with a second constructor argument, and those under a framework word,
 * have their own lambdas. Each factory builds a new report when it is called and hands ownership
 * to its caller through the returned unique_ptr.
 */
#include "reports/rules/install_tax_reports.h"

#include <memory>

#include "reportframework/rules/report_class_registry.h"
#include "reports/rules/denials/jx_rpt_denia_int_smry_form4142_exec.h"
#include "reports/rules/denials/jx_rpt_denia_settlement_intr_smry_exec.h"
#include "reports/rules/denials/jx_rpt_denials_exec.h"
#include "reportframework/rules/report_dispatch.h"
#include "reports/rules/epayments/qv_rpt_epay_exec.h"
#include "reports/rules/parcels/qv_rpt_cert_exemptions_exec.h"
#include "reports/rules/parcels/qv_rpt_district_exec.h"
#include "reports/rules/parcels/qv_rpt_parcel_exec.h"
#include "reports/rules/parcels/qv_rpt_renzone_exec.h"
#include "reports/rules/parcels/vns_rpt_parcel_exec.h"
#include "reports/rules/parcels/qv_rpt_top_rank_exec.h"
#include "reports/rules/parcels/qv_rpt_parcel_contact_history_exec.h"
#include "reports/rules/parcels/qv_rpt_parcel_notes_exec.h"
#include "reports/rules/parcels/qv_rpt_parcel_tbill_exec.h"
#include "reports/rules/receipts/jx_rpt_denial_collection_receipt.h"
#include "reports/rules/receipts/jx_rpt_rcpt_gl_exp_trial_exec.h"
#include "reports/rules/receipts/qv_payment_list.h"
#include "reports/rules/receipts/qv_rpt_deposit_slip_exec.h"
#include "reports/rules/receipts/qv_rpt_rcpt_exec.h"
#include "reports/rules/receipts/qv_rpt_rcpt_stats_exec.h"
#include "reports/rules/receipts/qv_rpt_receipt_exec_unit.h"
#include "reports/rules/taxroll/qv_rpt_tax_roll_general.h"
#include "reports/rules/taxroll/qv_rpt_tax_roll_levy.h"
#include "reports/rules/taxbills/jx_rpt_tax_bill_export_exec.h"
#include "reports/rules/taxbills/qv_rpt_combined_bill_exec.h"
#include "reports/rules/taxbills/qv_rpt_tax_bill_exec.h"
#include "reports/rules/taxbills/qv_rpt_tax_bill_with_names_exec.h"
#include "reports/rules/taxbills/qv_rpt_tax_within_auth_exec.h"
#include "reports/rules/stateforms/jx_rpt_ds4410_report.h"
#include "reports/rules/system/jx_system_tables_exec.h"
#include "reports/rules/taxperiod/qv_rpt_tax_bala_exec.h"
#include "reports/rules/taxperiod/qv_rpt_tax_by_author_exec.h"
#include "reports/rules/taxperiod/qv_rpt_tax_by_state_cat_exec.h"
#include "reports/rules/taxperiod/qv_rpt_tax_stats_exec.h"
#include "reports/rules/taxperiod/qv_rpt_tax_sum_exec.h"

namespace {

// Report must convert to TVNSQVReport and have a constructor that takes the template file, or the
// instantiation does not compile. The name is a separate string that the compiler cannot check
// against the type, so the two have to be changed together.
template <class Report>
void RegisterOnTemplate(const char* className) {
  // The lambda captures nothing: Report is fixed by the template argument and the file comes in
  // with each call. For TVNSQVRptEPayExec, a call passes args.TemplateFile to its constructor,
  // which then sets the procedure name and the parameter list.
  RegisterReportClass(className, [](const TReportConstruction& args) -> std::unique_ptr<TVNSQVReport> {
    return std::make_unique<Report>(args.TemplateFile);
  });
}

}  // namespace

void InstallTaxReports() {
  static bool installed = false;
  if (installed) return;
  // Set before the registrations, so a call made while they are still running returns at once
  // instead of registering the same names again.
  installed = true;
  RegisterOnTemplate<TVNSQVRptReceiptExecUnit>("TVNSQVRptReceiptExecUnit");
  RegisterOnTemplate<TVNSQVRptRcptByAuthorExec>("TVNSQVRptRcptByAuthorExec");
  RegisterOnTemplate<TVNSQVRptRcptStatsExec>("TVNSQVRptRcptStatsExec");
  RegisterOnTemplate<TVNSQVRptEPayExec>("TVNSQVRptEPayExec");
  RegisterOnTemplate<TVNSQVRptRcptExec>("TVNSQVRptRcptExec");
  RegisterOnTemplate<TVNSQVRptDepositSlipExec>("TVNSQVRptDepositSlipExec");
  RegisterOnTemplate<TVNSQVRptRcptWithinAuthExec>("TVNSQVRptRcptWithinAuthExec");
  RegisterOnTemplate<TVNSJXRptDenialCollectionReceiptExecUnit>("TVNSJXRptDenialCollectionReceiptExecUnit");
  RegisterOnTemplate<TVNSQVRptTaxRollLevy>("TVNSQVRptTaxRollLevy");
  RegisterOnTemplate<TVNSQVRptTaxRollGeneral>("TVNSQVRptTaxRollGeneral");
  RegisterOnTemplate<TVNSQVRptCertExemptionsExec>("TVNSQVRptCertExemptionsExec");
  RegisterOnTemplate<TVNSJXRptRcptGLExpTrialExec>("TVNSJXRptRcptGLExpTrialExec");
  RegisterOnTemplate<TVNSQVRptTaxSumExec>("TVNSQVRptTaxSumExec");
  RegisterOnTemplate<TVNSQVRptTaxByAuthorExec>("TVNSQVRptTaxByAuthorExec");
  RegisterOnTemplate<TVNSQVRptTaxesUserSelectedExec>("TVNSQVRptTaxesUserSelectedExec");
  RegisterOnTemplate<TVNSQVRptLeviedWithinAuthListExec>("TVNSQVRptLeviedWithinAuthListExec");
  RegisterOnTemplate<TVNSQVRptTaxStatsExec>("TVNSQVRptTaxStatsExec");
  RegisterOnTemplate<TVNSQVRptTaxStatsTIFAExec>("TVNSQVRptTaxStatsTIFAExec");
  RegisterOnTemplate<TVNSQVRptTaxBalaExec>("TVNSQVRptTaxBalaExec");
  RegisterOnTemplate<TVNSQVRptTaxByStateCatExec>("TVNSQVRptTaxByStateCatExec");
  RegisterOnTemplate<TVNSQVRptTaxBillExec>("TVNSQVRptTaxBillExec");
  RegisterOnTemplate<TVNSQVRptTaxWithinAuthExec>("TVNSQVRptTaxWithinAuthExec");
  RegisterOnTemplate<TVNSQVRptTaxBillWithNamesExec>("TVNSQVRptTaxBillWithNamesExec");
  RegisterOnTemplate<TVNSJXRptTaxBillExportKYExec>("TVNSJXRptTaxBillExportKYExec");
  RegisterOnTemplate<TVNSQVRptParcelExec>("TVNSQVRptParcelExec");
  RegisterOnTemplate<TVNSQVRptParcelWithNameExec>("TVNSQVRptParcelWithNameExec");
  RegisterOnTemplate<TVNSQVRptParcelTIFAExec>("TVNSQVRptParcelTIFAExec");
  RegisterOnTemplate<TVNSQVRptParcelIFTCFTExec>("TVNSQVRptParcelIFTCFTExec");
  // This class derives from TVNSQVRptTaxSumExec but still needs its own entry: a factory builds
  // exactly the type named in it, so the base class's entry would give the report without the
  // denial overrides.
  RegisterOnTemplate<TVNSJXRptDenialsExec>("TVNSJXRptDenialsExec");
  RegisterOnTemplate<TVNSJXRptDeniaSettlementIntrSmryExec>("TVNSJXRptDeniaSettlementIntrSmryExec");
  RegisterOnTemplate<TVNSJXRptDeniaIntSmryForm4142Exec>("TVNSJXRptDeniaIntSmryForm4142Exec");
  RegisterOnTemplate<TVNSQVRptRenZoneExec>("TVNSQVRptRenZoneExec");
  RegisterOnTemplate<TVNSJXRptDS4410Report>("TVNSJXRptDS4410Report");
  // Registered under a framework word instead of a class name. The factory receives the file
  // alone, not a TReportConstruction, and answers a TQorRTMProductExec pointer, so
  // RegisterOnTemplate does not fit.
  RegisterFrameworkReport(VNSDataModuleWord, [](const std::string& file) -> std::unique_ptr<TQorRTMProductExec> {
    return std::make_unique<TVNSRptParcelExec>(file);
  });
  RegisterOnTemplate<TVNSQVRptDistrictExec>("TVNSQVRptDistrictExec");
  RegisterOnTemplate<TVNSQVRptTotalsCompExec>("TVNSQVRptTotalsCompExec");
  RegisterOnTemplate<TVNSQVRptTopRankExec>("TVNSQVRptTopRankExec");
  RegisterOnTemplate<TVNSQVRptParcelTbillExec>("TVNSQVRptParcelTbillExec");
  RegisterOnTemplate<TVNSQVRptParcelNotesExec>("TVNSQVRptParcelNotesExec");
  RegisterOnTemplate<TVNSQVRptParcelContactHistoryExec>("TVNSQVRptParcelContactHistoryExec");
  // Written out because the constructor also takes ProcedureWord from the request, which
  // RegisterOnTemplate would not pass on.
  RegisterReportClass("TVNSJXSystemTablesExec", [](const TReportConstruction& args) -> std::unique_ptr<TVNSQVReport> {
    return std::make_unique<TVNSJXSystemTablesExec>(args.TemplateFile, args.ProcedureWord);
  });
  // The payment list gets the request's criteria at construction, so here too the one-argument
  // factory is not enough.
  RegisterReportClass("TVNSQVPaymentList", [](const TReportConstruction& args) -> std::unique_ptr<TVNSQVReport> {
    return std::make_unique<TVNSQVPaymentList>(args.TemplateFile, args.Criteria);
  });
  // Found by its framework word; the class name serves just as the type to build and is not
  // registered as a key here.
  RegisterFrameworkReport(QVDataModuleWord, [](const std::string& file) -> std::unique_ptr<TQorRTMProductExec> {
    return std::make_unique<TQVRptCombinedBillExec>(file);
  });
}
