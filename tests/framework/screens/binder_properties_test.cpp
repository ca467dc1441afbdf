#include <gtest/gtest.h>

#include <QWidget>
#include <QtTest/QTest>

#include "framework/screens/combo_routines.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/radio_group.h"

namespace {

// The binder reads keys and item values through Qt properties: the own
// controls must declare them so a screen binds by key, not by shown text.
class BinderPropertiesTest : public ::testing::Test {
 protected:
  // Shows the form and waits until it has the focus.
  void ShowForm() {
    Form.show();
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
  }

  QWidget Form;
};

TEST_F(BinderPropertiesTest, AKeyValueComboGivesTheBinderTheKeyOfItsSelection) {
  auto* combo = new TTestQORComboBox(&Form);
  combo->AddItemValuePair("Owner occupied", "1");
  combo->AddItemValuePair("Rental", "2");
  ShowForm();
  EXPECT_EQ(combo->property("keyValues").toStringList(), QStringList({"1", "2"}));
  combo->setCurrentIndex(1);
  EXPECT_EQ(KeyValueForComboBox(combo), "2");
}

TEST_F(BinderPropertiesTest, ARadioGroupGivesTheBinderTheValueOfEachItem) {
  auto* group = new TQorRadioGroup(&Form);
  group->SetItems(TStringList({"Regular", "Split"}));
  group->SetValues(TStringList({"R", "S"}));
  ShowForm();
  EXPECT_EQ(group->property("itemValues").toStringList(), QStringList({"R", "S"}));
}

}  // namespace
