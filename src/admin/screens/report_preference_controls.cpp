/*
 * Adapts Qt combo boxes, trees and check boxes to the interfaces the report preference rules work
 * on, and builds the pair of template lists with their buttons. Tree nodes are addressed by their
 * position in a top-to-bottom walk over all levels, with -1 for none. An index is therefore good
 * only until a node is added, deleted or moved. The free functions address a node by its dotted
 * name instead, which does not depend on position.
 */
#include "admin/screens/report_preference_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/controls/layout_routines.h"
#include "ui/widgets/latin1_text.h"

void TQtPreferenceCombo::Clear() {
  FCombo->clear();
}

void TQtPreferenceCombo::Add(const std::string& caption, const std::string& value) {
  FCombo->addItem(ToQString(caption), ToQString(value));
}

int TQtPreferenceCombo::Count() const {
  return FCombo->count();
}

std::string TQtPreferenceCombo::Caption(int index) const {
  return ToLatin1(FCombo->itemText(index));
}

// An index out of range gives an invalid QVariant, which reads as empty text.
std::string TQtPreferenceCombo::Value(int index) const {
  return ToLatin1(FCombo->itemData(index).toString());
}

int TQtPreferenceCombo::Selected() const {
  return FCombo->currentIndex();
}

void TQtPreferenceCombo::Select(int index) {
  // An index of -1 leaves the combo with no choice.
  FCombo->setCurrentIndex(index);
}

void TQtPreferenceTree::Clear() {
  FTree->clear();
}

int TQtPreferenceTree::AddNode(int parent, const std::string& text) {
  // A negative parent makes a top-level node. Constructing the item with its parent also appends
  // it there and hands it over to the tree.
  QTreeWidgetItem* item = parent < 0 ? new QTreeWidgetItem(FTree) : new QTreeWidgetItem(Item(parent));
  item->setText(0, ToQString(text));
  // Looked up after insertion: under node 0 with leaf children 1 and 2, a new child gets index 3
  // and every later node shifts by one.
  return IndexOf(item);
}

void TQtPreferenceTree::DeleteNode(int index) {
  // Deleting an item takes its children along and detaches it from the tree. Item gives null for
  // an unknown index, and deleting null does nothing.
  delete Item(index);
}

int TQtPreferenceTree::Count() const {
  int count = 0;
  for (QTreeWidgetItemIterator it(FTree); *it; ++it) ++count;
  return count;
}

std::string TQtPreferenceTree::Text(int index) const {
  const QTreeWidgetItem* item = Item(index);
  return item ? ToLatin1(item->text(0)) : std::string();
}

bool TQtPreferenceTree::HasChildren(int index) const {
  const QTreeWidgetItem* item = Item(index);
  return item && item->childCount() > 0;
}

int TQtPreferenceTree::Selected() const {
  const QList<QTreeWidgetItem*> selected = FTree->selectedItems();
  return selected.isEmpty() ? -1 : IndexOf(selected.first());
}

void TQtPreferenceTree::Select(int index) {
  QTreeWidgetItem* item = Item(index);
  if (item == nullptr) {
    // Both are cleared because Selected reads the selection while SelectedNodeFullName reads the
    // current item.
    FTree->clearSelection();
    FTree->setCurrentItem(nullptr);
    return;
  }
  FTree->setCurrentItem(item);
  item->setSelected(true);
  FTree->scrollToItem(item);
}

void TQtPreferenceTree::Expand(int index) {
  if (QTreeWidgetItem* item = Item(index)) {
    // An expanded node stays out of sight while any ancestor is collapsed, so the whole chain up
    // to the root is opened.
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
    item->setExpanded(true);
  }
}

void TQtPreferenceTree::CollapseAll() {
  FTree->collapseAll();
}

// Moves the selected node among its own siblings, by -1 for up or 1 for down; it never changes
// parent.
void TQtPreferenceTree::MoveSelected(int step) {
  const int index = Selected();
  QTreeWidgetItem* item = Item(index);
  if (item == nullptr) return;
  QTreeWidgetItem* parent = item->parent();
  const int row = parent ? parent->indexOfChild(item) : FTree->indexOfTopLevelItem(item);
  const int count = parent ? parent->childCount() : FTree->topLevelItemCount();
  const int other = row + step;
  // A step past either end is dropped: row 0 with step -1 gives -1, and row 2 of 3 with step 1
  // gives 3.
  if (other < 0 || other >= count) return;
  if (parent) {
    // The node is taken out before the insertion, so other counts in the shortened list. Row 1 of
    // 3 with step 1 leaves two siblings and goes in at 2, the end.
    parent->insertChild(other, parent->takeChild(row));
  } else {
    FTree->insertTopLevelItem(other, FTree->takeTopLevelItem(row));
  }
  // Taking the node out loses its current and selected state, so both are set again.
  FTree->setCurrentItem(item);
  item->setSelected(true);
}

QTreeWidgetItem* TQtPreferenceTree::Item(int index) const {
  if (index < 0) return nullptr;
  // Walks from the top on each call, numbering nodes exactly as IndexOf does; the two must keep
  // the same order to stay inverses.
  int at = 0;
  for (QTreeWidgetItemIterator it(FTree); *it; ++it, ++at)
    if (at == index) return *it;
  return nullptr;
}

int TQtPreferenceTree::IndexOf(const QTreeWidgetItem* item) const {
  int at = 0;
  for (QTreeWidgetItemIterator it(FTree); *it; ++it, ++at)
    if (*it == item) return at;
  // Also the answer for a null item or one that is not in this tree.
  return -1;
}

void TQtPreferenceCheckBox::SetChecked(bool checked) {
  FBox->setChecked(checked);
}

bool TQtPreferenceCheckBox::Checked() const {
  return FBox->isChecked();
}

void TQtPreferenceCheckBox::SetVisible(bool visible) {
  FBox->setVisible(visible);
  if (FCompanion) FCompanion->setVisible(visible);
}

void SelectNodeByFullName(QTreeWidget* tree, const std::string& fullName, bool expand) {
  // The first match in tree order wins, and a name that is not found leaves the selection as it
  // was.
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if (GetFullNodeName(*it, ".") == fullName) {
      for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) up->setExpanded(true);
      if (expand) (*it)->setExpanded(true);
      tree->setCurrentItem(*it);
      (*it)->setSelected(true);
      return;
    }
}

std::string SelectedNodeFullName(const QTreeWidget* tree) {
  const QTreeWidgetItem* item = tree->currentItem();
  return item ? GetFullNodeName(item, ".") : std::string();
}

namespace {

QTreeWidget* ReportList(QTreeWidget* tree, const char* name) {
  tree->setObjectName(name);
  tree->setHeaderHidden(true);
  tree->setColumnCount(1);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  return tree;
}

QPushButton* ListButton(QWidget* parent, const char* caption, const char* name) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(name);
  return button;
}

}  // namespace

TReportDualList NewReportDualList(QWidget* parent, const std::function<QTreeWidget*(QWidget*)>& newAssigned,
                                  const QString& assignedCaption, const std::function<void()>& assign,
                                  const std::function<void()>& remove, const std::function<void()>& selectionChanged) {
  TReportDualList list{};
  list.Available = ReportList(new QTreeWidget(parent), "tvAvailableReports");
  list.Assigned = ReportList(newAssigned(parent), "tvNewReports");
  list.AssignButton = ListButton(parent, "&Assign", "btnAdd");
  list.RemoveButton = ListButton(parent, "&Remove", "btnRemove");
  auto* availableLabel = new QLabel(QStringLiteral("&Select a Report"), parent);
  // The buddy lets the caption's Alt letter move the focus to the list.
  availableLabel->setBuddy(list.Available);
  list.AssignedLabel = new QLabel(assignedCaption, parent);
  list.AssignedLabel->setBuddy(list.Assigned);
  auto* buttons = new QVBoxLayout;
  // Equal stretches above and below keep the two buttons centred beside the lists.
  buttons->addStretch(1);
  buttons->addWidget(list.AssignButton);
  buttons->addWidget(list.RemoveButton);
  buttons->addStretch(1);
  list.Layout = new QGridLayout;
  list.Layout->addWidget(availableLabel, 0, 0);
  list.Layout->addWidget(list.AssignedLabel, 0, 2);
  list.Layout->addWidget(list.Available, 1, 0);
  list.Layout->addLayout(buttons, 1, 1);
  list.Layout->addWidget(list.Assigned, 1, 2);
  // The two lists share spare width equally; the button column between them has no stretch.
  list.Layout->setColumnStretch(0, 1);
  list.Layout->setColumnStretch(2, 1);

  // Each lambda holds its own copy of the callback, and parent as context ends the connection when
  // parent is destroyed.
  QObject::connect(list.AssignButton, &QPushButton::clicked, parent, [assign] { assign(); });
  QObject::connect(list.RemoveButton, &QPushButton::clicked, parent, [remove] { remove(); });
  QObject::connect(list.Available, &QTreeWidget::itemDoubleClicked, parent, [assign] { assign(); });
  QObject::connect(list.Assigned, &QTreeWidget::itemDoubleClicked, parent, [remove] { remove(); });
  for (QTreeWidget* tree : {list.Available, list.Assigned})
    QObject::connect(tree, &QTreeWidget::itemSelectionChanged, parent, [selectionChanged] { selectionChanged(); });
  return list;
}
