#pragma once

#include "reportframework/rules/preference_controls.h"

class QCheckBox;
class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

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
