#pragma once

#include <functional>
#include <memory>

#include <QTreeWidget>

#include "admin/screens/report_preference_controls.h"
#include "framework/screens/ui_frame.h"
#include "reportframework/rules/report_preferences.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidgetItem;

// The assigned list: templates are dragged only within it, and a drop
// hands the dragged item and the item under it (null on empty space) on.
class TAssignedReportsTree : public QTreeWidget {
 public:
  explicit TAssignedReportsTree(QWidget* parent);
  std::function<void(QTreeWidgetItem* dragged, QTreeWidgetItem* target)> OnDrop;

 protected:
  void dropEvent(QDropEvent* event) override;
};

// Which templates each task of each task type prints, in order, and whether
// a task type prints straight to the printer: the type and task combos, the
// available templates, the task's assigned templates and the moves between.
class TQORReportPreferencesFrame : public TQORFrame {
 public:
  // Over the program's App options and the user's options, or over the
  // preferences given.
  explicit TQORReportPreferencesFrame(QWidget* parent = nullptr,
                                      std::unique_ptr<TQORReportPreferences> preferences = nullptr);
  ~TQORReportPreferencesFrame() override;

  // Lists the templates, loads the set-up and opens the first task type.
  void LoadTheReports();

  void cbPrimaryTaskTypeCloseUp();
  void cbPrimaryTaskCloseUp();
  void actAddExecute();
  void actRemoveExecute();
  void MoveUp();
  void MoveDown();
  // The dragged template goes before target, or last when target is null.
  void DropReport(QTreeWidgetItem* dragged, QTreeWidgetItem* target);
  void ckbToPrinterClick();
  // Assign and Remove enabled as the selections allow.
  void actUpdateUIExecute();

  TQORReportPreferences& Preferences() { return *FPreferences; }
  std::string TaskTypeKey() const;
  std::string TaskName() const;
  std::string TaskClass() const;

  QLabel* lblTitle;
  QComboBox* cbPrimaryTaskType;
  QComboBox* cbPrimaryTask;
  QCheckBox* ckbToPrinter;
  QLabel* lblNoPrinter;
  QTreeWidget* tvAvailableReports;
  TAssignedReportsTree* tvNewReports;
  QLabel* lblSelReports;
  QPushButton* btnAdd;
  QPushButton* btnRemove;
  QAction* actAdd;
  QAction* actRemove;
  QAction* actMoveUp;
  QAction* actMoveDown;
  QMenu* pmAssigned;

 private:
  // The moved order becomes the task's order.
  void RenumberTask();

  std::unique_ptr<TQORReportPreferences> FPreferences;
  std::unique_ptr<TQtPreferenceCombo> FTypeCombo;
  std::unique_ptr<TQtPreferenceCombo> FTaskCombo;
  std::unique_ptr<TQtPreferenceTree> FAvailableTree;
  std::unique_ptr<TQtPreferenceTree> FAssignedTree;
  std::unique_ptr<TQtPreferenceCheckBox> FPrinterBox;
};
