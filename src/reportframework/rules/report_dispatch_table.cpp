/*
 * Turns the procedure word of a report request into the row that names its report class and any
 * extra set-up. The rows stand in one constant table, built at the first call; the lookup walks it
 * from the top and answers with a pointer into it, so that pointer stays good while the program
 * runs. Since the first match wins, a row that matches by contained text takes every longer word
 * holding that text, and its place before other rows matters.
 */
#include "reportframework/rules/report_dispatch_table.h"

namespace {

// An Eq row answers to its exact word alone, an In row also to a word with more text before or
// after: "JX_SYSTEMTABLES_EXEC" would reach row 1 through "JX_SYSTEMTABLE".
constexpr TProcedureMatch Eq = TProcedureMatch::Equals;
constexpr TProcedureMatch In = TProcedureMatch::Contains;
using S = TDispatchSetUp;

}  // namespace

const std::vector<TDispatchRow>& ReportDispatchTable() {
  // Callers hold pointers to these rows, so the list has to stay constant and static. The lookup
  // goes by position and doesn't read Number, so a new row's place in the list decides when it is
  // tried, whatever number it carries.
  static const std::vector<TDispatchRow> rows = {
      {1, "JX_SYSTEMTABLE", In, "TVNSJXSystemTablesExec", S::None},
      {2, "JX_RPT_PARCEL_WITHNAME_EXEC", Eq, "TVNSQVRptParcelWithNameExec", S::None},
      {3, "JX_RPT_PARCELNOTES_EXEC", Eq, "TVNSQVRptParcelNotesExec", S::None},
      {4, "JX_RPT_PARCELS_TIFA_EXEC", Eq, "TVNSQVRptParcelTIFAExec", S::TIFAParcel},
      {5, "JX_RPT_PARCELS_IFTCFT_EXEC", Eq, "TVNSQVRptParcelIFTCFTExec", S::None},
      {6, "JX_RPT_TOPRANK_EXEC", Eq, "TVNSQVRptTopRankExec", S::None},
      {7, "JX_RPT_PARCEL_EXEC", Eq, "TVNSQVRptParcelExec", S::None},
      {8, "JX_RPT_TAXSUM_EXEC", Eq, "TVNSQVRptTaxSumExec", S::None},
      {9, "JX_RPT_TAX_BYAUTHOR_EXEC", Eq, "TVNSQVRptTaxByAuthorExec", S::None},
      {10, "JX_RPT_TAX_WITHINAUTH_EXEC", Eq, "TVNSQVRptTaxWithinAuthExec", S::WithinAuthority},
      {11, "JX_RPT_LEVIED_WITHIN_LIST", Eq, "TVNSQVRptLeviedWithinAuthListExec", S::LeviedWithinList},
      {12, "JX_RPT_TAX_USERSELECTED_EXEC", Eq, "TVNSQVRptTaxesUserSelectedExec", S::UserSelected},
      {13, "JX_RPT_TAX_STATS_EXEC", Eq, "TVNSQVRptTaxStatsExec", S::None},
      {14, "JX_RPT_TAX_STATS_TIFA_EXEC", Eq, "TVNSQVRptTaxStatsTIFAExec", S::None},
      {15, "JX_RPT_TAX_BALA_EXEC", Eq, "TVNSQVRptTaxBalaExec", S::None},
      {16, "QV_RPT_DEPOSITSLIP_EXEC", Eq, "TVNSQVRptDepositSlipExec", S::None},
      {17, "QV_RPT_CERT_EXEMPTIONS", Eq, "TVNSQVRptCertExemptionsExec", S::None},
      {18, "JX_RPT_PAYLIST_EXEC", Eq, "TVNSQVPaymentList", S::PayList},
      {19, "QV_RPT_RCPT_BYAUTHOR_EXEC", Eq, "TVNSQVRptRcptByAuthorExec", S::None},
      {20, "QV_RPT_RCPT_WITHINAUTHOR_EXEC", Eq, "TVNSQVRptRcptWithinAuthExec", S::None},
      {21, "JX_RPT_EPAY_EXEC", Eq, "TVNSQVRptEPayExec", S::EPayment},
      {22, "JX_RPT_DISTRICT_EXEC", Eq, "TVNSQVRptDistrictExec", S::None},
      {23, "JX_RPT_TOTALSCOMP_EXEC", Eq, "TVNSQVRptTotalsCompExec", S::None},
      {24, "QV_RPT_TAXROLL_GENERAL_EXEC", Eq, "TVNSQVRptTaxRollGeneral", S::None},
      {25, "JX_RPT_DS4410A_EXEC", In, "TVNSJXRptDS4410Report", S::None},
      {26, "QV_RPT_RENZONE_EXEC", In, "TVNSQVRptRenZoneExec", S::None},
      {27, "JX_RPT_DENIALS_EXEC", In, "TVNSJXRptDenialsExec", S::None},
      {28, "JX_RPT_DENIALSUMMARY_EXEC", In, "TVNSJXRptDeniaSettlementIntrSmryExec", S::None},
      {29, "JX_RPT_DENIALFORM4142_EXEC", In, "TVNSJXRptDeniaIntSmryForm4142Exec", S::None},
      {30, "JX_RPT_DENIALCOLLECTIONRCPT_EXEC", In, "TVNSJXRptDenialCollectionReceiptExecUnit", S::None},
      {31, "JX_RPT_RCPT_GLEXPTRIAL_EXEC", In, "TVNSJXRptRcptGLExpTrialExec", S::None},
      {32, "JX_RPT_TAXBILLEXPORTKY1", In, "TVNSJXRptTaxBillExportKYExec", S::None},
      {33, "JX_RPT_PARCELCONTACTHISTORY", Eq, "TVNSQVRptParcelContactHistoryExec", S::None},
      {34, "QV_RPT_TAXROLL_LEVY_EXEC", Eq, "TVNSQVRptTaxRollLevy", S::None},
      {35, "QV_RPT_TAXBILL_WITHNAMES_EXEC", Eq, "TVNSQVRptTaxBillWithNamesExec", S::None},
      {36, "JX_RPT_TAX_BYSTATECAT_EXEC", Eq, "TVNSQVRptTaxByStateCatExec", S::None},
      {37, "QV_RPT_TAXBILL_EXEC", Eq, "TVNSQVRptTaxBillExec", S::None},
      {38, "QV_RPT_PRCLTBILL_EXEC", Eq, "TVNSQVRptParcelTbillExec", S::None},
      {39, "JX_RPT_TAX_RECEIPT_EXEC", Eq, "TVNSQVRptReceiptExecUnit", S::None},
      {40, "JX_RPT_RCPT_STATS_EXEC", Eq, "TVNSQVRptRcptStatsExec", S::None},
      {41, "JX_RPT_RCPT_EXEC", Eq, "TVNSQVRptRcptExec", S::None},
  };
  return rows;
}

// The comparison is case-sensitive, so the caller has to upper-case the word first. An empty word
// matches no row and gives null.
const TDispatchRow* FindDispatchRow(const std::string& procedureWord) {
  for (const TDispatchRow& row : ReportDispatchTable()) {
    // For example, "JX_RPT_DENIALSUMMARY_EXEC" passes row 27, because "JX_RPT_DENIALS_EXEC" is not
    // found inside it (a "U" follows "DENIALS", not "_"), and is taken by row 28.
    const bool matches = row.Match == TProcedureMatch::Equals ? procedureWord == row.ProcedureWord
                                                              : procedureWord.find(row.ProcedureWord) != std::string::npos;
    // The loop variable is a reference, so this is the address of the table's own row; with a copy
    // it would dangle after the return.
    if (matches) return &row;
  }
  return nullptr;
}
