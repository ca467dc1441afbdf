#pragma once

#include <memory>
#include <string>

#include "foundation/services/model/custom_models.h"
#include "foundation/services/observers/cached_custom_model.h"

// The levy exemptions of TAXESEXEMPTIONS. The active ones are kept and
// rebuilt on the first use after "vns_chg_txmp".
class TCachedTaxesExemptions : public TCachedCustomModel {
 public:
  TCachedTaxesExemptions();

  // Every row by code, read now onto the storage's model heap.
  TCustomModels* FetchTable();
  // The active exemptions (rows of the storage's row class), the list's own.
  TCustomModels& GetActiveExemptions();
  // 0 when no row has exactly that code.
  int TaxExemptionCodeToID(const std::string& code);
  // Empty when no row has that id.
  std::string TaxExemptionIDToCode(int id);

 private:
  std::unique_ptr<TCustomModels> FActive;
  bool FActiveStale = true;
};

TCachedTaxesExemptions& gCachedTaxesExemptions();
