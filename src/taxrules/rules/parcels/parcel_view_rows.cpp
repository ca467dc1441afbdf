/*
 * Adds typed access, date look-up and a display text to the rows of two parcel views.
 */
#include "taxrules/rules/parcels/parcel_view_rows.h"

#include "ground/values/number_texts.h"

std::string TParcelDistrict::GetFlatRateMultiplierStr() const {
  const Currency multiplier = GetFlatratemultiplier();
  if (multiplier == Currency{}) return {};
  return FormatGeneralFloat(multiplier.ToDouble());
}

TVNSParcelLegals::TVNSParcelLegals() : TViewParcellegals(RowClass<TParcelLegal>()) {}

TParcelLegal* TVNSParcelLegals::GetItem(int index) const {
  // The cast holds because the constructor names TParcelLegal as the row class.
  return static_cast<TParcelLegal*>(TCustomModels::GetItem(index));
}

TParcelLegal* TVNSParcelLegals::ItemAsOfDate(TDateTime date) const {
  // Among rows of equal date the last one wins.
  for (int index = Count() - 1; index >= 0; --index)
    if (GetItem(index)->GetAsofdate() == date) return GetItem(index);
  return nullptr;
}
