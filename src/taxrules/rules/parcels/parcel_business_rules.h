#pragma once

#include <memory>

#include "framework/rules/business_rules.h"
#include "taxrules/rules/base/qv_business_rules.h"

class TParcel;
class TParcelLegal;

// The rules of one legal description of the parcel view (the row is not owned).
class TParcelLegalBusinessRules : public TQORBusinessRules {
 public:
  explicit TParcelLegalBusinessRules(TParcelLegal* legal);

  void Validate() override {}
  void Delete() override {}
  // Writes the row through PARCELLEGALS_IU, stamped with the storage's time and user.
  void Save() override;

 private:
  TParcelLegal* FLegal;
};

// The rules of the parcel inquiry page; their only save is the parcel's
// legal descriptions.
class TParcelBusinessRules : public TQVBusinessRules {
 public:
  explicit TParcelBusinessRules(TParcel* parcel);
  // Rules without a row, for an empty page: nothing to validate or save.
  static std::unique_ptr<TParcelBusinessRules> CreateEmpty();

  // Raises the row's check messages, if it failed with any.
  void Validate() override;
  // Saves every legal description in one procedure transaction.
  void Save() override;
  void Delete() override {}

 private:
  void SaveParcelLegals();

  TParcel* FParcel;
};
