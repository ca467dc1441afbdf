#pragma once

#include "taxrules/rules/taxbills/vns_tax_bill_detail.h"

// A levy line of an editable bill: it knows when its values were loaded and
// writes its levy only when the amount differs.
class TQVTaxBillDetail : public TVNSTaxBillDetail {
 public:
  void DataInitialized() override { Initialized = true; }
  void SetLevycurrent(TSysmoneyDomain value) override;

  bool Initialized = false;
};

// The levy lines of an editable bill.
class TQVTaxBillDetails : public TVNSTaxBillDetails {
 public:
  TQVTaxBillDetails();

  TQVTaxBillDetail* GetItem(int index) const;
  // The line of the levy; a levy not on the bill raises "TaxID does not exist within bill".
  TQVTaxBillDetail* LineOfTaxID(int32_t taxID) const { return GetItem(TaxidToIndexOrException(taxID)); }
  // The first (or, searched backwards, the last) line of method "A"; null when none.
  TQVTaxBillDetail* FirstAdminFeeLine() const;
  TQVTaxBillDetail* LastAdminFeeLine() const;
  // "/taxid=levy/..." over the lines that are not the administration fee.
  std::string BuildTaxIDLevyListWithoutFee() const;
};
