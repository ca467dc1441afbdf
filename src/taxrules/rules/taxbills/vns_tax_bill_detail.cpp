/*
 * Keeps a bill's levy lines together with the amounts they had before an edit, and derives split
 * and transfer figures from the two. CaptureBeforeEditValues must run before split amounts are
 * set, since LevyBeforeEdit is both their limit and their starting point. ResetAtTransferPaid and
 * SplitOutPostTransferPay treat payments after a transfer in opposite ways: the first counts them
 * as paid at transfer, the second takes them out of the paid amount.
 */
#include "taxrules/rules/taxbills/vns_tax_bill_detail.h"

#include <stdexcept>

#include "ground/values/qor_typinfo.h"
#include "data/models/table_models.h"
#include "taxrules/rules/taxbills/tax_detail_list_text.h"
#include "taxrules/rules/taxbills/vns_tax_bill.h"

const TPropTable& TVNSTaxBillDetail::PropTable() const {
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::Currency, &TVNSTaxBillDetail::PaidPostTransfer, nullptr>("PaidPostTransfer"),
      MakeProp<TPropKind::Currency, &TVNSTaxBillDetail::LevyDueAtTransfer, nullptr>("LevyDueAtTransfer"),
      MakeProp<TPropKind::Currency, &TVNSTaxBillDetail::GetSplitAmount, &TVNSTaxBillDetail::SetSplitAmount>(
          "SplitAmount"),
      MakeProp<TPropKind::Currency, &TVNSTaxBillDetail::GetLevyBeforeEdit, nullptr>("LevyBeforeEdit"),
      MakeProp<TPropKind::Currency, &TVNSTaxBillDetail::GetPaidBeforeEdit, nullptr>("PaidBeforeEdit"),
      MakeProp<TPropKind::Currency, &TVNSTaxBillDetail::GetPostTransferPayment,
               &TVNSTaxBillDetail::SetPostTransferPayment>("PostTransferPayment"),
      MakeProp<TPropKind::Currency, &TVNSTaxBillDetail::GetPaidAtTransferBeforeEdit,
               &TVNSTaxBillDetail::SetPaidAtTransferBeforeEdit>("PaidAtTransferBeforeEdit"),
  };
  static const TPropTable table("TVNSTaxBillDetail", &TCustomViewTaxesDetail::PropTable(), properties);
  return table;
}

void TVNSTaxBillDetail::SetSplitAmount(Currency amount) {
  if (amount < Currency() || amount > LevyBeforeEdit)
    throw std::runtime_error("Levy amount cannot be negative or exceed parent levy amount");
  // Counted from the captured levy, not the current one: with 500 captured, 120 leaves 380 and a
  // later 200 leaves 300.
  SetLevycurrent(LevyBeforeEdit - amount);
}

TVNSTaxBillDetails::TVNSTaxBillDetails() : TViewTaxesDetail(RowClass<TVNSTaxBillDetail>()) {}

TVNSTaxBillDetail* TVNSTaxBillDetails::GetItem(int index) const {
  // The cast to a reference throws std::bad_cast if a row is of another class, so callers never
  // get null from it.
  return &dynamic_cast<TVNSTaxBillDetail&>(*TCustomModels::GetItem(index));
}

int TVNSTaxBillDetails::TaxidToIndex(int32_t taxID) const {
  // If two lines carry the same tax id, the one with the higher index is found.
  for (int i = Count() - 1; i >= 0; --i)
    if (GetItem(i)->GetTaxid() == taxID) return i;
  return -1;
}

int TVNSTaxBillDetails::TaxidToIndexOrException(int32_t taxID) const {
  const int index = TaxidToIndex(taxID);
  if (index < 0) throw std::runtime_error("TaxID does not exist within bill");
  return index;
}

TVNSTaxBillDetail* TVNSTaxBillDetails::AddVNSLevy(const TVNSTaxBill& bill) {
  // Only the bill id, detail id and parcel number are filled in; the tax id and amounts are left
  // to the caller.
  auto* line = &dynamic_cast<TVNSTaxBillDetail&>(*TCustomModels::Add());
  line->SetTaxbillid(bill.GetTaxbillid());
  line->SetTaxbilldetailid(-1);
  line->SetParcelnbr(bill.GetParcelnbr());
  return line;
}

void TVNSTaxBillDetails::CaptureBeforeEditValues() {
  for (int i = 0; i < Count(); ++i) {
    TVNSTaxBillDetail& line = *GetItem(i);
    line.LevyBeforeEdit = line.GetLevycurrent();
    line.PaidBeforeEdit = line.GetPaidcurrent();
    line.PaidAtTransferBeforeEdit = line.GetPaidAttransfer();
  }
}

void TVNSTaxBillDetails::ResetAtTransferPaid() {
  for (int i = 0; i < Count(); ++i) {
    TVNSTaxBillDetail& line = *GetItem(i);
    // Set first because the base tax below subtracts it: levy 100, penalty 5, interest 3 and paid
    // 40 give 68.
    line.SetPaidAttransfer(line.GetPaidcurrent());
    line.SetWgbasetax(line.GetLevycurrent() + line.GetPenaltyCurrent() + line.GetInterestCurrent() -
                      line.GetPaidAttransfer());
  }
}

void TVNSTaxBillDetails::SplitOutPostTransferPay() {
  for (int i = 0; i < Count(); ++i) {
    TVNSTaxBillDetail& line = *GetItem(i);
    // Paid 150 with 100 at transfer gives a PostTransferPayment of 50 and leaves 100 paid. The
    // difference is saved before Paidcurrent changes; a second run would find no difference and
    // overwrite the 50 with 0.
    line.PostTransferPayment = line.GetPaidcurrent() - line.GetPaidAttransfer();
    line.SetPaidcurrent(line.GetPaidcurrent() - line.PostTransferPayment);
    // The captured paid amount follows the reduced one, so the payment taken out does not later
    // look like an edit.
    line.PaidBeforeEdit = line.GetPaidcurrent();
  }
}

std::string TVNSTaxBillDetails::BuildTaxIDLevyPIAmountList(bool includeAdminFee) const {
  return BuildDetailListText(*this, [includeAdminFee](const TVNSTaxBillDetail& line) {
    std::optional<std::vector<Currency>> values;
    // Leaving the optional empty makes BuildDetailListText skip the line; a levy of 100 with 5
    // penalty and 3 interest on tax id 12 gives "/12=100=5=3/".
    if (includeAdminFee || !line.IsAdminFee())
      values = std::vector<Currency>{line.GetLevycurrent(), line.GetPenaltyCurrent(), line.GetInterestCurrent()};
    return values;
  });
}
