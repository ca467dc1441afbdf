#include "taxrules/rules/payments/pay_list_batch_reads.h"

#include <algorithm>
#include <string_view>

#include "data/models/views/view_taxes.h"
#include "ground/db/field.h"
#include "ground/db/param.h"
#include "data/procedures/prepared_read.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/payments/payment_method.h"
#include "taxrules/rules/payments/tax_receipt_payments.h"
#include "taxrules/rules/taxperiods/tax_period.h"
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"

namespace {

// The parcel columns a payment's names are made of, in the order
// ParcelRowNames reads them.
constexpr const char* ParcelNameColumns =
    "OWNERLASTNAME, OWNERTITLE, OWNERFIRSTNAME, OWNERMIDDLENAME, OWNERSUFFIX, PROPSTREETNUMBER, PROPFRACTIONAL, "
    "PROPSTREETDIR, PROPSTREETNAME, PROPSTREETTYPE, PROPQUADRANT, ADDRSECUREYN";
constexpr int ParcelNameColumnCount = 12;

// Parcels whose names one read of a batch asks for.
constexpr size_t ParcelsPerRead = 100;

// The names of the parcel row the read stands on.
TPayParcelNames ParcelRowNames(const TPreparedRead& read) {
  // The parcel row's own rules make the texts from its columns.
  TParcel parcel;
  parcel.SetOwnerlastname(read.Field(0).AsString());
  parcel.SetOwnertitle(read.Field(1).AsString());
  parcel.SetOwnerfirstname(read.Field(2).AsString());
  parcel.SetOwnermiddlename(read.Field(3).AsString());
  parcel.SetOwnersuffix(read.Field(4).AsString());
  parcel.SetPropstreetnumber(read.Field(5).AsString());
  parcel.SetPropfractional(read.Field(6).AsString());
  parcel.SetPropstreetdir(read.Field(7).AsString());
  parcel.SetPropstreetname(read.Field(8).AsString());
  parcel.SetPropstreettype(read.Field(9).AsString());
  parcel.SetPropquadrant(read.Field(10).AsString());
  parcel.SetAddrsecureyn(read.Field(11).AsString());
  return {true, parcel.OwnerName(), parcel.PropertyAddress()};
}

// "select <the name columns>, PARCELNBR from QV_PARCELS where PARCELNBR in
// (:P0, ..., :P99)".
std::string ParcelNamesOfManySql() {
  std::string sql = std::string("select ") + ParcelNameColumns + ", PARCELNBR from QV_PARCELS where PARCELNBR in (";
  for (size_t i = 0; i < ParcelsPerRead; ++i) sql += (i == 0 ? ":P" : ", :P") + std::to_string(i);
  return sql + ")";
}

// Bills whose checks one read of a batch asks for.
constexpr size_t BillsPerRead = 100;

// Each bill's id, the tax roll date of its control row (the village's for a
// village period, else the unit's) and whether it is part of a delinquent
// bill: "select ... from TAXBILLS t where t.TAXBILLID in (:B0, ..., :B99)".
std::string BillChecksOfManySql() {
  std::string sql =
      "select t.TAXBILLID, (select first 1 c.TAXROLLDATE from VIEW_TAXUNITCONTROL c where c.TAXPERIOD = "
      "t.TAXPERIOD and case when t.TAXPERIOD starting with 'V' then t.VILLAGECODE else t.TAXUNIT end = case when "
      "t.TAXPERIOD starting with 'V' then c.VILLAGECODE else c.TAXUNIT end), iif(exists (select 1 from WGTAXBILLS w "
      "where w.DELINQUENTID >= 1 and w.DELINQUENTID = (select b.DELINQUENTID from WGTAXBILLBASE b where "
      "b.TAXBILLID = t.TAXBILLID)), 1, 0) from TAXBILLS t where t.TAXBILLID in (";
  for (size_t i = 0; i < BillsPerRead; ++i) sql += (i == 0 ? ":B" : ", :B") + std::to_string(i);
  return sql + ")";
}

// The engine compares texts without their trailing blanks; so do the
// parcels read many to a query.
std::string_view ComparedParcelNbr(std::string_view parcelNbr) {
  return parcelNbr.substr(0, parcelNbr.find_last_not_of(' ') + 1);
}

// The keys not yet kept, each once, in order.
template <typename Key, typename Kept>
std::vector<Key> Unread(const std::vector<Key>& keys, const Kept& kept) {
  std::set<Key> unread;
  for (const Key& key : keys)
    if (!kept.contains(key)) unread.insert(key);
  return {unread.begin(), unread.end()};
}

// Runs the read of many keys on each part of the keys in turn; a short last
// part asks for its last key again.
template <typename Key, typename Bind, typename OnRow>
void ReadInParts(const std::vector<Key>& keys, size_t perRead, const std::string& sql, Bind bind, OnRow onRow) {
  for (size_t first = 0; first < keys.size(); first += perRead) {
    TPreparedRead rows(RequiredStorage(), sql);
    for (size_t i = 0; i < perRead; ++i) bind(rows, i, keys[std::min(first + i, keys.size() - 1)]);
    for (rows.Run(); rows.HasRow(); rows.Next()) onRow(rows);
  }
}

}  // namespace

TPayParcelNames ReadPayParcelNames(const std::string& parcelNbr) {
  TPreparedRead read(RequiredStorage(),
                     std::string("select ") + ParcelNameColumns + " from QV_PARCELS where PARCELNBR = :PARCELNBR");
  read.Param("PARCELNBR").SetString(parcelNbr);
  read.Run();
  return read.HasRow() ? ParcelRowNames(read) : TPayParcelNames();
}

TBillingCycle TControlRowDates::CycleOn(TDateTime asOf) const {
  if (asOf == 0) asOf = DateOf(RequiredStorage().CurrentDate());
  return BillingCycleOn(asOf, TaxRollDate, SettlementDate);
}

std::optional<TControlRowDates> ReadControlRowDates(const std::string& taxPeriod, const std::string& taxUnit,
                                                    const std::string& villageCode) {
  const TTaxUnitControlBO* row = TTaxPeriod::GetTaxUnitControl(taxPeriod, taxUnit, villageCode);
  if (!row) return std::nullopt;
  return TControlRowDates{row->GetTaxrolldate(), row->GetSettlementdate()};
}

void TLevyLineTextCache::Read(const std::vector<int32_t>& taxIDs) {
  std::string ids;
  for (int32_t id : taxIDs)
    if (FRead.insert(id).second) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
  if (ids.empty()) return;
  TViewTaxes* taxes = RequiredStorage().TViewTaxes_ByCreateSQL("from View_Taxes WHERE taxid in (" + ids + ")");
  for (int i = 0; taxes && i < taxes->Count(); ++i) {
    const TCustomViewTax& tax = *taxes->GetItem(i);
    FRows[tax.GetTaxid()] = {tax.GetTaxperiod(),           tax.GetDescription(),       tax.GetUitaxcode(),
                             tax.GetSubjecttoadminfeeyn(), tax.GetCalculationmethod(), tax.GetSubjecttodiscountyn(),
                             tax.GetPenaltyyn(),           tax.GetInterestyn()};
  }
}

const TLevyLineTexts* TLevyLineTextCache::Find(int32_t taxID) const {
  const auto found = FRows.find(taxID);
  return found == FRows.end() ? nullptr : &found->second;
}

TPayListBatchReads::TPayListBatchReads() = default;
TPayListBatchReads::~TPayListBatchReads() = default;

TTblPaymentMethods& TPayListBatchReads::PaymentMethods() {
  if (!FPaymentMethods) {
    const TTblPaymentMethods* current = gPaymentMethods();
    auto methods = std::make_unique<TTblPaymentMethods>();
    for (int i = 0; current && i < current->Count(); ++i) methods->Add()->Assign(*current->GetItem(i));
    FPaymentMethods = std::move(methods);
  }
  return *FPaymentMethods;
}

const TPayParcelNames& TPayListBatchReads::ParcelNames(const std::string& parcelNbr) {
  const auto found = FParcels.find(parcelNbr);
  if (found != FParcels.end()) return found->second;
  return FParcels.emplace(parcelNbr, ReadPayParcelNames(parcelNbr)).first->second;
}

void TPayListBatchReads::ReadParcelNames(const std::vector<std::string>& parcelNbrs) {
  const std::vector<std::string> unread = Unread(parcelNbrs, FParcels);
  std::map<std::string, TPayParcelNames, std::less<>> read;
  static const std::string sql = ParcelNamesOfManySql();
  ReadInParts(
      unread, ParcelsPerRead, sql,
      [](TPreparedRead& rows, size_t i, const std::string& parcelNbr) {
        rows.Param("P" + std::to_string(i)).SetString(parcelNbr);
      },
      [&read](TPreparedRead& rows) {
        read[std::string(ComparedParcelNbr(rows.Field(ParcelNameColumnCount).AsString()))] = ParcelRowNames(rows);
      });
  // Kept only once all are read: a failed read leaves them to be read one by one.
  for (const std::string& parcelNbr : unread) {
    const auto found = read.find(ComparedParcelNbr(parcelNbr));
    FParcels[parcelNbr] = found == read.end() ? TPayParcelNames() : found->second;
  }
}

void TPayListBatchReads::ReadBillChecks(const std::vector<int32_t>& taxBillIDs) {
  std::map<int32_t, TPayBillChecks> read;
  static const std::string sql = BillChecksOfManySql();
  ReadInParts(
      Unread(taxBillIDs, FBillChecks), BillsPerRead, sql,
      [](TPreparedRead& rows, size_t i, int32_t taxBillID) { rows.Param("B" + std::to_string(i)).SetInt32(taxBillID); },
      [&read](TPreparedRead& rows) {
        read[rows.Field(0).AsInteger()] = {rows.Field(2).AsInteger() != 0, rows.Field(1).AsDateTime()};
      });
  // Kept only once all are read: a failed read leaves them to be checked one by one.
  FBillChecks.merge(read);
}

const TPayBillChecks* TPayListBatchReads::BillChecks(int32_t taxBillID) const {
  const auto found = FBillChecks.find(taxBillID);
  return found == FBillChecks.end() ? nullptr : &found->second;
}

std::optional<TControlRowDates> TPayListBatchReads::ControlRow(const std::string& taxPeriod, const std::string& taxUnit,
                                                               const std::string& villageCode) {
  auto key = std::make_tuple(taxPeriod, taxUnit, villageCode);
  const auto found = FControlRows.find(key);
  if (found != FControlRows.end()) return found->second;
  return FControlRows.emplace(std::move(key), ReadControlRowDates(taxPeriod, taxUnit, villageCode)).first->second;
}

TPayListBatch::TPayListBatch(TTaxReceiptPayments& list) : FList(list) {
  if (FList.FBatchDepth++ == 0) FList.FBatchReads = std::make_unique<TPayListBatchReads>();
}

TPayListBatch::~TPayListBatch() {
  if (--FList.FBatchDepth == 0) FList.FBatchReads.reset();
}
