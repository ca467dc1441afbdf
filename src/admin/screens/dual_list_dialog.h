#pragma once

#include <string>

#include "ground/values/string_list.h"
#include "framework/screens/small_dialogs.h"

class QLabel;
class QListWidget;
class QPushButton;

// "Assign <items>": the owner's items on the right, the others on the left
// in alphabetical order, moved across with ">", "<", ">>" and "<<" (or a
// double click). Moving an item holding "edit" to the right also moves the
// first left item matching it with "view" in its place; moving one holding
// "view" back also moves up to two right items matching it with "edit".
class TQorDualDialogForm : public TQorCustomDialogForm {
 public:
  TQorDualDialogForm(const std::string& itemWord, const std::string& ownerWord, const TStringList& ownerItems,
                     const TStringList& allItems, QWidget* parent = nullptr);

  // The right list's items in their order.
  TStringList AssignedItems() const;

  QLabel* AllItemsLabel;
  QListWidget* AllItemsListBox;
  QLabel* OwnerItemsLabel;
  QListWidget* OwnerItemsListBox;
  QPushButton* AddButton;
  QPushButton* RemoveButton;
  QPushButton* AddAllButton;
  QPushButton* RemoveAllButton;
  // App option [Security] DeleteVieworEditAlso (true by default): an edit
  // right moves with its view right, as below.
  bool CompanionRights = true;

 protected:
  void FormUpdateUI() override;

 private:
  void MoveSelected(QListWidget* from, QListWidget* to);
  void MoveAll(QListWidget* from, QListWidget* to);
};

// Shows the assignment dialog. AllItems holds lines whose names are the item
// codes; OwnerItems comes in as plain codes and, on OK, goes out as lines
// OwnerCode=item code, one per assigned item.
bool ShowQorDualDialogForm(const std::string& ownerCode, const std::string& itemWord, const std::string& ownerWord,
                           TStringList& ownerItems, const TStringList& allItems);
