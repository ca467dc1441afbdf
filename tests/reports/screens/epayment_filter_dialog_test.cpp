/*
 * Drives the e-payments filter dialog over a database that holds one escrow agent, without running
 * a report. The tests build options from a word string and starting KEY=value lines, pass them to
 * ApplyOptions, and read which controls became enabled, read-only or hidden. The first test then
 * types a batch number and collects the choices through WriteOutput.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "ground/values/string_list.h"
#include "reports/screens/qv_epayments_filter_form.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reports/rules/receipt_report_fixture.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/latin1_text.h"

namespace {

class EPaymentFilterDialogTest : public ReceiptReportTest {
 protected:
  void SetUp() override {
    ReceiptReportTest::SetUp();
    Commit(
        "insert into EPAYMENTAGENTS (AGENTCODE, NAME_LINE1, PAYMENTMETHODID, FILETYPE, REFUNDPERBILL) values "
        "('ESC01', 'First Escrow Co', 4, 1, 'N')");
  }
  static TEPaymentFilterOptions Options(const std::string& words, TStringList start = {}) {
    TEPaymentFilterOptions options;
    options.Options = words;
    options.KeyList = start;
    return options;
  }
};

TEST_F(EPaymentFilterDialogTest, OkWaitsForPeriodAgentAndAWholeBatchNumber) {
  TQVEPaymentsReportFilterForm dialog;
  dialog.ApplyOptions(Options("&POSTED", {"CBTAXPERIOD=W24", "CBESCROWAGENT=ESC01"}));
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(dialog.cbEscrowAgent->Text(), "First Escrow Co");
  EXPECT_FALSE(dialog.btnOK->isEnabled());
  EXPECT_TRUE(dialog.edtBeginParcelNbr->isReadOnly());
  // Period and agent came in with the starting keys, so the batch number alone decides from here:
  // blank and "1a" leave OK disabled, while "1" enables it and unlocks the first parcel box.
  dialog.edtBatchNumber->setText("1a");
  EXPECT_FALSE(dialog.btnOK->isEnabled()) << "a batch number that is no whole number never reaches the run";
  dialog.edtBatchNumber->setText("1");
  EXPECT_TRUE(dialog.btnOK->isEnabled());
  EXPECT_FALSE(dialog.edtBeginParcelNbr->isReadOnly());
  // The stale line must be gone afterwards: WriteOutput replaces what the list held, and it writes
  // the blank parcel keys too.
  TStringList values{"STALE=1"};
  dialog.WriteOutput(values);
  EXPECT_EQ(values.Text(), TStringList({"CBTAXPERIOD=W24", "EDTBEGINPARCELNBR=", "EDTENDPARCELNBR=",
                                        "CBESCROWAGENT=ESC01", "EDTBATCHNUMBER=1", "CKBTOPRINTER=FALSE"})
                               .Text());
  SaveScreenshot(&dialog, "epayment_filter_dialog");
}

TEST_F(EPaymentFilterDialogTest, NoParcelRangeKeepsTheParcelBoxesReadOnlyAndARefilterHidesThePrinterBox) {
  // Period, agent and batch number are complete here, which unlocks the parcel box in the test
  // above; with NOPARCELRANGE the boxes stay read-only.
  TEPaymentFilterOptions options =
      Options("&UNPOSTED&NOPARCELRANGE", {"CBTAXPERIOD=W24", "CBESCROWAGENT=ESC01", "EDTBATCHNUMBER=1"});
  options.Refilter = true;
  TQVEPaymentsReportFilterForm dialog;
  dialog.ApplyOptions(options);
  EXPECT_TRUE(dialog.btnOK->isEnabled());
  EXPECT_TRUE(dialog.edtBeginParcelNbr->isReadOnly());
  EXPECT_TRUE(dialog.edtEndParcelNbr->isReadOnly());
  EXPECT_TRUE(dialog.ckbToPrinter->isHidden());
}

}  // namespace
