/*
 * Drives the import wizard through its own controls, from file type and positions on the setup
 * page to the trial's findings and the final import. The fixture fills a test database, provides a
 * delivery folder, and replaces the dialog service and the exception handler, so answers are
 * queued beforehand and errors are collected in a list. Tests deliver a file, choose it, click
 * Next to stage and check its lines, and click Finish to write the links. Results are read from
 * the findings list, the recorded messages and the database tables.
 */
#include "importexport/screens/tifa_import_form.h"
#include "ui/controls/currency_edits.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "data/storage/storage.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "framework/screens/exception_handlers.h"
#include "ground/dbtesting/temp_folder.h"
#include "importexport/rules/tifas/import_tifas.h"
#include "importexport/screens/zip_extract_frame.h"
#include "platform/report/table.h"
#include "reportframework/rules/form_prints.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/entry_refusal.h"

namespace {

std::string Text(const QLineEdit* edit) {
  return edit->text().toStdString();
}

// Installed while alive: each table run is recorded as its template's name
// and its records' parcel, type, errors of read and description.
class TRecordingTifaPrints : public IFormPrints {
 public:
  TRecordingTifaPrints() : FPrevious(SetFormPrints(this)) {}
  ~TRecordingTifaPrints() override { SetFormPrints(FPrevious); }
  void PrintReceiptFormForIDs(const std::string&, int) override {}
  void ViewTaxBillSingleRecordReport(const std::string&, const std::string&) override {}
  void PrintParcelFormForParcelNbr(const std::string&) override {}
  void PrintReceiptAppReport(const std::string&, const std::string&, const std::string&, bool, int) override {}
  void EditViewExistingReport(const std::string&, const std::string&, const TStringList&, const TStringList&, bool,
                              bool) override {}
  void RunReportOverTables(const std::string& templatePath, const std::string& mode,
                           const std::vector<TReportTableData>& tables) override {
    // The folder is cut off the template path, so the expected text does not depend on where the
    // templates are installed.
    Runs.push_back(std::filesystem::path(templatePath).filename().string() + " " + mode);
    for (const TReportTableData& table : tables)
      for (size_t r = 0; r < table.Data->size(); ++r)
        Runs.push_back(table.Pipeline + ": " + table.Data->value(r, "ParcelNbr").AsText() + "|" +
                       table.Data->value(r, "ImportType").AsText() + "|" +
                       std::to_string(table.Data->value(r, "NbrErrors").AsInteger()) + "/" +
                       std::to_string(table.Data->value(r, "NbrRead").AsInteger()) + "|" +
                       table.Data->value(r, "Description").AsText());
  }
  std::vector<std::string> Runs;

 private:
  IFormPrints* FPrevious;
};

// Parcels 12-345-1 and 12-345-2 of unit 010, two TIFA codes and two
// districts (SW1 may use a multiplier, LT1 not); a delivery folder.
class TifaImportFormTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    // The insert into PARCELS below selects from TAXBILLS and makes one parcel for each bill, so
    // the example bills must be in place first.
    AddWorkedExample(Db(), 2);
    Commit("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('010', 'ALDEN TOWNSHIP')");
    Commit(
        "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS, "
        "TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE, "
        "OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED, "
        "UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) select PARCELNBR, '01', '02N', '03W', "
        "'', '201', '201', TAXUNIT, '', '', '', '', '2000-01-01', '', '2000-01-01', OWNERSORTNAME, 'MAIN ST', 1, "
        "'2000-01-01', 0, '2000-01-01', TAXBILLID, '', '2000-01-01', '', '', '2000-01-01' from TAXBILLS");
    Commit("insert into TIFAS (TIFACODE, DESCRIPTION) values ('TIF1', 'Downtown')");
    Commit("insert into TIFAS (TIFACODE, DESCRIPTION) values ('DDA1', 'Main Street')");
    Commit("insert into DISTRICTCODES (DISTRICTCODE, DESCRIPTION, CANUSEMULTIPLIERYN) values ('SW1', 'Sewer', 'Y')");
    Commit("insert into DISTRICTCODES (DISTRICTCODE, DESCRIPTION, CANUSEMULTIPLIERYN) values ('LT1', 'Lights', 'N')");
    std::filesystem::create_directories(Folder.Path() + "/files");
    std::filesystem::create_directories(Folder.Path() + "/extract");
    // Message boxes and name questions are now answered from a queue and recorded. A test queues
    // its answer before the click, because the question is asked while the click is being handled.
    FPreviousDialogs = SetDialogService(&Dialogs);
    // The handler captures this fixture, so it must be taken out again before the fixture is
    // destroyed. Tests look at Errors after a click, because an exception handled here does not by
    // itself fail a test.
    FPreviousHandler =
        SetApplicationExceptionHandler([this](const std::exception& error) { Errors.push_back(error.what()); });
  }
  void TearDown() override {
    // Handler and dialogs go back before the base class tears down, the reverse of the order in
    // SetUp.
    SetApplicationExceptionHandler(FPreviousHandler);
    SetDialogService(FPreviousDialogs);
    TaxRulesDatabaseTest::TearDown();
  }
  void Deliver(const std::string& name, const std::vector<std::string>& lines) {
    // Binary mode writes the "\r\n" below unchanged on each platform. Opening also empties a file
    // of the same name, which lets a test replace a faulty delivery with a corrected one.
    std::ofstream out(Folder.Path() + "/files/" + name, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
  }
  // The delivery folder chosen, every file checked; parcel numbers of the
  // bills' shape.
  void ChooseFiles(TJXTIFAImportform& form) {
    form.Importer().ParcelNumbers.FullParcelNbrFormat = "99-999-9;1; ";
    form.frameZipExtract->edtZipLocation->setText(QString::fromStdString(Folder.Path() + "/files/"));
    // Setting the text from code does not leave the box, so the exit handler is called by hand to
    // make the frame take up the folder.
    form.frameZipExtract->edtZipLocationExit();
    form.frameZipExtract->SetExtractLocation(Folder.Path() + "/extract/");
  }
  void ChooseFileType(TJXTIFAImportform& form, const std::string& key) {
    form.cbFileType->SetKeyValue(key);
    // Lets queued events run before the caller reads the controls that depend on the file type.
    QApplication::processEvents();
  }
  std::string LastMessage() const { return Dialogs.Messages().empty() ? "" : Dialogs.Messages().back().Message; }
  // Each finding becomes "parcel|code|amount|description". A finding without record values
  // therefore starts with three bars, as in "|||1 line(s) of the file could not be read".
  std::vector<std::string> FindingRows(const TJXTIFAImportform& form) const {
    std::vector<std::string> rows;
    for (int i = 0; i < form.lvFindings->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = form.lvFindings->topLevelItem(i);
      rows.push_back(item->text(0).toStdString() + "|" + item->text(1).toStdString() + "|" +
                     item->text(2).toStdString() + "|" + item->text(3).toStdString());
    }
    return rows;
  }
  // Writes the stored links as one string in parcel and code order, for example
  // "12-345-1=TIF1:5.00,12-345-2=TIF1:6.00". When no value comes back the result is an empty
  // string.
  std::string Links() {
    return Lookup(
               "select list(R, ',') from (select PARCELNBR || '=' || TIFACODE || ':' || "
               "cast(BASEVALUE as numeric(18, 2)) R from PARCELTIFAS order by PARCELNBR, TIFACODE)")
        .value_or("");
  }

  TScriptedDialogService Dialogs;
  std::vector<std::string> Errors;
  db::testing::TempFolder Folder;

 private:
  IDialogService* FPreviousDialogs = nullptr;
  TQorExceptionHandler FPreviousHandler;
};

TEST_F(TifaImportFormTest, AFileTypeBringsItsPositionsAndBoxes) {
  TJXTIFAImportform form;
  ShowActive(&form);
  EXPECT_EQ(form.windowTitle().toStdString(), "TIFA Roll Import - Import Setup");
  EXPECT_EQ(form.cbImportCodeType->GetKeyValue(), "PARCELTIFA");
  EXPECT_EQ(form.cbTaxUnit->currentText().toStdString(), "ALL");
  struct Step {
    const char* type;
    // The last step returns to FIXED after EXCEL and still expects ABC: the letter boxes are
    // hidden by the change of type, not emptied. The first three steps come before EXCEL and so
    // find them blank.
    std::string positions;  // parcel/code/amount starts, letters, lengths shown, caption, frame mask
  } steps[] = {{"COMMA", "1/2/3  hidden Column *.csv;*.txt"},
               {"FIXED", "1/30/40  shown Start "},
               {"TAB", "1/2/3  hidden Column *.tsv;*.txt"},
               {"EXCEL", "1/2/3 ABC hidden Column *.xls;*.xlsx"},
               {"FIXED", "1/30/40 ABC shown Start "}};
  for (const Step& s : steps) {
    ChooseFileType(form, s.type);
    const bool letters = form.edtAmountLetter->isVisibleTo(&form);
    EXPECT_EQ(letters, std::string(s.type) == "EXCEL") << s.type;
    // Letter and number boxes take turns: a spreadsheet column is given by its letter, the other
    // types use a number, and the two amount boxes must not show together.
    EXPECT_NE(form.edtAmountStart->isVisibleTo(&form), letters) << s.type;
    EXPECT_EQ(Text(form.edtParcelStart) + "/" + Text(form.edtCodeStart) + "/" + Text(form.edtAmountStart) + " " +
                  Text(form.edtParcelLetter) + Text(form.edtCodeLetter) + Text(form.edtAmountLetter) + " " +
                  (form.edtAmountLength->isVisibleTo(&form) ? "shown" : "hidden") + " " +
                  form.lblStart->text().toStdString() + " " + form.frameZipExtract->GetFileMask(),
              s.positions)
        << s.type;
  }

  form.cbImportCodeType->SetKeyValue("PARCELDISTRICT");
  QApplication::processEvents();
  EXPECT_EQ(form.lblAmount->text().toStdString(), "Multplier:");
  EXPECT_EQ(form.rbSetCodeForAll->text().toStdString(), "Set District Code for all records");
  EXPECT_EQ(form.ckDeleteMissing->text().toStdString(), "Delete Districts not in Ascii File");
  EXPECT_EQ(form.lvFindings->headerItem()->text(2).toStdString(), "Multiplier");
  // The code list follows the import type. It now holds the two districts in code order, LT1
  // before SW1, in place of the two TIFA codes.
  ASSERT_EQ(form.cbCode->count(), 2);
  EXPECT_EQ(form.cbCode->itemText(0).toStdString(), "LT1   Lights") << "the code and three blanks, then its text";

  form.cbTaxUnit->setEditText(QStringLiteral("999"));
  // The fixture's only added unit is 010, so leaving the box with 999 raises an error. It is
  // routed through the installed handler into Errors, and the box is emptied.
  RunHandlingErrors([&] { form.ComboExit(form.cbTaxUnit); });
  EXPECT_EQ(Errors, std::vector<std::string>{"This is not a valid record. Please enter a valid record from the drop "
                                             "down."});
  EXPECT_TRUE(form.cbTaxUnit->currentText().isEmpty());
  EXPECT_FALSE(form.NextButton->isEnabled()) << "no tax unit, no files";
}

// Keys and pastes go where they would on the screen: to the open list while
// the box shows it, else to the box.
void TypeInto(TQORTestCustomComboBox* box, const QString& keys) {
  for (const QChar key : keys)
    QTest::keyClick(box->view()->isVisible() ? static_cast<QWidget*>(box->view()) : box, key.toLatin1());
}

// The file type takes at most 4 typed characters and the code 3, a paste
// past that is refused whole, and an item chosen from either list still
// shows whole.
TEST_F(TifaImportFormTest, TheFileTypeAndCodeBoxesTakeFourAndThreeTypedCharacters) {
  TJXTIFAImportform form;
  ShowActive(&form);
  form.rbSetCodeForAll->click();
  std::vector<std::string> refusals;
  // The listener writes into the local refusals list, so the previous one must be put back before
  // this test returns.
  const TEntryRefusalListener previous =
      SetEntryRefusalListener([&](QWidget*, const std::string& words) { refusals.push_back(words); });
  struct Case {
    TQORTestCustomComboBox* box;
    const char* kept;
    const char* refusal;
  } cases[] = {{form.cbFileType, "QWER", "This box takes at most 4 characters."},
               {form.cbCode, "QWE", "This box takes at most 3 characters."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box->objectName().toStdString());
    c.box->setFocus();
    c.box->setEditText(QString());
    refusals.clear();
    TypeInto(c.box, QStringLiteral("QWERTY"));
    EXPECT_EQ(c.box->lineEdit()->text().toStdString(), c.kept);
    // Six keys are typed: the file type keeps four and refuses two, the code keeps three and
    // refuses three, each with its own message.
    EXPECT_EQ(refusals, std::vector<std::string>(6 - std::strlen(c.kept), c.refusal)) << "each key past the limit";
    c.box->hidePopup();

    c.box->setEditText(QStringLiteral("Q"));
    // Puts the cursor behind the Q with nothing selected. A selected Q would be replaced by the
    // paste, and the lengths counted on here would no longer hold.
    c.box->lineEdit()->end(false);
    // Q and WERT make five characters, too long for both boxes, while Q and WE make three, which
    // just fits the smaller limit. The same two texts therefore serve both cases.
    QApplication::clipboard()->setText(QStringLiteral("WERT"));
    refusals.clear();
    QTest::keySequence(c.box, QKeySequence::Paste);
    EXPECT_EQ(c.box->lineEdit()->text().toStdString(), "Q") << "a paste past the limit is refused whole";
    EXPECT_EQ(refusals, std::vector<std::string>{c.refusal});
    QApplication::clipboard()->setText(QStringLiteral("WE"));
    QTest::keySequence(c.box, QKeySequence::Paste);
    EXPECT_EQ(c.box->lineEdit()->text().toStdString(), "QWE");
    c.box->hidePopup();

    // The roads past the keys are held the same way.
    QLineEdit* edit = c.box->lineEdit();
    // Each entry puts text into the line edit without key presses: through the context menu, as an
    // input method's committed text, and as a drop. A limit kept only in key handling would let
    // these through.
    const std::function<void(const QString&)> roads[] = {
        [edit](const QString& text) {
          QApplication::clipboard()->setText(text);
          // The caller owns the menu that Qt creates here, hence the unique_ptr.
          std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
          QAction* paste = nullptr;
          for (QAction* action : menu->actions())
            if (action->text().startsWith(QStringLiteral("&Paste"))) paste = action;
          // A failed ASSERT returns from this lambda only; the test itself goes on with the checks
          // that follow the call.
          ASSERT_NE(paste, nullptr);
          paste->trigger();
        },
        [edit](const QString& text) {
          QInputMethodEvent commit;
          commit.setCommitString(text);
          QApplication::sendEvent(edit, &commit);
        },
        [edit](const QString& text) {
          QMimeData dropped;
          dropped.setText(text);
          // The drop position decides where the text goes in. A point near the right edge lies
          // behind the Q, so an accepted WE gives QWE and not WEQ.
          const QPoint end(edit->width() - 4, edit->height() / 2);
          QDragEnterEvent enter(end, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
          QApplication::sendEvent(edit, &enter);
          QDropEvent drop(QPointF(end), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
          QApplication::sendEvent(edit, &drop);
        },
    };
    const char* const roadNames[] = {"menu paste", "input method", "drop"};
    for (int road = 0; road < 3; ++road) {
      SCOPED_TRACE(roadNames[road]);
      c.box->setEditText(QStringLiteral("Q"));
      edit->end(false);
      refusals.clear();
      roads[road](QStringLiteral("WERT"));
      EXPECT_EQ(edit->text().toStdString(), "Q") << "refused whole";
      EXPECT_EQ(refusals, std::vector<std::string>{c.refusal});
      roads[road](QStringLiteral("WE"));
      EXPECT_EQ(edit->text().toStdString(), "QWE");
      // Still the one refusal from WERT: text that fits must not be reported.
      EXPECT_EQ(refusals.size(), 1u);
    }

    c.box->setCurrentIndex(0);
    // The limit holds for entered text only. An item picked from the list is longer than four
    // characters and must not be cut to the limit.
    EXPECT_GT(c.box->lineEdit()->text().size(), 4) << "an item shows whole";
    EXPECT_EQ(c.box->lineEdit()->text(), c.box->itemText(0));
  }
  SetEntryRefusalListener(previous);
}

TEST_F(TifaImportFormTest, NextRefusesOrAsksWhenTheMultiplierHasNoPosition) {
  Deliver("levies.txt", {"12-345-1"});
  TJXTIFAImportform form;
  ShowActive(&form);
  ChooseFiles(form);
  // The import type is set before the code, because SW1 is a district and is not among the codes
  // offered for TIFAs.
  form.cbImportCodeType->SetKeyValue("PARCELDISTRICT");
  form.rbSetCodeForAll->setChecked(true);
  form.cbCode->SetKeyValue("SW1");
  form.edtAmountStart->clear();
  form.edtAmountLength->clear();
  QApplication::processEvents();
  ASSERT_TRUE(form.NextButton->isEnabled());
  Dialogs.QueueMessageAnswer(mrOk);
  form.NextButton->click();
  // With one code for all records the district is already known, and SW1 may use a multiplier, so
  // a missing position is refused outright.
  EXPECT_EQ(LastMessage(), "You must enter the Multiplier Start and Length before continuing.");
  EXPECT_EQ(form.PageControl->currentWidget(), form.tsImportSetup);

  // With the code read from each record the districts are not yet known, so the same gap leads to
  // a question instead of a refusal.
  form.rbCodeFromRecord->setChecked(true);
  Dialogs.QueueMessageAnswer(mrNo);
  form.NextButton->click();
  EXPECT_EQ(LastMessage(),
            "If you do not provide a location for the multiplier, a multiplier of one will be "
            "assigned if the district requires a multiplier.  Do you wish to continue?");
  EXPECT_EQ(form.PageControl->currentWidget(), form.tsImportSetup) << "No stays";
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(TifaImportFormTest, TemplatesAreSavedAskedForAndDeleted) {
  TJXTIFAImportform form;
  ShowActive(&form);
  ChooseFiles(form);
  ChooseFileType(form, "COMMA");
  form.edtAmountStart->setText(QStringLiteral("4"));
  form.rbSetCodeForAll->setChecked(true);
  form.cbCode->SetKeyValue("DDA1");

  Dialogs.QueueInputQueryAnswer(true, "County CSV");
  Dialogs.QueueMessageAnswer(mrOk);
  form.btnSaveTemplate->click();
  ASSERT_EQ(Dialogs.InputQueries().size(), 1u);
  EXPECT_EQ(Dialogs.InputQueries().back().Caption + "|" + Dialogs.InputQueries().back().Prompt,
            "Save Template|Enter a Name for your New Template");
  EXPECT_EQ(LastMessage(), "Template was successfully saved.");
  EXPECT_EQ(form.cbTemplate->count(), 1);

  // An existing name from the question asks; No saves nothing.
  form.cbTemplate->setEditText(QString());
  form.edtAmountStart->setText(QStringLiteral("9"));
  Dialogs.QueueInputQueryAnswer(true, "County CSV");
  Dialogs.QueueMessageAnswer(mrNo);
  form.btnSaveTemplate->click();
  EXPECT_EQ(LastMessage(), "The template name you have entered already exists.  Do you wish to overright it?");
  // A name typed into the box is saved without that question.
  const size_t before = Dialogs.Messages().size();
  form.cbTemplate->setEditText(QStringLiteral("County CSV"));
  Dialogs.QueueMessageAnswer(mrOk);
  form.btnSaveTemplate->click();
  // Exactly one more message, the one reporting success, shows that no question about the existing
  // name came first.
  EXPECT_EQ(Dialogs.Messages().size(), before + 1);
  EXPECT_EQ(LastMessage(), "Template was successfully saved.");

  // An empty name from the question is refused.
  form.cbTemplate->setEditText(QString());
  // A name of two blanks counts as no name, although the question was answered with OK.
  Dialogs.QueueInputQueryAnswer(true, "  ");
  Dialogs.QueueMessageAnswer(mrOk);
  form.btnSaveTemplate->click();
  EXPECT_EQ(LastMessage(), "You have not specified a template name, please enter one.");

  // Choosing the template shows it again over an emptied form.
  ChooseFileType(form, "FIXED");
  form.rbCodeFromRecord->setChecked(true);
  form.cbTemplate->setEditText(QStringLiteral("County CSV"));
  form.ChooseTemplate();
  EXPECT_EQ(form.cbFileType->GetKeyValue(), "COMMA");
  // The 2 is the comma type's own code position and the 9 comes from the second successful save,
  // which replaced the 4 stored by the first.
  EXPECT_EQ(Text(form.edtCodeStart) + "/" + Text(form.edtAmountStart), "2/9");
  EXPECT_TRUE(form.rbSetCodeForAll->isChecked());
  EXPECT_EQ(form.cbCode->GetKeyValue(), "DDA1");
  EXPECT_EQ(form.frameZipExtract->GetExtractLocation(), Folder.Path() + "/extract/");
  EXPECT_TRUE(form.btnDeleteTemplate->isEnabled());

  Dialogs.QueueMessageAnswer(mrOk);
  form.btnDeleteTemplate->click();
  EXPECT_EQ(LastMessage(), "Template was successfully deleted.");
  EXPECT_EQ(form.cbTemplate->count(), 0);
  // Deleting also resets the form to the fixed-width type with its positions 30 and 40, rather
  // than leaving the deleted template's values on show.
  EXPECT_EQ(form.cbFileType->GetKeyValue(), "FIXED");
  EXPECT_EQ(Text(form.edtCodeStart) + "/" + Text(form.edtAmountStart), "30/40");
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(TifaImportFormTest, ALineThatCannotBeReadKeepsFinishDisabled) {
  // The third amount cannot be read as a number. That line fails while being read, so its parcel,
  // which is not in the database either, gives no finding of its own.
  Deliver("levies.csv", {"12-345-1,TIF1,5", "12-345-2,TIF1,6", "12-345-3,TIF1,12x"});
  TJXTIFAImportform form;
  ShowActive(&form);
  ChooseFiles(form);
  ChooseFileType(form, "COMMA");
  QApplication::processEvents();
  ASSERT_TRUE(form.NextButton->isEnabled());
  form.NextButton->click();
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  ASSERT_EQ(form.PageControl->currentWidget(), form.tsPreview);
  // One unreadable line gives two findings: the first names the text and its line, the second
  // counts such lines for the whole file.
  EXPECT_EQ(FindingRows(form), (std::vector<std::string>{"|||'12x' is not a valid amount, line 3",
                                                         "|||1 line(s) of the file could not be read"}));
  EXPECT_TRUE(form.ParseFailed());
  EXPECT_FALSE(form.FinishButton->isEnabled());
  EXPECT_TRUE(form.BackButton->isEnabled());
  EXPECT_EQ(Lookup("select count(*) from IMP_TDET").value_or(""), "2") << "the lines that read are staged, not loaded";

  form.BackButton->click();
  EXPECT_EQ(form.PageControl->currentWidget(), form.tsImportSetup);
  EXPECT_FALSE(form.FinishButton->isEnabled());
  EXPECT_TRUE(form.NextButton->isEnabled());

  // The corrected file in the same wizard: a clean trial, and Finish loads it.
  Deliver("levies.csv", {"12-345-1,TIF1,5", "12-345-2,TIF1,6"});
  Dialogs.QueueMessageAnswer(mrOk);  // a trial without findings says so
  form.NextButton->click();
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  ASSERT_EQ(form.PageControl->currentWidget(), form.tsPreview);
  EXPECT_EQ(FindingRows(form), std::vector<std::string>{});
  EXPECT_FALSE(form.ParseFailed());
  ASSERT_TRUE(form.FinishButton->isEnabled());
  form.FinishButton->click();
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(Links(), "12-345-1=TIF1:5.00,12-345-2=TIF1:6.00");
}

TEST_F(TifaImportFormTest, TheTrialShowsItsFindingsAndFinishImportsThem) {
  // This link is also named in the file with 200, so its value of 7 shows whether the trial or a
  // refused Finish has already written anything.
  Commit("insert into PARCELTIFAS (PARCELNBR, TIFACODE, BASEVALUE) values ('12-345-2', 'TIF1', 7)");
  // The three lines cover a quoted amount with a dollar sign and thousands comma, a change to an
  // existing link, and a parcel that does not exist.
  Deliver("levies.csv", {"12-345-1,TIF1,\"$1,250.509\"", "12-345-2,TIF1,200", "12-345-9,TIF1,300"});
  TJXTIFAImportform form;
  ShowActive(&form);
  ChooseFiles(form);
  ChooseFileType(form, "COMMA");
  form.cbTaxUnit->SetKeyValue("010");
  form.ckDeleteMissing->setChecked(false);
  QApplication::processEvents();
  SaveScreenshot(&form, "tifa_import_setup");
  form.NextButton->click();
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  ASSERT_EQ(form.PageControl->currentWidget(), form.tsPreview);
  EXPECT_EQ(form.windowTitle().toStdString(), "TIFA Roll Import - Preview");
  EXPECT_EQ(FindingRows(form), std::vector<std::string>{"12-345-9|TIF1|300.0000|Parcel not found in tax unit 010"});
  EXPECT_EQ(Links(), "12-345-2=TIF1:7.00") << "the trial changes no link";
  EXPECT_TRUE(form.FinishButton->isEnabled());
  EXPECT_FALSE(form.btnPrintReport->isEnabled()) << "no prints installed";
  SaveScreenshot(&form, "tifa_import_preview");

  // The batch number is noted while the staged rows still exist, so that their removal can be
  // checked after the import.
  const int batch = form.Importer().BatchID;
  Dialogs.QueueMessageAnswer(mrNo);  // the rows with errors: import nothing
  form.FinishButton->click();
  EXPECT_EQ(LastMessage(), TVNSImportTIFAs::ContinueWithErrorsQuestion);
  // Answering No leaves the wizard open with its staged rows, which is why Finish can be clicked
  // again below and answered with Yes.
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Links(), "12-345-2=TIF1:7.00");

  Dialogs.QueueMessageAnswer(mrYes);
  form.FinishButton->click();
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  // 1,250.509 is stored as 1251.00, the existing link goes from 7 to 200, and the unknown parcel
  // 12-345-9 gets no link.
  EXPECT_FALSE(form.isVisible());
  // Base values are whole dollars.
  EXPECT_EQ(Links(), "12-345-1=TIF1:1251.00,12-345-2=TIF1:200.00");
  // A finished import leaves neither its batch nor its staged lines behind.
  EXPECT_EQ(Lookup("select count(*) from IMP_BATCH where BATCHID = " + std::to_string(batch)).value_or(""), "0");
  EXPECT_EQ(Lookup("select count(*) from IMP_TDET").value_or(""), "0");
}

TEST_F(TifaImportFormTest, PrintReportRunsTheFindingsTemplateOverTheList) {
  Deliver("levies.csv", {"12-345-1,NOPE,5", "12-345-2,TIF1,6"});
  // The recorder is installed before the preview is reached, because the print button stays
  // disabled when no prints are installed. Declared before the form, it is also destroyed after
  // it.
  TRecordingTifaPrints prints;
  TJXTIFAImportform form;
  ShowActive(&form);
  ChooseFiles(form);
  ChooseFileType(form, "COMMA");
  form.NextButton->click();
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  ASSERT_TRUE(form.btnPrintReport->isEnabled());
  form.btnPrintReport->click();
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  // The first entry is the template with its mode, the second the single finding. Its 1/2 means
  // one error among two lines read, as TIF1 is a known code and NOPE is not.
  EXPECT_EQ(prints.Runs,
            (std::vector<std::string>{"ETIFAError.rtm VIEW", "ppDBErrors: 12-345-1|TIFA|1/2|Unknown tifa code NOPE"}));
}

}  // namespace
