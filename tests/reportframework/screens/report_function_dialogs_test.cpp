// The dialogs of the report-language functions: the report options in their
// six layouts, the starting label and the letter beside a template.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <filesystem>
#include <fstream>
#include <functional>

#include "reportframework/screens/report_function_windows.h"
#include "reportframework/screens/report_letter_form.h"
#include "reportframework/screens/report_options_form.h"
#include "reportframework/screens/starting_label_form.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reportframework/rules/report_function_run.h"
#include "support/reportframework/rules/template_fixture.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Adds two things to the scripted dialogs base: modal handlers left unused are dropped when a test
// ends, and the message texts can be read as plain strings.
class ReportFunctionDialogsTest : public ScriptedDialogsTest {
 protected:
  // The pending handlers go first, while the base fixture still stands. A handler given to
  // OnNextModal captures locals of its test by reference, so one that met no dialog must not run
  // after that test.
  void TearDown() override {
    DropPendingModals();
    ScriptedDialogsTest::TearDown();
  }
  // Copies the texts in the order the messages were shown. The list grows through a test and is
  // not cleared by reading, so a loop has to look at back() for its latest message.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const TMessageDialogRequest& request : Dialogs.Messages()) texts.push_back(request.Message);
    return texts;
  }
};

// One set of values serves the six layouts, and each layout reads the fields it has a control for.
// Category and SeqNbr stay at their defaults to show what the form makes of an unset value.
TEST_F(ReportFunctionDialogsTest, TheOptionsDialogInItsSixLayouts) {
  TReportOptionsValues given;
  given.Notation = "Second notice";
  given.Flag = true;
  given.Choice1 = false;
  given.Choice2 = false;
  struct Case {
    TReportOptionsLayout layout;
    const char* screenshot;
    const char* option;  // the check box's or the radio buttons' captions, or the created label's
  } cases[] = {
      {TReportOptionsLayout::Barcode, "report_options_barcode", "Print Barcode"},
      {TReportOptionsLayout::LegalDescription, "report_options_legal", "Print Legal Description"},
      {TReportOptionsLayout::DetailOrSummary, "report_options_detail_summary", "Detail/Summary"},
      {TReportOptionsLayout::DateOrMonth, "report_options_date_month", "By Date/By Month"},
      {TReportOptionsLayout::NameCategory, "report_options_category", "Name Category to Print:"},
      {TReportOptionsLayout::SequenceNumber, "report_options_sequence", "Sequence Number:"},
  };
  // A new form for each layout, as SetLayout decides which controls are shown or created. It runs
  // before the form is shown, so that size and focus are those of the finished layout.
  for (const Case& c : cases) {
    TVNSReportOptionsForm form;
    form.SetLayout(c.layout, given);
    ShowActive(&form);
    EXPECT_EQ(form.windowTitle().toStdString(), "Report Options");
    EXPECT_EQ(form.height(), 113);
    EXPECT_GE(form.width(), 352);
    // The width may grow beyond 352 with the fonts; the notation label must end inside the form in
    // any case.
    EXPECT_GE(form.width(), form.lblNotation->geometry().right());
    EXPECT_EQ(form.edtNotation->text().toStdString(), "Second notice");
    EXPECT_EQ(QApplication::focusWidget(), form.edtNotation);
    // The caption is gathered from whichever control the layout uses. lblOption is tested by its
    // pointer, not its visibility, as it exists only where a layout creates it; a label made in
    // the barcode layout would replace the check box's text and fail the comparison.
    std::string option;
    if (form.ckbPrintBarcode->isVisible()) option = form.ckbPrintBarcode->text().toStdString();
    if (form.rbDetail->isVisible())
      option = form.rbDetail->text().toStdString() + "/" + form.rbSummary->text().toStdString();
    if (form.lblOption) option = form.lblOption->text().toStdString();
    EXPECT_EQ(option, c.option);
    EXPECT_EQ(form.findChild<QPushButton*>("btnCancel"), nullptr);
    SaveScreenshot(&form, c.screenshot);

    // Nothing was typed or clicked, so these answers show what SetLayout made of the given values,
    // defaults included.
    const TReportOptionsValues back = form.Values();
    switch (c.layout) {
      case TReportOptionsLayout::Barcode:
      case TReportOptionsLayout::LegalDescription:
        EXPECT_TRUE(back.Flag);
        break;
      case TReportOptionsLayout::DetailOrSummary:
      case TReportOptionsLayout::DateOrMonth:
        EXPECT_TRUE(back.Choice1);  // both given false: the first is taken
        EXPECT_FALSE(back.Choice2);
        break;
      case TReportOptionsLayout::NameCategory:
        EXPECT_EQ(form.cmbCategory->currentText().toStdString(), "Owner Name");  // an empty key
        EXPECT_EQ(back.Category, "OWNER");
        break;
      case TReportOptionsLayout::SequenceNumber:
        EXPECT_EQ(back.SeqNbr, 1);  // 0 shows as 1
        break;
    }
  }
}

// Each entry point opens its layout with the values given and writes back
// what the dialog closes with.
TEST_F(ReportFunctionDialogsTest, EachEntryPointOpensItsLayoutAndGivesBackTheAnswers) {
  // One row per entry point: show calls it with the notation and the variables it writes back,
  // answer plays the user in the open dialog, and layout is what the dialog must report.
  struct Case {
    TReportOptionsLayout layout;
    std::function<void(std::string&)> show;
    std::function<void(TVNSReportOptionsForm&)> answer;
  };
  // The show functions capture these by reference, so the entry points write straight into them
  // and the checks after the call read the answers here.
  bool flag = false, first = false, second = true;
  std::string category = "TBILL";
  int32_t sequence = 42;
  const auto check = [](TVNSReportOptionsForm& form) { form.ckbPrintBarcode->setChecked(true); };
  // The second choice was given as true, so it must be checked at the start. Checking rbDetail
  // then turns the pair round, from false/true to true/false.
  const auto second_ = [](TVNSReportOptionsForm& form) {
    EXPECT_TRUE(form.rbSummary->isChecked());
    form.rbDetail->setChecked(true);
  };
  // Four rows call the overloaded ShowReportOptionsForm, which is picked by the arguments: one
  // bool for the barcode, two for detail or summary, a string for the category, an integer for the
  // sequence number. Legal description and date or month take the same arguments as another row
  // and so have names of their own.
  const Case cases[] = {
      {TReportOptionsLayout::Barcode, [&](std::string& n) { ShowReportOptionsForm(n, flag); }, check},
      {TReportOptionsLayout::LegalDescription, [&](std::string& n) { ShowReportOptionsWithLegalForm(n, flag); }, check},
      {TReportOptionsLayout::DetailOrSummary, [&](std::string& n) { ShowReportOptionsForm(n, first, second); },
       second_},
      {TReportOptionsLayout::DateOrMonth, [&](std::string& n) { ShowReportByDateOptionsForm(n, first, second); },
       second_},
      {TReportOptionsLayout::NameCategory, [&](std::string& n) { ShowReportOptionsForm(n, category); },
       [](TVNSReportOptionsForm& form) {
         EXPECT_EQ(form.cmbCategory->currentText().toStdString(), "Tax Bill Name");
         // Index 2 is the entry whose key is ADDR, which must replace the given TBILL.
         form.cmbCategory->setCurrentIndex(2);
       }},
      {TReportOptionsLayout::SequenceNumber, [&](std::string& n) { ShowReportOptionsForm(n, sequence); },
       [](TVNSReportOptionsForm& form) {
         EXPECT_EQ(form.edtSeqNbr->IntegerValue(), 42);
         form.edtSeqNbr->SetIntegerValue(7);
       }},
  };
  for (const Case& c : cases) {
    // Two rows share the flag and two share the choices, so an answer from the row before would
    // let the next one pass unearned. Category and sequence serve one row each and need no reset.
    flag = false;
    first = false;
    second = true;
    std::string notation = "Given";
    // Set before the dialog opens, because the entry point returns only after it closes. An ASSERT
    // in here leaves the handler, not the test.
    OnNextModal([&](QWidget* dialog) {
      auto* form = dynamic_cast<TVNSReportOptionsForm*>(dialog);
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->Layout(), c.layout);
      EXPECT_EQ(form->edtNotation->text().toStdString(), "Given");
      form->edtNotation->setText("Taken");
      c.answer(*form);
      form->btnOK->click();
    });
    c.show(notation);
    EXPECT_EQ(notation, "Taken");
    switch (c.layout) {
      case TReportOptionsLayout::Barcode:
      case TReportOptionsLayout::LegalDescription:
        EXPECT_TRUE(flag);
        break;
      case TReportOptionsLayout::DetailOrSummary:
      case TReportOptionsLayout::DateOrMonth:
        EXPECT_TRUE(first);
        EXPECT_FALSE(second);
        break;
      case TReportOptionsLayout::NameCategory:
        EXPECT_EQ(category, "ADDR");
        break;
      case TReportOptionsLayout::SequenceNumber:
        EXPECT_EQ(sequence, 7);
        break;
    }
  }
}

TEST_F(ReportFunctionDialogsTest, TheNameCategoryTakesOnlyItsEntries) {
  TReportOptionsValues given;
  given.Category = "TBILL";
  TVNSReportOptionsForm form;
  form.SetLayout(TReportOptionsLayout::NameCategory, given);
  ShowActive(&form);
  EXPECT_EQ(form.cmbCategory->currentText().toStdString(), "Tax Bill Name");
  // Second in the tab order.
  QTest::keyClick(form.edtNotation, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), form.cmbCategory);

  // No entry has this text. Leaving the combo raises the message, so its answer is queued before
  // the Tab key is sent.
  form.cmbCategory->setEditText("Somebody");
  Dialogs.QueueMessageAnswer(mrOk);
  QTest::keyClick(form.cmbCategory, Qt::Key_Tab);
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"This is not a valid record. Please enter a valid record from the drop down."});
  // The refused text gives way to the first entry, not to the earlier "Tax Bill Name", and the
  // focus stays in the combo although Tab was pressed.
  EXPECT_EQ(form.cmbCategory->currentText().toStdString(), "Owner Name");
  EXPECT_EQ(QApplication::focusWidget(), form.cmbCategory);

  form.cmbCategory->setCurrentIndex(form.cmbCategory->findText("Property Address"));
  QTest::keyClick(&form, Qt::Key_Return);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Values().Category, "ADDR");

  // A stored key that matches no entry is handled like an empty one: the first entry is shown, and
  // no message is expected since the user typed nothing.
  TReportOptionsValues unknown;
  unknown.Category = "XYZ";
  TVNSReportOptionsForm other;
  other.SetLayout(TReportOptionsLayout::NameCategory, unknown);
  EXPECT_EQ(other.cmbCategory->currentText().toStdString(), "Owner Name");
}

TEST_F(ReportFunctionDialogsTest, TheSequenceNumberIsAWholeNumber) {
  TReportOptionsValues given;
  given.SeqNbr = 42;
  TVNSReportOptionsForm form;
  form.SetLayout(TReportOptionsLayout::SequenceNumber, given);
  ShowActive(&form);
  EXPECT_EQ(form.edtSeqNbr->text().toStdString(), "42");
  form.edtNotation->setText("Batch");
  form.close();  // no Cancel: closing keeps what stands
  // The form is a local of the test, so its controls can still be read after it has closed.
  EXPECT_EQ(form.Values().SeqNbr, 42);
  EXPECT_EQ(form.Values().Notation, "Batch");
}

// The sheet has 10 rows and 3 columns, and both limits count as valid positions.
TEST_F(ReportFunctionDialogsTest, TheStartingLabelStaysInTheSheet) {
  TQorStartingLabelForm form(10, 3);
  ShowActive(&form);
  EXPECT_EQ(form.windowTitle().toStdString(), "Starting Label");
  EXPECT_EQ(QApplication::focusWidget(), form.edtRowNbr);
  SaveScreenshot(&form, "starting_label");

  // A number out of range is moved to the nearest valid one after the message: 99 becomes row 10,
  // 4 becomes column 3, and 0 or -2 becomes 1.
  struct Case {
    QLineEdit* edit;
    const char* typed;
    const char* message;
    const char* after;
  } cases[] = {
      {form.edtRowNbr, "0", "Row Number may not be less than one", "1"},
      {form.edtRowNbr, "99", "Row Number may not be greater than 10", "10"},
      {form.edtColumnNbr, "4", "Column Number may not be greater than 3", "3"},
      {form.edtColumnNbr, "-2", "Column Number may not be less than one", "1"},
  };
  // Each pass leaves its edit with a valid number, so the next pass has one wrong edit and one
  // message to answer. The column cases, for example, run with the row already back at 10.
  for (const Case& c : cases) {
    c.edit->setFocus();
    c.edit->setText(c.typed);
    Dialogs.QueueMessageAnswer(mrOk);
    form.btnOK->click();  // leaving the edit checks it; the dialog stays open
    EXPECT_EQ(Messages().back(), c.message) << c.typed;
    EXPECT_EQ(c.edit->text().toStdString(), c.after) << c.typed;
    EXPECT_TRUE(form.isVisible()) << c.typed;
  }
  // With both numbers in range no answer is queued: OK has to accept at once, without a message.
  form.edtRowNbr->setText("4");
  form.edtColumnNbr->setText("2");
  form.btnOK->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Row(), 4);
  EXPECT_EQ(form.Column(), 2);
}

// Printing the expression runs the function, which opens the letter dialog and gives the letter's
// path as LetterName once the dialog is closed.
TEST_F(ReportFunctionDialogsTest, GetReportLetterEditsTheLetterBesideTheTemplate) {
  TTestProgramFolder folder;
  const std::string templateFile = folder.Write("reports/Delinquent.rtm", "object Delinquent: Report\nend\n");
  // The letter takes the template's path with .rtf in place of .rtm. The file does not exist yet,
  // so the first opening must show an empty text.
  const std::string letter = folder.Root() + "reports/Delinquent.rtf";
  TReportFunctionRun run;
  InstallReportFunctions();
  // The mark tells an empty letter from a dialog that never opened: without the handler it would
  // stay "?" and fail the comparison with the empty text.
  std::string shownEmpty = "?";
  OnNextModal([&](QWidget* dialog) {
    auto* form = static_cast<TQorReportLetterForm*>(dialog);
    EXPECT_EQ(form->windowTitle().toStdString(), "Text for Letter");
    shownEmpty = form->RichEdit1->toPlainText().toStdString();
    ShowActive(form);  // the focus shows in the active window only
    EXPECT_EQ(QApplication::focusWidget(), form->RichEdit1);
    QTest::keyClicks(form->RichEdit1, "Dear owner,");
    // Select all, then bold: the whole line becomes one bold run, which the saved file must hold
    // as a single group.
    QTest::keyClick(form->RichEdit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->RichEdit1, Qt::Key_B, Qt::ControlModifier);
    SaveScreenshot(form, "report_letter");
    form->close();  // saved however it closes
  });
  EXPECT_EQ(run.Print("GetReportLetter(\"" + templateFile + "\").LetterName"), letter);
  EXPECT_EQ(shownEmpty, "");
  const std::string saved = folder.Read(letter);
  // Searching backwards from position 0 can match at the very start only, so this tests the
  // beginning of the file.
  EXPECT_EQ(saved.rfind("{\\rtf1", 0), 0u) << saved;
  EXPECT_NE(saved.find("{\\b Dear owner,}"), std::string::npos) << saved;

  // Opened again, the letter is there with the caret at its end.
  OnNextModal([&](QWidget* dialog) {
    auto* form = static_cast<TQorReportLetterForm*>(dialog);
    EXPECT_EQ(form->RichEdit1->toPlainText().toStdString(), "Dear owner,");
    EXPECT_TRUE(form->RichEdit1->textCursor().atEnd());
    form->btnOK->click();
  });
  run.Print("GetReportLetter(\"" + templateFile + "\").LetterName");
}

// A letter an earlier program kept beside its template, in RTF, is found and
// shown as the text it holds.
TEST_F(ReportFunctionDialogsTest, AnRtfLetterKeptBesideTheTemplateIsFoundAndShown) {
  TTestProgramFolder folder;
  const std::string templateFile = folder.Write("reports/Notice.rtm", "object Notice: Report\nend\n");
  // The sample mixes what must be shown with what must not. The font table and the generator group
  // give no text; \'96 becomes an en dash, \'e9 an e with acute accent, and \{ and \} plain
  // braces. The last \par ends the second paragraph and adds no empty line.
  folder.Write("reports/Notice.rtf",
               "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\*\\generator Writer;}\n"
               "\\pard\\qc{\\b Final Notice}\\par\n\\pard Pay by March 1 \\'96 caf\\'e9 \\{ok\\}\\par\n}");
  TReportFunctionRun run;
  InstallReportFunctions();
  OnNextModal([&](QWidget* dialog) {
    auto* form = static_cast<TQorReportLetterForm*>(dialog);
    EXPECT_EQ(form->RichEdit1->toPlainText(), QString::fromUtf8("Final Notice\nPay by March 1 \u2013 caf\u00e9 {ok}"));
    QTextCursor cursor(form->RichEdit1->document());
    // charFormat() describes the character before the cursor, so one step forward reads the format
    // of the first letter.
    cursor.movePosition(QTextCursor::NextCharacter);
    EXPECT_TRUE(cursor.charFormat().fontWeight() >= QFont::Bold) << "bold as written";
    EXPECT_EQ(form->RichEdit1->document()->begin().blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    form->btnOK->click();
  });
  EXPECT_EQ(run.Print("GetReportLetter(\"" + templateFile + "\").LetterName"), folder.Root() + "reports/Notice.rtf");
  // OK writes the letter again, so this checks the round trip: centring, bold, the accented letter
  // and the braces must come out as RTF once more.
  const std::string saved = folder.Read(folder.Root() + "reports/Notice.rtf");
  EXPECT_NE(saved.find("\\qc {\\b Final Notice}"), std::string::npos) << "kept as RTF: " << saved;
  EXPECT_NE(saved.find("caf\\'e9 \\{ok\\}"), std::string::npos) << saved;
}

}  // namespace
