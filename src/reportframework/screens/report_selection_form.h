#pragma once

#include <string>
#include <vector>

#include "ui/widgets/forms/secondary_form.h"
#include "reportframework/rules/report_selection_lists.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Report Selection": every report template as one tree, standard folders
// then "Custom", found by browsing or by a caption search, picked with OK.
// Users with the report-editing right clone, rename, delete and edit
// reports; the file operations are left to the derived forms.
class TQORReportSelectionForm : public TQorSecondaryForm {
 public:
  explicit TQORReportSelectionForm(QWidget* parent = nullptr);

  // The folder opened at start and by "Default &View" (its aliased path, or
  // the start of it, in any case), and whether it is opened.
  void SetDefaultFolder(const std::string& folder, bool expandDefault);
  // The template of the selected report; empty for a folder.
  const std::string& ReportName() const { return FReportName; }
  const std::string& FullName() const { return FFullName; }
  const TReportSelectionLists& Lists() const { return FLists; }

  void ExpandAllClick();
  void CollapseAllClick();
  void DefaultViewClick();
  void FindClick();
  void CloneClick();
  void EditClick();
  void DeleteClick();
  void RenameClick();

  QTreeWidget* tvReports;
  QLabel* lblCurrentSelection;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnExpandAll;
  QPushButton* btnCollapseAll;
  QPushButton* btnDefaultView;
  QPushButton* btnClone;
  QPushButton* btnEdit;
  QPushButton* btnDelete;
  QPushButton* btnRename;
  QPushButton* btnNew;
  QPushButton* btnHelp;
  QComboBox* cbFindReport;
  QPushButton* btnFind;

 protected:
  void FormStartupActionExecute() override;
  void FormUpdateUI() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  virtual void InternalLoadReportTreeView(TReportSelectionLists& lists) = 0;
  virtual void InternalCreateNewReport() {}
  virtual void InternalEditCustomReport() = 0;
  virtual bool InternalDeleteCustomReport() = 0;
  // Copies the selected report; false when there was no file to copy.
  virtual bool InternalCopyReportFile(bool standard, std::string& newFileName) = 0;
  virtual bool InternalRenameCustomReport(const std::string& fileName, const std::string& caption) = 0;
  // Whether the user may clone, edit, delete and rename reports.
  virtual bool CanEditReports() const { return true; }
  // The User option section of the find history.
  virtual std::string FindHistorySection() const { return objectName().toStdString(); }

 private:
  void BuildTree();
  void ExpandDefault();
  void SelectionChanged();
  void RenameEnded(QTreeWidgetItem* node);
  void SelectPath(const std::string& path);
  void AddCustomReport(const std::string& path, const std::string& fileName);
  void SaveFindHistory();
  // The history into the find combo, sorted.
  void ShowFindHistory();
  bool IsCustomSelection() const;
  QTreeWidgetItem* SelectedReportNode() const;

  TReportSelectionLists FLists;
  std::vector<std::string> FFindHistory;
  std::string FFullName;
  std::string FReportName;
  std::string FDefaultExpandedNodeName;
  std::string FStartingDefaultNodeName;
  std::string FCaptionBeforeEdit;
  bool FExpandDefault = false;
  bool FCaptionInEdit = false;
  bool FFinding = false;
  int FFindIndex = -1;
};
