#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/services/observers/vns_observer.h"

class TAdrsException;
class TCustomModelStorage;
class TStorage;
class TStringList;
class TVNSTableAlerter;
namespace db {
class DatabaseEvents;
}

// The suite's data module of one open tax database: gives the logged-in
// connection to the program's storage, turns database events into reloads of
// the cached lists, draws the generator keys the storage does not and answers
// the address parser's street question from the street index.
class TVNSDataModule {
 public:
  // Works on the program's storage (Storage()), which it does not own.
  TVNSDataModule();
  // Runs CloseData.
  ~TVNSDataModule();
  TVNSDataModule(const TVNSDataModule&) = delete;
  TVNSDataModule& operator=(const TVNSDataModule&) = delete;

  // Closes the storage and gives its database the DATABASENAME, USERNAME and
  // PASSWORD of the log-in lines (names trimmed, the password as typed); then
  // reads the event names.
  void AssignConnectionString(const TStringList& parameters);
  // App option [VNSDataModule] UseEvents (events on when it reads as a
  // non-zero number) and EventList ("&" between names, "-" read as "_"),
  // then the event of every cached list and of the cached system options
  // and assessment-year tables.
  void LoadEventsFromIni();
  // Opens the storage, creates the alerter and, with events on, registers
  // the events and puts every cached list under the alerter; the address
  // parser asks CheckAddressException from then on. The contact rules take
  // the database's name options now and again whenever its system options
  // change.
  void ConnectToData();
  // Ends the events, takes the cached lists from the alerter and frees it,
  // removes the parser's check, puts the name options back to their
  // defaults and closes the storage.
  void CloseData();

  // The street index row whose complete name is exactly the text, as an
  // address exception kept until the next question; null when none.
  const TAdrsException* CheckAddressException(const std::string& text);

  TStorage& Storage() const { return FStorage; }
  bool UseEvents() const { return FUseEvents; }
  const std::vector<std::string>& EventNames() const { return FEventNames; }
  // Null while the data is not connected.
  TVNSTableAlerter* Alerter() const { return FAlerter.get(); }

 private:
  void OnBeforeApplyUpdates(TCustomModelStorage& sender);
  void RegisterCachedLists(bool value);
  void ApplyNameOptions();

  TStorage& FStorage;
  std::unique_ptr<db::DatabaseEvents> FVNSEvents;
  std::unique_ptr<TVNSTableAlerter> FAlerter;
  std::unique_ptr<TAdrsException> FAdrsException;
  TVNSObserver FSysOptionsObserver;
  std::vector<std::string> FEventNames;
  bool FUseEvents = true;
  bool FEventsRegistered = false;
};

// The program's data module while a tax database is open; null otherwise.
extern TVNSDataModule* VNSDataModule;
