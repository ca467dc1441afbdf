// PILT adjustments: the worked bill made a DNR PILT bill and part-paid by
// 500.00 on 2025-02-20, listed and written off to what was paid.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTreeWidget>

#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/text_basics.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/tax_bill_commit_fixture.h"
#include "taxperiods/screens/pilt_adjustments_form.h"
#include "taxperiods/screens/tax_bill_batch_pages.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Shared ground for the batch and wizard tests: bill 1 is partly paid and still owes 926.37.
// Helpers turn labels and list rows into text that can be compared in one go.
class PILTAdjustmentsTest : public TaxBillCommitTest {
 protected:
  // The class must carry the DNR roll code for the bill to match that PILT type, and the TAXUNITS
  // row lets the wizard offer unit 010.
  void SetUp() override {
    TaxBillCommitTest::SetUp();
    Commit("update CLASSES set TAXROLLCODE = 'DNR' where PROPERTYCLASS = '201'");
    Commit("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('010', 'Alder Township')");
    PostPartialPayment();
  }
  static std::string Text(const QLabel* label) { return ToLatin1(label->text()); }
  // Starts at column 1 because column 0 carries the check box.
  static std::string Line(const QTreeWidget* list, int row) {
    std::string line;
    for (int column = 1; column < list->columnCount(); ++column)
      line += (column > 1 ? "|" : "") + ToLatin1(list->topLevelItem(row)->text(column));
    return line;
  }
  static std::string Totals(const TVNSTBCPILTAdjForm& form) {
    return Text(form.lbTotalLevyCurrent) + "/" + Text(form.lbTotalTaxPaid) + "/" + Text(form.lbTotalTaxAdjustment) +
           "/" + Text(form.lbTaxBillCount);
  }
  // Asks the storage on each call, so it shows what a run left in the database and not what the
  // form displays.
  std::string Due() { return Store().JxTbillTotalsBytaxbillid(1)->DUE_CURRENT.ToFixed(2); }
};

TEST_F(PILTAdjustmentsTest, TheBatchReadsThePartlyPaidBillsAndRefusesAnEmptyOrUnboundedSelection) {
  // A year of "0" or a blank period means no filter on that field, and at least one of the two
  // must be given. CreateBatch does not throw on a refusal: it leaves the batch invalid with the
  // reason in Errors. The trailing blank is part of the message.
  const struct {
    const char* what;
    const char* type;
    const char* period;
    const char* year;
    bool valid;
    const char* error;
  } cases[] = {
      {"the period alone", "DNR", "W24", "0", true, ""},
      {"the year alone", "DNR", "", "2024", true, ""},
      {"another type", "NPHP", "W24", "0", false, "No Tax Bills for selected filter options "},
      {"another year", "DNR", "", "2023", false, "No Tax Bills for selected filter options "},
      {"neither period nor year", "DNR", "", "0", false, "You must enter a tax period or tax year"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TVNSTBCPILTAdj batch;
    batch.CreateBatch(c.type, "010", c.period, c.year);
    EXPECT_EQ(batch.IsValidBatch(), c.valid);
    EXPECT_EQ(batch.Errors.empty() ? "" : batch.Errors.front(), c.error);
  }
}

TEST_F(PILTAdjustmentsTest, TheWizardListsTheBillAndFinishWritesItOffToWhatWasPaid) {
  TVNSTBCPILTAdjForm form;
  ShowActive(&form);
  ASSERT_TRUE(ChooseKey(form.cbTaxUnit, "010"));
  ASSERT_TRUE(ChooseKey(form.cbTaxPeriod, "W24"));
  ASSERT_TRUE(ChooseKey(form.cbTaxYear, "2024"));
  // Qt emits activated only for a choice made by the user, so after setting a box from code the
  // test emits it by hand. The period and year exclude each other through this signal.
  emit form.cbTaxYear->activated(0);  // choosing a year empties the period, and the other way round
  EXPECT_EQ(ChosenKey(form.cbTaxPeriod), "");
  form.cbTaxPeriod->setCurrentIndex(0);
  emit form.cbTaxPeriod->activated(0);
  EXPECT_EQ(ChosenKey(form.cbTaxYear), "");
  form.ChangePage(1);
  ASSERT_EQ(form.PageControl->currentWidget(), form.tsConfirmation);
  EXPECT_EQ(form.Batch()->TaxYear, "0") << "a period without a year";
  EXPECT_EQ(form.Batch()->PILTBillType, "DNR");
  ASSERT_EQ(form.lvPILTTaxBills->topLevelItemCount(), 1);
  // Paid is 485.58 and not 500.00 because 14.42 of the payment went to penalty. The adjustment is
  // the rest of the levy: 1,411.95 - 485.58 = 926.37.
  EXPECT_EQ(Line(form.lvPILTTaxBills, 0), "12-345-1|DNR|W24|$1,411.95|$485.58|$926.37");
  EXPECT_EQ(Totals(form),
            "Total Current Levy:    $1,411.95/Total Paid:    $485.58/Total Adjustment:    $926.37/Bill Count: 1");
  SaveScreenshot(&form, "pilt_confirmation");
  // A tick excludes the bill from the batch, and clearing it puts the bill back.
  form.lvPILTTaxBills->topLevelItem(0)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(Text(form.lbTaxBillCount), "Bill Count: 0");
  EXPECT_TRUE(form.Batch()->BillIDs.empty());
  form.lvPILTTaxBills->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  form.FinishButton->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(form.ReloadOnClose);
  // The write-off is stored as a receipt of type M. Its tax and fee are what the payment left
  // open: 917.49 + 8.88 = 926.37. The fallback "0" keeps the later stoi from throwing when no such
  // receipt exists.
  const std::string receipt = Lookup("select TAXRECEIPTID from QV_JXTAXRECEIPTS where RECEIPTTYPE = 'M'").value_or("0");
  EXPECT_EQ(Lookup("select cast(TAXPAID as numeric(18,2)) || '/' || cast(ADMINFEEPAID as numeric(18,2)) from "
                   "QV_JXTAXRECEIPTS where TAXRECEIPTID = " +
                   receipt),
            "917.49/8.88");
  // The first line is the fee and the other four add up to the tax: 246.37 + 29.52 + 589.67 +
  // 51.93 = 917.49.
  EXPECT_EQ(CommitReceiptLines(std::stoi(receipt)), "8.88 246.37 29.52 589.67 51.93");
  EXPECT_EQ(Lookup("select count(*) || '/' || cast(sum(PAYMENT) as numeric(18,2)) from QV_TAXRECEIPTDETAILS where "
                   "TAXRECEIPTID = " +
                   receipt),
            "5/926.37");
  EXPECT_EQ(Due(), "0.00");
}

TEST_F(PILTAdjustmentsTest, EveryLineExcludedAdjustsNothingAndTheSelectionPageShowsItsDefaults) {
  TVNSTBCPILTAdjForm form;
  ShowActive(&form);
  ChooseKey(form.cbTaxUnit, "010");
  ChooseKey(form.cbTaxPeriod, "W24");
  EXPECT_EQ(ToLatin1(form.cbPILTType->currentText()), "DNR");
  SaveScreenshot(&form, "pilt_selection");
  form.ChangePage(1);
  form.lvPILTTaxBills->topLevelItem(0)->setCheckState(0, Qt::Checked);
  form.FinishButton->click();
  EXPECT_EQ(ReceiptCount(), "1") << "only the payment's receipt";
  EXPECT_EQ(Due(), "926.37");
  // Going back after a finish that adjusted nothing must not raise an error.
  form.ChangePage(-1);
}

TEST_F(PILTAdjustmentsTest, ABillPaidToItsLevyIsStillOffsetWhenListed) {
  TVNSTBCPILTAdj batch;
  batch.Description = "PILT Tax Bill adjustment";
  batch.BillIDs = {1};
  batch.Execute();
  EXPECT_EQ(Due(), "0.00");
  batch.Execute();  // nothing left to write off: an edit all the same
  EXPECT_EQ(Lookup("select count(*) from TAXBILLEDITS where TAXBILLID = 1"), "2");
  EXPECT_EQ(Due(), "0.00");
}

TEST_F(PILTAdjustmentsTest, AFailingBillEndsTheRunLeavingEveryBillAsItWasSoARetryOffsetsEachOnce) {
  Commit(WorkedExampleBillsSql(2, 1));
  const auto edits = [this](int bill) {
    return Lookup("select count(*) from TAXBILLEDITS where TAXBILLID = " + std::to_string(bill)).value_or("");
  };
  const auto failure = [](TVNSTBCPILTAdj& batch) {
    try {
      batch.Execute();
    } catch (const std::exception& error) {
      return std::string(error.what());
    }
    return std::string("no failure");
  };
  TVNSTBCPILTAdj batch;
  batch.Description = "PILT Tax Bill adjustment";
  // The unknown bill stands between two real ones, so bill 1 has been offset by the time the run
  // fails. The whole run is one unit: bill 1 owes 926.37 again and neither bill keeps an edit.
  batch.BillIDs = {1, 99, 2};
  EXPECT_EQ(failure(batch), "Tax bill 99 was not found.");
  EXPECT_EQ(Due(), "926.37") << "bill 1's offset went back with the run";
  EXPECT_EQ(edits(1) + "/" + edits(2), "0/0");

  // A refusal after a bill was read leaves no transaction open behind it.
  Commit(
      "insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE, "
      "SUBJECTTOADMINFEEYN, AUTHORITYCODE, PENALTYYN, INTERESTYN) values (105, 'NEW', 'W24', 'New levy', 'M', 1, "
      "0, 'Y', 'UNKNOWN', 'Y', 'Y')");
  batch.BillIDs = {2};
  EXPECT_EQ(failure(batch), "Your Tax Levy Definitions need updating before any Edits may be processed.");
  // A transaction left open here would carry over into the next run on the same storage.
  EXPECT_FALSE(Store().Transaction().Active());
  EXPECT_EQ(edits(2), "0");
  EXPECT_EQ(ReceiptCount(), "1") << "only the payment's";
  Commit("delete from TAXES where TAXID = 105");
  // Bill 1 is named twice but offset once, so the receipts come to three: the payment's and one
  // for each bill.
  batch.BillIDs = {1, 2, 1};
  EXPECT_EQ(failure(batch), "no failure");
  EXPECT_EQ(edits(1) + "/" + edits(2), "1/1") << "a bill listed twice is offset once";
  EXPECT_EQ(ReceiptCount(), "3");
  EXPECT_EQ(Due(), "0.00");
}

TEST_F(PILTAdjustmentsTest, FinishFailingPartWayAdjustsNothingAndFinishAgainOffsetsOnceToTheCent) {
  Commit(WorkedExampleBillsSql(2, 1));
  TVNSTBCPILTAdjForm form;
  ShowActive(&form);
  ChooseKey(form.cbTaxUnit, "010");
  ChooseKey(form.cbTaxPeriod, "W24");
  form.ChangePage(1);
  ASSERT_EQ(form.PageControl->currentWidget(), form.tsConfirmation);
  ASSERT_EQ(form.Batch()->BillIDs, std::vector<int32_t>{1});
  // Changes the batch behind the form's back, so Finish fails only after bill 1 has been handled.
  form.Batch()->BillIDs.push_back(99);  // a bill that fails after bill 1 was offset
  std::vector<std::string> errors;
  // An error raised inside the button's click goes to the application handler and not to this
  // test, so it is collected there.
  const TQorExceptionHandler previous =
      SetApplicationExceptionHandler([&](const std::exception& error) { errors.emplace_back(error.what()); });
  form.FinishButton->click();
  EXPECT_EQ(errors, std::vector<std::string>{"Tax bill 99 was not found."});
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_FALSE(form.ReloadOnClose);
  EXPECT_EQ(Due(), "926.37");
  EXPECT_EQ(ReceiptCount(), "1");

  // Without bill 99 the same form and batch can be finished again, which requires the failed
  // attempt to have left the dialog open and usable.
  form.Batch()->BillIDs.pop_back();
  form.FinishButton->click();
  SetApplicationExceptionHandler(previous);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(form.ReloadOnClose);
  // Sums over all M receipts, so anything kept from the failed attempt would show as more than
  // five lines or more than 926.37.
  EXPECT_EQ(Lookup("select count(*) || '/' || cast(sum(d.PAYMENT) as numeric(18,2)) from QV_TAXRECEIPTDETAILS d "
                   "join QV_JXTAXRECEIPTS r on r.TAXRECEIPTID = d.TAXRECEIPTID where r.RECEIPTTYPE = 'M'"),
            "5/926.37");
  EXPECT_EQ(Due(), "0.00");
}

TEST_F(PILTAdjustmentsTest, NoBillsForTheSelectionStaysOnTheFirstPage) {
  TVNSTBCPILTAdjForm form;
  ChooseKey(form.cbTaxUnit, "010");
  ChooseKey(form.cbTaxYear, "2024");
  form.cbPILTType->setCurrentIndex(1);
  // ChangePage is called directly, so its error reaches this test and not the application handler.
  // The form stays on the selection page and holds no batch.
  try {
    form.ChangePage(1);
    ADD_FAILURE() << "the empty batch went through";
  } catch (const std::exception& error) {
    // Trimmed because the batch's message ends in a blank.
    EXPECT_EQ(Trim(error.what()), "No Tax Bills for selected filter options");
  }
  EXPECT_EQ(form.PageControl->currentWidget(), form.tsSelection);
  EXPECT_EQ(form.Batch(), nullptr);
}

}  // namespace
