/*
 * Finds denial bills, opens a selected one for viewing and builds the condition of the quick
 * search. The list pages through totals rows by bill key; opening a row reads the bill again by
 * that key, so the view does not rely on the list's older copy. The view service owns the bill its
 * rules point at, which dictates the order of replacing and freeing them.
 */
#include "taxperiods/rules/denial_bill_search.h"

#include <algorithm>

#include "data/dictionary/sql_literals.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/text_basics.h"
#include "framework/rules/business_rule_errors.h"
#include "data/models/prefixed_tables/qv_taxbill_parcel_owners.h"
#include "data/models/prefixed_tables/wg_taxbills_denials_totals.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxperiods/rules/wg_denial_bill.h"
#include "taxperiods/rules/wg_denial_bill_business_rules.h"

namespace {

// The key getter casts without a check, which holds because the four finders beside it all read
// the denial totals.
TQorPageFinders DenialBillFinders(TStorage& storage) {
  return StoragePageFinders(storage, &TStorage::TWgTaxbillsDenialsTotals_ByCreateFirstPage,
                            &TStorage::TWgTaxbillsDenialsTotals_ByCreateLastPage,
                            &TStorage::TWgTaxbillsDenialsTotals_ByCreateNextPage,
                            &TStorage::TWgTaxbillsDenialsTotals_ByCreatePriorPage,
                            [](const TCustomModel& row) -> int32_t {
                              return static_cast<const TCustomWgTaxbillsDenialsTotal&>(row).GetTaxbillid();
                            });
}

}  // namespace

TVNSManagePASearch::TVNSManagePASearch(TStorage& storage) : TQORKeyedSearch(storage, DenialBillFinders(storage)) {}

TVNSManagePAFromListViewService::~TVNSManagePAFromListViewService() {
  // The rules point at the bill: they go first.
  FBusinessRules.reset();
}

// Builds the new bill and its rules completely before touching the held ones, so an exception on
// the way leaves the service's current bill as it was.
std::unique_ptr<TQORBusinessRules> TVNSManagePAFromListViewService::GenerateBusinessRules(TCustomModel* model) {
  const auto* row = dynamic_cast<const TCustomWgTaxbillsDenialsTotal*>(model);
  if (row == nullptr) return nullptr;
  TStorage& storage = RequiredStorage();
  const TCustomViewTaxbillsDenial* stored = storage.TViewTaxbillsDenials_ByPK(row->GetTaxbillid());
  if (stored == nullptr)
    throw EVNSBRException("Bill id " + std::to_string(row->GetTaxbillid()) + " has been deleted");
  // The service works on its own clone, so the changes below do not alter the stored model.
  auto bill = std::make_unique<TWGDenialBill>();
  bill->Clone(*stored);
  if (row->GetDelinquentid() > 0)
    bill->SetPaymentDate(TransferredDenialPaymentDate(bill->GetDenialYear(), DateOf(storage.CurrentDate())));
  // What has been paid is total less balance: a bill of 500.00 with 120.00 open has 380.00 paid.
  bill->SetDenialBillPaymentsToDate(row->GetBilltotal() - row->GetBillbalance());
  bill->DataInitialized();
  bill->SetModelReadOnly(true);
  auto rules = TWGDenialBillBusinessRules::Create(bill.get());
  // The rules held until now may still point at the former bill.
  FFormerBill = std::move(FBill);
  // At most two bills are held: the move above has already freed the one from two calls ago.
  FBill = std::move(bill);
  return rules;
}

TWGDenialBillBusinessRules* TVNSManagePAFromListViewService::GetDenialRules() const {
  return dynamic_cast<TWGDenialBillBusinessRules*>(GetBusinessRules());
}

TWGDenialBill* TVNSManagePAFromListViewService::GetDenialBill() const {
  TWGDenialBillBusinessRules* rules = GetDenialRules();
  return rules != nullptr ? rules->GetDenialBill() : nullptr;
}

std::unique_ptr<TCustomQvTaxbillParcelOwner> DenialBillParcelOwnerRow(TStorage& storage, int32_t taxBillId) {
  const TWgTaxbillsDenialsTotals* rows =
      storage.TWgTaxbillsDenialsTotals_ByCreateFirstPage(1, "taxbillid=" + std::to_string(taxBillId), "");
  // The condition is on the bill key, so anything but exactly one row counts as a deleted bill.
  const bool found = rows != nullptr && rows->Count() == 1;
  if (!found) {
    if (rows != nullptr) storage.ModelHeap().Release(rows);
    throw EAssertionFailed("Tax bill deleted unexpectedly");
  }
  // This refers into the result, so every value must be copied before the Release at the end; the
  // failure path above releases the result itself.
  const TCustomWgTaxbillsDenialsTotal& bill = *rows->GetItem(0);
  auto row = std::make_unique<TCustomQvTaxbillParcelOwner>();
  row->SetTaxbillid(bill.GetTaxbillid());
  row->SetParcelnbr(bill.GetParcelnbr());
  row->SetTaxperiod(bill.GetTaxperiod());
  row->SetTaxbillnbr(bill.GetTaxbillnbr());
  row->SetTaxunit(bill.GetTaxunit());
  row->SetVillagecode(bill.GetVillagecode());
  row->SetOwnersortname(bill.GetOwnersortname());
  row->SetPropsortaddr(bill.GetPropsortaddr());
  row->SetLastpaid(bill.GetLastpaid());
  row->SetLastdatepaid(bill.GetLastdatepaid());
  row->SetLevyCurrent(bill.GetBilltotal());
  row->SetDueCurrent(bill.GetBillbalance());
  row->SetDelinquentid(bill.GetDelinquentid());
  row->DataInitialized();
  storage.ModelHeap().Release(rows);
  return row;
}

TDateTime TransferredDenialPaymentDate(int denialYear, TDateTime today) {
  // Taking one day off 1 March handles leap years: denial year 2023 gives 29 February 2024, and
  // 2024 gives 28 February 2025.
  return std::min(EncodeDate(denialYear + 1, 3, 1) - 1, DateOf(today));
}

// Each condition is added with a leading "and", and the first one is cut off at the end. Blank
// texts, a year of 0 or less and any status other than paid or balance due add nothing.
std::string DenialBillsFilter(const std::string& parcelPrefix, const std::string& ownerName, int denialYear,
                              int status) {
  std::string where;
  const std::string parcel = Trim(parcelPrefix);
  if (!parcel.empty()) where += " and ParcelNbr STARTING WITH " + QuotedSqlText(parcel, 25);
  std::string owner = UpperCase(Trim(ownerName));
  owner.erase(std::remove(owner.begin(), owner.end(), ','), owner.end());
  if (!owner.empty()) where += " and OwnerSortName STARTING WITH " + QuotedSqlText(owner, 40);
  // Adding 100 and dropping the first digit keeps the leading zero: 2005 gives 105 and so 'D05',
  // 2023 gives 'D23'.
  if (denialYear > 0) where += " and TaxPeriod starting 'D" + std::to_string(denialYear % 100 + 100).substr(1) + "'";
  if (status == dsPaid) where += " and BillBalance <= 0 ";
  if (status == dsBalanceDue) where += " and BillBalance > 0 ";
  where = Trim(where);
  // With only the year 2023 given, "and TaxPeriod starting 'D23'" becomes "TaxPeriod starting
  // 'D23'".
  if (where.rfind("and", 0) == 0) where = Trim(where.substr(3));
  return where.empty() ? "1=1" : where;
}
