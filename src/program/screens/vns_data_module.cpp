/*
 * Follows one connection through its life: AssignConnectionString prepares the closed storage and
 * collects the event names, ConnectToData opens it and links events, alerter and cached lists, and
 * CloseData takes these links apart. While connected, a database event goes by name to the
 * alerter, where the cached lists and the module's own observer are registered; that observer
 * applies the contact name options again. The storage belongs to the program, while the event
 * listener, the alerter and the last address exception belong to the module.
 */
#include "program/screens/vns_data_module.h"

#include <algorithm>
#include <charconv>

#include "data/models/rows/parceliftcfts.h"
#include "data/models/rows/parcels.h"
#include "data/models/views/view_distinctstreets.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/observers/cached_models_registry.h"
#include "foundation/services/observers/vns_table_alerter.h"
#include "foundation/services/options/option_files.h"
#include "ground/db/database.h"
#include "ground/db/database_events.h"
#include "ground/db/event_dispatcher.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/assessmentyears/cached_ayc.h"
#include "taxrules/rules/contacts/contact_name_options.h"
#include "taxrules/rules/names/address_exceptions.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "taxrules/rules/reference/cached_reference_lists.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/sysoptions/sys_options_table.h"

TVNSDataModule* VNSDataModule = nullptr;

namespace {

// A text that is not a whole number counts as 0.
bool ReadsAsNonZero(const std::string& text) {
  const std::string trimmed = Trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  // The end check refuses trailing characters, so "1x" counts as 0 just like "yes", an empty text
  // or a number too large for int; "-1" counts as non-zero.
  return error == std::errc() && end == trimmed.data() + trimmed.size() && value != 0;
}

void AddEventName(std::vector<std::string>& names, const std::string& name) {
  // Keeps the first occurrence and the order of arrival; names that differ only in case are kept
  // as two.
  if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace

TVNSDataModule::TVNSDataModule() : FStorage(RequiredStorage()) {
  // Uses the event name of the cached system options table, so the same database event that
  // concerns the table also concerns the name options.
  FSysOptionsObserver.EventName = gCachedSysOptionsTable.Observer().EventName;
  FSysOptionsObserver.OnChange = [this](TVNSObserver&) { ApplyNameOptions(); };
}

TVNSDataModule::~TVNSDataModule() {
  try {
    CloseData();
  } catch (...) {
    // A connection already lost leaves nothing more to close.
  }
  // Clears the global only while it still points here, so that a module which has since taken its
  // place stays reachable.
  if (VNSDataModule == this) VNSDataModule = nullptr;
}

void TVNSDataModule::AssignConnectionString(const TStringList& parameters) {
  const std::string userName = Trim(parameters.Values("USERNAME"));
  const std::string password = ConnectionPassword(parameters);
  const std::string databaseName = Trim(parameters.Values("DATABASENAME"));
  FStorage.OnBeforeApplyUpdates = [this](TCustomModelStorage& sender) { OnBeforeApplyUpdates(sender); };
  FStorage.OnAfterApplyUpdates = [](TCustomModelStorage&) {};
  // Closed before the name and log-in change, which then serve the next opening in ConnectToData.
  FStorage.Close();
  db::Database& database = FStorage.Database();
  database.SetDatabaseName(databaseName);
  database.SetParam("user_name", userName);
  database.SetParam("password", password);
  LoadEventsFromIni();
}

void TVNSDataModule::LoadEventsFromIni() {
  // Starts from an empty list, so the names of an earlier connection do not pile up.
  FEventNames.clear();
  // Without an options file the events are on and no extra names are listed.
  std::string useEvents = "1";
  std::string eventList;
  if (AppOptionsFile) {
    useEvents = AppOptionsFile->ReadString("VNSDataModule", "UseEvents", "1");
    eventList = AppOptionsFile->ReadString("VNSDataModule", "EventList", "");
  }
  FUseEvents = ReadsAsNonZero(useEvents);
  TStringList parts;
  Split(eventList, "&", parts);
  for (int index = 0; index < parts.Count(); ++index) {
    std::string name = Trim(parts[index]);
    // Done before the duplicate test, so "TAX-BILL" and "TAX_BILL" are listed once.
    std::replace(name.begin(), name.end(), '-', '_');
    AddEventName(FEventNames, name);
  }
  for (TCachedCustomModel* model : CachedModels()) AddEventName(FEventNames, model->GetEventName());
  // The cached tables that ConnectToData puts under the alerter listen too.
  AddEventName(FEventNames, gCachedSysOptionsTable.Observer().EventName);
  AddEventName(FEventNames, gCachedAYC.Observer().EventName);
}

void TVNSDataModule::ConnectToData() {
  FStorage.Open();
  // Created even with events off; no list is registered with it then, and Alerter() still returns
  // an object while connected.
  FAlerter = std::make_unique<TVNSTableAlerter>();
  if (FUseEvents) {
    FVNSEvents = std::make_unique<db::DatabaseEvents>(FStorage.Database());
    FVNSEvents->SetEvents(FEventNames);
    TVNSTableAlerter* alerter = FAlerter.get();
    // The handler holds a plain pointer to the alerter, so the events must be freed before it, as
    // CloseData does.
    FVNSEvents->SetHandler([alerter](const std::string& name, int) { alerter->Change(name); });
    FVNSEvents->Register();
    // Set before the lists register, so that CloseData also takes them out again if registering
    // stops halfway with an exception.
    FEventsRegistered = true;
    RegisterCachedLists(true);
  }
  // The parser outlives this call and the callback captures this, so CloseData has to remove it
  // before the module goes.
  if (TParserINICache* parser = ParserINICache())
    parser->AdrsExceptions().SetOnCheckException(
        [this](const std::string& text) { return CheckAddressException(text); });
  // Comes after Open because the options are read from the database, and runs with events off too,
  // when no later change would bring them in.
  ApplyNameOptions();
}

// One method both registers and unregisters, so the two sides cover the same lists. It needs a
// live alerter, which is why CloseData calls it before freeing FAlerter.
void TVNSDataModule::RegisterCachedLists(bool value) {
  gCachedSysOptionsTable.RegisterObserver(FAlerter.get(), value);
  gCachedAYC.RegisterObserver(FAlerter.get(), value);
  for (TCachedCustomModel* model : CachedModels()) model->RegisterObserver(FAlerter.get(), value);
  if (value)
    FAlerter->RegisterObserver(&FSysOptionsObserver);
  else
    FAlerter->UnRegisterObserver(&FSysOptionsObserver);
}

void TVNSDataModule::ApplyNameOptions() {
  // Read from the table itself: the cached copy may not have seen the change yet.
  TSysOption options;
  ApplyContactNameOptions(options);
}

// Can run twice or without a connection: the steps test what is there or just reset a value. The
// destructor relies on this, since the data may already have been closed.
void TVNSDataModule::CloseData() {
  if (FVNSEvents) {
    // Events already queued for the main thread still reach the alerter.
    db::MainDispatcher().DispatchPending();
    FVNSEvents.reset();
  }
  if (FAlerter) {
    // The lists leave the alerter before it goes, and read their tables
    // directly until the next connection observes them again.
    if (FEventsRegistered) RegisterCachedLists(false);
    FAlerter.reset();
  }
  FEventsRegistered = false;
  if (TParserINICache* parser = ParserINICache()) parser->AdrsExceptions().SetOnCheckException({});
  FAdrsException.reset();
  ClearContactNameOptions();
  // The storage closes last, after the events and the lists that depend on its database have been
  // let go.
  if (FStorage.Active()) FStorage.Close();
}

const TAdrsException* TVNSDataModule::CheckAddressException(const std::string& text) {
  const TCustomViewDistinctstreet* street = FindDistinctStreet(text);
  if (!street) return nullptr;
  // The module keeps ownership: the returned pointer lasts until the next match replaces the
  // object or CloseData frees it. A question without a match leaves the earlier object in place.
  FAdrsException = std::make_unique<TAdrsException>();
  FAdrsException->Raw = street->GetCompletename();
  FAdrsException->StreetDir = street->GetStreetdirection();
  FAdrsException->StreetName = street->GetStreetname();
  FAdrsException->StreetType = street->GetStreettype();
  FAdrsException->Quadrant = street->GetQuadrant();
  return FAdrsException.get();
}

void TVNSDataModule::OnBeforeApplyUpdates(TCustomModelStorage&) {
  // Rows added with no key; a temporary (negative) certificate key is the
  // table writer's to replace.
  if (TParcels* parcels = FStorage.ParcelsWorking.get()) {
    for (int index = 0; index < parcels->Count(); ++index) {
      TCustomParcel* parcel = parcels->GetItem(index);
      // Only 0 counts as no key, so rows that already have one keep it when updates are applied
      // again.
      if (parcel->GetUniqueid() == 0) parcel->SetUniqueid(FStorage.GenID("jx_parcels_uniqueid", 1));
    }
  }
  if (TParceliftcfts* certificates = FStorage.ParceliftcftsWorking.get()) {
    for (int index = 0; index < certificates->Count(); ++index) {
      TCustomParceliftcft* certificate = certificates->GetItem(index);
      // A key of -3 stays as it is here, while 0 draws the next generator value.
      if (certificate->GetRecordID() == 0) certificate->SetRecordID(FStorage.GenID("jx_parceliftcfts_id", 1));
    }
  }
}
