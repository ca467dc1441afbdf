/*
 * Imports payment files through the import dialog and checks what the batch list, the message
 * boxes and the EPAYMENTS and QV_EPAYMENTBATCH tables hold afterwards. Dialog and batch frame are
 * given the same period and agent, W24 and A1, so a LoadBatch after an import lists the new batch.
 * Messages run through an exchangeable dialog service: scripted answers are queued before the call
 * that asks for them, while two tests swap in the Qt service to press keys on real boxes.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "cashiering/rules/epayment_business_rules.h"
#include "cashiering/screens/epayment_import_tool_form.h"
#include "cashiering/screens/escrow_batch_frame.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "framework/rules/business_rule_errors.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/qt_dialog_service.h"

namespace {

// The members are built with the fixture object, before SetUp runs, and destroyed after TearDown;
// the scripted service therefore outlives the time it is installed.
class EscrowBatchFrameTest : public PayListTest {
 protected:
  void SetUp() override {
    PayListTest::SetUp();
    // Keeps the service found here, so that TearDown can put it back before the base fixture is
    // taken down.
    FPrevious = SetDialogService(&Dialogs);
    Frame.TaxPeriod = "W24";
    Frame.AgentCode = "A1";
  }
  void TearDown() override {
    SetDialogService(FPrevious);
    PayListTest::TearDown();
  }
  // Imports the fixture file through the dialog, its name typed in quotes.
  bool ImportThroughDialog(const std::string& file, int format, const char* screenshot = nullptr) {
    // A new dialog for each call, so a refused file leaves no typed text or result behind for the
    // next import.
    TQVEPaymentImportToolForm form(Rules, "W24", "A1", format);
    form.edtAgent->setText(QStringLiteral("FIRST BANK"));
    form.edtPaymentMethod->setText(QStringLiteral("EPAY - E-Payment"));
    form.edtFileName->setText(
        QString::fromStdString("\"" + std::string(TAX_FIXTURES_DIR) + "/epayments/" + file + "\""));
    form.show();
    // Called directly instead of clicking the button; questions and refusals come up inside this
    // call, so their answers or modal handlers must be set up beforehand. A refusal does not
    // accept the dialog, and the function then returns false.
    form.OkClick();
    if (screenshot) SaveScreenshot(&form, screenshot);
    return form.result() == QDialog::Accepted;
  }
  // Gives an empty text when nothing was shown, so a missing message fails a comparison instead of
  // reading the back of an empty list.
  std::string LastMessage() { return Dialogs.Messages().empty() ? "" : Dialogs.Messages().back().Message; }

  TScriptedDialogService Dialogs;
  TEPaymentsBusinessRules Rules;
  TQVEscrowBatchFrame Frame;

 private:
  IDialogService* FPrevious = nullptr;
};

// GetBatchHasBeenPosted is not a yes or no: it gives 1 for the unposted batch and 2 when the list
// is empty, where GetBatchnbr gives -1. Treating the result as a bool would make both cases true.
TEST_F(EscrowBatchFrameTest, AnImportedBatchIsListedUnpostedAndFilteredByStatus) {
  ASSERT_TRUE(ImportThroughDialog("mortgage_escrow.txt", 0, "epayment_import_dialog"));
  Frame.LoadBatch();
  ASSERT_EQ(Frame.lvBatches->topLevelItemCount(), 1);
  EXPECT_EQ(Frame.GetBatchnbr(), 1) << "the first batch";
  EXPECT_EQ(Frame.GetBatchHasBeenPosted(), 1);
  EXPECT_EQ(Frame.lvBatches->topLevelItem(0)->text(2).toStdString(), "Unposted");
  EXPECT_EQ(Frame.lvBatches->topLevelItem(0)->text(4).toStdString(), "$1,334.56");
  EXPECT_TRUE(Frame.btnDelete->isEnabled());
  Frame.resize(520, 260);
  Frame.show();
  SaveScreenshot(&Frame, "escrow_batch_frame");

  // The one batch is unposted, so this view must come up empty and take the delete button's target
  // away with it.
  Frame.cbViewTypes->setCurrentIndex(1);  // "Posted"
  Frame.LoadBatch();
  EXPECT_EQ(Frame.lvBatches->topLevelItemCount(), 0);
  EXPECT_EQ(Frame.GetBatchnbr(), -1);
  EXPECT_EQ(Frame.GetBatchHasBeenPosted(), 2);
  EXPECT_FALSE(Frame.btnDelete->isEnabled());

  // Empty and unknown text are both refused on leaving the box, and the exception comes with the
  // text already set back to "All", so the view is valid again for the next round.
  for (const char* typed : {"", "Someday"}) {
    Frame.cbViewTypes->setEditText(QString::fromLatin1(typed));
    EXPECT_THROW(Frame.ViewTypesExit(), EValidationException) << typed;
    EXPECT_EQ(Frame.cbViewTypes->currentText().toStdString(), "All") << typed;
  }
}

TEST_F(EscrowBatchFrameTest, ABadFileIsRefusedWithItsLineAndLeavesNoBatch) {
  Dialogs.QueueMessageAnswer(mrOk);
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(ImportThroughDialog("mortgage_no_point.txt", 0));
  EXPECT_TRUE(LastMessage().ends_with("(line 2)")) << LastMessage();
  EXPECT_FALSE(ImportThroughDialog("no_such_file.txt", 0));
  EXPECT_EQ(LastMessage(), "The payment file entered does not exist.  Please enter a valid payment file to import.");
  // The widest view, so a batch left behind by a refused file would show whatever its status.
  Frame.cbViewTypes->setCurrentIndex(0);  // "All"
  Frame.LoadBatch();
  EXPECT_EQ(Frame.lvBatches->topLevelItemCount(), 0);
}

// A payment date after today is put to the clerk in the program's own box
// over the import dialog, keyboard first: Escape or Return refuses the file,
// named with its line, and leaves the dialog for another try; N pays the line
// as of today.
TEST_F(EscrowBatchFrameTest, APaymentDateAheadIsPutToTheClerkBeforeTheFileIsImported) {
  TCustomSysOption().SetParcelNbrFormat(">99-999-9;1; ");
  TQtDialogService boxes;
  // The Qt service is local to the test, so the scripted one is put back at the end, before the
  // local object goes out of scope.
  IDialogService* scripted = SetDialogService(&boxes);
  const struct {
    Qt::Key key;
    bool imported;
  } cases[] = {{Qt::Key_Escape, false}, {Qt::Key_Return, false}, {Qt::Key_N, true}};
  // The refusing keys come first and the accepting one last: a file already imported raises a
  // question of its own, as the next test shows, and that would get in the way of the date
  // question.
  for (const auto& c : cases) {
    SCOPED_TRACE(QTest::keyToAscii(c.key));
    std::string asked, refusal;
    QSize size;
    // Set up before the import because the box blocks inside OkClick; the handler runs while it is
    // open, notes its text and size and then answers it.
    OnNextModalOf<QMessageBox>([&](QMessageBox* box) {
      asked = box->text().toStdString();
      size = box->size();
      SaveScreenshot(box, "epayment_date_question");
      // Once it is answered, the refusal or the note of the file's title line.
      QObject::connect(box, &QDialog::finished, [&] {
        // Registered when the first box finishes, so it catches the box that follows and not the
        // one being answered. Both outcomes have such a box: the refusal after Escape or Return,
        // the title line note after N.
        OnNextModalOf<QMessageBox>([&](QMessageBox* next) {
          refusal = next->text().toStdString();
          next->accept();
        });
      });
      QTest::keyClick(box, c.key);
    });
    EXPECT_EQ(ImportThroughDialog("csv_date_ahead.csv", 2), c.imported);
    EXPECT_NE(asked.find("line 3, parcel 12-345-1: 02/10/2027, after today"), std::string::npos) << asked;
    EXPECT_LE(size.width(), 1280);
    EXPECT_LE(size.height(), 720);
    if (c.imported) {
      EXPECT_EQ(
          Lookup("select list(cast(DATEPAID as date), ' ') from (select DATEPAID from EPAYMENTS order by RECORDID)"),
          "2025-02-10 2025-02-10");
      EXPECT_EQ(refusal, "Line 1 taken as column titles.");
    } else {
      EXPECT_EQ(refusal,
                "The payment file \"csv_date_ahead.csv\" cannot be imported:\n"
                "The payment date 02/10/2027 is after today (02/10/2025). (line 3)");
    }
  }
  EXPECT_FALSE(DropPendingModals());
  SetDialogService(scripted);
}

// The same file again at the import dialog: the program's own box names the
// batch it became; Return keeps it out and leaves the dialog for another
// file, Y takes it as a new batch.
TEST_F(EscrowBatchFrameTest, AFileTakenBeforeIsNamedAndReturnKeepsItOut) {
  // The first import makes batch 1 while the scripted service is still in place; the question
  // below refers back to it.
  ASSERT_TRUE(ImportThroughDialog("mortgage_escrow.txt", 0));
  TQtDialogService boxes;
  IDialogService* scripted = SetDialogService(&boxes);
  const struct {
    Qt::Key key;
    bool imported;
  } cases[] = {{Qt::Key_Return, false}, {Qt::Key_Y, true}};
  // Return goes first and must leave the count at 1, so the second round still starts from batch 1
  // alone; Y then raises the count to 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(QTest::keyToAscii(c.key));
    std::string asked;
    OnNextModalOf<QMessageBox>([&](QMessageBox* box) {
      asked = box->text().toStdString();
      QTest::keyClick(box, c.key);
    });
    EXPECT_EQ(ImportThroughDialog("mortgage_escrow.txt", 0), c.imported);
    EXPECT_NE(asked.find("batch 1, imported 02/10/2025"), std::string::npos) << asked;
    EXPECT_EQ(Lookup("select count(*) from QV_EPAYMENTBATCH"), c.imported ? "2" : "1");
  }
  EXPECT_FALSE(DropPendingModals());
  SetDialogService(scripted);
}

// The file brings two payment rows. No leaves both in place; Yes removes them together with the
// batch row, and the list is empty afterwards without another LoadBatch from here.
TEST_F(EscrowBatchFrameTest, DeletingABatchRemovesItsRowsOnlyWhenConfirmed) {
  ASSERT_TRUE(ImportThroughDialog("mortgage_escrow.txt", 0));
  Frame.LoadBatch();
  Dialogs.QueueMessageAnswer(mrNo);
  Frame.btnDeleteClick();
  EXPECT_EQ(Lookup("select count(*) from EPAYMENTS"), "2");
  Dialogs.QueueMessageAnswer(mrYes);
  Frame.btnDeleteClick();
  EXPECT_EQ(LastMessage(), "WARNING, Deleting Records CANNOT be undone.  Are you sure you want to continue?");
  EXPECT_EQ(Lookup("select count(*) from EPAYMENTS"), "0");
  EXPECT_EQ(Lookup("select count(*) from QV_EPAYMENTBATCH"), "0");
  EXPECT_EQ(Frame.lvBatches->topLevelItemCount(), 0);
}

}  // namespace
