/*
 * Holds one tax bill on the pay list and lets stored procedures do the arithmetic of paying it. A
 * bill is found by tax period and parcel, then loaded from its pay-in-full row; later changes of
 * the payment ask a procedure for a new distribution and load that row over the old amounts.
 * Received money is compared with the amount due to settle what a difference becomes. While the
 * list has a batch open, parcel names and control rows come from the batch's reads instead of a
 * query for each entry.
 */
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"

#include <optional>
#include <stdexcept>

#include "data/dictionary/domain_renderers.h"
#include "data/models/prefixed_tables/qv_parcels.h"
#include "data/models/views/view_classes.h"
#include "data/models/views/view_taxperiods.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"
#include "ground/values/null_values.h"
#include "ground/values/qor_strings_flags.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/payments/pay_list_batch_reads.h"
#include "taxrules/rules/payments/payment_method.h"
#include "taxrules/rules/payments/tax_receipt_payments.h"
#include "taxrules/rules/payments/whole_cents.h"
#include "taxrules/rules/taxbills/concurrent_change.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"

namespace {

// Every procedure read through here must give one row. None or several is reported as a failed
// assertion, not as a refusal to the clerk, so callers that expect "not found" test for it first.
template <class Rows>
auto* OnlyPayRow(Rows* rows, const char* procedure) {
  if (!rows || rows->Count() != 1) throw EAssertionFailed(std::string(procedure) + " must return exactly one row");
  return rows->GetItem(0);
}

// A template because the procedures return different row types with the same column names. The
// values are passed by position, so their order must stay that of TPayRow.
template <class Row>
TTaxReceiptPayment::TPayRow PayRowOf(const Row& row) {
  return {row.TOTAL_LEVY_CURRENT, row.TOTAL_PAID_CURRENT, row.TOTAL_DUE_CURRENT, row.TOTALTAXPAYMENT,
          row.TOTALADMINFEE,      row.TOTALPENALTY,       row.TOTALINTEREST,     row.TOTALCOLLECTFEE,
          row.TOTALPAYMENT,       row.TAXYETDUE,          row.TAXDETAIL_LIST};
}

TJxTaxpayPayinfullExecResult* ReadPayInFull(const std::string& parcelNbr, int32_t billID, TDateTime payoffDate) {
  TJxTaxpayPayinfullExecResultSet* rows = RequiredStorage().JxTaxpayPayinfullExec(billID, payoffDate, "N");
  // An empty result is an ordinary refusal that names the parcel and bill, so it is caught before
  // OnlyPayRow() would turn it into a failed assertion.
  if (!rows || rows->Count() == 0)
    throw EInvalidTaxReceipt("Parcel #" + parcelNbr + ". Tax payment not found for tax bill ID " +
                             std::to_string(billID) + ", PayoffDate " + DateToString(payoffDate));
  return OnlyPayRow(rows, "JX_TAXPAY_PAYINFULL_EXEC");
}

// Reads the whole trimmed text as a number or gives 0: " 2 " gives 2, while "1a" gives 0 because
// only one of its two characters was used. Empty or out-of-range text makes stoi throw and also
// gives 0.
int ErrorFlagOf(const std::string& text) {
  try {
    size_t used = 0;
    const int flag = std::stoi(Trim(text), &used);
    return used == Trim(text).size() ? flag : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

std::unique_ptr<TQVTaxReceiptPayment> TQVTaxReceiptPayment::RetrieveTaxBill(const std::string& parcelNbr,
                                                                            const std::string& taxPeriod,
                                                                            TDateTime payoffDate,
                                                                            TTaxReceiptPayments* list) {
  // The caller names the parcel of a refusal.
  return RunExplainingRefusals([&] {
    TJxTaxpayIdentityExecResultSet* identities = RequiredStorage().JxTaxpayIdentityExec(taxPeriod, parcelNbr);
    // A row with bill id 0 counts as no bill, the same as an empty result.
    if (!identities || identities->Count() == 0 || identities->GetItem(0)->TAXBILLID == 0)
      throw EInvalidTaxReceipt("Parcel #" + parcelNbr + ". Tax bill not found for tax period " + taxPeriod +
                               ", parcel " + parcelNbr);
    const TJxTaxpayIdentityExecResult& identity = *OnlyPayRow(identities, "JX_TAXPAY_IDENTITY_EXEC");
    const TJxTaxpayPayinfullExecResult& full = *ReadPayInFull(parcelNbr, identity.TAXBILLID, payoffDate);
    auto entry = std::make_unique<TQVTaxReceiptPayment>();
    entry->PayoffDate = payoffDate;
    // The list must be set before LoadData(), which reads the parcel names through the list's
    // batch when one is open.
    entry->SetListOnly(list);
    entry->LoadData(identity, full);
    return entry;
  });
}

const TPropTable& TQVTaxReceiptPayment::PropTable() const {
  using T = TQVTaxReceiptPayment;
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::Integer, &T::GetBillID, nullptr>("TaxBillID"),
      MakeProp<TPropKind::String, &T::GetTaxPeriod, nullptr>("TaxPeriod"),
      MakeProp<TPropKind::Boolean, &T::GetDeferredyn, nullptr>("Deferredyn"),
  };
  static const TPropTable table("TQVTaxReceiptPayment", &TTaxReceiptPayment::PropTable(), properties);
  return table;
}

// Two entries are the same bill when parcel and tax period agree; the payoff date and the amounts
// play no part. An entry of another class never matches.
bool TQVTaxReceiptPayment::Matches(const TTaxReceiptPayment& other) const {
  const auto* entry = dynamic_cast<const TQVTaxReceiptPayment*>(&other);
  return entry && entry->ParcelNbr == ParcelNbr && entry->TaxPeriod == TaxPeriod;
}

void TQVTaxReceiptPayment::LoadData(const TJxTaxpayIdentityExecResult& identity,
                                    const TJxTaxpayPayinfullExecResult& full) {
  TaxPeriod = identity.TAXPERIOD;
  ParcelNbr = identity.PARCELNBR;
  TaxBillID = identity.TAXBILLID;
  TaxUnit = identity.TAXUNIT;
  VillageCode = identity.VILLAGECODE;
  Deferredyn = UpperCase(identity.DEFERREDYN) == "Y";
  Lastdatepaid = identity.LASTDATEPAID;
  Nameline1 = identity.NAMELINE1;
  Nameline2 = identity.NAMELINE2;
  Nameline3 = identity.NAMELINE3;
  Nameline4 = identity.NAMELINE4;
  LastEditDate = identity.LASTEDITDATE;
  InterestOnAdminFee = StrYNToBoolean(identity.INTERESTONADMINFEEYN);
  PenaltyOnAdminFee = StrYNToBoolean(identity.PENALTYONADMINFEEYN);
  // Needs ParcelNbr, so it must come after the identity fields are copied.
  ReadParcelNames();
  TBillName = Nameline1;
  // Taken from the pay-in-full row only; LoadPartial() does not set it, so a partial payment has
  // the full figure to compare with.
  FullPaymentTotalDueCurrent = full.TOTAL_DUE_CURRENT;
  LoadAmounts(PayRowOf(full), TaxPeriod);
  DiscountAllowed = false;
  DiscountChangeAllowed = false;
  // For payment in full the payoff is the payment itself. This must follow LoadAmounts(), which
  // brings in the new row's amounts.
  PayoffAmount = Totalpayment;
  ResetAmountReceived();
}

void TQVTaxReceiptPayment::Refresh() {
  DiscountsAvailable.Clear();
  // Every entry of the list is read again: a refusal names its bill.
  RunExplainingRefusals(
      [&] {
        TJxTaxpayIdentityExecResultSet* identities = RequiredStorage().JxTaxpayIdentityExec(TaxPeriod, ParcelNbr);
        if (!identities || identities->Count() == 0)
          throw EInvalidTaxReceipt("Parcel #" + ParcelNbr + ". Tax payment not found for tax period " + TaxPeriod +
                                   ", parcel " + ParcelNbr);
        const TJxTaxpayIdentityExecResult& identity = *OnlyPayRow(identities, "JX_TAXPAY_IDENTITY_EXEC");
        // Uses the bill id just read, not the stored one, and loads the pay-in-full row, so a
        // partial distribution entered before the refresh is replaced.
        LoadData(identity, *ReadPayInFull(ParcelNbr, identity.TAXBILLID, PayoffDate));
      },
      BillName());
}

// An entry's own payoff date wins over the list's. Without a list the entry's date is the only one
// there is.
TDateTime TQVTaxReceiptPayment::ListPayoffDate() const {
  if (HasOwnPayoffDate()) return PayoffDate;
  return GetTaxReceiptPayments() ? GetTaxReceiptPayments()->GetPayoffDate() : PayoffDate;
}

// The bill's own flag is enough. Otherwise the fee line bears interest from the settlement date of
// the control row onward, that day included: with settlement on March 1, a payoff on March 1 at
// 15:00 counts, since DateOf() drops the time, and one on February 28 does not. A missing control
// row or an unset settlement date gives false.
bool TQVTaxReceiptPayment::FeeLineBearsInterest() const {
  if (InterestOnAdminFee) return true;
  TTaxReceiptPayments* list = GetTaxReceiptPayments();
  // Null when the entry has no list or the list has no batch open; the control row is then read
  // directly.
  TPayListBatchReads* batch = list ? list->BatchReads() : nullptr;
  const std::optional<TControlRowDates> control =
      batch ? batch->ControlRow(TaxPeriod, TaxUnit, VillageCode) : ReadControlRowDates(TaxPeriod, TaxUnit, VillageCode);
  return control && !IsNullDate(control->SettlementDate) && control->SettlementDate != 0 &&
         DateOf(ListPayoffDate()) >= DateOf(control->SettlementDate);
}

void TQVTaxReceiptPayment::SetTotalpayment(Currency value) {
  // An unchanged value stops here, which spares the two procedure calls below.
  if (value == Totalpayment) return;
  CheckWholeCents(value);
  // The limit is checked before anything is loaded, so a refused value leaves the entry's amounts
  // as they were.
  const Currency maximum = ComputeMaximumDistribution();
  if (value > maximum) throw EVNSBRException("Total payment cannot exceed " + CurToString(maximum));
  RecomputeDistributions(value);
  GetPublisher().UpdateUI();
}

// Offers the procedure the largest possible currency value and takes the TOTALPAYMENT it answers
// as the most this bill can take. The row is only read for that figure; none of it is loaded into
// the entry.
Currency TQVTaxReceiptPayment::ComputeMaximumDistribution() {
  return OnlyPayRow(RunExplainingRefusals(
                        [&] {
                          return RequiredStorage().JxTaxpayPartialpayExec(TaxBillID, PayoffDate, Currency::Max(), "N",
                                                                          "");
                        },
                        BillName()),
                    "JX_TAXPAY_PARTIALPAY_EXEC")
      ->TOTALPAYMENT;
}

void TQVTaxReceiptPayment::RecomputeDistributions(Currency payment) {
  // Zero is allowed, and Currency::Max() asks for as much as the bill can take, as
  // RecomputeFromBase() does.
  if (payment < Currency()) throw EVNSBRException("Please enter a non-negative value.");
  LoadPartial(PayRowOf(*OnlyPayRow(
      RunExplainingRefusals(
          [&] { return RequiredStorage().JxTaxpayPartialpayExec(TaxBillID, ListPayoffDate(), payment, "N", ""); },
          BillName()),
      "JX_TAXPAY_PARTIALPAY_EXEC")));
}

// Sends the payment of each levy line to the procedure as "/id=amount/" text together with the
// sum. Lines for tax ids 12 and 15 paying 100 and 50.5 give "/12=100.00/15=50.50/" and a sum of
// 150.50.
void TQVTaxReceiptPayment::RecomputeFromBase() {
  std::string list = "/";
  Currency paid, loaded;
  for (int i = 0; i < Details().Count(); ++i) {
    const TTaxReceiptPaymentDetail& line = *Details().GetTaxReceiptPaymentDetail(i);
    // The administration fee is not part of the base payment, so it enters neither the text nor
    // the two sums.
    if (line.IsAdminFee()) continue;
    CheckWholeCents(line.ThisPay);
    list += std::to_string(line.TaxID) + "=" + line.ThisPay.ToFixed(2) + "/";
    paid += line.ThisPay;
    loaded += line.LoadedPay;
  }
  // When the base total equals the loaded total, the largest distribution is requested and no line
  // text is sent.
  if (paid == loaded) {
    RecomputeDistributions(Currency::Max());
    return;
  }
  LoadPartial(PayRowOf(*OnlyPayRow(RunExplainingRefusals(
                                       [&] {
                                         return RequiredStorage().JxTaxpayParbasepayExec(
                                             TaxBillID, ListPayoffDate(), paid, "N", list, "", NullString);
                                       },
                                       BillName()),
                                   "JX_TAXPAY_PARBASEPAY_EXEC")));
}

void TQVTaxReceiptPayment::LoadPartial(const TPayRow& row) {
  LoadAmounts(row, TaxPeriod);
  // Summed from the amount due and the charges, because after a partial payment Totalpayment is
  // only what is being paid. A due of 500.00 with penalty 10.00 and interest 5.00 gives 515.00
  // even when 200.00 is paid.
  PayoffAmount = TotalDueCurrent + Totalpenalty + Totalinterest + Totalcollectfee;
  ResetAmountReceived();
  // Comes last, so that listeners find the new amounts already in place.
  NotifyAmounts(true);
}

// Decides what the difference between the money received and the amount due becomes. Exact
// payments and escrow batches are settled here; other differences go to the transaction summary
// procedure, which returns either an error flag or the split into adjustment, change and refund,
// with the types the clerk may choose.
void TQVTaxReceiptPayment::ComputeOverOrUnderPayment(Currency received) {
  const TTaxReceiptPayments* list = GetTaxReceiptPayments();
  const uint8_t mode = ListMode();
  const bool batch = pay_list_mode::IsBatch(mode) && list;
  // In a batch mode one amount pays the whole list, so the list's totals are compared; otherwise
  // only this entry's own base payment and other charges.
  const Currency due =
      batch ? list->GetTotalDuePay() + list->GetTotalOtherPay() : GetTotalBasePayPlusPIA() + GetOtherPayment();
  const bool modified = batch ? list->GetDistributionsModified() : GetDistributionsModified();
  const bool escrow = mode == pay_list_mode::EscrowBatch;
  if (received < due && escrow) throw EVNSBRException("Under adjustments are not allowed for escrow batches.");
  if (received == due) {
    // Nothing is left over: the adjustment becomes zero, its type stays as it was, and no types
    // are offered.
    SetAdjustment(Currency(), GetAdjustmentType());
    SetValidAdjustmentTypes({});
    return;
  }
  // A changed distribution tolerates a shortfall of up to five cents. With 100.00 due, 99.95 goes
  // on to the procedure and 99.94 is refused. PILT lists are exempt.
  if (modified && due - received > Currency::Parse("0.05") && !escrow && !ListIsPILT())
    throw EVNSBRException("Under adjustments are not allowed for partial payments.");
  // An escrow batch's surplus is wholly a refund, so the procedure is not asked.
  if (received > due && escrow) {
    SetAdjustment(received - due, TPayDifferentialType::dtRefundDue);
    return;
  }
  const TTblPaymentMethod* method = GetPayMethod();
  // For these methods the whole amount due replaces the usual under-payment limit in the call, so
  // the shortfall may be far larger than normal.
  const bool writeOff = method && (method->GetPayAsPIF() || method->GetSettlementAdj());
  TJxTaxpayTranssummaryUiResult* summary = nullptr;
  try {
    summary = RequiredStorage().JxTaxpayTranssummaryUi(writeOff ? due : GetMinimumUOPayment(), GetMaximumUOPayment(),
                                                      GetMaximumChangeReturned(), due, received, Totaladminfee);
  } catch (const db::EDatabaseError& e) {
    const std::string sentence = RefusalSentence(e);
    throw std::runtime_error(std::string("Error occurred in stored procedure Jx_Taxpay_TransSummary_Exec: ") +
                             (sentence.empty() ? std::string(e.what()) : sentence));
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("Error occurred in stored procedure Jx_Taxpay_TransSummary_Exec: ") +
                             e.what());
  }
  if (!summary) throw EAssertionFailed("JX_TAXPAY_TRANSSUMMARY_UI must return exactly one row");
  // Copied, so the values below do not depend on how long the storage keeps its row.
  const TJxTaxpayTranssummaryUiResult result = *summary;
  const int errorFlag = ErrorFlagOf(result.ERRORFLAG);
  if (errorFlag > 0) {
    // Done before any of the throws below, so every refusal leaves with the amount received
    // already reset.
    ResetAmountReceived();
    if (errorFlag == 1) {
      const std::string limit = CurToString(result.MINUNDERPAYMENT);
      throw EQVPayAdjustmentError3("Under adjustments of more than " + limit +
                                   " are not allowed. Please change the Amount Received to be within " + limit +
                                   " of the Total Bill Pay.");
    }
    if (errorFlag == 2) {
      if (Totaladminfee.IsZero())
        throw EVNSBRException("Under adjustments are not allowed for tax bills without an administration fee.");
      throw EVNSBRException(
          "Under adjustments cannot exceed the total admininstration fee. Please change the Amount received to be "
          "within " +
          CurToString(Totaladminfee) + " of the Total Bill Pay.");
    }
    throw EVNSBRException("Adjustment not allowed. No reason given.");
  }
  // The first non-zero amount decides, in the order adjustment, change, refund. Only the
  // adjustment changes sign: an ADJUSTMENT of 2.00 is stored as -2.00. When all are zero, the type
  // is refund due.
  if (!result.ADJUSTMENT.IsZero())
    SetAdjustment(-result.ADJUSTMENT, TPayDifferentialType::dtAdjustment);
  else if (!result.CHANGERETURNED.IsZero())
    SetAdjustment(result.CHANGERETURNED, TPayDifferentialType::dtChangeReturned);
  else
    SetAdjustment(result.OVERPAYMENT, TPayDifferentialType::dtRefundDue);
  TPayDifferentialTypes valid;
  // Once the distribution was modified, an adjustment is not offered even if the procedure permits
  // it.
  if (result.ADJUSTMENTVALIDYN == "Y" && !modified) valid.Include(TPayDifferentialType::dtAdjustment);
  if (result.CHANGEVALIDYN == "Y") valid.Include(TPayDifferentialType::dtChangeReturned);
  if (result.REFUNDVALIDYN == "Y") valid.Include(TPayDifferentialType::dtRefundDue);
  SetValidAdjustmentTypes(valid);
}

// Lists the parcel's other tax periods with an amount still due, as one sentence for the clerk;
// empty text means there is nothing to warn about.
std::string TQVTaxReceiptPayment::GetWarnings() {
  TStorage& storage = RequiredStorage();
  const TCustomQvParcel* parcel = storage.TQvParcels_ByPK(ParcelNbr);
  if (!parcel) throw EAssertionFailed("Payment parcel row not found");
  const TCustomViewClasse* propertyClass = storage.TViewClasses_ByPK(parcel->GetPropertyclass());
  // A missing class row, or any type but "R", is handled as personal property.
  const bool real = propertyClass && propertyClass->GetPropertytype() == "R";
  const std::string year = std::to_string(TaxPeriodToYear(TaxPeriod));
  // This text stops inside two open parentheses, which each branch below closes in its own way.
  // The last ")" appended closes the subselect.
  std::string condition =
      "taxperiod in (select td.taxperiod from view_taxes_detail td left join taxbills tb on "
      "td.taxbillid=tb.taxbillid left join taxperiods tp on td.taxperiod=tp.taxperiod where (td.parcelnbr=" +
      TSysparcelnbrDomain_AsSqlString(ParcelNbr) + ") and (td.due_current>0) and ((td.taxperiod<" +
      TSystaxperiodDomain_AsSqlString(TaxPeriod);
  if (!real)
    condition += " and tp.TaxYear=" + year + ") or (tp.TaxYear<" + year + "))";
  else
    condition += ") and (tp.TaxYear=" + year +
                 ")) and (exists (select tuc.taxperiod from taxunitcontrol tuc where (tuc.taxperiod = td.taxperiod) "
                 "and (((tb.villagecode is null) and (tuc.taxunit=tb.taxunit)) or ((tb.villagecode is not null) and "
                 "(tuc.villagecode=tb.villagecode)) ) and ((tuc.settlementdate is null) or (tuc.settlementdate > "
                 "current_date))))";
  condition += ")";
  // The largest 32-bit integer as the page size keeps the list of periods from being cut short.
  TViewTaxperiods* periods = storage.TViewTaxperiods_ByCreateFirstPage(2147483647, condition, "");
  if (!periods || periods->Count() == 0) return {};
  std::string names;
  for (int i = 0; i < periods->Count(); ++i)
    names += (names.empty() ? "" : ", ") + Trim(periods->GetItem(i)->GetTaxperiod());
  return (real ? "Real property taxes past due: " : "Personal property taxes past due: ") + names;
}

void TQVTaxReceiptPayment::ReadParcelNames() {
  const TTaxReceiptPayments* list = GetTaxReceiptPayments();
  TPayListBatchReads* batch = list ? list->BatchReads() : nullptr;
  // Held by value, because one branch gives a reference into the batch and the other a temporary.
  // Found is not tested, so the names of an earlier load are overwritten in either case.
  const TPayParcelNames names = batch ? batch->ParcelNames(ParcelNbr) : ReadPayParcelNames(ParcelNbr);
  PropAddress = names.PropAddress;
  OwnerName = names.OwnerName;
}
