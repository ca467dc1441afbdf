#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ground/values/tdatetime.h"
#include "framework/rules/keyed_search.h"
#include "framework/rules/view_service.h"

class TCustomQvTaxbillParcelOwner;
class TStorage;
class TWGDenialBill;
class TWGDenialBillBusinessRules;

// The keyed pages of denial bills (WG_TAXBILLS_DENIALS_TOTALS), paged by the bill key.
class TVNSManagePASearch : public TQORKeyedSearch {
 public:
  explicit TVNSManagePASearch(TStorage& storage);
};

// The denial bill of the list row, read by key and shown read-only: a
// transferred bill computes its interest up to TransferredDenialPaymentDate.
class TVNSManagePAFromListViewService : public TQorViewListViewService {
 public:
  using TQorViewListViewService::TQorViewListViewService;
  ~TVNSManagePAFromListViewService() override;

  // Raises EVNSBRException "Bill id %d has been deleted" for a bill gone
  // since the list was read; a null row gives no rules (no inserts here).
  std::unique_ptr<TQORBusinessRules> GenerateBusinessRules(TCustomModel* model) override;
  TWGDenialBillBusinessRules* GetDenialRules() const;
  TWGDenialBill* GetDenialBill() const;

 private:
  std::unique_ptr<TWGDenialBill> FBill;
  std::unique_ptr<TWGDenialBill> FFormerBill;
};

// A transferred bill's interest runs to the last day of February after its
// denial year, or to today when that is earlier.
TDateTime TransferredDenialPaymentDate(int denialYear, TDateTime today);

// The denial bill as the tools that read a selected bill take it: a
// QV_TAXBILL_PARCEL_OWNERS row (which holds ordinary bills only) filled from
// the bill's WG_TAXBILLS_DENIALS_TOTALS row read anew by key; the bill total
// is its levy, the balance its amount due. Raises EAssertionFailed "Tax bill
// deleted unexpectedly" when the bill is gone.
std::unique_ptr<TCustomQvTaxbillParcelOwner> DenialBillParcelOwnerRow(TStorage& storage, int32_t taxBillId);

// The bill statuses of the screen's filter.
enum TDenialStatus { dsPaid = 1, dsBalanceDue = 2, dsAllBills = 3 };

// The quick search's condition: parcel number and owner name prefixes (the
// owner in upper case without commas), the denial year's period, then the
// status; "1=1" for every bill.
std::string DenialBillsFilter(const std::string& parcelPrefix, const std::string& ownerName, int denialYear,
                              int status);
