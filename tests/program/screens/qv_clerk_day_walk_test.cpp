// A clerk's day in QV worked with keys and clicks at 1280 x 720: tax unit
// boxes that take a typed code, a refused e-payment file that names every
// faulty line at once, report dates typed over, filters and reports whole.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "cashiering/screens/epayment_import_tool_form.h"
#include "cashiering/screens/escrow_agent_form.h"
#include "cashiering/screens/escrow_batch_frame.h"
#include "cashiering/screens/escrow_post_tool_form.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "framework/screens/combo_routines.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "importexport/screens/create_settlement_form.h"
#include "importexport/screens/load_county_tax_rolls_form.h"
#include "qv_clerk_day_walk.h"
#include "qv_main_form_fixture.h"
#include "qv_report_printing_scope.h"
#include "reportframework/screens/app_report_selection_form.h"
#include "reports/screens/jx_delinquent_bills_filter_form.h"
#include "reports/screens/qv_epayments_filter_form.h"
#include "reports/screens/qv_report_receipt_frame.h"
#include "reports/screens/qv_tax_reports_setup_form.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/layout/layout_faults.h"
#include "support/reportframework/rules/pdf_print_capture.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/qor_panel.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/qt_dialog_service.h"

namespace clerk_day {

// The captions of the shown buttons on a band that cannot be read: their
// text's grey too close to the band's behind them.
std::vector<std::string> UnreadableBandCaptions(QWidget* window) {
  // findChildren searches the whole subtree, so a button on a band nested in another shown band is
  // measured against both and can be listed twice.
  std::vector<std::string> unreadable;
  for (TQorPanel* band : window->findChildren<TQorPanel*>()) {
    // Bands on a page that is not current count as not visible and are passed over, so a caller
    // has to bring each page to the front before asking.
    if (!band->isVisible() || !band->ShapeVisible()) continue;
    // One pixel near the top left corner stands for the whole band. This holds as long as the band
    // is evenly coloured and no child covers that corner.
    const int behind = qGray(band->grab().toImage().pixel(2, 2));
    for (QAbstractButton* button : band->findChildren<QAbstractButton*>()) {
      if (!button->isVisible() || button->text().isEmpty()) continue;
      // The palette is asked for the group matching the button's state, since a disabled caption
      // is drawn in its own, usually paler, colour.
      const QPalette::ColorGroup group = button->isEnabled() ? QPalette::Active : QPalette::Disabled;
      const int text = qGray(button->palette().color(group, QPalette::WindowText).rgb());
      // Greys run from 0 to 255. Text at 120 on a band at 150 differs by 30 and is listed; text at
      // 190 differs by exactly 40 and passes.
      if (std::abs(text - behind) < 40) unreadable.push_back(button->text().toStdString());
    }
  }
  return unreadable;
}

// The sample roll's units typed by their codes into the tax unit box of the
// load wizard and of the settlement dialog, as a clerk types them: each
// code chooses its unit on leaving the box, without a refusal.
TEST_F(QVClerkDayWalkTest, TheTaxUnitBoxesTakeATypedCode) {
  const std::string refusals[] = {
      "Please enter a valid tax unit/village code.",
      "This is not a valid tax unit record. Please enter a valid record from the drop down."};
  for (const char* code : {"010", "020"}) {
    SCOPED_TRACE(code);
    // Dialogs keeps its messages through both rounds, so the count at the start marks where this
    // round's messages begin.
    const size_t asked = Dialogs.Messages().size();
    // Filled inside the dialogs and compared after both have closed, so a wrong value cannot leave
    // a dialog open.
    std::string loadKey, loadHeading, settlementKey, settlementText;
    // The handler is set before the action is triggered, because the modal dialog holds up the
    // triggering call until it is closed.
    OnNextModalOf<TQVLoadCountyTaxRollsForm>([&](TQVLoadCountyTaxRollsForm* form) {
      // A failed ASSERT leaves only this lambda, not the test, and skips the reject below. The
      // watchdog of SetUp then closes the dialog once it has met it at two ticks running.
      ASSERT_TRUE(QTest::qWaitForWindowActive(form));
      form->cbTaxPeriodToCreate->setFocus();
      // With the old text selected, the first typed character replaces it instead of being added
      // to it.
      form->cbTaxPeriodToCreate->lineEdit()->selectAll();
      Type("W24");
      Press(Qt::Key_Tab);
      QApplication::processEvents();
      BackTo(form);
      // The arrow of the empty box opens its list and refuses nothing.
      TQORTestCustomComboBox* units = form->cbTaxunitVillage;
      // Six pixels from the right edge, at half height, is where the arrow of the box lies.
      QTest::mouseClick(units, Qt::LeftButton, {}, QPoint(units->width() - 6, units->height() / 2));
      EXPECT_TRUE(units->view()->isVisible());
      // Escape goes to the open list and closes it without a choice, so the box is still empty
      // when the code is typed.
      Press(Qt::Key_Escape);
      BackTo(form);
      // Type sends its keys to whichever widget has the focus, so the code would land elsewhere if
      // closing the list had moved it.
      EXPECT_EQ(Focused(), units);
      // The answer has to be queued before the Tab, as leaving the box is what brings up the
      // question. Unit 020 gets none, and an answer left unused fails the PendingAnswers check at
      // the end.
      if (std::string(code) == "010") Dialogs.QueueMessageAnswer(mrYes);  // its roll date is set: go on
      Type(code);
      Press(Qt::Key_Tab);
      QApplication::processEvents();
      BackTo(form);
      loadKey = KeyValueForComboBox(units);
      loadHeading = form->lbHeadingUnit->text().toStdString();
      if (std::string(code) == "020") SaveScreenshot(form, "clerk_day_load_unit_typed");
      form->reject();
    });
    Trigger("QVFileLoadCountyTaxRollsAction");
    ProcessEvents();

    // The same typing in the settlement dialog, whose list is not opened first: here the code
    // alone has to find the unit.
    OnNextModalOf<TQVCreateTaxSettlementForm>([&](TQVCreateTaxSettlementForm* form) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(form));
      form->cbTaxUnit->setFocus();
      form->cbTaxUnit->lineEdit()->selectAll();
      Type(code);
      Press(Qt::Key_Tab);
      BackTo(form);
      settlementKey = KeyValueForComboBox(form->cbTaxUnit);
      settlementText = form->cbTaxUnit->currentText().toStdString();
      if (std::string(code) == "020") SaveScreenshot(form, "clerk_day_settlement_unit_typed");
      form->reject();
    });
    Trigger("QVFileCreateTaxSettlementAction");
    ProcessEvents();

    std::vector<std::string> shown = MessageTexts(Dialogs);
    // Drops the messages of earlier rounds: with one message before this round, asked is 1 and the
    // first entry goes. The cast gives the iterator the signed offset it works with.
    shown.erase(shown.begin(), shown.begin() + static_cast<long>(asked));
    for (const std::string& refusal : refusals) EXPECT_FALSE(Holds(shown, refusal)) << refusal;
    EXPECT_EQ(loadKey, code);
    EXPECT_EQ(loadHeading, std::string("Tax Unit: ") + code);
    // The two boxes key their units differently: for code 010 the load wizard's key is 010, the
    // settlement dialog's N010.
    EXPECT_EQ(settlementKey, std::string("N") + code);
    // Only the first three characters are compared, the length of both codes; what the box shows
    // after the code is left open.
    EXPECT_EQ(settlementText.substr(0, 3), code);
  }
  EXPECT_EQ(Dialogs.PendingAnswers(), 0u);
  EXPECT_FALSE(DropPendingModals());
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// The lines of an agent's file in each layout.
std::string LockBoxLine(const std::string& parcel, const std::string& date, const std::string& cents) {
  // Parcel in columns 1 to 20, date in 21 to 30, both padded on the right, then the cents
  // right-aligned in 31 to 42: "10000" gets seven blanks before it. A value longer than its column
  // makes the unsigned subtraction wrap, and building the string throws.
  std::string line = parcel + std::string(20 - parcel.size(), ' ') + date + std::string(10 - date.size(), ' ');
  return line + std::string(12 - cents.size(), ' ') + cents;
}
// A line of 530 characters with the parcel at its start and the amount ending in column 220.
// "100.00" replaces the six blanks at offsets 214 to 219, so the length stays the same.
std::string MortgageLine(const std::string& parcel, const std::string& amount) {
  std::string line = parcel + std::string(530 - parcel.size(), ' ');
  return line.replace(220 - amount.size(), amount.size(), amount);
}

// Tax Bills' tool Post E-Payments, "New &Import" of a file of each layout
// with several faulty lines: one try names every faulty line with its reason,
// and nothing of the file is stored.
TEST_F(QVClerkDayWalkTest, ARefusedEPaymentFileNamesEveryFaultyLineAtOnce) {
  const struct {
    const char* agent;
    const char* file;
    std::string text;
    std::string refusal;
  } cases[] = {
      {"CSV", "bank.csv",
       "Parcel,Date,Amount\r\n12-345-1,02/12/2025,100.00\r\n12-345-2,02/12/2025,0.00\r\n"
       "12-345-1,02/30/2025,50.00\r\n12-345-27,02/12/2025,20.00\r\n99-999-9,02/12/2025,20.00\r\n",
       "The payment file \"bank.csv\" cannot be imported:\n"
       "The amount 0.00 is not above 0.00. (line 3)\n"
       "The payment date 02/30/2025 is not a valid date. (line 4)\n"
       "The parcel number 12-345-27 does not fit the parcel number format. (line 5)"},
      {"LBOX", "lockbox.txt",
       LockBoxLine("12-345-1", "02/12/2025", "10000") + "\r\n" + LockBoxLine("12-345-2", "02/12/2025", "000") + "\r\n" +
           LockBoxLine("12-345-1", "13/45/2025", "5000") + "\r\n",
       "The payment file \"lockbox.txt\" cannot be imported:\n"
       "The amount 000 is not above 0.00. (line 2)\nThe payment date 13/45/2025 is not a valid date. (line 3)"},
      {"MORT", "escrow.txt",
       MortgageLine("12-345-1", "100.00") + "\r\n" + MortgageLine("12-345-2", "10000") + "\r\n" +
           MortgageLine("12-345-1", "-5.00") + "\r\n",
       "The payment file \"escrow.txt\" cannot be imported:\n"
       "One of more lines in the import file for position 210-220 do not contain a decimal point.  Values in this "
       "position are required to be in the following format: ########.## (line 2)\n"
       "The amount -5.00 is not above 0.00. (line 3)"},
  };
  Main->lbTasks->setFocus();
  QTest::keyClick(Main->lbTasks, Qt::Key_F3);
  ProcessEvents();
  const int tool = IndexOfCaption(Main->RelatedItems().Tools, "Post E-Payments");
  ASSERT_GE(tool, 0);
  std::vector<std::string> shown;
  std::string boxShot;
  QSize boxSize;
  // All the files are tried in one opening of the tool, so each refusal must also leave the form
  // fit for the next import.
  OnNextModalOf<TQVPostEscrowToolForm>([&](TQVPostEscrowToolForm* post) {
    TQORTestCustomComboBox* periods = post->frameAgent->cbTaxPeriod;
    periods->setCurrentIndex(periods->findText(QStringLiteral("W24")));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.agent);
      const std::string path = Work.Path() + "/" + c.file;
      // The unnamed stream is closed at the end of this statement, so the file is complete before
      // the import reads it. Binary mode keeps the line ends exactly as written.
      std::ofstream(path, std::ios::binary) << c.text;
      SetComboKeyValue(post->frameAgent->cbEscrowAgent, c.agent);
      // The key is set from code, so the select handler is called by hand to let the form take up
      // the new agent.
      post->frameAgent->cbEscrowAgentSelect();
      const bool realBox = std::string(c.agent) == "CSV";
      // The CSV case runs with real message boxes so that the size of one can be measured; the
      // others use the scripted service. This object lives only for one pass of the loop, so the
      // scripted service has to be put back before the pass ends.
      TQtDialogService boxes;
      IDialogService* scripted = realBox ? SetDialogService(&boxes) : nullptr;
      if (realBox)
        OnNextModalOf<QMessageBox>([&](QMessageBox* box) {
          shown.push_back(box->text().toStdString());
          boxSize = box->size();
          boxShot = SaveScreenshot(box, "clerk_day_epayment_refused");
          box->accept();
        });
      else
        Dialogs.QueueMessageAnswer(mrOk);
      OnNextModalOf<TQVEPaymentImportToolForm>([&](TQVEPaymentImportToolForm* import) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(import));
        EXPECT_EQ(Focused(), import->edtFileName);
        Type(path);
        // The key click returns only after the refusal has been answered, so the check below sees
        // the import dialog as the refusal left it.
        Press(Qt::Key_Return);  // OK is the default button
        EXPECT_TRUE(import->isVisible()) << "a refused file leaves the dialog open for another try";
        import->reject();
      });
      post->frameBatch->btnNewImport->click();
      ProcessEvents();
      if (realBox)
        SetDialogService(scripted);
      else
        shown.push_back(Dialogs.Messages().empty() ? "" : Dialogs.Messages().back().Message);
    }
    post->reject();
  });
  Main->ToolClick(tool);
  ProcessEvents();
  // Checked before the loop because shown and cases are matched by position. It also fails if the
  // tool never opened and nothing was gathered.
  ASSERT_EQ(shown.size(), std::size(cases));
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], cases[i].refusal) << cases[i].agent;
  // Needed beside the size checks: a default QSize is -1 by -1 and would pass them even if no box
  // had appeared.
  EXPECT_FALSE(boxShot.empty());
  EXPECT_LE(boxSize.width(), 1280);
  EXPECT_LE(boxSize.height(), 720);
  // RDB$DATABASE has exactly one row in Firebird, so both counts come back as a single text, "0 0"
  // when both tables are empty.
  EXPECT_EQ(Column("select (select count(*) from QV_EPAYMENTBATCH) || ' ' || (select count(*) from EPAYMENTS) from "
                   "RDB$DATABASE")
                .front(),
            "0 0")
      << "nothing of a refused file is stored";
  EXPECT_FALSE(DropPendingModals());
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// Reports > Tax Receipts > Deposit Slip: the beginning date typed, the
// ending date filled from it on entry (by Tab or by a click) is typed over.
TEST_F(QVClerkDayWalkTest, TheReportFiltersEndingDateIsTypedOver) {
  const size_t asked = Dialogs.Messages().size();
  for (const bool byClick : {false, true}) {
    SCOPED_TRACE(byClick ? "by a click" : "by Tab");
    std::string filled, typed;
    PrintFromReportsMenuWith("Tax Receipts", "Deposit Slip", [&](QWidget* window) {
      // The callback receives a plain QWidget. If another window came up the cast gives null, and
      // the ASSERT names its class.
      auto* dialog = dynamic_cast<TJXDeliquentBillsFilterForm*>(window);
      ASSERT_NE(dialog, nullptr) << window->metaObject()->className();
      ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
      TQORCalendarEdit* end = dialog->framePrintBy->edtEndAcntDate;
      ASSERT_TRUE(TabTo("edtBeginAcntDate"));
      Type("12/15/2026");
      if (byClick)
        QTest::mouseClick(end, Qt::LeftButton, {}, QPoint(end->width() / 3, end->height() / 2));
      else
        Press(Qt::Key_Tab);
      // Runs the event loop briefly, so that work queued by the change of focus is done before the
      // date is read.
      QTest::qWait(1);
      EXPECT_EQ(Focused(), end);
      filled = end->text().toStdString();
      // Nothing is selected here on purpose: the typed date must replace the filled one by itself,
      // as it would for a clerk.
      Type("12/16/2026");
      // Leaving the box first means the text read next is what remains after any handling on exit.
      Press(Qt::Key_Tab);
      typed = end->text().toStdString();
      dialog->reject();
    });
    EXPECT_EQ(filled, "12/15/2026");
    EXPECT_EQ(typed, "12/16/2026");
  }
  EXPECT_EQ(Dialogs.Messages().size(), asked) << Dialogs.Messages().back().Message;
}

// Reports > Tax Bills > Tax Summary before a period is chosen: every page of
// the filter whole at 1280 x 720, its disabled bands readable.
TEST_F(QVClerkDayWalkTest, TheTaxSummaryFilterIsReadableBeforeAPeriodIsSet) {
  PrintFromReportsMenuWith("Tax Bills", "Tax Summary", [&](QWidget* window) {
    auto* dialog = dynamic_cast<TQVTaxReportsSetupForm*>(window);
    ASSERT_NE(dialog, nullptr) << window->metaObject()->className();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    dialog->cbTaxPeriod->SetText("");
    // Called by hand after the period is blanked, so that the controls take the state belonging to
    // an empty period.
    dialog->UpdateUI();
    QTabWidget* pages = dialog->FilterPageControl;
    for (int page = 0; page < pages->count(); ++page) {
      if (!pages->isTabVisible(page)) continue;
      // The page must be current and its events processed first, since the picture and the band
      // check see only what is shown.
      pages->setCurrentIndex(page);
      QApplication::processEvents();
      // The tab's text becomes part of a file name: "&Sort Order" would give "Sort_Order".
      const std::string name = pages->tabText(page).remove('&').replace(' ', '_').toStdString();
      SaveScreenshot(dialog, "clerk_day_tax_summary_" + name);
      // Gathers all faults of a page into one text, so a single failure lists them together and
      // the loop still goes on to the next page.
      std::string listed;
      for (const std::string& fault : LayoutFaults(dialog)) listed += "\n  " + fault;
      for (const std::string& caption : UnreadableBandCaptions(dialog)) listed += "\n  unreadable: " + caption;
      EXPECT_TRUE(listed.empty()) << name << ":" << listed;
    }
    dialog->reject();
  });
}

// Reports > Tax Collections > E-Payment Batch of a batch imported and
// loaded through Post E-Payments: each payment's comment printed whole, the
// column headings apart.
TEST_F(QVClerkDayWalkTest, TheEPaymentBatchPrintsItsCommentsWholeAndItsHeadingsApart) {
  const std::string file = Work.Path() + "/bank.csv";
  std::ofstream(file, std::ios::binary) << "Parcel,Date,Amount\r\n12-345-1,02/12/2025,1500.00\r\n"
                                        << "12-345-2,02/11/2025,100.00\r\n99-999-9,02/12/2025,20.00\r\n";
  Main->lbTasks->setFocus();
  QTest::keyClick(Main->lbTasks, Qt::Key_F3);
  ProcessEvents();
  OnNextModalOf<TQVPostEscrowToolForm>([&](TQVPostEscrowToolForm* post) {
    // Imported, the batch is loaded into the pay list: its comments are written.
    ImportCsvBatch(*post, file);
    // Pages count from 0, so index 1 means the wizard has moved on to its second page.
    EXPECT_EQ(post->pcWizard->currentIndex(), 1);
    post->reject();
  });
  Main->ToolClick(IndexOfCaption(Main->RelatedItems().Tools, "Post E-Payments"));
  ProcessEvents();
  // The comments are read back from the table, so the test does not depend on their wording. The
  // comparison with '' leaves out null and blank ones, and the ASSERT below keeps the final loop
  // from passing with nothing to check.
  const std::vector<std::string> comments =
      Column("select trim(COMMENT_PAYMENT) from EPAYMENTS where COMMENT_PAYMENT > '' order by RECORDID");
  ASSERT_FALSE(comments.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());

  // Both objects must exist before the report is started and stay alive until the printed file has
  // been examined.
  const TQvReportPrintingForTest printing;
  const TPdfPrintCapture capture(Work.Path());
  OnNextModalOf<TQVReportSelectionForm>([&](TQVReportSelectionForm* selection) {
    // The recursive flag is needed to find a report that sits below a group in the tree.
    const auto found =
        selection->tvReports->findItems(QStringLiteral("E-Payment Batch"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    selection->tvReports->setCurrentItem(found.front());
    OnNextModalOf<TQVEPaymentsReportFilterForm>([](TQVEPaymentsReportFilterForm* filter) {
      filter->cbTaxPeriod->SetText("W24");
      SetComboKeyValue(filter->cbEscrowAgent, "CSV");
      filter->edtBatchNumber->setText(QStringLiteral("1"));
      // Brings the controls in line with the values set from code; click() does nothing on a
      // button that is still disabled.
      filter->EnableControls();
      filter->btnOK->click();
    });
    selection->btnOK->click();
  });
  ReportsEntry("Tax Collections")->trigger();
  ProcessEvents();
  ASSERT_EQ(capture.Files.size(), 1u) << (HandledErrors.empty() ? "" : HandledErrors.front());
  const std::string pdf = capture.Files.front();
  KeepFirstPagePicture(pdf, "clerk_day_epayment_batch");
  // Only page 1 at 110 dpi; -singlefile leaves the page number out of the picture's name. The
  // quotes keep a path with blanks in one piece.
  const std::string picture =
      "pdftoppm -png -r 110 -f 1 -l 1 -singlefile '" + pdf + "' screenshots/clerk_day_batch_110";
  EXPECT_EQ(std::system(picture.c_str()), 0);
  const std::string page = PdfPages(pdf).at(0);
  // Two or more blanks between headings count as apart; "Tax Paid Import" with a single blank
  // fails.
  EXPECT_TRUE(std::regex_search(page, std::regex("Tax Paid {2,}Import {2,}Payment"))) << page;
  // Each comment's words in order, wrapped or not.
  const auto words = [](const std::string& text) { return std::regex_replace(text, std::regex("\\s+"), " "); };
  // Both sides have each run of white space reduced to one blank, so a comment broken over two
  // lines still matches its stored text, while a cut-off one does not.
  for (const std::string& comment : comments)
    EXPECT_NE(words(page).find(words(comment)), std::string::npos) << comment << "\n" << page;
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

}  // namespace clerk_day
