/*
 * Fills a pay list from the stored rows of one e-payment batch and records the outcome of each
 * row. Load adds a bill per row, sets what was tendered, works out how far that lies over or under
 * the amount due, and writes the figures back to the row. Notes for the user gather in Messages,
 * where a failing row is reported without ending the run. The batch-wide payer and total are set
 * only once the rows are through, and the step callback can stop the run between rows.
 */
#include "cashiering/escrow_payment_loader.h"

#include <memory>
#include <stdexcept>

#include "foundation/values/date_texts.h"
#include "foundation/values/regional_formats.h"
#include "foundation/values/tdatetime.h"
#include "foundation/values/text_basics.h"
#include "queries/procedures/procedure_results.h"
#include "storage/storage.h"
#include "storage/storage_access.h"
#include "storage/work_guards.h"
#include "taxrules/agents/epayment_agent_rules.h"
#include "taxrules/payments/pay_list_types.h"
#include "taxrules/payments/qv_tax_receipt_payment.h"
#include "taxrules/payments/qv_tax_receipt_payments.h"
#include "taxrules/sysoptions/custom_sys_option.h"

namespace {

TStorage& LoaderStorage() {
  TStorage* storage = Storage();
  if (!storage) throw std::logic_error("E-payment batches need the tax storage");
  return *storage;
}

std::string EscrowMoneyText(Currency value) { return FormatCurrencyText(value, 2); }

// Replaces the first %1 only; a pattern without it comes back unchanged.
std::string EscrowReplaced(std::string pattern, const std::string& value) {
  const size_t at = pattern.find("%1");
  if (at != std::string::npos) pattern.replace(at, 2, value);
  return pattern;
}

}  // namespace

// Returns false only when step asks to stop; bills added until then stay in payList. Failed rows
// do not change the result, so callers must look at Messages for them.
bool TEscrowPaymentLoader::Load(TQVTaxReceiptPayments& payList, const TEscrowLoadRequest& request,
                                const TStepEvent& step) {
  Messages.clear();
  TenderedAmounts.clear();
  TotalTendered = Currency();
  TStorage& storage = LoaderStorage();
  TJxRptEpayExecResultSet* rows =
      storage.JxRptEpayExec(request.TaxPeriod, request.AgentCode, request.BatchNbr, " ", "Z", "A");
  const int count = rows ? rows->Count() : 0;

  payList.Clear();
  if (request.FirstLoad) {
    TDateTime payoff = 0;
    // The first row with a date supplies the payoff date of the whole list. Rows with another day
    // only get a warning further down, and later loads skip this step.
    for (int i = 0; i < count && payoff == 0; ++i)
      if (rows->GetItem(i)->DATEPAID > 0) payoff = rows->GetItem(i)->DATEPAID;
    if (payoff != 0) payList.SetPayoffDate(payoff);
  }
  payList.SetMode(request.RefundPerBill ? 4 : 3);

  std::string agentLine1;
  bool agentFound = false;
  if (const TCustomViewEpaymentagent* agent = storage.TViewEpaymentagents_ByPK(request.AgentCode)) {
    agentFound = true;
    agentLine1 = agent->GetNameLine1();
  }
  const bool tryOverAdjustment = gGlobalSysOption.GetEPayTryOverAdj();

  bool completed = true;
  for (int i = 0; i < count; ++i) {
    const TJxRptEpayExecResult& row = *rows->GetItem(i);
    std::vector<std::string> warnings;
    try {
      // Throws inside this try end in the catch below, so a bad row becomes an ERROR message and
      // the loop goes on.
      if (!storage.TQvParcels_ByPK(row.PARCELNBR)) throw std::runtime_error("Not a valid parcel number.");
      TenderedAmounts.push_back(row.PARCELNBR + "=" + EscrowMoneyText(row.TENDERED));
      // From here on the row counts towards TotalTendered, even if its bill cannot be added below.
      TotalTendered += row.TENDERED;
      bool already = false;
      TQVTaxReceiptPayment* payment = payList.AddPayment(row.PARCELNBR, request.TaxPeriod, already);
      if (!payment) throw std::runtime_error("The bill cannot be added to the pay list.");
      payment->SetPaymentMethodID(request.PaymentMethodID);
      payment->EPaymentRecordID = row.RECORDID;
      std::string comments = agentFound ? "EPayment\r\nAgent: " + agentLine1 : "EPayment";
      // "EPayment", the line break and "Agent: " take 17 of the 47 characters, which leaves 30 for
      // the agent's name.
      payment->SetComments(comments.substr(0, 47));

      // With a refund per bill the whole tendered amount goes to the bill, and the payment total
      // is set instead if that is rejected. Otherwise a bill is only ever lowered: with
      // Totalpayment at 100, a tendered 90 sets 90, while 110 leaves 100 and the extra 10 shows up
      // only in TotalTendered.
      if (request.RefundPerBill) {
        try {
          payment->SetAmountreceived(row.TENDERED);
        } catch (const EQVPayAdjustmentError3&) {
          payment->SetTotalpayment(row.TENDERED);
        }
      } else if (row.TENDERED < payment->Totalpayment) {
        payment->SetTotalpayment(row.TENDERED);
      }

      // Only the days are compared, so a time of day in DATEPAID raises no warning.
      if (row.DATEPAID > 0 && DateOf(row.DATEPAID) != DateOf(payList.GetPayoffDate()))
        warnings.push_back(EscrowReplaced("Bill payment date (%1) differs from batch. Date not used.",
                                          DateToString(row.DATEPAID)));

      // At most one of the two is set below. under may turn out negative, in which case it is
      // stored but raises no warning.
      Currency over, under;
      if (payment->GetDistributionsModified()) {
        under = payment->GetDueCurrentPlusPI() - payment->GetAmountReceived();
      } else {
        // The order matters: returned change becomes a refund first, so that the next test can
        // turn it into an adjustment where the option and the bill's valid types allow one.
        if (payment->GetAdjustmentType() == TPayDifferentialType::dtChangeReturned)
          payment->SetAdjustmentType(TPayDifferentialType::dtRefundDue);
        if (tryOverAdjustment && payment->GetAdjustmentType() == TPayDifferentialType::dtRefundDue &&
            payment->GetValidAdjustmentTypes().Contains(TPayDifferentialType::dtAdjustment))
          payment->SetAdjustmentType(TPayDifferentialType::dtAdjustment);
        // An adjustment absorbs the difference, so over stays zero and the bill is reported as
        // paid in full. For other types the difference counts as overpaid.
        if (payment->GetAdjustmentType() != TPayDifferentialType::dtAdjustment) {
          over = payment->GetAdjustment();
        } else {
          if (!payment->GetAdjustment().IsZero())
            warnings.push_back(EscrowReplaced("Bill paid in full after allowed adjustment of %1.",
                                              EscrowMoneyText(payment->GetAdjustment())));
          if (!payment->DiscountAdjustment.IsZero())
            warnings.push_back(EscrowReplaced("Bill paid in full after discount adjustment of %1.",
                                              EscrowMoneyText(payment->DiscountAdjustment)));
        }
      }
      if (over > Currency())
        warnings.push_back(
            EscrowReplaced("Payment Amount is greater than the amount due by %1.", EscrowMoneyText(over)));
      else if (under > Currency())
        warnings.push_back(EscrowReplaced("Payment Amount is less than the amount due by %1.", EscrowMoneyText(under)));
      // Taken before the duplicate note is added: the row already carries that in COMMENT_IMPORT,
      // so its short comment keeps the last money or date warning.
      const std::string lastWarning = warnings.empty() ? std::string() : warnings.back();
      if (row.COMMENT_IMPORT.find("Duplicate") != std::string::npos)
        warnings.push_back("Parcel is in import file twice.");
      for (const std::string& warning : warnings) Messages.push_back({row.PARCELNBR, "WARNING:" + warning});

      // The row keeps the outcome; its comment column holds 30 characters.
      TProcedureWork work(storage);
      // Columns that do not change are passed back as read. New are the still-due flag, the
      // comment, the payment's own figures, and over and under.
      storage.EpaymentsU(row.RECORDID, row.PARCELNBR, row.TAXPERIOD, row.BATCHNBR, row.IMPORTDATE, row.TAXBILLID,
                         row.TAXBILLNBR, row.AGENTCODE, row.BEFORESTATUS,
                         payment->Taxyetdue > Currency() ? "1" : "0", row.IMPORTEDBY, row.DATEPAID, row.DUEDATE,
                         row.AGENTUSE, row.COMMENT_IMPORT, lastWarning.substr(0, 30), row.UIRECEIPTNBR, row.PAID_BY1,
                         row.PAID_BY2, row.PAID_BY3, row.PAID_BY4, row.OWNER_NAME1, row.OWNER_NAME2,
                         row.OWNER_STREETADDRESS, row.OWNER_CITYSTZIP, row.ADDR_STREETADDRESS, row.ADDR_CITYSTZIP,
                         row.TENDERED, row.TAXBILLAMOUNT, row.BEFOREDUE, payment->Totaltaxpayment,
                         payment->Taxyetdue, over, under, row.LASTEDITUSER, row.LASTEDITDATE, payment->Totalpenalty,
                         payment->Totalinterest);
      work.Apply();
    } catch (const std::exception& error) {
      for (const std::string& warning : warnings) Messages.push_back({row.PARCELNBR, "WARNING:" + warning});
      Messages.push_back({row.PARCELNBR, std::string("ERROR:") + error.what()});
    }
    // Also called after a failed row, with a count that starts at 1; true means stop.
    if (step && step(i + 1, count)) {
      completed = false;
      break;
    }
  }

  // The count test also guards GetPayments(0). Without a refund per bill, the first payment is set
  // as the batch's receipt, with the agent as payer and the full tendered sum as the amount
  // received.
  if (completed && payList.GetCount() > 0) {
    payList.SetBatchNumber(request.BatchNbr);
    if (!request.RefundPerBill) {
      payList.SetBatchPayReceipt(payList.GetPayments(0));
      payList.SetPayerNameAddress(request.AgentNameAddress);
      payList.SetTotalAmountReceived(TotalTendered);
    }
  }
  return completed;
}
