/*
 * Follows receipt IDs from comma-separated text to a database condition, to rows on the
 * confirmation screen and on to printing. The fixture posts real payments to obtain the IDs, and
 * the screen tests pass that text to DisplayData before reading the tree's rows, its headers and
 * the print button. The large-list test takes the same path with 1,501 receipts, where the key of
 * a list in SY_TEMP_DATA reaches the print rules in place of the IDs.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include "cashiering/screens/receipt_confirmation.h"
#include "cashiering/screens/receipt_id_list.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "framework/screens/list_view.h"
#include "ground/values/assertion_failed.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reportframework/rules/recording_form_prints.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"

namespace {

// Joins the cells of one row with bars, so an empty cell leaves two bars side by side, as in
// 12-345-1||E0001041. topLevelItem answers null for a row out of range, so the row count must be
// asserted before this is called.
std::string RowText(QTreeWidget* list, int row) {
  std::string text;
  for (int column = 0; column < list->columnCount(); ++column)
    text += (column ? "|" : "") + list->topLevelItem(row)->text(column).toStdString();
  return text;
}

TEST(ReceiptIDList, IdsAreWholeNumbersOrAnInternalError) {
  EXPECT_EQ(
      ReceiptIDsCondition(ParseReceiptIDs("12, 7,9"), 41),
      "TaxReceiptID between 7 and 12 and TaxReceiptID in ( select KeyValue from sy_temp_data where TempDataID = 41)");
  // No IDs must select no rows, so the condition is one that is false for every row.
  EXPECT_EQ(ReceiptIDsCondition(ParseReceiptIDs(""), 41), "1=0");
  // In turn: a letter, SQL text, a missing number after the comma, a fraction, and a number too
  // large for 32 bits. One bad element refuses the whole text, as "12, x" shows.
  for (const char* bad : {"12, x", "1) or (1=1", "5,", "3.5", "99999999999"})
    EXPECT_THROW(ParseReceiptIDs(bad), EAssertionFailed) << bad;
}

class ReceiptConfirmationTest : public PayListTest {
 protected:
  // Posts bills 1 and 2 in full; answers the receipt ids.
  std::string PostTwoBills() {
    NewList(EncodeDate(2025, 2, 10));
    Add(1);
    Add(2);
    List->CommitPayments();
    return List->GetReceiptIDs();
  }
};

TEST_F(ReceiptConfirmationTest, ListsEachReceiptWithItsNumberAndTotal) {
  const std::string ids = PostTwoBills();
  TQVTaxReceiptConfirmationForm form;
  form.DisplayData(ids);
  QTreeWidget* list = form.frameConfirmations->lvTaxDetail;
  EXPECT_EQ(form.windowTitle().toStdString(), "Receipts Created Confirmation");
  // Fatal on a mismatch, because RowText below dereferences rows 0 and 1.
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->headerItem()->text(3).toStdString(), "Receipt Amount");
  // The bills' parcels have no parcel rows: no owner names.
  EXPECT_EQ(RowText(list, 0), "12-345-1||E0001041|$1,411.95");
  EXPECT_EQ(RowText(list, 1), "12-345-2||E0001042|$1,411.95");

  // Nothing prints while the report subsystem has installed no prints.
  EXPECT_FALSE(form.frameConfirmations->btnPrintDirect->isEnabled());
  EXPECT_EQ(form.frameConfirmations->btnPrintDirect->toolTip().toStdString(), "Receipt printing is not available yet.");
  form.show();
  SaveScreenshot(&form, "receipt_confirmation");
}

TEST_F(ReceiptConfirmationTest, AnAdjustmentReceiptRenamesTheAmountColumn) {
  const std::string ids = PostTwoBills();
  // Only the lower of the two receipt IDs becomes an adjustment, so one such receipt in a mixed
  // list is enough to rename the column.
  Commit(
      "update QV_JXTAXRECEIPTS set RECEIPTTYPE = 'A' where TAXRECEIPTID = (select min(TAXRECEIPTID) from "
      "QV_JXTAXRECEIPTS)");
  TQVTaxReceiptConfirmationForm form;
  form.DisplayData(ids);
  EXPECT_EQ(form.frameConfirmations->lvTaxDetail->headerItem()->text(3).toStdString(), "Adjustment Amount");
}

TEST_F(ReceiptConfirmationTest, MoreReceiptsThanTheEngineTakesInAListAreListedAndPrinted) {
  // 1,501 receipts of bill 1, more than an "in (...)" list may hold.
  Commit(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE R INTEGER; BEGIN WHILE (I <= 1501) DO BEGIN "
      "R = GEN_ID(jx_taxreceipts_id, 1); "
      "INSERT INTO QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, RECEIPTTYPE, TAXBILLID, PARCELNBR, TAXPERIOD, "
      "ACCOUNTINGDATE, PAYOFFDATE, TRANSACTIONDATE, PAYERSTATUS, COMPUTATIONPAYMENT, TAXPAID, ADMINFEEPAID, "
      "AMOUNTRECEIVED, TOTALCHECKS, HASBEENVOIDEDYN, LASTEDITDATE, LASTEDITUSER, PAYMENTMETHODID) VALUES (:R, "
      "'E' || LPAD(:R, 7, '0'), 'R', 1, '12-345-1', 'W24', DATE '2025-02-10', DATE '2025-02-10', "
      "CURRENT_TIMESTAMP, 'PAID', 1.00, 1.00, 0, 1.00, 0, 'N', CURRENT_TIMESTAMP, 'TEST', 1); "
      "I = I + 1; END END");
  const std::string ids =
      Lookup("select list(TAXRECEIPTID, ', ') from (select TAXRECEIPTID from QV_JXTAXRECEIPTS order by 1)")
          .value_or("");
  // Declared before the form, so it is in place when the form is built and outlives it.
  TRecordingFormPrints prints;
  TQVTaxReceiptConfirmationForm form;
  form.DisplayData(ids);
  EXPECT_EQ(form.frameConfirmations->lvTaxDetail->topLevelItemCount(), 1501);
  const int32_t list = form.frameConfirmations->TempDataID();
  EXPECT_EQ(Lookup("select count(*) from SY_TEMP_DATA where TEMPDATAID = " + std::to_string(list)), "1501");

  form.frameConfirmations->PrintReceipts();
  ASSERT_EQ(prints.ReceiptPrints.size(), 1u);
  // The ID text stays empty and the temp data key travels instead, the same key whose 1,501 rows
  // were counted above.
  EXPECT_EQ(prints.ReceiptPrints[0], std::make_pair(std::string(), static_cast<int>(list)))
      << "printed by the key list";
}

}  // namespace
