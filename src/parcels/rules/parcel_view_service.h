#pragma once

#include <memory>

#include "framework/rules/view_service.h"
#include "taxrules/rules/parcels/tbl_parcel_business_rules.h"

class TCustomModel;
class TParcelBusinessRules;
class TTblParcel;

// Walks the parcel search's page and keeps inquiry rules over the row at the
// position; on request also the edit rules of that parcel's PARCELS row.
class TVNSParcelViewService : public TQORViewService {
 public:
  using TQORViewService::TQORViewService;
  ~TVNSParcelViewService() override;

  // Inquiry rules over the row; rules without a row for none.
  std::unique_ptr<TQORBusinessRules> GenerateBusinessRules(TCustomModel* model) override;
  // Null when the service is empty.
  TParcelBusinessRules* GetParcelBusinessRules() const;
  // Frees the edit rules made before, then makes new ones over the current
  // parcel's PARCELS row; null when the service is empty. Raises
  // EAssertionFailed "No parcel found" unless exactly one row is read.
  TTblParcelBusinessRules* GetParcelTblBusinessRules();

  // The row's PARCELS row read afresh, read-only; null for no row. Raises
  // EAssertionFailed for a row that is not a parcel or unless exactly one
  // PARCELS row is read.
  static TTblParcel* GetTBLParcel(const TCustomModel* row);

 private:
  std::unique_ptr<TTblParcelBusinessRules> FTblParcelBusinessRules;
};
