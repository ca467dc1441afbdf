#pragma once

#include <QString>
#include <functional>

#include "reportframework/rules/preference_controls.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The report preferences' view of a combo box: each item's value is its data.
class TQtPreferenceCombo : public IPreferenceCombo {
 public:
  explicit TQtPreferenceCombo(QComboBox* combo) : FCombo(combo) {}
  void Clear() override;
  void Add(const std::string& caption, const std::string& value) override;
  int Count() const override;
  std::string Caption(int index) const override;
  std::string Value(int index) const override;
  int Selected() const override;
  void Select(int index) override;

 private:
  QComboBox* FCombo;
};

// The report preferences' view of a tree: nodes by their index in tree order.
class TQtPreferenceTree : public IPreferenceTree {
 public:
  explicit TQtPreferenceTree(QTreeWidget* tree) : FTree(tree) {}
  void Clear() override;
  int AddNode(int parent, const std::string& text) override;
  void DeleteNode(int index) override;
  int Count() const override;
  std::string Text(int index) const override;
  bool HasChildren(int index) const override;
  int Selected() const override;
  void Select(int index) override;
  void Expand(int index) override;
  void CollapseAll() override;
  void MoveSelected(int step) override;

  QTreeWidgetItem* Item(int index) const;
  int IndexOf(const QTreeWidgetItem* item) const;

 private:
  QTreeWidget* FTree;
};

class TQtPreferenceCheckBox : public IPreferenceCheckBox {
 public:
  // The companion, when given, shows and hides with the box.
  explicit TQtPreferenceCheckBox(QCheckBox* box, QWidget* companion = nullptr) : FBox(box), FCompanion(companion) {}
  void SetChecked(bool checked) override;
  bool Checked() const override;
  void SetVisible(bool visible) override;

 private:
  QCheckBox* FBox;
  QWidget* FCompanion;
};

// Selects the node of that full dotted name with its parents open (and
// itself too when expand is set); nothing when there is none.
void SelectNodeByFullName(QTreeWidget* tree, const std::string& fullName, bool expand = false);
// The selected node's full dotted name; empty when none.
std::string SelectedNodeFullName(const QTreeWidget* tree);

// The two template lists of a report preferences page side by side: the
// available templates ("tvAvailableReports") under "&Select a Report", the
// assigned ones ("tvNewReports", made by newAssigned on the parent) under
// assignedCaption, and "&Assign" ("btnAdd") and "&Remove" ("btnRemove")
// between them, made and focused in that order. Each button or a double
// click in its list runs assign or remove; a change of either selection
// runs selectionChanged. The caller places Layout.
struct TReportDualList {
  QTreeWidget* Available;
  QTreeWidget* Assigned;
  QLabel* AssignedLabel;
  QPushButton* AssignButton;
  QPushButton* RemoveButton;
  QGridLayout* Layout;
};
TReportDualList NewReportDualList(QWidget* parent, const std::function<QTreeWidget*(QWidget*)>& newAssigned,
                                  const QString& assignedCaption, const std::function<void()>& assign,
                                  const std::function<void()>& remove, const std::function<void()>& selectionChanged);
