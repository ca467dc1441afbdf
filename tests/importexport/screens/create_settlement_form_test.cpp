/*
 * Drives the dialog that exports settlement files or name changes into a zip archive, together
 * with the folder dialogs it opens. The fixture replaces three process-wide hooks, for message
 * boxes, uncaught exceptions and mail links, with recorders, and points the settlement folder
 * option at a temporary folder. A test chooses type, period and unit, clicks Create and then
 * compares the dialog's result with the files, the archive, the control row and the recorded
 * messages. Answers to message boxes and callbacks for modal dialogs have to be registered before
 * the click, which returns when the export is over.
 */
#include "importexport/screens/create_settlement_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "data/storage/storage.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/date_texts.h"
#include "ground/values/string_list.h"
#include "importexport/rules/codemaps/import_mapping.h"
#include "importexport/screens/settlement_folder_forms.h"
#include "platform/mail/mail_hand_off.h"
#include "platform/zip/zip_archive.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/importexport/rules/export_fixture.h"
#include "support/taxperiods/rules/tax_period_fixture.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/forms/form_classes.h"

namespace {

std::vector<std::string> ListLines(const QListWidget* list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
  return lines;
}

std::vector<std::string> Items(const QComboBox* combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
  return items;
}

// Units 010 and 020 with W24 control rows (settlement date 2024-03-01); the
// W24 bill of unit 010 with its levy lines and names; the settlement folder.
class CreateSettlementFormTest : public TaxPeriodFixture {
 protected:
  void SetUp() override {
    TaxPeriodFixture::SetUp();
    // Each setter returns the hook that was in place, which is kept so that TearDown can put it
    // back. From here on message boxes are answered from the queue in Dialogs, and errors raised
    // in a click land in Errors.
    FPreviousDialogs = SetDialogService(&Dialogs);
    FPreviousHandler =
        SetApplicationExceptionHandler([this](const std::exception& error) { Errors.push_back(error.what()); });
    FPreviousOpener = SetMailLinkOpener([this](const std::string& link) { MailLinks.push_back(link); });
    Commit(ExportFixtureSql);
    AddControlRow("W24", "010", "'1899-12-30'");
    AddControlRow("W24", "020", "'1899-12-30'");
    // The trailing slash belongs to the value, since the expected paths are made by appending file
    // names directly.
    SettleFolder = Folder().File("settle/");
    std::filesystem::create_directory(SettleFolder);
    TCachedSysOption().SetSettlementZipFileDir(SettleFolder);
  }
  void TearDown() override {
    // Callbacks left over from a failed test go first, so that they can't act on a dialog of the
    // next one. The hooks then go back in reverse order, before the recorders they point to are
    // destroyed with the fixture.
    DropPendingModals();
    SetMailLinkOpener(FPreviousOpener);
    SetApplicationExceptionHandler(FPreviousHandler);
    SetDialogService(FPreviousDialogs);
    TaxPeriodFixture::TearDown();
  }
  static void Choose(TQVCreateTaxSettlementForm& form, const char* type, const char* period, const char* unit) {
    SetComboKeyValue(form.cbExportType, type);
    // An empty period leaves the period box as it is, which name change mode needs because it
    // hides that box.
    if (*period) SetComboKeyValue(form.cbTaxPeriod, period);
    SetComboKeyValue(form.cbTaxUnit, unit);
  }
  std::string SettlementDate(const std::string& unit) {
    return Text("select cast(SETTLEMENTDATE as varchar(10)) from TAXUNITCONTROL where TAXPERIOD = 'W24' and TAXUNIT = '" + unit + "'");
  }
  std::vector<std::string> FolderFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(SettleFolder))
      names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted to make them
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const TMessageDialogRequest& request : Dialogs.Messages()) texts.push_back(request.Message);
    return texts;
  }

  TScriptedDialogService Dialogs;
  // Collects over the whole test; with several dialogs in one test, errors of the earlier ones are
  // still counted unless the list is cleared.
  std::vector<std::string> Errors;
  std::vector<std::string> MailLinks;
  std::string SettleFolder;

 private:
  IDialogService* FPreviousDialogs = nullptr;
  TQorExceptionHandler FPreviousHandler;
  TMailLinkOpener FPreviousOpener;
};

TEST_F(CreateSettlementFormTest, TheScreenFollowsTheChosenTypePeriodAndUnit) {
  TQVCreateTaxSettlementForm form;
  EXPECT_EQ(form.windowTitle().toStdString(), "Create Settlement Files - Export Data");
  EXPECT_EQ(Items(form.cbExportType),
            (std::vector<std::string>{"Standard Settlement", "Halvern County", "BS&A", "Mavrel Format"}));
  EXPECT_EQ(KeyValueForComboBox(form.cbExportType), "QOR-DOS") << "the default export type";
  SetComboKeyValue(form.cbTaxUnit, "");
  // The update action is run by hand before the controls are read, so the check doesn't depend on
  // when the form would refresh itself.
  form.FormUpdateUIActionExecute();
  EXPECT_FALSE(form.btnCreate->isEnabled()) << "no unit chosen";
  EXPECT_FALSE(form.chkFinalSettlement->isEnabled());

  struct Case {
    const char* type;
    const char* unit;
    bool accountingDates;
    std::vector<std::string> files;
  };
  const std::string s = SettleFolder;
  // The list shows the text files, a blank line and the archive. The unit's key loses its first
  // letter in the names: N010 gives TSUMW24.010 and W24-U010.zip. The county type puts 121 in the
  // text file's name, but its archive TRAPMT.zip carries neither unit nor period.
  const Case cases[] = {
      {"QOR-DOS",
       "N010",
       false,
       {"File Names: " + s + "TSUMW24.010", "File Names: " + s + "TDETW24.010", "",
        "Send to County: " + s + "W24-U010.zip"}},
      {"HALVERN COUNTY", "Y121", true, {"File Names: " + s + "TRAPMT.121", "", "Send to County: " + s + "TRAPMT.zip"}},
      {"XML", "N020", false, {"File Names: " + s + "W24-U020.xml", "", "Send to County: " + s + "W24-U020.zip"}},
  };
  // One form runs through all cases, so a change of type must also undo the one before: going from
  // the county type to XML has to disable the beginning date and empty the ending date.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Choose(form, c.type, "W24", c.unit);
    EXPECT_TRUE(form.btnCreate->isEnabled());
    EXPECT_EQ(ListLines(form.lbFiles), c.files);
    EXPECT_EQ(form.edtBeginDate->isEnabled(), c.accountingDates);
    EXPECT_EQ(form.edtEndDate->text().isEmpty(), !c.accountingDates) << "a county type fills the ending date";
  }

  Choose(form, "QOR-DOS", "W24", "N010");
  EXPECT_TRUE(form.chkFinalSettlement->isEnabled());
  EXPECT_FALSE(form.edtSettlementDate->isEnabled());
  // Ticking the box enables the date and fills it from TAXUNITCONTROL; unticking it empties the
  // date again.
  form.chkFinalSettlement->setChecked(true);
  EXPECT_TRUE(form.edtSettlementDate->isEnabled());
  EXPECT_EQ(form.edtSettlementDate->GetDate(), EncodeDate(2024, 3, 1)) << "the control row's settlement date";
  form.chkFinalSettlement->setChecked(false);
  EXPECT_TRUE(form.edtSettlementDate->text().isEmpty());
  form.show();
  SaveScreenshot(&form, "create_settlement_files");
}

TEST_F(CreateSettlementFormTest, NameChangeModeOffersTwoTypesAndNoPeriodOrFinalSettlement) {
  TQVCreateTaxSettlementForm form(true);
  // Shown before the checks, because isVisible is false for every child of a window that isn't
  // shown, and the two checks for hidden controls would then prove nothing.
  form.show();
  EXPECT_EQ(form.windowTitle().toStdString(), "Export Name Changes");
  EXPECT_EQ(Items(form.cbExportType), (std::vector<std::string>{"Standard Settlement", "Mavrel Format"}));
  EXPECT_EQ(form.cbExportType->currentIndex(), 0);
  EXPECT_FALSE(form.cbTaxPeriod->isVisible());
  EXPECT_FALSE(form.pnlFinalSettlement->isVisible());
  EXPECT_EQ(form.lblBeginDate->text().toStdString(), "Beginning Maintenance Date");
  EXPECT_EQ(form.lblEndDate->text().toStdString(), "Ending Maintenance Date");
  // The storage's current date without its time of day, which both date boxes must start with.
  const TDateTime today = DateOf(Store().CurrentDate());
  EXPECT_EQ(form.edtBeginDate->GetDate(), today);
  EXPECT_EQ(form.edtEndDate->GetDate(), today);
  SetComboKeyValue(form.cbTaxUnit, "N010");
  EXPECT_TRUE(form.btnCreate->isEnabled()) << "no period is needed";
  // The names carry the unit but no period, in contrast to the settlement files.
  EXPECT_EQ(ListLines(form.lbFiles), (std::vector<std::string>{"File Names: " + SettleFolder + "NAMES.010", "",
                                                                "Send to County: " + SettleFolder + "NAMES010.zip"}));
  SaveScreenshot(&form, "export_name_changes");

  // A clerk without a default tax period: the hidden period box filters nothing.
  ASSERT_EQ(form.cbTaxPeriod->currentText().toStdString(), "");
  form.btnCreate->click();
  // The text after the check is evaluated when the check fails, so Errors.front() is not called on
  // an empty list.
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  EXPECT_EQ(form.ResultPath(), SettleFolder + "NAMES010.zip");
  // Both dates are still today, so the file holds the names that the fixture wrote today;
  // comparing its first ten characters is enough to show that it isn't empty and starts with the
  // expected entry.
  const std::string names = TZipArchive(SettleFolder + "NAMES010.zip").ReadEntry(0);
  EXPECT_EQ(names.substr(0, 10), "47-010-001") << "the name changes of today";
}

TEST_F(CreateSettlementFormTest, ATextNotInItsListIsRefusedAndReset) {
  TQVCreateTaxSettlementForm form;
  struct Case {
    TQORTestCustomComboBox* combo;
    const char* message;
  };
  const Case cases[] = {
      {form.cbExportType, "This is not a valid export type. Please enter a valid record from the drop down."},
      {form.cbTaxPeriod, "This is not a valid tax period. Please enter a valid record from the drop down."},
      {form.cbTaxUnit, "This is not a valid tax unit record. Please enter a valid record from the drop down."},
  };
  for (const Case& c : cases) {
    Errors.clear();
    // setEditText puts in a text without choosing an entry, and OnExit is then emitted by hand in
    // place of the focus leaving the box.
    c.combo->setEditText(QStringLiteral("ZZZ"));
    emit c.combo->OnExit();
    EXPECT_EQ(Errors, std::vector<std::string>{c.message});
    // What the box falls back to differs from one to the next, so this asks merely that the
    // refused text is gone; the type's default is checked after the loop.
    EXPECT_NE(c.combo->currentText().toStdString(), "ZZZ");
  }
  EXPECT_EQ(KeyValueForComboBox(form.cbExportType), "QOR-DOS") << "back to the default type";
}

TEST_F(CreateSettlementFormTest, AFinalSettlementStoresItsDateWhenTheExportEndsAndNotWhenItFails) {
  // The blocks below share the database, the folder and the recorders, and each builds on what the
  // one before has left, so their order matters. The mail options are set here for all of them.
  TCachedSysOption options;
  options.SetSettlementEmailWhenDone(true);
  options.SetSettlementEMailAddress("county@example.org");
  const std::string archive = SettleFolder + "W24-U010.zip";
  {
    // Without a date the final settlement is refused and nothing is written.
    TQVCreateTaxSettlementForm form;
    Choose(form, "QOR-DOS", "W24", "N010");
    form.chkFinalSettlement->setChecked(true);
    // Ticking the box has filled in 2024-03-01 from the control row, so the date must be emptied
    // to reach the refusal.
    form.edtSettlementDate->SetDate(0);
    form.btnCreate->click();
    EXPECT_EQ(Errors, std::vector<std::string>{"Settlement Date is required for Final Settlement.  Please enter a "
                                               "settlement date or change your options."});
    EXPECT_TRUE(FolderFiles().empty());
  }
  {
    TQVCreateTaxSettlementForm form;
    Choose(form, "QOR-DOS", "W24", "N010");
    form.chkFinalSettlement->setChecked(true);
    // Differs from the control row's 2024-03-01, so that reading it back proves it was stored by
    // this export.
    form.edtSettlementDate->SetDate(EncodeDate(2025, 3, 3));
    form.btnCreate->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.ResultPath(), archive);
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"W24-U010.zip"}) << "the text files are gone";
    TZipArchive zip(archive);
    ASSERT_EQ(zip.Count(), 2);
    // The entries keep the order of the dialog's file list, summary before detail.
    EXPECT_EQ(zip.EntryName(0), "TSUMW24.010");
    EXPECT_EQ(zip.EntryName(1), "TDETW24.010");
    EXPECT_EQ(SettlementDate("010"), "2025-03-03");
    ASSERT_EQ(MailLinks.size(), 1u);
    // The link is percent-encoded, so @ reads %40 and a blank %20. The comparison stops at
    // "Dated", leaving what follows open.
    EXPECT_NE(MailLinks[0].find("to=county%40example.org&subject=Tax%20Roll%20Settlement%20Files%20for%20W24%20Dated"),
              std::string::npos)
        << MailLinks[0];
  }
  {
    // The archive exists: No to its replacement closes the dialog, and the date is stored all the same.
    Dialogs.QueueMessageAnswer(mrNo);
    TQVCreateTaxSettlementForm form;
    Choose(form, "QOR-DOS", "W24", "N010");
    form.chkFinalSettlement->setChecked(true);
    form.edtSettlementDate->SetDate(EncodeDate(2025, 4, 4));
    form.btnCreate->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(form.ResultPath().empty());
    EXPECT_EQ(SettlementDate("010"), "2025-04-04");
    // Only the beginning is compared, because the file's own date follows.
    EXPECT_EQ(MessageTexts().back().rfind("A zip file for this export type already exists dated ", 0), 0u);
    EXPECT_EQ(MailLinks.size(), 1u) << "no mail without an archive";
  }
  {
    // An archive that may not be replaced fails the export: the date goes with its cancelled work.
    std::filesystem::remove(archive);
    // A folder with something in it now bears the archive's name. Deleting it as a single file
    // fails, which forces the error after the user has agreed to the replacement.
    std::filesystem::create_directories(archive + "/kept");
    Dialogs.QueueMessageAnswer(mrYes);
    TQVCreateTaxSettlementForm form;
    Choose(form, "QOR-DOS", "W24", "N010");
    form.chkFinalSettlement->setChecked(true);
    form.edtSettlementDate->SetDate(EncodeDate(2025, 5, 5));
    form.btnCreate->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    // One error from the first block and one from this one; the two blocks between them added
    // none.
    ASSERT_EQ(Errors.size(), 2u);
    EXPECT_EQ(Errors.back(),
              "Unable to remove the original zip file.  Make sure the file is not read only and that you have "
              "sufficient rights to that file.");
    // The date of the previous block is still there, so 2025-05-05 was undone together with the
    // failed export.
    EXPECT_EQ(SettlementDate("010"), "2025-04-04");
    // The listing doesn't go into subfolders, so the blocking folder appears as one name. It also
    // shows that the text files are deleted when the export fails.
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"W24-U010.zip"}) << "only the folder in the way";
  }
  EXPECT_EQ(Errors.size(), 2u);
}

TEST_F(CreateSettlementFormTest, TheMavrelFormatPacksTheXmlFileWithTheMappedLevies) {
  // Committed before the form is opened, so that the export finds the mapping; C01 at the end of
  // the option's name is the code looked for in the XML below.
  Commit("insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('INI.GlobalLevy=2024/*/*/201/C01', 'CNTY')");
  {
    TQVCreateTaxSettlementForm form;
    Choose(form, "XML", "W24", "N010");
    EXPECT_EQ(ListLines(form.lbFiles), (std::vector<std::string>{"File Names: " + SettleFolder + "W24-U010.xml", "",
                                                                 "Send to County: " + SettleFolder + "W24-U010.zip"}));
    form.btnCreate->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.ResultPath(), SettleFolder + "W24-U010.zip");
  }
  EXPECT_EQ(FolderFiles(), std::vector<std::string>{"W24-U010.zip"}) << "the XML file is gone";
  TZipArchive zip(SettleFolder + "W24-U010.zip");
  ASSERT_EQ(zip.Count(), 1u);
  EXPECT_EQ(zip.EntryName(0), "W24-U010.xml");
  const std::string xml = zip.ReadEntry(0);
  EXPECT_NE(xml.find("<uitaxcode>C01</uitaxcode>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<uitaxcode>FEE</uitaxcode>"), std::string::npos);
  {
    // Name changes of today (the fixture's names were written today) in the XML type.
    TQVCreateTaxSettlementForm form(true);
    Choose(form, "XML", "", "N010");
    form.btnCreate->click();
    EXPECT_EQ(form.ResultPath(), SettleFolder + "NAMES010.zip");
  }
  const std::string names = TZipArchive(SettleFolder + "NAMES010.zip").ReadEntry(0);
  // A name change export has contacts but no bills, which tells it apart from the settlement's
  // XML.
  EXPECT_NE(names.find("<contact id="), std::string::npos) << names;
  EXPECT_EQ(names.find("<bills>"), std::string::npos);
  // The mapping is reached through a global function and outlives this test, so it is reset to
  // keep the entry above out of later ones.
  VNSLevyImportMapping()->Reset();
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(CreateSettlementFormTest, WithoutRecordsTheDialogStaysOpenAndMakesNothing) {
  // Answers the "No records" message, which must be queued before the click because the click
  // doesn't return until the box is closed.
  Dialogs.QueueMessageAnswer(mrOk);
  TQVCreateTaxSettlementForm form;
  form.show();
  // Unit 020 has a control row, so the dialog lets the export start, but the fixture's one bill
  // belongs to unit 010 and nothing is found.
  Choose(form, "HALVERN COUNTY", "W24", "N020");
  form.btnCreate->click();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"No records were found that match the specified criteria."});
  // The form was shown at the start so that this tells a dialog left open from one that was
  // closed.
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.btnCreate->isEnabled()) << "the controls are enabled again";
  EXPECT_TRUE(FolderFiles().empty());
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(CreateSettlementFormTest, AMissingFolderIsCreatedOrChangedThroughItsDialogs) {
  // SetUp created this folder; it has to be missing for the dialogs under test to appear.
  std::filesystem::remove_all(SettleFolder);
  // "Folder Not Found" takes no other way out with OK.
  {
    TQVFolderNotFoundForm notFound(SettleFolder);
    notFound.show();
    EXPECT_EQ(notFound.lblFolder->text().toStdString(), SettleFolder + " folder does not exist.");
    Dialogs.QueueMessageAnswer(mrOk);
    // Calls accept directly, without either button, as a plain OK would. The form must answer with
    // a message and stay open, since no choice has been made.
    notFound.accept();
    EXPECT_EQ(MessageTexts().back(), "You must close the form from either the Create It or Change It buttons.");
    EXPECT_TRUE(notFound.isVisible());
    SaveScreenshot(&notFound, "settlement_folder_not_found");
    notFound.btnCreateIt->click();
    EXPECT_EQ(notFound.Choice(), TFolderNotFoundChoice::CreateIt);
  }
  {
    TQVChangeFolderForm change("/elsewhere/");
    change.show();
    // Doesn't fix which state the box starts in, just that enabled and ticked go together.
    EXPECT_EQ(change.chkUpdatePreferences->isEnabled(), change.chkUpdatePreferences->isChecked());
    // Blanks count as no name at all, so OK is refused.
    change.edtDirectory->setText(QStringLiteral("   "));
    Dialogs.QueueMessageAnswer(mrOk);
    change.btnOK->click();
    EXPECT_EQ(MessageTexts().back(), "You must enter a directory name to continue.");
    EXPECT_TRUE(change.isVisible());
    SaveScreenshot(&change, "settlement_change_folder");
  }

  // Through Create: the missing folder is created and the archive made there.
  std::string path;
  // The callback is registered first, because ShowCreateSettlementForm blocks until its dialog has
  // closed and all input has to come from inside it.
  OnNextModal([](QWidget* dialog) {
    auto* form = dynamic_cast<TQVCreateTaxSettlementForm*>(dialog);
    ASSERT_NE(form, nullptr);
    SetComboKeyValue(form->cbExportType, "QOR-DOS");
    SetComboKeyValue(form->cbTaxPeriod, "W24");
    SetComboKeyValue(form->cbTaxUnit, "N010");
    // Registered inside the outer callback, right before the click that opens "Folder Not Found",
    // because a callback serves a single dialog.
    OnNextModal([](QWidget* notFound) { static_cast<TQVFolderNotFoundForm*>(notFound)->btnCreateIt->click(); });
    form->btnCreate->click();
  });
  EXPECT_TRUE(ShowCreateSettlementForm(path));
  EXPECT_EQ(path, SettleFolder + "W24-U010.zip");
  EXPECT_TRUE(std::filesystem::exists(path));

  // The finished dialog shows the path.
  OnNextModal([&path](QWidget* dialog) {
    auto* done = static_cast<TQVCreateSettlementDoneForm*>(dialog);
    EXPECT_EQ(done->windowTitle().toStdString(), "Create Settlement Files - Finished");
    EXPECT_EQ(done->edtPath->text().toStdString(), path);
    EXPECT_TRUE(done->edtPath->isReadOnly());
    SaveScreenshot(done, "create_settlement_files_finished");
    done->btnClose->click();
  });
  ShowCreateSettlementDoneForm(path);
  // False means that no callback was left waiting, so every dialog expected above did open.
  EXPECT_FALSE(DropPendingModals());
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// While the export runs: the archive's line names the folder chosen in
// "Change Folder Location", and the packing fills the record bar in percent.
TEST_F(CreateSettlementFormTest, TheRunShowsTheArchivesNewFolderAndThePackingInPercent) {
  std::filesystem::remove_all(SettleFolder);
  const std::string moved = Folder().File("moved/");
  std::filesystem::create_directory(moved);
  Dialogs.QueueMessageAnswer(mrYes);  // the exporter's question: make the text files' folder
  TQVCreateTaxSettlementForm form;
  Choose(form, "QOR-DOS", "W24", "N010");
  std::vector<std::string> archiveLines;
  std::vector<int> percents;
  // A timer with interval 0 fires whenever the event loop gets its turn, so it sees the form while
  // the click is still running and the export processes events.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    // The record bar is visible during the run, so states before and after it are left out.
    if (!form.pbRecords->isVisible()) return;
    const std::string line = form.lbFiles->item(form.lbFiles->count() - 1)->text().toStdString();
    // Keeps a line only when it differs from the last one kept, which reduces many ticks to the
    // sequence of changes.
    if (archiveLines.empty() || archiveLines.back() != line) archiveLines.push_back(line);
    // A maximum of 100 is taken as the sign that the bar counts percent for the packing and not
    // records.
    if (form.pbRecords->maximum() == 100 && (percents.empty() || percents.back() != form.pbRecords->value()))
      percents.push_back(form.pbRecords->value());
  });
  watch.start(0);
  OnNextModal([&moved](QWidget* notFound) {
    // The dialogs are nested, so the callbacks are too: the one for "Change Folder Location" has
    // to be in place before btnChangeIt opens it.
    OnNextModal([&moved](QWidget* dialog) {
      auto* change = static_cast<TQVChangeFolderForm*>(dialog);
      change->chkUpdatePreferences->setChecked(false);
      change->edtDirectory->setText(QString::fromStdString(moved));
      change->btnOK->click();
    });
    static_cast<TQVFolderNotFoundForm*>(notFound)->btnChangeIt->click();
  });
  form.show();
  form.btnCreate->click();
  // Stopped before the results are compared, so that no late tick adds to the lists.
  watch.stop();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.ResultPath(), moved + "W24-U010.zip");
  EXPECT_EQ(archiveLines, (std::vector<std::string>{"Send to County: " + SettleFolder + "W24-U010.zip",
                                                    "Send to County: " + moved + "W24-U010.zip"}))
      << "the template's folder until the archive check, then the new one";
  // Ends the test here if nothing was seen, because back() on an empty vector is undefined.
  ASSERT_FALSE(percents.empty());
  EXPECT_EQ(percents.back(), 100);
  // Repeated values were dropped while watching, so sorted means that the bar rose at each change
  // and did not fall back.
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_TRUE(FolderFiles().empty()) << "the text files were written to the template's folder and deleted";
  EXPECT_FALSE(DropPendingModals());
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(CreateSettlementFormTest, FreezeSettlementAmountsIsRegisteredWithItsCaption) {
  // The form is made from its class name through the registry, so the test needs neither its
  // header nor its type; the caller owns the result, and a null would mean that the name isn't
  // registered.
  const std::unique_ptr<QDialog> form = CreateFormOfClass("TQVFreezeSettlementAmountsForm");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle().toStdString(), "Freeze Settlement Amounts");
  // The button is found by its object name, since the form is known here just as a QDialog.
  QPushButton* close = form->findChild<QPushButton*>("btnClose");
  ASSERT_NE(close, nullptr);
  form->show();
  close->click();
  // Close ends the dialog with Accepted, not with the Rejected that closing a dialog usually
  // gives.
  EXPECT_EQ(form->result(), QDialog::Accepted);
}

}  // namespace
