/*
 * Creates the sub lists of the receipt listing and gives them their SQL. Adding and opening are
 * separate steps: a list is added once to the data module, tied to the "Parcels" pipeline, and
 * gets its statement at execution.
 */
#include "reports/rules/receipts/receipt_sub_lists.h"

#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/rtm_tables.h"

namespace {

TQORRtmTable& AddList(TQVParcelReportDataModule& module, const char* name) {
  TQORRtmTable& list = module.Tables->Add(name, &module.Pipeline("Parcels"));
  module.Pipelines().addShared(list.Pipeline());
  return list;
}

}  // namespace

TQORRtmTable& AddDenialDetailsList(TQVParcelReportDataModule& module) {
  TQORRtmTable& list = AddList(module, "DenialDetails");
  list.SetSkipWhenNoRecords(false);
  // Hidden from the start; the listing gives it a statement only when denial detail is asked for.
  list.SetVisible(false);
  return list;
}

void OpenDenialDetails(TQORRtmTable& list) {
  list.SQLAdd("Select * from jx_rpt_denial_detail_exec(:TaxBillID, 0, 'N') tbdpd order by tbdpd.denialTaxPeriod ");
}

TQORRtmTable& AddInterestDistributionList(TQVParcelReportDataModule& module) {
  return AddList(module, "IntDist");
}

void OpenInterestDistribution(TQORRtmTable& list) {
  list.SQLAdd("Select * from jx_rpt_rcpt_intdistrib_totals(:TaxReceiptID,null,'Y' ) order by TaxYear ");
}
