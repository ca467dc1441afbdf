#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "filter_dialog_fixture.h"
#include "filter_dialog_host.h"
#include "reportframework/rules/temp_data_business_rules.h"
#include "reportframework/screens/parcel_pick_list_form.h"
#include "reportframework/screens/report_print_by_frames.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/latin1_text.h"

namespace {

QWidget* Focused() {
  return QApplication::focusWidget();
}

// The name of the focused control, or of the named control it belongs to
// (an editable combo's line edit).
std::string FocusedName() {
  QWidget* control = Focused();
  while (control && control->objectName().isEmpty()) control = control->parentWidget();
  return control ? control->objectName().toStdString() : std::string();
}

void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(Focused(), static_cast<Qt::Key>(key), modifiers);
}

// Types each character into whatever has the focus at that moment.
void Type(const std::string& text) {
  for (char c : text) QTest::keyClick(Focused(), c);
}

class FilterDialogKeyboardTest : public FilterDialogFixture {};

TEST_F(FilterDialogKeyboardTest, AClerkFiltersByKeyboardOnly) {
  AddParcel("12-345-678", "DAVIS");
  TFilterDialogHost dialog(false, KeyLists.get());
  ShowActive(&dialog);
  dialog.FilterComboBox->setFocus();

  // Tab runs from the filter bar into the Print By page in reading order.
  std::vector<std::string> order;
  for (int i = 0; i < 8; ++i) {
    if (i > 0) Press(Qt::Key_Tab);
    order.push_back(FocusedName());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"FilterComboBox", "SaveFilterButton", "qt_tabwidget_tabbar", "rbParcels",
                                             "edtBeginParcelNbr", "edtEndParcelNbr", "ckbPickList", "btnSelectList"}));

  // The pick list from its button: one parcel typed, Enter, Tab to OK.
  ASSERT_EQ(FocusedName(), "btnSelectList");
  OnNextModal([](QWidget* form) {
    auto& pickList = *static_cast<TVNSParcelPickListForm*>(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(Focused(), pickList.cxgParcels);
    Type("12345678");
    Press(Qt::Key_Return);
    for (int i = 0; i < 200 && pickList.Model->Value(0, 1).empty(); ++i) QTest::qWait(5);
    EXPECT_EQ(pickList.Model->Value(0, 0), "12-345-678");
    EXPECT_EQ(pickList.Model->Value(0, 1), "DAVIS");
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedName(), "btnOK");
    Press(Qt::Key_Space);
  });
  Press(Qt::Key_Space);
  EXPECT_TRUE(dialog.PrintBy->ckbPickList->isChecked());
  EXPECT_EQ(KeyLists->ParcelNbrsAre(2), "12-345-678");

  // Saved under a typed name: Tab to Save Filter, Space.
  ShowActive(&dialog);
  dialog.FilterComboBox->setFocus();
  Type("Clerk");
  Dialogs.QueueMessageAnswer(mrOk);
  Press(Qt::Key_Tab);
  ASSERT_EQ(FocusedName(), "SaveFilterButton");
  Press(Qt::Key_Space);
  ASSERT_GT(dialog.FilterIDIs("Clerk"), 0);

  // A cleared dialog gets it back: its name typed, the list opened, Enter.
  dialog.ClearForm();
  EXPECT_FALSE(dialog.PrintBy->ckbPickList->isChecked());
  dialog.FilterComboBox->setFocus();
  dialog.FilterComboBox->setEditText("");
  Type("Clerk");
  Press(Qt::Key_Down, Qt::AltModifier);
  QAbstractItemView* list = dialog.FilterComboBox->view();
  ASSERT_TRUE(list->isVisible());
  QTest::keyClick(list, Qt::Key_Return);
  for (int i = 0; i < 200 && !dialog.PrintBy->ckbPickList->isChecked(); ++i) QTest::qWait(5);
  EXPECT_EQ(dialog.FilterComboBox->Text(), "Clerk");
  EXPECT_TRUE(dialog.PrintBy->ckbPickList->isChecked()) << "the saved pick list is restored";

  // Enter is OK: the criteria lines are taken.
  bool accepted = false;
  QObject::connect(&dialog, &QDialog::accepted, [&accepted] { accepted = true; });
  ASSERT_FALSE(list->isVisible());
  // The offscreen platform gives the focus back to no control when a popup closes.
  ShowActive(&dialog);
  dialog.FilterComboBox->setFocus();
  for (int i = 0; i < 5 && FocusedName() != "qt_tabwidget_tabbar"; ++i) Press(Qt::Key_Tab);
  ASSERT_EQ(FocusedName(), "qt_tabwidget_tabbar");
  Press(Qt::Key_Return);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(dialog.shScreenContents.Values("PICKLIST2"), std::to_string(KeyLists->TempDataID2));
  EXPECT_EQ(dialog.shScreenContents.Values("ORDERBY"), "PARCELNBR");
}

TEST_F(FilterDialogKeyboardTest, EscapeCancelsWithoutTakingTheCriteria) {
  TFilterDialogHost dialog(false, KeyLists.get());
  ShowActive(&dialog);
  dialog.PrintBy->edtBeginOwnerName->setFocus();
  bool rejected = false;
  QObject::connect(&dialog, &QDialog::rejected, [&rejected] { rejected = true; });
  Press(Qt::Key_Escape);
  EXPECT_TRUE(rejected);
  EXPECT_EQ(dialog.shScreenContents.Count(), 0);
}

}  // namespace
