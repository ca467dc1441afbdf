#pragma once

#include <vector>

class QObject;
class TVNSObserver;

// A lookup list's client that reloads when the list's table changes.
class IQorComboReload {
 public:
  virtual ~IQorComboReload() = default;
  // The observer that reported the change.
  virtual void ComboReload(TVNSObserver& observer) = 0;
};

// Counts items a screen added locally, so the reload that their own table
// change causes can be skipped once.
class TQorComboAdd {
 public:
  int AddedCount = 0;

  bool GetAnyAdded() const { return AddedCount > 0; }
  void ResetAdded() { AddedCount = 0; }
};

// Fills combo targets from a lookup table and tells its clients when the
// table changes. Subclasses count their table's rows and fill the target;
// they connect an observer of the table alerter to OnTableChange.
class TQorComboConfigure {
 public:
  virtual ~TQorComboConfigure() = default;

  // Counts the rows when the count is unknown; subclasses then fill target.
  virtual void Configure(QObject* target);
  // The base marks the count unknown again.
  virtual void UpdateRecordCount();
  // Skips the reload once (resetting the count) when items were just added
  // locally; otherwise configures the target again.
  virtual void Reload(QObject* target, TQorComboAdd* added);
  virtual void Reload(QObject* target);

  void ResetRecordCount() { FRecordCount = -1; }
  int RecordCount() const { return FRecordCount; }

  // Clients are not owned; only those that are IQorComboReload are told.
  void AddClient(QObject* client);
  void RemoveClient(QObject* client);
  // The table changed: the count becomes unknown and every client reloads.
  void OnTableChange(TVNSObserver& observer);

 protected:
  int FRecordCount = -1;

 private:
  std::vector<QObject*> FClients;
};
