#pragma once

#include <memory>

#include "admin/rules/report_panel_place.h"
#include "admin/screens/report_preference_controls.h"
#include "admin/screens/report_preferences_panel.h"
#include "reportframework/rules/report_preferences.h"

class QPushButton;
class QTreeWidget;

namespace db {
class Database;
}

// The templates that offer to post a parcel note when printed: the noted
// list ("caption=full path") as stored, and what Remove took out of it.
class TVNSReportPreferences : public TQORReportPreferences {
 public:
  // Without a database nothing is read, and saving raises.
  TVNSReportPreferences(TCustomIniFile& appOptions, TCustomIniFile& userOptions, db::Database* database);

  // Every template of both folders in the available tree.
  void BuildTheTreeView();
  // The stored templates whose file exists and whose caption is not their
  // file name, then the list.
  void LoadDataFromDb();
  // The noted and removed templates as relative paths, in one transaction.
  void SaveDataToDb();
  void AddTheReport(const std::string& caption);
  void DeleteTheReport(const std::string& caption);
  // Assign: a template not listed yet; Remove: a listed one selected.
  void ReportInNode(bool& canAdd, bool& canRemove) override;

  TStringList NotedReports;
  TStringList RemovedReports;
  TStringList SpareReports;

 private:
  std::string RelativePath(const std::string& fullPath) const;
  void ShowNoted();

  db::Database* FDatabase;
};

// "Post Notes" (right QV_Setup).
class TVNSSysPrefReportNoticePanelForm : public TReportPrefsCaptionPanel, public IReportPanelPlace {
 public:
  // Over the program's options and database, or over the preferences given.
  explicit TVNSSysPrefReportNoticePanelForm(std::unique_ptr<TVNSReportPreferences> preferences = nullptr);
  ~TVNSSysPrefReportNoticePanelForm() override;

  static bool Permits();
  void ApplyUpdates() override;
  bool SetFocustoFirstControl() override;
  TReportPanelPlace SavePlace() const override;
  void RestorePlace(const TReportPanelPlace& place) override;

  void actAddExecute();
  void actRemoveExecute();
  void UpdateActions();
  TVNSReportPreferences& Preferences() { return *FPreferences; }

  QTreeWidget* tvAvailableReports;
  QTreeWidget* tvNewReports;
  QPushButton* btnAdd;
  QPushButton* btnRemove;

 private:
  std::unique_ptr<TVNSReportPreferences> FPreferences;
  std::unique_ptr<TQtPreferenceTree> FAvailableTree;
  std::unique_ptr<TQtPreferenceTree> FNotedTree;
};
