/*
 * Spares a pay list from repeating the same reads for each of its payments. While at least one
 * TPayListBatch is alive, the list holds one TPayListBatchReads, which reads payment methods,
 * parcel names and control row dates on first request and answers later requests from memory. Levy
 * line texts work in two steps: Read fetches a set of tax ids with one query, then Find looks them
 * up. What was read lasts until the outermost batch ends, so changes made in the database
 * meanwhile are not seen through it.
 */
#include "taxrules/payments/pay_list_batch_reads.h"

#include <stdexcept>

#include "models/views/view_taxes.h"
#include "platform/db/field.h"
#include "platform/db/param.h"
#include "queries/procedures/prepared_read.h"
#include "storage/storage.h"
#include "storage/storage_access.h"
#include "taxrules/parcels/parcel.h"
#include "taxrules/payments/payment_method.h"
#include "taxrules/payments/tax_receipt_payments.h"
#include "taxrules/taxperiods/tax_period.h"
#include "taxrules/taxperiods/tax_unit_control_bo.h"

namespace {

TStorage& BatchReadStorage() {
  TStorage* storage = Storage();
  if (!storage) throw std::logic_error("The pay list needs the tax storage");
  return *storage;
}

}  // namespace

// Lets a temporary TParcel compose the owner name and address, so that both follow the same rules
// as a full parcel row. An unknown parcel number gives the names as first constructed, without
// Found being set here.
TPayParcelNames ReadPayParcelNames(const std::string& parcelNbr) {
  TPreparedRead read(
      BatchReadStorage(),
      "select OWNERLASTNAME, OWNERTITLE, OWNERFIRSTNAME, OWNERMIDDLENAME, OWNERSUFFIX, PROPSTREETNUMBER, "
      "PROPFRACTIONAL, PROPSTREETDIR, PROPSTREETNAME, PROPSTREETTYPE, PROPQUADRANT, ADDRSECUREYN "
      "from QV_PARCELS where PARCELNBR = :PARCELNBR");
  read.Param("PARCELNBR").SetString(parcelNbr);
  read.Run();
  TPayParcelNames names;
  if (!read.HasRow()) return names;
  // The parcel row's own rules make the texts from its columns.
  TParcel parcel;
  // The field numbers follow the column order of the select above, 0 for OWNERLASTNAME to 11 for
  // ADDRSECUREYN; a column added in the middle shifts all those after it.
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
  names.Found = true;
  names.OwnerName = parcel.OwnerName();
  names.PropAddress = parcel.PropertyAddress();
  return names;
}

TBillingCycle TControlRowDates::CycleOn(TDateTime asOf) const {
  // A date of 0 stands for today, taken from the storage's current date without its time.
  if (asOf == 0) asOf = DateOf(BatchReadStorage().CurrentDate());
  return BillingCycleOn(asOf, TaxRollDate, SettlementDate);
}

std::optional<TControlRowDates> ReadControlRowDates(const std::string& taxPeriod, const std::string& taxUnit,
                                                    const std::string& villageCode) {
  const TTaxUnitControlBO* row = TTaxPeriod::GetTaxUnitControl(taxPeriod, taxUnit, villageCode);
  // No control row is reported as no value, which keeps it apart from a row whose dates are empty.
  if (!row) return std::nullopt;
  return TControlRowDates{row->GetTaxrolldate(), row->GetSettlementdate()};
}

// Fetches only ids not asked for before. An id enters FRead even if the view has no row for it, so
// it is not queried again; {7, 7, 9} on a new cache asks for "7, 9".
void TLevyLineTextCache::Read(const std::vector<int32_t>& taxIDs) {
  std::string ids;
  for (int32_t id : taxIDs)
    if (FRead.insert(id).second) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
  // With nothing new to fetch there must be no query, as an empty "in ()" list is not valid SQL.
  if (ids.empty()) return;
  TViewTaxes* taxes = BatchReadStorage().TViewTaxes_ByCreateSQL("from View_Taxes WHERE taxid in (" + ids + ")");
  for (int i = 0; taxes && i < taxes->Count(); ++i) {
    const TCustomViewTax& tax = *taxes->GetItem(i);
    FRows[tax.GetTaxid()] = {tax.GetTaxperiod(),           tax.GetDescription(),       tax.GetUitaxcode(),
                             tax.GetSubjecttoadminfeeyn(), tax.GetCalculationmethod(), tax.GetSubjecttodiscountyn()};
  }
}

// Null means that the id was not read or has no row in the view. The pointer leads into the cache
// and must not outlive it.
const TLevyLineTexts* TLevyLineTextCache::Find(int32_t taxID) const {
  const auto found = FRows.find(taxID);
  return found == FRows.end() ? nullptr : &found->second;
}

TPayListBatchReads::TPayListBatchReads() = default;
TPayListBatchReads::~TPayListBatchReads() = default;

TTblPaymentMethods& TPayListBatchReads::PaymentMethods() {
  if (!FPaymentMethods) {
    // The batch works on its own copy of the shared list, so a later change to that list does not
    // reach it. Without a shared list the copy is empty.
    const TTblPaymentMethods* current = gPaymentMethods();
    auto methods = std::make_unique<TTblPaymentMethods>();
    for (int i = 0; current && i < current->Count(); ++i) methods->Add()->Assign(*current->GetItem(i));
    // Stored only once complete; if copying throws, the next call starts again.
    FPaymentMethods = std::move(methods);
  }
  return *FPaymentMethods;
}

// A parcel that was not found is kept too, so it costs one query per batch. The reference points
// into this object's cache and ends with the batch.
const TPayParcelNames& TPayListBatchReads::ParcelNames(const std::string& parcelNbr) {
  const auto found = FParcels.find(parcelNbr);
  if (found != FParcels.end()) return found->second;
  return FParcels.emplace(parcelNbr, ReadPayParcelNames(parcelNbr)).first->second;
}

std::optional<TControlRowDates> TPayListBatchReads::ControlRow(const std::string& taxPeriod, const std::string& taxUnit,
                                                               const std::string& villageCode) {
  auto key = std::make_tuple(taxPeriod, taxUnit, villageCode);
  const auto found = FControlRows.find(key);
  if (found != FControlRows.end()) return found->second;
  // A missing control row is cached as an empty optional. The read uses the parameters rather than
  // the key, which is being moved from.
  return FControlRows.emplace(std::move(key), ReadControlRowDates(taxPeriod, taxUnit, villageCode)).first->second;
}

// Batches on the same list may nest: depth 0 to 1 creates the reads, deeper ones share them, and
// the destructor that brings the depth back to 0 drops them. The list must outlive its batches, as
// only a reference is held.
TPayListBatch::TPayListBatch(TTaxReceiptPayments& list) : FList(list) {
  if (FList.FBatchDepth++ == 0) FList.FBatchReads = std::make_unique<TPayListBatchReads>();
}

TPayListBatch::~TPayListBatch() {
  if (--FList.FBatchDepth == 0) FList.FBatchReads.reset();
}
