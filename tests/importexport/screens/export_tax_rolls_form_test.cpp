/*
 * Drives the tax roll export form through its own controls against a test database and checks the
 * lists, labels and files it leaves. Each test shows a form, picks the period, includes the units,
 * sets a folder and triggers Next. The fixture stands in for the user: questions are answered from
 * a queue, and exceptions raised during a click are kept as texts. Answers must be queued before
 * the click that asks for them, and the error texts cleared before another attempt in the same
 * test.
 */
#include "importexport/screens/export_tax_rolls_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QtTest/QTest>
#include <filesystem>

#include "data/storage/storage.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "framework/screens/exception_handlers.h"
#include "ground/dbtesting/temp_folder.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/importexport/rules/gl_export_fixture.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "ui/controls/key_value_combo.h"

namespace {

std::vector<std::string> Lines(const QListWidget* list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
  return lines;
}

// The worked example's bills in units 010 and 020, both with W24 control rows.
class ExportTaxRollsFormTest : public TaxRulesDatabaseTest {
 protected:
  // The base class goes first because it provides the database the rows go into. Moving bill 2 to
  // unit 020 gives the second unit something to export, and the TAXUNITS names are what the form's
  // lists show after the unit number.
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    AddWorkedExample(Db(), 2);
    Commit("update TAXBILLS set TAXUNIT = '020' where TAXBILLID = 2");
    Commit("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('010', 'ALDEN TOWNSHIP')");
    Commit("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('020', 'BIRCH TOWNSHIP')");
    Commit(SecondUnitControlRowSql());
    FPreviousDialogs = SetDialogService(&Dialogs);
    FPreviousHandler =
        SetApplicationExceptionHandler([this](const std::exception& error) { Errors.push_back(error.what()); });
  }
  // Undoes the setup in reverse. The handler writes to this fixture's Errors and the service is
  // its member, so neither may stay installed once the fixture is gone.
  void TearDown() override {
    SetApplicationExceptionHandler(FPreviousHandler);
    SetDialogService(FPreviousDialogs);
    TaxRulesDatabaseTest::TearDown();
  }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const TMessageDialogRequest& request : Dialogs.Messages()) texts.push_back(request.Message);
    return texts;
  }

  TScriptedDialogService Dialogs;
  std::vector<std::string> Errors;
  db::testing::TempFolder Folder;

 private:
  IDialogService* FPreviousDialogs = nullptr;
  TQorExceptionHandler FPreviousHandler;
};

TEST_F(ExportTaxRollsFormTest, TheIncludedUnitsGoToOnePackedRollListedOnTheResultsPage) {
  TJXExportTaxRollsForm form;
  ShowActive(&form);
  form.cbTaxPeriod->SetKeyValue("W24");
  // Units start out on the excluded side, so Next stays disabled until one is moved across.
  EXPECT_EQ(Lines(form.lbExclude), (std::vector<std::string>{"010 - ALDEN TOWNSHIP", "020 - BIRCH TOWNSHIP"}));
  EXPECT_EQ(form.cbExportType->currentText().toStdString(), "Electronic Tax Roll Format");
  EXPECT_FALSE(form.NextButton->isEnabled()) << "no unit included";
  form.btnIncludeAll->click();
  EXPECT_EQ(Lines(form.lbInclude).size(), 2u);
  EXPECT_TRUE(Lines(form.lbExclude).empty());

  form.edtFolder->setText(QString::fromStdString(Folder.Path() + "/rolls"));
  // The folder does not exist yet. Answering No stops the export with an error and leaves the form
  // ready for another try.
  Dialogs.QueueMessageAnswer(mrNo);
  RunHandlingErrors([&] { form.NextButton->click(); });
  EXPECT_EQ(Errors, std::vector<std::string>{"An existing folder in which you may create files must be selected "
                                             "in order to export tax rolls."});
  ASSERT_FALSE(Dialogs.Messages().empty());
  EXPECT_EQ(Dialogs.Messages().back().Message,
            "Extract folder does not exist. Would you like to create the folder (" + Folder.Path() + "/rolls/)?");
  SaveScreenshot(&form, "export_tax_rolls_setup");

  Errors.clear();
  // The queue is used in order: Yes creates the folder, Ok closes the completion message.
  Dialogs.QueueMessageAnswer(mrYes);
  Dialogs.QueueMessageAnswer(mrOk);
  RunHandlingErrors([&] { form.NextButton->click(); });
  // The streamed text is evaluated only when the assertion fails, so front() is not called on an
  // empty list.
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  ASSERT_EQ(form.PageControl->currentWidget(), form.tabResults);
  EXPECT_EQ(MessageTexts().back(), "The file export process has completed successfully.");
  const std::string archive = Folder.Path() + "/rolls/ROLL-W24.zip";
  // The archive path comes first, then the packed file indented by one space, then an empty line.
  // Both units share the one TAXROLL.W24.
  EXPECT_EQ(form.memResults->toPlainText().toStdString(), archive + "\n TAXROLL.W24\n\n");
  EXPECT_TRUE(std::filesystem::exists(archive));
  EXPECT_FALSE(form.CancelButton->isEnabled());
  EXPECT_EQ(form.lblFiles->text().toStdString() + "|" + form.lblRecords->text().toStdString() + "|" +
                form.lblUnits->text().toStdString(),
            "1 of 1|1 of 1|2 of 2");
  SaveScreenshot(&form, "export_tax_rolls_results");
}

// The box offers the electronic roll alone; the export step also knows the
// per-unit keys, here put in the box by the test.
TEST_F(ExportTaxRollsFormTest, ThePerUnitStandardStepWritesEachUnitsFilesInItsFolder) {
  TJXExportTaxRollsForm form;
  ShowActive(&form);
  form.cbExportType->AddItemValuePair("Standard", "STANDARD");
  form.cbExportType->SetKeyValue("STANDARD");
  form.cbTaxPeriod->SetKeyValue("W24");
  form.btnIncludeAll->click();
  form.rbFolders->setChecked(true);
  form.edtFolder->setText(QString::fromStdString(Folder.Path()));
  // The folder exists this time, so only the completion message needs an answer.
  Dialogs.QueueMessageAnswer(mrOk);
  RunHandlingErrors([&] { form.NextButton->click(); });
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  ASSERT_EQ(form.PageControl->currentWidget(), form.tabResults);
  // Three files per unit, then an empty line: for unit 010 the first path ends in
  // /W24/010/TSUMW24.010.
  std::string expected;
  for (const char* unit : {"010", "020"}) {
    for (const char* file : {"TSUM", "TDET", "LEGAL"})
      expected += Folder.Path() + "/W24/" + unit + "/" + file + "W24." + unit + "\n";
    expected += "\n";
  }
  EXPECT_EQ(form.memResults->toPlainText().toStdString(), expected);
  // Six paths are listed but the label ends at 3 of 3, so it counts the files of one unit, not of
  // the whole run.
  EXPECT_EQ(form.lblFiles->text().toStdString() + "|" + form.lblUnits->text().toStdString(), "3 of 3|2 of 2");
  SaveScreenshot(&form, "export_tax_rolls_standard_results");
  EXPECT_EQ(MessageTexts().back(), "The file export process has completed successfully.");
}

// An export type typed that names none, then Next: with the box left and
// Next clicked it is refused in words; with the focus still in the box and
// Next's Alt letter, the text chooses no type first. Either way nothing is
// exported, rather than the type chosen before.
TEST_F(ExportTaxRollsFormTest, ATypedExportTypeNamingNoneExportsNothing) {
  for (const bool left : {true, false}) {
    SCOPED_TRACE(left ? "the box left, Next clicked" : "Next's Alt letter from the box");
    // The fixture outlives both passes, and the first one leaves its refusal here.
    Errors.clear();
    TJXExportTaxRollsForm form;
    ShowActive(&form);
    form.cbTaxPeriod->SetKeyValue("W24");
    form.btnIncludeAll->click();
    form.edtFolder->setText(QString::fromStdString(Folder.Path()));
    form.cbExportType->setFocus();
    // Selecting everything makes the typed text replace the chosen type's name instead of adding
    // to it.
    form.cbExportType->lineEdit()->selectAll();
    QTest::keyClicks(form.cbExportType->lineEdit(), "Paper");
    form.cbExportType->hidePopup();
    QTest::qWait(1);
    QApplication::setActiveWindow(&form);  // the offscreen platform does not give it back after the list
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    if (left) {
      // Leaving the box keeps the typed text but drops the choice to -1, which Next then refuses.
      form.edtFolder->setFocus();
      EXPECT_EQ(form.cbExportType->Text(), "Paper");
      EXPECT_EQ(form.cbExportType->ItemIndex(), -1);
      RunHandlingErrors([&] { form.NextButton->click(); });
      EXPECT_EQ(Errors, std::vector<std::string>{"Please select a valid Export Type"});
    } else {
      // If the focus had already left, the box would have settled its text before the shortcut,
      // and this pass would only repeat the other.
      ASSERT_TRUE(form.cbExportType->hasFocus());
      RunHandlingErrors([&] {
        QTest::keyClick(form.cbExportType->lineEdit(), Qt::Key_N, Qt::AltModifier);
        QTest::qWait(250);  // the button's Alt letter clicks it once its press has shown
      });
      EXPECT_EQ(form.cbExportType->ItemIndex(), -1);
    }
    EXPECT_NE(form.PageControl->currentWidget(), form.tabResults);
    EXPECT_TRUE(std::filesystem::is_empty(Folder.Path()));
  }
}

}  // namespace
