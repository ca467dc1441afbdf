/*
 * Copies the selected payments of the program's pay list into the cdsPayTotals table while the
 * report object is being constructed. The usual query is replaced by one that returns no rows, and
 * the execute step just marks the run complete. The pay list and the tendered amounts must
 * therefore be ready before construction, as later changes to them do not reach the table by
 * themselves.
 */
#include "reports/rules/receipts/qv_payment_list.h"

#include "data/dictionary/domain_renderers.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/money_texts.h"
#include "ground/values/string_list.h"
#include "data/models/prefixed_tables/qv_epaymentbatch.h"
#include "data/models/views/view_epaymentagents.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/tax_receipt_payments.h"

namespace {

using report::Value;

// A tendered amount as the money reader reads it; 0 for anything that is not one.
Currency TenderedAmount(const std::string& text) {
  // The check turns away text that is not an amount, and the catch covers text that passes it but
  // that the conversion still refuses.
  if (!IsCurrencyString(text)) return Currency();
  try {
    return StringtoCurr(text);
  } catch (const EAssertionFailed&) {
    return Currency();
  }
}

}  // namespace

TVNSQVPaymentList::TVNSQVPaymentList(const std::string& fileName, const TStringList* tenderedAmounts)
    : TVNSQVRptMainCommonExec(fileName), TenderedAmounts(tenderedAmounts) {
  ReportDM->Pipeline("ppDBParcels").visible = false;
  ReportDM->Pipeline("ppDBPayTotals").visible = true;
  // SavePayments appends without clearing, so the table has to be emptied before it.
  ReportDM->cdsPayTotals().clear();
  SavePayments();
}

TTaxReceiptPayments* TVNSQVPaymentList::PayList() { return ProgramPayList().get(); }

// The name stays empty when there is no storage, no such batch or no agent under the batch's code.
std::string TVNSQVPaymentList::AgentName(int batchNbr) {
  TStorage* storage = Storage();
  if (!storage) return "";
  TProcedureWork work(*storage, true);
  std::string name;
  TQvEpaymentbatch* batches =
      storage->TQvEpaymentbatch_ByCreateSQL(" from qv_epaymentbatch where BatchNbr = " + TSysidDomain_AsSqlString(batchNbr));
  if (batches && batches->Count() > 0) {
    if (const TCustomViewEpaymentagent* agent = storage->TViewEpaymentagents_ByPK(batches->GetItem(0)->GetAgentcode()))
      name = agent->GetNameLine1();
  }
  work.Apply();
  return name;
}

void TVNSQVPaymentList::SavePayments() {
  report::Table& totals = ReportDM->cdsPayTotals();
  TTaxReceiptPayments* list = PayList();
  if (!list) return;
  // Looked up once before the loop, since the batch number belongs to the list and not to a
  // payment.
  const std::string agentName = AgentName(list->GetBatchNumber());
  for (int i = 0; i < list->GetCount(); ++i) {
    const TTaxReceiptPayment& payment = *list->GetPayments(i);
    if (!payment.GetSelected()) continue;
    const Currency due = payment.GetDueCurrentPlusPI();
    Currency tendered = payment.GetBasePay();
    Currency overage;
    // Without a tendered line for the parcel, the base payment stands as tendered and the overage
    // stays zero.
    const int line = TenderedAmounts ? TenderedAmounts->IndexOfName(payment.GetParcelNbr()) : -1;
    if (line >= 0) {
      tendered = TenderedAmount(TenderedAmounts->ValueFromIndex(line));
      overage = tendered - due;
      // With 100.00 due, 120.00 tendered gives an overage of 20.00, while 80.00 gives -20.00,
      // which is raised to zero.
      if (overage < Currency()) overage = Currency();
    }
    // The tax period exists on this derived type; a payment of another type gets a blank period.
    const auto* qvPayment = dynamic_cast<const TQVTaxReceiptPayment*>(&payment);
    // The fee is paid beside the base tax: a bill paid in full leaves nothing under.
    const Currency underage = payment.GetTotalDueCurrent() - (payment.GetBasePay() + payment.GetTotaladminfee());
    // PostBalance is what remains after the whole payment: 100.00 due and 60.00 paid leaves 40.00.
    // Owner and agent names are cut to 50 and 30 characters.
    totals.append()
        .set("TaxPeriod", Value::Text(qvPayment ? qvPayment->GetTaxPeriod() : ""))
        .set("ParcelNbr", Value::Text(payment.GetParcelNbr()))
        .set("TaxBill", Value::Money(payment.GetTotalDueCurrent()))
        .set("TaxDue", Value::Money(due))
        .set("Tendered", Value::Money(tendered))
        .set("Overage", Value::Money(overage))
        .set("Underage", Value::Money(underage))
        .set("AccountingDate", Value::Date(list->GetAccountingDate()))
        .set("Admin", Value::Money(payment.GetTotaladminfee()))
        .set("Penalty", Value::Money(payment.GetTotalpenalty()))
        .set("Interest", Value::Money(payment.GetTotalinterest()))
        .set("OwnerName", Value::Text(payment.Nameline1.substr(0, 50)))
        .set("DuePay", Value::Money(payment.GetTotalpayment()))
        .set("TaxPay", Value::Money(payment.GetBasePay()))
        .set("PayoffDate", Value::Date(list->GetPayoffDate()))
        .set("PostBalance", Value::Money(due - payment.GetTotalpayment()))
        .set("AgentName", Value::Text(agentName.substr(0, 30)))
        .set("BatchNbr", Value::Integer(list->GetBatchNumber()))
        .set("GroupBy", Value::Integer(0))
        .set("GroupByDesc", Value::Text(""))
        .post();
  }
  // The rows were appended in pay-list order; the index puts them in parcel order, and the cursor
  // then returns to the first of them.
  totals.setIndex({{"ParcelNbr"}});
  totals.first();
}

// Taken from the pay list itself, because the query selects nothing to count; 0 when the program
// has no list.
int TVNSQVPaymentList::GetReportRecordCount() {
  TTaxReceiptPayments* list = PayList();
  return list ? list->GetCount() : 0;
}

void TVNSQVPaymentList::AddSQL_StartTransaction() {
  TVNSQVRptMainCommonExec::AddSQL_StartTransaction();
  // Set after the base call so that it replaces the statement there. The condition is false for
  // every row, so the result has the view's columns and no data.
  qrySQL().SetSql("Select * from View_Parcels WHERE 1=0");
}

void TVNSQVPaymentList::ExecuteProcedure() { Completed = true; }
