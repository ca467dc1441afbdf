/*
 * Gives the levy lines of an editable bill typed access, a search for administration fee lines
 * from either end, and a text of the remaining levies.
 */
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"

#include <optional>
#include <vector>

#include "data/models/table_models.h"
#include "taxrules/rules/taxbills/tax_detail_list_text.h"

void TQVTaxBillDetail::SetLevycurrent(TSysmoneyDomain value) {
  // An equal amount never reaches the base setter, so whatever a write sets off there does not
  // happen for an unchanged levy.
  if (value != GetLevycurrent()) TVNSTaxBillDetail::SetLevycurrent(value);
}

TQVTaxBillDetails::TQVTaxBillDetails() : TVNSTaxBillDetails(RowClass<TQVTaxBillDetail>()) {}

TQVTaxBillDetail* TQVTaxBillDetails::GetItem(int index) const {
  // The cast relies on the row class given to the constructor; a row of another type raises
  // std::bad_cast instead of yielding null.
  return &dynamic_cast<TQVTaxBillDetail&>(*TCustomModels::GetItem(index));
}

TQVTaxBillDetail* TQVTaxBillDetails::FirstAdminFeeLine() const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->IsAdminFee()) return GetItem(i);
  return nullptr;
}

TQVTaxBillDetail* TQVTaxBillDetails::LastAdminFeeLine() const {
  for (int i = Count() - 1; i >= 0; --i)
    if (GetItem(i)->IsAdminFee()) return GetItem(i);
  return nullptr;
}

std::string TQVTaxBillDetails::BuildTaxIDLevyListWithoutFee() const {
  return BuildDetailListText(*this, [](const TVNSTaxBillDetail& line) -> std::optional<std::vector<Currency>> {
    if (line.IsAdminFee()) return std::nullopt;
    return std::vector<Currency>{line.GetLevycurrent()};
  });
}
