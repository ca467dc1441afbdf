#pragma once

#include <functional>
#include <string>

#include "foundation/services/files/directory_scanner.h"
#include "ground/values/string_list.h"
#include "reportframework/rules/preference_controls.h"

class TCustomIniFile;

// What the preferences know of the program's screen classes, handed in by
// the UI layer: whether a name is a registered class, and whether the user
// may use it. Without them no name is registered and every one is permitted.
struct TPreferenceClassRules {
  std::function<bool(const std::string& className)> Registered;
  std::function<bool(const std::string& className)> Permitted;

  bool IsRegistered(const std::string& className) const { return Registered && Registered(className); }
  // False only for a registered class the user may not use.
  bool ClassPermitted(const std::string& className) const;
};

// The report templates the user assigns to the program's print tasks. Task
// types and tasks come from the App option file's [ReportPreferences] and the
// sections it names; the assignments ("Reports1", "Reports2", ... of a task's
// section) and the print-to-printer choice of each task type are the user's
// options. Nothing is stored until SaveDataToIni.
class TQORReportPreferences {
 public:
  // Scanner, folder caption and report caption, may the template be listed.
  using TFilterReportsEvent =
      std::function<void(TQorDirectoryScanner& scanner, const std::string& captions, bool& allow)>;
  // Preferences, task type key, may the template be assigned, file, task name.
  using TIsValidReportEvent = std::function<void(TQORReportPreferences& sender, const std::string& taskTypeKey,
                                                 bool& valid, const std::string& fileName, const std::string& taskName)>;

  // Over the program's App option file and the user's options in the
  // metadata database.
  TQORReportPreferences();
  TQORReportPreferences(TCustomIniFile& appOptions, TCustomIniFile& userOptions);
  virtual ~TQORReportPreferences() = default;

  void LoadDataFromIni();
  void LoadReportsFromDirectory();
  void SaveDataToIni();

  void UpdateComboBoxTasksForType(const std::string& taskTypeKey);
  void UpdateTreeViewReportsForTask(const std::string& taskTypeKey, const std::string& taskName,
                                    const std::string& taskClass);
  // What Assign and Remove may do for the selected task and templates.
  virtual void ReportInNode(bool& canAdd, bool& canRemove);
  void AddReport(const std::string& taskTypeKey, const std::string& taskName, const std::string& reportCaption,
                 const std::string& taskClass);
  void DeleteReport(const std::string& taskTypeKey, const std::string& taskName, const std::string& reportCaption,
                    const std::string& taskClass);
  static void MoveNodeUp(IPreferenceTree& tree);
  static void MoveNodeDown(IPreferenceTree& tree);
  // Rewrites the task's assignments in the order of the assigned tree.
  void MoveReport(const std::string& taskTypeKey, const std::string& taskSection);
  void CheckTasksForPermits();
  void UpdateToPrinter(const std::string& taskTypeKey, bool printToPrinter);

  // The user's print-to-printer choice for the task type; false for a key
  // the App option file does not list.
  static bool PrintToPrinter(const std::string& taskTypeKey);
  static bool PrintToPrinter(const std::string& taskTypeKey, TCustomIniFile& appOptions, TCustomIniFile& userOptions);

  bool IsAValidReport(const std::string& taskTypeKey, const std::string& taskName, const std::string& fileName);
  bool CanAddMoreThanOne(const std::string& taskTypeKey) const;
  bool CanShowPrintToPrinter(const std::string& taskTypeKey) const;
  // The file of the first available template of that caption, or empty.
  std::string FullPathNameforRpt(const std::string& reportCaption) const;
  // The first node matching the texts (see the source), or -1.
  static int IndexofNode(const std::string& text1, const std::string& text2, bool exact, const IPreferenceTree& tree);
  // The section of a task's assignments.
  std::string ClassorCaption(const std::string& taskClass, const std::string& taskName) const;

  TStringList TaskTypes;
  TStringList AllowMoreThanOne;
  TStringList ShowToPrinter;
  TStringList PrintToPrinterFlags;
  TStringList SectionDefaults;
  TStringList Tasks;
  TStringList AssignedReports;
  TStringList AvailableReports;
  std::string ReportFilesPath;
  std::string CustomReportPath;
  std::string DirAliasSection;
  std::string SortOrderSection;
  IPreferenceCombo* TaskTypeCombo = nullptr;
  IPreferenceCombo* TaskCombo = nullptr;
  IPreferenceTree* AssignedTree = nullptr;
  IPreferenceTree* AvailableTree = nullptr;
  IPreferenceCheckBox* PrintToPrinterBox = nullptr;
  TFilterReportsEvent OnFilterReports;
  TIsValidReportEvent OnIsValidReport;
  TPreferenceClassRules ClassRules;
  TQorDirectoryScanner Scanner;

 private:
  std::string AliasSection() const;
  std::string OrderSection() const;
  // The task's class as Tasks lists it; empty for an unknown task.
  std::string TaskClassOf(const std::string& taskTypeKey, const std::string& taskName) const;
  // The number of templates the task's section holds now.
  int AssignedCount(const std::string& taskTypeKey, const std::string& taskSection) const;
  void PositionAvailableTree(const std::string& taskTypeKey, const std::string& taskName,
                             const std::string& taskClass);
  void ScanFolder(const std::string& root, const std::string& captionPrefix, bool standard);
  std::string SelectedValue(const IPreferenceCombo* combo) const;

  TCustomIniFile& FAppOptions;
  TCustomIniFile& FUserOptions;
};
