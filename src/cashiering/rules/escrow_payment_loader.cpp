#include "cashiering/rules/escrow_payment_loader.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "data/storage/work_refusal.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/db/database_error.h"
#include "ground/values/date_texts.h"
#include "ground/values/regional_formats.h"
#include "ground/values/tdatetime.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/agents/epayment_agent_rules.h"
#include "taxrules/rules/payments/pay_list_batch_reads.h"
#include "taxrules/rules/payments/pay_list_types.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

std::string EscrowMoneyText(Currency value) { return FormatCurrencyText(value, 2); }

std::string EscrowReplaced(std::string pattern, const std::string& value) {
  const size_t at = pattern.find("%1");
  if (at != std::string::npos) pattern.replace(at, 2, value);
  return pattern;
}

// The amount the agent sent for the bill: a per-bill agent's amount received
// (a short one that the adjustment rules refuse is paid partly); against a
// batch, the bill's payment, never more than tendered. A parcel met again
// pays the sum of its lines, spread afresh from the bill's whole due.
void ApplyTendered(TQVTaxReceiptPayment& payment, Currency tendered, bool refundPerBill, bool again) {
  if (again) payment.SetTotalpayment(std::min(tendered, payment.ComputeMaximumDistribution()));
  if (refundPerBill) {
    try {
      payment.SetAmountreceived(tendered);
    } catch (const EQVPayAdjustmentError3&) {
      payment.SetTotalpayment(tendered);
    }
  } else if (!again && tendered < payment.Totalpayment) {
    payment.SetTotalpayment(tendered);
  }
}

std::string UnderWarning(Currency under) {
  return EscrowReplaced("Payment Amount is less than the amount due by %1.", EscrowMoneyText(under));
}

}  // namespace

bool TEscrowPaymentLoader::Load(TQVTaxReceiptPayments& payList, const TEscrowLoadRequest& request,
                                const TStepEvent& step) {
  Messages.clear();
  Outcomes.clear();
  TenderedAmounts.clear();
  TotalTendered = Currency();
  BatchError.clear();
  try {
    Claim.Take(request.BatchNbr);
  } catch (const EVNSBRException& error) {
    return RefuseBatch(payList, error.what());
  }
  TStorage& storage = RequiredStorage();
  TJxRptEpayExecResultSet* rows =
      storage.JxRptEpayExec(request.TaxPeriod, request.AgentCode, request.BatchNbr, " ", "Z", "A");
  const int count = rows ? rows->Count() : 0;

  payList.Clear();
  const TPayListBatch batch(payList);
  // Every line's parcel and its bill's checks are read ahead, a hundred to a
  // query.
  std::vector<std::string> parcelNbrs;
  std::vector<int32_t> taxBillIDs;
  for (int i = 0; i < count; ++i) {
    parcelNbrs.push_back(rows->GetItem(i)->PARCELNBR);
    taxBillIDs.push_back(rows->GetItem(i)->TAXBILLID);
  }
  payList.BatchReads()->ReadParcelNames(parcelNbrs);
  payList.BatchReads()->ReadBillChecks(taxBillIDs);
  // A line dated by the agent is paid as of its own date; the batch's date,
  // today unless the clerk typed another, pays the lines without one. The
  // dates another batch was loaded with are not this one's.
  if (request.FirstLoad) payList.ResetDatesToToday();
  payList.SetMode(request.RefundPerBill ? 4 : 3);

  std::string agentLine1;
  bool agentFound = false;
  if (const TCustomViewEpaymentagent* agent = storage.TViewEpaymentagents_ByPK(request.AgentCode)) {
    agentFound = true;
    agentLine1 = agent->GetNameLine1();
  }
  const bool tryOverAdjustment = gGlobalSysOption.GetEPayTryOverAdj();
  // Whether a later line of the same parcel may pay more: the parcel's
  // shortfall is its last line's.
  std::vector<bool> paidFurther(count, false);
  {
    std::map<std::string, bool> later;
    for (int i = count - 1; i >= 0; --i) {
      const TJxRptEpayExecResult& row = *rows->GetItem(i);
      paidFurther[i] = later[row.PARCELNBR];
      if (row.TENDERED > Currency()) later[row.PARCELNBR] = true;
    }
  }
  // The date each parcel is paid as of: one receipt pays a bill as of one
  // date, its earliest line's (a line without a date is the batch's), so no
  // money of the parcel is charged for a day after it came.
  struct TParcelDate {
    TDateTime AsOf = 0;
    bool Own = false;
  };
  std::map<std::string, TParcelDate> parcelDates;
  for (int i = 0; i < count; ++i) {
    const TJxRptEpayExecResult& row = *rows->GetItem(i);
    const bool own = row.DATEPAID > 0;
    const TDateTime date = DateOf(own ? row.DATEPAID : payList.GetPayoffDate());
    const auto found = parcelDates.find(row.PARCELNBR);
    if (found == parcelDates.end() || date < found->second.AsOf) parcelDates[row.PARCELNBR] = {date, own};
  }
  // What the loaded lines of each parcel gave its payment so far, and its
  // last loaded line.
  struct TParcelLoaded {
    Currency Tendered, TaxPaid, Penalty, Interest, Over;
    int LastRow = -1;
    TEscrowRowOutcome LastOutcome;
  };
  std::map<std::string, TParcelLoaded> parcels;

  bool completed = true;
  for (int i = 0; i < count; ++i) {
    const TJxRptEpayExecResult& row = *rows->GetItem(i);
    std::vector<std::string> warnings;
    TQVTaxReceiptPayment* payment = nullptr;
    bool again = false;
    const auto loaded = parcels.find(row.PARCELNBR);
    const TParcelLoaded before = loaded == parcels.end() ? TParcelLoaded{} : loaded->second;
    const Currency tendered = before.Tendered + row.TENDERED;
    std::optional<std::string> failed;
    try {
      // The row's reads share the row's own transaction.
      TProcedureWork work(storage);
      // Only money received is posted: a line of 0.00 or below neither pays
      // nor takes back what another line of the parcel paid.
      if (row.TENDERED <= Currency())
        throw std::runtime_error("The amount paid " + EscrowMoneyText(row.TENDERED) + " is not above 0.00.");
      if (!payList.BatchReads()->ParcelNames(row.PARCELNBR).Found)
        throw std::runtime_error("Not a valid parcel number.");
      const TParcelDate& asOf = parcelDates[row.PARCELNBR];
      payment = asOf.Own ? payList.AddPayment(row.PARCELNBR, request.TaxPeriod, again, asOf.AsOf)
                         : payList.AddPayment(row.PARCELNBR, request.TaxPeriod, again);
      if (!payment) throw std::runtime_error("The bill cannot be added to the pay list.");
      if (!again) {
        payment->SetPaymentMethodID(request.PaymentMethodID);
        payment->EPaymentRecordID = row.RECORDID;
        std::string comments = agentFound ? "EPayment\r\nAgent: " + agentLine1 : "EPayment";
        payment->SetComments(comments.substr(0, 47));
      }
      ApplyTendered(*payment, tendered, request.RefundPerBill, again);
      if (payment->Totalpayment <= Currency()) throw std::runtime_error("Nothing of the payment applies to the bill.");
      const TDateTime lineDate = DateOf(row.DATEPAID > 0 ? row.DATEPAID : payList.GetPayoffDate());
      if (lineDate != asOf.AsOf)
        warnings.push_back(
            EscrowReplaced("Paid with the parcel's line of %1, as of that date.", DateToString(asOf.AsOf)));
      else if (asOf.Own && asOf.AsOf != DateOf(payList.GetPayoffDate()))
        warnings.push_back(
            EscrowReplaced("Bill paid as of its own payment date (%1), not the batch's.", DateToString(asOf.AsOf)));

      // The parcel's over and under amounts after this line.
      Currency over, under;
      if (payment->GetDistributionsModified()) {
        // The bill's own shortfall: against a batch the list's amount
        // received is the whole batch's, held by one entry.
        under = payment->GetDueCurrentPlusPI() - tendered;
      } else if (!request.RefundPerBill) {
        // Against a batch what the bill does not take is given back on the
        // batch's receipt, never absorbed.
        if (tendered > payment->Totalpayment) over = tendered - payment->Totalpayment;
      } else {
        if (payment->GetAdjustmentType() == TPayDifferentialType::dtChangeReturned)
          payment->SetAdjustmentType(TPayDifferentialType::dtRefundDue);
        if (tryOverAdjustment && payment->GetAdjustmentType() == TPayDifferentialType::dtRefundDue &&
            payment->GetValidAdjustmentTypes().Contains(TPayDifferentialType::dtAdjustment))
          payment->SetAdjustmentType(TPayDifferentialType::dtAdjustment);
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
      // The line's own figures: what it added to the parcel's payment, and
      // the parcel's shortfall when no later line of it follows.
      TEscrowRowOutcome outcome;
      outcome.AfterStatus = payment->Taxyetdue > Currency() ? "1" : "0";
      outcome.TaxPaid = payment->Totaltaxpayment - before.TaxPaid;
      outcome.Penalty = payment->Totalpenalty - before.Penalty;
      outcome.Interest = payment->Totalinterest - before.Interest;
      outcome.AfterDue = payment->Taxyetdue;
      outcome.Over = over - before.Over;
      if (!paidFurther[i]) outcome.Under = under;
      if (outcome.Over > Currency())
        warnings.push_back(
            EscrowReplaced("Payment Amount is greater than the amount due by %1.", EscrowMoneyText(outcome.Over)));
      else if (outcome.Under > Currency())
        warnings.push_back(UnderWarning(outcome.Under));
      outcome.Comment = warnings.empty() ? std::string() : warnings.back();
      if (row.COMMENT_IMPORT.find("Duplicate") != std::string::npos)
        warnings.push_back("Parcel is in import file twice.");
      for (const std::string& warning : warnings) Messages.push_back({row.PARCELNBR, "WARNING:" + warning});

      // The row's outcome and its last warning, whole, are written by the
      // posting, in its transaction.
      work.Apply();
      Outcomes.push_back({row, outcome});
      parcels[row.PARCELNBR] = {
          tendered, payment->Totaltaxpayment, payment->Totalpenalty, payment->Totalinterest, over, i, outcome};
      TenderedAmounts.push_back(row.PARCELNBR + "=" + EscrowMoneyText(row.TENDERED));
      TotalTendered += row.TENDERED;
    } catch (const EWorkRefused& error) {
      // The database refuses the clerk's every write: no row is loaded.
      return RefuseBatch(payList, error.ShortMessage());
    } catch (const std::exception& error) {
      failed = error.what();
    }
    if (failed) {
      for (const std::string& warning : warnings) Messages.push_back({row.PARCELNBR, "WARNING:" + warning});
      Messages.push_back({row.PARCELNBR, std::string("ERROR:") + *failed});
      const bool kept = payment && WithdrawRow(payList, *payment, before.Tendered, request.RefundPerBill, again);
      // The parcel's line before this one is its last after all.
      if (kept && again && before.LastRow >= 0 && paidFurther[before.LastRow])
        EndParcelOn(*rows->GetItem(before.LastRow), *payment, before.LastOutcome, before.Tendered);
    }
    if (step && step(i + 1, count)) {
      completed = false;
      break;
    }
  }

  if (completed && payList.GetCount() > 0 && !request.RefundPerBill) {
    // A refusal of the batch as a whole ("Under adjustments are not allowed
    // for escrow batches.") leaves the list unfit to post.
    try {
      payList.SetBatchPayReceipt(payList.GetPayments(0));
      payList.SetPayerNameAddress(request.AgentNameAddress);
      payList.SetTotalAmountReceived(TotalTendered);
    } catch (const EVNSBRException& error) {
      BatchError = error.what();
      Messages.push_back({"", std::string("ERROR:") + error.what()});
      return false;
    }
  }
  if (completed && payList.GetCount() > 0) payList.SetBatchNumber(request.BatchNbr);
  return completed;
}

bool TEscrowPaymentLoader::RefuseBatch(TQVTaxReceiptPayments& payList, const std::string& message) {
  payList.Clear();
  Claim.Release();
  Outcomes.clear();
  TenderedAmounts.clear();
  TotalTendered = Currency();
  BatchError = message;
  Messages.push_back({"", "ERROR:" + message});
  return false;
}

bool TEscrowPaymentLoader::WithdrawRow(TQVTaxReceiptPayments& payList, TQVTaxReceiptPayment& payment, Currency before,
                                       bool refundPerBill, bool again) {
  if (again) {
    try {
      ApplyTendered(payment, before, refundPerBill, true);
      return true;
    } catch (const std::exception& error) {
      Messages.push_back({payment.GetParcelNbr(), std::string("ERROR:") + error.what()});
    }
  }
  payList.RemovePayment(&payment);
  return false;
}

void TEscrowPaymentLoader::EndParcelOn(const TJxRptEpayExecResult& row, TQVTaxReceiptPayment& payment,
                                       TEscrowRowOutcome outcome, Currency tendered) {
  if (!payment.GetDistributionsModified() || outcome.Over > Currency()) return;
  const Currency under = payment.GetDueCurrentPlusPI() - tendered;
  if (under <= Currency()) return;
  outcome.Under = under;
  outcome.Comment = UnderWarning(under);
  for (TEscrowRowWrite& kept : Outcomes)
    if (kept.Row.RECORDID == row.RECORDID) kept.Outcome = outcome;
  Messages.push_back({row.PARCELNBR, "WARNING:" + outcome.Comment});
}

void WriteEscrowRowOutcomes(const std::vector<TEscrowRowWrite>& outcomes) {
  TStorage& storage = RequiredStorage();
  for (const TEscrowRowWrite& write : outcomes) {
    const TJxRptEpayExecResult& row = write.Row;
    const TEscrowRowOutcome& outcome = write.Outcome;
    storage.EpaymentsU(row.RECORDID, row.PARCELNBR, row.TAXPERIOD, row.BATCHNBR, row.IMPORTDATE, row.TAXBILLID,
                       row.TAXBILLNBR, row.AGENTCODE, row.BEFORESTATUS, outcome.AfterStatus, row.IMPORTEDBY,
                       row.DATEPAID, row.DUEDATE, row.AGENTUSE, row.COMMENT_IMPORT, outcome.Comment, row.UIRECEIPTNBR,
                       row.PAID_BY1, row.PAID_BY2, row.PAID_BY3, row.PAID_BY4, row.OWNER_NAME1, row.OWNER_NAME2,
                       row.OWNER_STREETADDRESS, row.OWNER_CITYSTZIP, row.ADDR_STREETADDRESS, row.ADDR_CITYSTZIP,
                       row.TENDERED, row.TAXBILLAMOUNT, row.BEFOREDUE, outcome.TaxPaid, outcome.AfterDue, outcome.Over,
                       outcome.Under, row.LASTEDITUSER, row.LASTEDITDATE, outcome.Penalty, outcome.Interest);
  }
}
