/*
 * Carries the checks and saves of the parcel inquiry page, where saving the parcel means writing
 * its legal descriptions. Save hands each legal to its own rules object, which passes the row to a
 * storage procedure, and a procedure work wraps the whole run. A null parcel turns Validate and
 * Save into no-ops.
 */
#include "taxrules/rules/parcels/parcel_business_rules.h"

#include "ground/values/string_list.h"
#include "framework/rules/business_rule_errors.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/parcels/parcel_view_rows.h"

TParcelLegalBusinessRules::TParcelLegalBusinessRules(TParcelLegal* legal) : TQORBusinessRules(legal), FLegal(legal) {}

void TParcelLegalBusinessRules::Save() {
  TStorage& storage = *Storage();
  storage.ParcellegalsIu(FLegal->GetParcelnbr(), FLegal->GetAsofdate(), FLegal->GetText(), storage.CurrentTimeStamp(),
                         storage.CurrentUser());
}

TParcelBusinessRules::TParcelBusinessRules(TParcel* parcel) : TQVBusinessRules(parcel), FParcel(parcel) {}

std::unique_ptr<TParcelBusinessRules> TParcelBusinessRules::CreateEmpty() {
  return std::make_unique<TParcelBusinessRules>(nullptr);
}

void TParcelBusinessRules::Validate() {
  if (FParcel == nullptr) return;
  TStringList& errors = GetValidateErrors();
  if (!FParcel->Validate(&errors) && errors.Count() > 0) throw EVNSBRException(ErrorText());
}

void TParcelBusinessRules::Save() {
  if (FParcel == nullptr) return;
  SaveParcelLegals();
}

void TParcelBusinessRules::SaveParcelLegals() {
  TVNSParcelLegals* legals = FParcel->GetParcelLegals();
  TProcedureWork work(*Storage());
  for (int index = 0; index < legals->Count(); ++index) {
    TParcelLegal* legal = legals->GetItem(index);
    // Save passes the legal's own number to the procedure, so it must be set to the parcel's
    // first.
    legal->SetParcelnbr(FParcel->GetParcelnbr());
    TParcelLegalBusinessRules rules(legal);
    rules.Validate();
    rules.Save();
  }
  // Reached only when every legal was written; an exception in the loop skips it.
  work.Apply();
}
