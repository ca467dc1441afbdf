/*
 * Holds one code and a flag for its kind; the setters return early when nothing changes, and
 * otherwise store the new state before calling DoChange, so a listener sees the finished value.
 */
#include "taxrules/rules/taxunits/vns_tax_unit_village.h"

#include "ground/values/qor_strings_flags.h"

TVNSTaxUnitVillage::TVNSTaxUnitVillage(const std::string& taxunit, const std::string& villagecode) {
  SetTaxunit(taxunit);
  // An empty village code equals what a unit reports as its village, so this call then changes
  // nothing: ("010", "") stays unit 010, while ("010", "001") ends as village 001.
  SetVillagecode(villagecode);
}

TVNSTaxUnitVillage::TVNSTaxUnitVillage(const std::string& serialized) { SetSerialized(serialized); }

void TVNSTaxUnitVillage::Assign(const TVNSTaxUnitVillage& source) {
  UIDescription = source.UIDescription;
  SetSerialized(source.GetSerialized());
}

void TVNSTaxUnitVillage::DoChange() {
  if (OnChange) OnChange(*this);
}

void TVNSTaxUnitVillage::SetIsVillage(bool value) {
  if (value == GetIsVillage()) return;
  FIsTaxUnit = !value;
  DoChange();
}

void TVNSTaxUnitVillage::SetSerialized(const std::string& value) {
  if (value == GetSerialized()) return;
  // "Y001" splits into village 001. The size test gives a lone letter or empty text an empty code.
  FCode = value.size() > 1 ? value.substr(1, 99) : std::string();
  FIsTaxUnit = !StrYNToBoolean(value.substr(0, 1));
  DoChange();
}

void TVNSTaxUnitVillage::SetTaxunit(const std::string& value) {
  if (value == GetTaxunit()) return;
  FCode = value;
  FIsTaxUnit = true;
  DoChange();
}

void TVNSTaxUnitVillage::SetVillagecode(const std::string& value) {
  if (value == GetVillagecode()) return;
  FCode = value;
  FIsTaxUnit = false;
  DoChange();
}

void TVNSTaxUnitVillage::SetCode(const std::string& value) {
  if (value == FCode) return;
  FCode = value;
  DoChange();
}
