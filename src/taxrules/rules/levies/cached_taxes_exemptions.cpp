/*
 * Serves the tax exemptions table to the program, with a filtered copy of the active rows kept
 * until the database reports a change. The code and id look-ups read the table on each call and
 * also find inactive exemptions. A single instance is registered at program start, and its change
 * event marks the active list stale.
 */
#include "taxrules/rules/levies/cached_taxes_exemptions.h"

#include "foundation/services/observers/cached_models_registry.h"
#include "ground/values/qor_strings_flags.h"
#include "data/models/rows/taxesexemptions.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/reference/exemption_rows.h"

namespace {

// Falls back to the plain row class when there is no storage or it names no class of its own.
// Either class must derive from TCustomTaxesexemption, as the casts below rely on it.
TModelFactory ExemptionRowFactory() {
  TStorage* storage = Storage();
  if (storage && storage->TaxesexemptionClass) return storage->TaxesexemptionClass;
  return [] { return std::make_unique<TTblTaxesExemption>(); };
}

// Read afresh, past the storage's table caches, which keep rows as first
// read: the list must show what other connections changed.
TCustomModels* ReadExemptionRows() {
  TStorage& storage = RequiredStorage();
  // The storage's heap owns the list, so callers get a plain pointer and must not delete it.
  TCustomModels* rows = storage.ModelHeap().Keep(std::make_unique<TCustomModels>(ExemptionRowFactory()));
  auto query = storage.GetNewQuery();
  query->SetSql("select TAXEXEMPTIONID, TAXEXEMPTIONCODE, DESCRIPTION, ACTIVEYN, INHERENTYN from TAXESEXEMPTIONS "
                "order by TAXEXEMPTIONCODE");
  for (query->Execute(); !query->Eof(); query->Next()) {
    auto* row = static_cast<TCustomTaxesexemption*>(rows->Add());
    row->SetTaxexemptionid(query->FieldByName("TAXEXEMPTIONID").AsInteger());
    row->SetTaxexemptioncode(query->FieldByName("TAXEXEMPTIONCODE").AsString());
    row->SetDescription(query->FieldByName("DESCRIPTION").AsString());
    row->SetActiveyn(query->FieldByName("ACTIVEYN").AsString());
    row->SetInherentyn(query->FieldByName("INHERENTYN").AsString());
  }
  return rows;
}

TCachedTableLoader ExemptionsLoader() {
  TCachedTableLoader loader;
  loader.FetchTable = ReadExemptionRows;
  loader.NewRows = [] { return std::make_unique<TCustomModels>(ExemptionRowFactory()); };
  loader.ClearSpecificModel = [](TCustomModels* fetched) { RequiredStorage().ClearSpecificModel(fetched); };
  return loader;
}

}  // namespace

TCachedTaxesExemptions::TCachedTaxesExemptions() : TCachedCustomModel("vns_chg_txmp", ExemptionsLoader()) {
  // The handler calls TableChanged for the base class's rows and then marks the active list, which
  // the base class doesn't know about.
  Observer().OnChange = [this](TVNSObserver&) {
    TableChanged();
    FActiveStale = true;
  };
}

TCustomModels* TCachedTaxesExemptions::FetchTable() { return ReadExemptionRows(); }

// The reference holds until the list is next rebuilt, which destroys the old one; don't keep it
// across calls.
TCustomModels& TCachedTaxesExemptions::GetActiveExemptions() {
  // Without observation no change would be noticed, so the kept list is then not used and the
  // table is read again.
  if (FActive && !FActiveStale && Observed()) return *FActive;
  TCustomModels* rows = FetchTable();
  auto active = std::make_unique<TCustomModels>(ExemptionRowFactory());
  for (int i = 0; i < rows->Count(); ++i) {
    const auto* row = static_cast<const TCustomTaxesexemption*>(rows->GetItem(i));
    // Copied, because the fetched rows are released below while the active list lives on.
    if (StrYNToBoolean(row->GetActiveyn())) active->Add()->Assign(*row);
  }
  RequiredStorage().ClearSpecificModel(rows);
  FActive = std::move(active);
  // Cleared last: if reading fails, the list stays stale and the next call tries again.
  FActiveStale = false;
  return *FActive;
}

// The match is exact, including case; an unknown code gives 0.
int TCachedTaxesExemptions::TaxExemptionCodeToID(const std::string& code) {
  TCustomModels* rows = FetchTable();
  for (int i = 0; i < rows->Count(); ++i) {
    const auto* row = static_cast<const TCustomTaxesexemption*>(rows->GetItem(i));
    if (row->GetTaxexemptioncode() == code) return row->GetTaxexemptionid();
  }
  return 0;
}

// An unknown id gives an empty code.
std::string TCachedTaxesExemptions::TaxExemptionIDToCode(int id) {
  TCustomModels* rows = FetchTable();
  for (int i = 0; i < rows->Count(); ++i) {
    const auto* row = static_cast<const TCustomTaxesexemption*>(rows->GetItem(i));
    if (row->GetTaxexemptionid() == id) return row->GetTaxexemptioncode();
  }
  return {};
}

TCachedTaxesExemptions& gCachedTaxesExemptions() {
  // A local static, so the model is built and registered once, on the first call.
  static TCachedTaxesExemptions& instance = RegisterCachedModel(std::make_unique<TCachedTaxesExemptions>());
  return instance;
}

namespace {
// Registered when the program starts, so that its event joins the database events.
[[maybe_unused]] TCachedTaxesExemptions& ExemptionsAtStartUp = gCachedTaxesExemptions();
}  // namespace
