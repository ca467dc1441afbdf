#pragma once

#include <QColor>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <vector>

#include "ui/controls/control_tree.h"

class QWidget;

// The editing settings of a banded grid view.
class TQorBandedTableView : public QTableView {
  Q_OBJECT

 public:
  using QTableView::QTableView;

  enum TShowEditButtons { gsebNever, gsebForFocusedRecord };
  TShowEditButtons ShowEditButtons = gsebNever;
  bool ImmediateEditor = false;
  bool AlwaysShowEditor = false;
  bool Appending = false;
  bool CancelOnExit = false;
  bool Deleting = false;
  bool Inserting = false;
  bool NewItemRowVisible = false;
  bool Editing() const { return editTriggers() != QAbstractItemView::NoEditTriggers; }
  void SetEditing(bool value);
};

// Switches a form between viewing and editing a record by walking its
// control tree once: editable controls get EditColor and accept input,
// read-only ones get ReadOnlyColor and refuse input but stay readable.
class TQorSetControlEditMode {
 public:
  TQorSetControlEditMode();

  QColor ReadOnlyColor;
  QColor EditColor{Qt::white};
  // Controls (with everything inside them) that every operation skips.
  std::vector<QPointer<QWidget>> IgnoreList;

  // Sets control and, for containers, everything below it; with visibleOnly
  // a hidden control and its subtree are skipped.
  void SetControls(QWidget* control, bool editable, bool visibleOnly = false) const;
  // Empties the values of control and everything below it.
  void ClearControls(QWidget* control) const;
  // Enables or disables the buttons of the tree.
  void SetButtonControls(QWidget* control, bool enabled) const;
  void SetBandedTableViewGridControl(TQorBandedTableView* view, bool editable, bool allowAppend, bool allowDelete) const;

 private:
  bool Ignored(const QWidget* control) const;
  void SetColour(QWidget* control, const QColor& colour) const;
};
