#pragma once

// What an administrator does in the Security pages' dialogs, for the tests of
// the pages on the embedded engine and on the test run's server.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "admin/screens/dual_list_dialog.h"
#include "admin/screens/ibx_auth_user_form.h"

// Fills the user dialog (code only in add mode) and presses OK.
inline void TypeUser(QWidget* dialog, const char* code, const char* password, const char* first = "") {
  auto* form = dynamic_cast<TQorIbxAuthUserForm*>(dialog);
  ASSERT_NE(form, nullptr);
  if (*code) QTest::keyClicks(form->UserNameEdit, code);
  if (*password) {
    form->PasswordEdit->setText(password);
    form->ConfirmPasswordEdit->setText(password);
  }
  if (*first) form->FirstNameEdit->setText(first);
  form->OkButton->click();
}

// Moves the items to the assignment dialog's right list (or, with an empty
// list, every item back to the left) and presses OK.
inline void AssignOnly(QWidget* dialog, const std::vector<const char*>& items) {
  auto* form = dynamic_cast<TQorDualDialogForm*>(dialog);
  ASSERT_NE(form, nullptr);
  form->CompanionRights = false;
  form->RemoveAllButton->click();
  for (const char* item : items) {
    const auto found = form->AllItemsListBox->findItems(item, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << item;
    form->AllItemsListBox->setCurrentItem(found.front());
    form->AddButton->click();
  }
  form->OkButton->click();
}

inline std::vector<std::string> ListCodes(const QTreeWidget* list) {
  std::vector<std::string> codes;
  for (int i = 0; i < list->topLevelItemCount(); ++i) codes.push_back(list->topLevelItem(i)->text(0).toStdString());
  return codes;
}

// A Security page as the preferences dialog shows it.
template <class TPanel>
std::unique_ptr<TPanel> ShownPanel() {
  auto panel = std::make_unique<TPanel>();
  panel->resize(520, 420);
  panel->SetupAsPreferenceForm();
  panel->show();
  return panel;
}
