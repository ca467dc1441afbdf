/*
 * Adapts a business-rules object to the parcel list interface of the flag wizard. Each call of the
 * installed factory makes a new adapter with its own rules object.
 */
#include "program/screens/tax_bill_flag_parcel_list.h"

#include "reportframework/rules/temp_data_business_rules.h"
#include "taxperiods/screens/tax_bill_flags_form.h"

namespace {

// The file list (list 1) of a key-list owner.
class TSyTempDataFlagParcelList : public ITaxBillFlagParcelList {
 public:
  IParcelKeyLists& KeyLists() override { return FRules; }
  int ListID() const override { return FRules.TempDataID1; }
  void Erase() override {
    // Skips the erase while list 1 has a negative ID.
    if (FRules.TempDataID1 >= 0) FRules.EraseData(1);
  }

 private:
  TTblSyTempDataBusinessRules FRules;
};

}  // namespace

void InstallTaxBillFlagParcelLists() {
  SetTaxBillFlagParcelListFactory([] { return std::make_unique<TSyTempDataFlagParcelList>(); });
}
