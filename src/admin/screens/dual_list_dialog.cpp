/*
 * Moves items between a list of all choices and the list that one owner holds, and hands the
 * result back if the user accepts. Buttons, double-clicks and right-click menus all end in
 * MoveSelected or MoveAll, and both finish with FormUpdateUI, which sets the buttons that can be
 * used. The constructor leaves owned items out of the left list, and a move takes the item from
 * its source. ShowQorDualDialogForm runs the dialog and rewrites the caller's list on acceptance.
 */
#include "admin/screens/dual_list_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "foundation/services/options/option_files.h"
#include "ui/widgets/latin1_text.h"

namespace {

QPushButton* DualListButton(QWidget* parent, const char* name, const char* caption, const char* hint) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setToolTip(hint);
  return button;
}

// "Users" gives "User's": the right list belongs to one owner.
std::string OwnerPossessive(const std::string& ownerWord) {
  // A lone "s" is left whole, as cutting it would leave no word. "User" becomes "User's" just as
  // "Users" does.
  const bool plural = ownerWord.size() > 1 && ownerWord.back() == 's';
  return (plural ? ownerWord.substr(0, ownerWord.size() - 1) : ownerWord) + "'s";
}

// The list's right-click menu: one entry doing what its button does.
void AddListMenuEntry(QListWidget* list, const char* caption, QPushButton* button) {
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(list, &QListWidget::customContextMenuRequested, list, [list, caption, button](QPoint at) {
    // The item under the pointer becomes current first, so the menu acts on what was clicked and
    // the enabled state below is read for it. A click on empty space keeps the current item.
    if (QListWidgetItem* item = list->itemAt(at)) list->setCurrentItem(item);
    QMenu menu(list);
    QAction* entry = menu.addAction(QString::fromLatin1(caption), button, &QPushButton::click);
    entry->setEnabled(button->isEnabled());
    menu.exec(list->viewport()->mapToGlobal(at));
  });
}

}  // namespace

TQorDualDialogForm::TQorDualDialogForm(const std::string& itemWord, const std::string& ownerWord,
                                       const TStringList& ownerItems, const TStringList& allItems, QWidget* parent)
    : TQorCustomDialogForm(parent) {
  setObjectName("TQorDualDialogForm");
  setWindowTitle(ToQString("Assign " + itemWord));
  SectionLabel->setText(windowTitle());
  auto* grid = new QGridLayout(pnlClient);
  AllItemsLabel = new QLabel(ToQString("All " + itemWord), pnlClient);
  AllItemsListBox = new QListWidget(pnlClient);
  AllItemsListBox->setObjectName("AllItemsListBox");
  AllItemsListBox->setSortingEnabled(true);
  OwnerItemsLabel = new QLabel(ToQString("This " + OwnerPossessive(ownerWord) + " " + itemWord), pnlClient);
  OwnerItemsListBox = new QListWidget(pnlClient);
  OwnerItemsListBox->setObjectName("OwnerItemsListBox");
  auto* buttons = new QVBoxLayout;
  AddButton = DualListButton(pnlClient, "AddButton", ">", "Add Item");
  RemoveButton = DualListButton(pnlClient, "RemoveButton", "<", "Remove Item");
  AddAllButton = DualListButton(pnlClient, "AddAllButton", ">>", "Add All Items");
  RemoveAllButton = DualListButton(pnlClient, "RemoveAllButton", "<<", "Remove All Items");
  buttons->addStretch();
  for (QPushButton* button : {AddButton, RemoveButton, AddAllButton, RemoveAllButton}) buttons->addWidget(button);
  buttons->addStretch();
  grid->addWidget(AllItemsLabel, 0, 0);
  grid->addWidget(OwnerItemsLabel, 0, 2);
  grid->addWidget(AllItemsListBox, 1, 0);
  grid->addLayout(buttons, 1, 1);
  grid->addWidget(OwnerItemsListBox, 1, 2);

  // Companion moves are on by default: a missing option file and a missing key both give true.
  CompanionRights = !AppOptionsFile || AppOptionsFile->ReadBool("Security", "DeleteVieworEditAlso", true);
  for (int i = 0; i < ownerItems.Count(); ++i) OwnerItemsListBox->addItem(ToQString(ownerItems[i]));
  for (int i = 0; i < allItems.Count(); ++i) {
    // A line such as "bill_view=See bills" is listed by its name, "bill_view"; a line without a
    // name is listed whole. The code is then looked up in ownerItems, which must therefore hold
    // plain codes here, not name=value lines.
    const std::string code = allItems.Names(i).empty() ? allItems[i] : allItems.Names(i);
    if (ownerItems.IndexOf(code) < 0) AllItemsListBox->addItem(ToQString(code));
  }

  connect(AddButton, &QPushButton::clicked, this, [this] { MoveSelected(AllItemsListBox, OwnerItemsListBox); });
  connect(RemoveButton, &QPushButton::clicked, this, [this] { MoveSelected(OwnerItemsListBox, AllItemsListBox); });
  connect(AddAllButton, &QPushButton::clicked, this, [this] { MoveAll(AllItemsListBox, OwnerItemsListBox); });
  connect(RemoveAllButton, &QPushButton::clicked, this, [this] { MoveAll(OwnerItemsListBox, AllItemsListBox); });
  connect(AllItemsListBox, &QListWidget::itemDoubleClicked, this,
          [this] { MoveSelected(AllItemsListBox, OwnerItemsListBox); });
  connect(OwnerItemsListBox, &QListWidget::itemDoubleClicked, this,
          [this] { MoveSelected(OwnerItemsListBox, AllItemsListBox); });
  // The selection, not the current row: a click sets the row before it selects.
  for (QListWidget* list : {AllItemsListBox, OwnerItemsListBox})
    connect(list, &QListWidget::itemSelectionChanged, this, [this] { FormUpdateUIAction(); });
  AddListMenuEntry(AllItemsListBox, "Add -->", AddButton);
  AddListMenuEntry(OwnerItemsListBox, "<-- Remove", RemoveButton);
  FormCreate();
  FormUpdateUI();
}

namespace {

// The items of List that hold Text or are held in it (case counts), at most Limit.
std::vector<QListWidgetItem*> CompanionItems(QListWidget* list, const QString& text, int limit) {
  // The match works both ways: "bill_view" finds "bill_view_all", which holds it, and also a bare
  // "view", which it holds. The items are gathered before the caller moves them, since taking one
  // out shifts the rows behind it.
  std::vector<QListWidgetItem*> found;
  for (int i = 0; i < list->count() && static_cast<int>(found.size()) < limit; ++i) {
    QListWidgetItem* item = list->item(i);
    if (item->text().contains(text) || text.contains(item->text())) found.push_back(item);
  }
  return found;
}

// takeItem passes ownership of the item to this function, which adds its text to the other list as
// a new item and deletes the old one. Pointers to the old item are dead afterwards.
void MoveItem(QListWidgetItem* item, QListWidget* from, QListWidget* to) {
  to->addItem(from->takeItem(from->row(item))->text());
  delete item;
}

}  // namespace

void TQorDualDialogForm::MoveSelected(QListWidget* from, QListWidget* to) {
  QListWidgetItem* item = from->currentItem();
  // Double-clicks come here without passing through a button, so a disabled button alone would not
  // stop a move with nothing selected.
  if (!item || !item->isSelected()) return;
  // Copied now because MoveItem deletes the item, and the companion search still needs the text.
  const QString text = item->text();
  MoveItem(item, from, to);
  // An edit right takes its view right along; a view right going back takes
  // its edit rights with it.
  if (CompanionRights) {
    // Giving "bill_edit" looks for "bill_view" in the left list and moves one match at most. Case
    // counts, so an item spelled with "Edit" brings nothing along.
    if (to == OwnerItemsListBox && text.contains("edit")) {
      for (QListWidgetItem* companion : CompanionItems(from, QString(text).replace("edit", "view"), 1))
        MoveItem(companion, from, to);
    } else if (to == AllItemsListBox && text.contains("view")) {
      // Taking back "bill_view" looks for "bill_edit" in the owner's list and moves up to two
      // matches.
      for (QListWidgetItem* companion : CompanionItems(from, QString(text).replace("view", "edit"), 2))
        MoveItem(companion, from, to);
    }
  }
  to->setCurrentRow(to->count() - 1);
  to->setFocus();
  FormUpdateUI();
}

// Row 0 is taken until the list is empty. The companion rule plays no part, as the whole list
// moves anyway.
void TQorDualDialogForm::MoveAll(QListWidget* from, QListWidget* to) {
  while (from->count() > 0) {
    QListWidgetItem* item = from->takeItem(0);
    to->addItem(item->text());
    delete item;
  }
  FormUpdateUI();
}

void TQorDualDialogForm::FormUpdateUI() {
  QListWidgetItem* left = AllItemsListBox->currentItem();
  // Add is also off when the right list already holds the same text, which keeps the button from
  // making a duplicate.
  AddButton->setEnabled(left && left->isSelected() &&
                        OwnerItemsListBox->findItems(left->text(), Qt::MatchExactly).isEmpty());
  QListWidgetItem* right = OwnerItemsListBox->currentItem();
  RemoveButton->setEnabled(right && right->isSelected());
  RemoveAllButton->setEnabled(OwnerItemsListBox->count() > 0);
  AddAllButton->setEnabled(AllItemsListBox->count() > 0);
}

TStringList TQorDualDialogForm::AssignedItems() const {
  TStringList items;
  for (int i = 0; i < OwnerItemsListBox->count(); ++i) items.Add(ToLatin1(OwnerItemsListBox->item(i)->text()));
  return items;
}

// On cancel, ownerItems is left as it was. On acceptance its form changes: plain codes go in, and
// lines such as "JD=bill_view" come out, so the list cannot be handed straight back to this
// function.
bool ShowQorDualDialogForm(const std::string& ownerCode, const std::string& itemWord, const std::string& ownerWord,
                           TStringList& ownerItems, const TStringList& allItems) {
  TQorDualDialogForm form(itemWord, ownerWord, ownerItems, allItems);
  if (form.exec() != QDialog::Accepted) return false;
  const TStringList assigned = form.AssignedItems();
  ownerItems.Clear();
  for (int i = 0; i < assigned.Count(); ++i) ownerItems.Add(ownerCode + "=" + assigned[i]);
  return true;
}
