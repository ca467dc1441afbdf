#pragma once

#include <string>

#include "ground/values/currency.h"
#include "data/models/prefixed_tables/qv_taxbill_parcel_owners.h"
#include "taxrules/rules/base/qv_business_rules.h"
#include "taxrules/rules/base/vns_constants.h"

// A row of the Tax Bills screen's list (QV_TAXBILL_PARCEL_OWNERS): a bill
// with its parcel, owner and property address, and the texts and states
// the screen shows. Read only.
class TQVTaxBillParcelOwnerView : public TCustomQvTaxbillParcelOwner {
 public:
  const TPropTable& PropTable() const override;

  // The address parts joined by single blanks; starred for a secured
  // address the user may not see.
  std::string GetPropertyAddress() const;
  std::string GetOwnerSortName2() const { return GetOwnersortname(); }
  std::string GetOwnername() const { return GetOwnersortname(); }
  std::string GetPropSortAddr2() const { return GetPropsortaddr(); }
  // Six digits; empty when the row has no bill.
  std::string GetTaxBillNbrStr() const;
  std::string GetBillAmountStr() const;
  // The look-up's description; the bare code when there is none.
  std::string GetUITaxCodeAndDesc() const;
  std::string GetVillageCodeAndDesc() const;
  std::string GetPropClassAndDesc() const;
  std::string GetSchoolCodeAndDesc() const;
  TVNSTaxBillState GetTaxBillState() const;
  bool GetIsOnWGBill() const;
  bool GetIsTBCEditable() const;
  // Editable and taken over by the collecting authority before today.
  bool GetIsWGTBCPayable() const;

  Currency GetAmountDue() const { return GetDueCurrent(); }
  Currency GetBillAmount() const { return GetLevyCurrent(); }
};

// The rules over one list row: nothing is ever written.
class TQVTaxBillParcelOwnerBusinessRules : public TQVBusinessRules {
 public:
  explicit TQVTaxBillParcelOwnerBusinessRules(TQVTaxBillParcelOwnerView* row);
  // Always raises "cannot create an empty view row".
  static TQVTaxBillParcelOwnerBusinessRules* CreateEmpty();

  void Validate() override { TQVBusinessRules::Validate(); }
  // Raise "cannot save a view row" and "cannot delete view row".
  void Save() override;
  void Delete() override;

  TQVTaxBillParcelOwnerView* Row() const { return FRow; }

 private:
  TQVTaxBillParcelOwnerView* FRow;
};
