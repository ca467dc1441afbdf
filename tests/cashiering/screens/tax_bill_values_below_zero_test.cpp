#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>
#include <string>
#include <utility>
#include <vector>

#include "cashiering/screens/edit_tax_bill.h"
#include "cashiering/screens/edit_tax_bill_form.h"
#include "cashiering/screens/new_tax_bill.h"
#include "cashiering/screens/new_tax_bill_form.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/exception_handlers.h"
#include "support/framework/screens/ui_test_support.h"
#include "tax_bill_wizard_fixture.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "ui/controls/edit_grid_list_view.h"
#include "ui/controls/mask_edit.h"

namespace {

// What a clerk types into a box of a bill wizard, and what the wizard must
// answer: the refusal in words, the box showing the bill's value again.
struct TTyped {
  const char* Box;
  const char* Keys;
  const char* Refusal;
};

class TaxBillValuesBelowZeroTest : public TaxBillWizardTest {
 protected:
  void SetUp() override {
    TaxBillWizardTest::SetUp();
    InitializeINIFilename(std::string(TAX_SOURCE_DIR) + "/resources/nameaddr.ini");
    // The owner a new bill of parcel 12-345-2 takes.
    Commit("insert into QV_CONTACTS (CONTACTID, SORTNAME, LASTNAME) values (500, 'FIRST OWNER', 'FIRST')");
    Commit("execute procedure PARCEL_NAMES.SET_NAME('12-345-2', 'OWNER', 500, timestamp '2020-01-01 00:00:00')");
  }
  void TearDown() override {
    TaxBillWizardTest::TearDown();
    FreeParserINICache();
  }

  static QLineEdit* Box(TQVTaxBillWizardForm& form, const std::string& name) {
    if (name == "Taxable $:") return form.edtTaxable;
    if (name == "Assessed $:") return form.edtAssessed;
    if (name == "Admin Fee:") return form.edtAdminFee;
    return form.LevyAmountEditor();
  }

  // Types the keys over the box's text and tabs out, as a clerk does; the
  // refusal is answered OK. Checks the words, the box's text and its focus.
  void TypeRefused(TQVTaxBillWizardForm& form, const TTyped& typed) {
    SCOPED_TRACE(std::string(typed.Box) + " " + typed.Keys);
    QLineEdit* box = Box(form, typed.Box);
    if (std::string(typed.Box) == "New Amount") WaitForGridFocus();
    box->setFocus();
    const std::string before = box->text().toStdString();
    const size_t shown = Shown().size();
    Dialogs.QueueMessageAnswer(mrOk);
    box->selectAll();
    QTest::keyClicks(box, typed.Keys);
    QTest::keyClick(box, Qt::Key_Tab);
    if (std::string(typed.Box) == "New Amount") WaitForGridFocus();
    ASSERT_EQ(Shown().size(), shown + 1);
    EXPECT_EQ(Shown().back(), typed.Refusal);
    EXPECT_EQ(box->text().toStdString(), before) << "the bill's value is shown again";
    // The fee box lets the Tab go on; a value or levy box keeps the focus.
    if (box != form.edtAdminFee) {
      EXPECT_EQ(QApplication::focusWidget(), box);
    }
  }
};

// The boxes of the value and levy steps refuse what no bill can have; the
// wizard finishes with the bill as it was: no value stored, no adjustment
// receipt posted.
TEST_F(TaxBillValuesBelowZeroTest, TheEditWizardRefusesValuesAndAmountsBelowZeroAndPostsNothing) {
  const std::string levies = StoredLevies();
  const TTyped values[] = {
      {"Taxable $:", "(12)", "Taxable value cannot be negative"},
      {"Taxable $:", "-12", "Taxable value cannot be negative"},
      {"Assessed $:", "-1", "Assessed value cannot be negative"},
      // A value is whole dollars: cents are refused, never rounded away.
      {"Taxable $:", "83,217.50", "'83,217.50' is not a whole number of dollars: this field takes no cents."},
  };
  const TTyped amounts[] = {
      {"New Amount", "(1366.80)", "Levy amount of CNTY cannot be negative"},
      {"New Amount", "-0.01", "Levy amount of CNTY cannot be negative"},
      {"Admin Fee:", "-1.00", "Admin fee cannot be negative"},
  };
  DriveNextModal([&](QWidget* dialog) {
    auto& form = *dynamic_cast<TQVEditTaxBillForm*>(dialog);
    ShowActive(&form);
    form.ForwardClick();
    ASSERT_EQ(form.Step(), 1);
    for (const TTyped& typed : values) TypeRefused(form, typed);
    EXPECT_EQ(form.edtTaxable->text().toStdString(), "$83,217");
    SaveScreenshot(&form, "edit_tax_bill_value_below_zero_refused");
    form.ForwardClick();
    ASSERT_EQ(form.Step(), 2);
    for (const TTyped& typed : amounts) TypeRefused(form, typed);
    form.ForwardClick();
  });
  EXPECT_TRUE(EditTaxBill(1));
  EXPECT_EQ(Shown().size(), 7u) << "one refusal a box, nothing more";
  EXPECT_EQ(StoredLevies(), levies);
  EXPECT_EQ(ReceiptCount(), "0");
  EXPECT_EQ(Lookup("select TAXABLE_CURRENT || '/' || ASSESSED_CURRENT from TAXBILLS where TAXBILLID = 1"),
            "83217/90000");
}

TEST_F(TaxBillValuesBelowZeroTest, TheNewBillWizardRefusesValuesAndAmountsBelowZero) {
  const TTyped typed[] = {
      {"Taxable $:", "(12)", "Taxable value cannot be negative"},
      {"Assessed $:", "-100", "Assessed value cannot be negative"},
  };
  // The new bill's levy grid hands a refusal to the main window, which shows it.
  const TQorExceptionHandler previous = SetApplicationExceptionHandler(
      [](const std::exception& error) { MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0); });
  DriveNextModal([&](QWidget* dialog) {
    auto& form = *dynamic_cast<TQVTaxBillNewForm*>(dialog);
    ShowActive(&form);
    EnterParcelNbr(form.edtParcelNbr, "12-345-2");
    form.ForwardClick();
    ASSERT_EQ(form.Step(), 1);
    for (const TTyped& t : typed) TypeRefused(form, t);
    for (const auto& [box, keys] : {std::pair{form.edtAssessed, "100000"}, std::pair{form.edtTaxable, "50000"}}) {
      box->setFocus();
      box->selectAll();
      QTest::keyClicks(box, keys);
      QTest::keyClick(box, Qt::Key_Tab);
    }
    form.OnAddLevy(101);
    form.ForwardClick();
    ASSERT_EQ(form.Step(), 2);
    TypeRefused(form, {"New Amount", "-225.62", "Levy amount of CNTY cannot be negative"});
    TypeRefused(form, {"Admin Fee:", "(2.26)", "Admin fee cannot be negative"});
    form.CancelClick();
  });
  EXPECT_FALSE(NewTaxBill());
  SetApplicationExceptionHandler(previous);
  EXPECT_EQ(Lookup("select count(*) from TAXBILLS where PARCELNBR = '12-345-2'"), "0");
  EXPECT_EQ(ReceiptCount(), "0");
}

}  // namespace
