/*
 * Drives the tax receipts screen over two receipts freshly posted through the pay list, and checks
 * searching, voiding and rights by what the list, the buttons and the database then show. Open()
 * posts the payments before it builds the form, so each test starts from the same two numbers. A
 * void passes through a modal dialog, whose answer has to be queued before the button's handler is
 * called.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "cashiering/tax_receipt_form.h"
#include "cashiering/tax_receipt_frame.h"
#include "cashiering/tax_receipt_void_form.h"
#include "parcels/taxpayer_header_frame.h"
#include "storage/storage.h"
#include "taxrules/payments/pay_list_fixture.h"
#include "taxrules/payments/qv_tax_receipt_payments.h"
#include "ui_test_support.h"

namespace {

class TaxReceiptFormTest : public PayListTest {
 protected:
  // The form is destroyed before the base fixture is torn down, so it never outlives what it was
  // opened on.
  void TearDown() override {
    Form.reset();
    PayListTest::TearDown();
  }
  // Bills 1 and 2 paid in full (E0001041, E0001042), then the screen.
  TQVTaxReceiptForm& Open(bool rights = true) {
    NewList(EncodeDate(2025, 2, 10));
    Add(1);
    Add(2);
    List->CommitPayments();
    // Rights are withdrawn after the payments are posted and before the form is built: posting
    // runs with them, the form opens without them.
    if (!rights) GrantRights(false);
    Form = std::make_unique<TQVTaxReceiptForm>();
    Form->resize(1000, 760);
    Form->SetListFormClassName("TQVTaxReceiptListViewForm");
    ShowActive(Form.get());
    QApplication::processEvents();
    return *Form;
  }
  std::vector<std::string> Numbers() const {
    std::vector<std::string> numbers;
    QTreeWidget* list = Form->ListView();
    for (int i = 0; list && i < list->topLevelItemCount(); ++i)
      numbers.push_back(list->topLevelItem(i)->text(0).toStdString());
    return numbers;
  }
  std::string Selected() const {
    QTreeWidgetItem* item = Form->ListView()->currentItem();
    return item ? item->text(0).toStdString() : std::string();
  }
  std::unique_ptr<TQVTaxReceiptForm> Form;
};

using Numbers_t = std::vector<std::string>;

TEST_F(TaxReceiptFormTest, ReceiptsAreFoundByCriteriaAndType) {
  auto& form = Open();
  EXPECT_EQ(form.windowTitle().toStdString(), "Property Tax Receipts");
  EXPECT_EQ(form.cbReceiptType->currentText().toStdString(), "All Receipts");
  EXPECT_EQ(Numbers(), (Numbers_t{"E0001041", "E0001042"}));
  EXPECT_EQ(form.ListView()->topLevelItem(0)->text(3).toStdString(), "$1,411.95");
  SaveScreenshot(&form, "tax_receipts_screen");

  form.SetSearchWhere("UIReceiptNbr >= 'E0001042'");
  EXPECT_EQ(Numbers(), (Numbers_t{"E0001042"}));
  form.SetReceiptType("B");
  EXPECT_EQ(Numbers(), Numbers_t{}) << "no board-of-review receipts";
  EXPECT_EQ(form.Filter, "UIReceiptNbr >= 'E0001042' and ReceiptType = 'B'");
  form.SetReceiptType("R");
  EXPECT_EQ(Numbers(), (Numbers_t{"E0001042"})) << "the last search's criteria stay";

  std::string fields;
  std::string properties;
  // Columns 1 and 3 sort by a field of their own; the others here fall back to the receipt number.
  // The exact match also shows that fields is replaced on each call, not added to.
  for (const auto& [column, sort] : {std::pair{0, "uireceiptnbr"}, std::pair{1, "parcelnbr"}, std::pair{2, "uireceiptnbr"},
                                     std::pair{3, "totaldue"}, std::pair{4, "uireceiptnbr"}}) {
    TaxReceiptColumnSort(column, fields, properties);
    EXPECT_EQ(fields, sort) << column;
  }
  EXPECT_EQ(form.InferColumnOrder("ParcelNbr STARTING WITH '12'"), 1);
}

TEST_F(TaxReceiptFormTest, VoidingSelectsTheReversingReceipt) {
  auto& form = Open();
  form.ListView()->setCurrentItem(form.ListView()->topLevelItem(0));
  form.ListDblClick();
  QApplication::processEvents();
  EXPECT_EQ(form.frameReceipt->edtReceiptNbr->text().toStdString(), "E0001041");
  EXPECT_EQ(form.frameHeader->edtParcelNbr->text().toStdString(), "12-345-1");
  EXPECT_EQ(form.frameHeader->edtTaxPeriod->text().toStdString(), "W24");
  SaveScreenshot(&form, "tax_receipts_screen_detail");
  ASSERT_TRUE(form.btnVoid->isEnabled());
  // Queued first because btnVoidClick doesn't return until the dialog is closed. The cast relies
  // on the void form being the next modal dialog to open.
  OnNextModal([](QWidget* dialog) { static_cast<TQVTaxReceiptVoidForm*>(dialog)->VoidClick(); });
  form.btnVoidClick();
  // Voiding adds a receipt instead of removing one: E0001043 joins the list and becomes the
  // selected row, and E0001041 stays.
  EXPECT_EQ(Numbers(), (Numbers_t{"E0001041", "E0001042", "E0001043"}));
  EXPECT_EQ(Selected(), "E0001043");
  EXPECT_EQ(form.frameReceipt->memComments->toPlainText().toStdString(), "Reversing receipt: E0001041");
  EXPECT_FALSE(form.btnVoid->isEnabled()) << "a voided receipt is not voided again";
}

TEST_F(TaxReceiptFormTest, AVoidTheDatabaseRefusesChangesNothing) {
  auto& form = Open();
  form.ListView()->setCurrentItem(form.ListView()->topLevelItem(1));
  form.DisplayData();
  // The type is changed directly in the database after the form has displayed the receipt. The
  // void then throws, and the count of 2 shows that no reversing receipt was left behind.
  Commit("update QV_JXTAXRECEIPTS set RECEIPTTYPE = 'M' where UIRECEIPTNBR = 'E0001042'");
  OnNextModal([](QWidget* dialog) { static_cast<TQVTaxReceiptVoidForm*>(dialog)->VoidClick(); });
  EXPECT_ANY_THROW(form.btnVoidClick());
  EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), "2");
  EXPECT_EQ(Numbers(), (Numbers_t{"E0001041", "E0001042"}));
}

TEST_F(TaxReceiptFormTest, WithoutRightsNothingIsVoidedOrPrinted) {
  auto& form = Open(false);
  form.ListView()->setCurrentItem(form.ListView()->topLevelItem(0));
  form.DisplayData();
  EXPECT_FALSE(form.btnVoid->isEnabled());
  EXPECT_TRUE(form.btnPrint->isHidden());
}

}  // namespace
