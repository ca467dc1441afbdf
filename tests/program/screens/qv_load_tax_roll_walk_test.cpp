// A clerk loads the standard tax roll of unit 010 for W24 in QV: File >
// Import > "Load County Tax Rolls", the setup, the files, the preview, the
// configuration and the trial run, and the import after a backup.
#include <gtest/gtest.h>

#include <cctype>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/metadata/db_alias_service.h"
#include "foundation/services/metadata/metadata_services.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/small_frames.h"
#include "framework/screens/tool_windows.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "importexport/rules/bills/custom_import_bills.h"
#include "importexport/rules/county/halvern_county_import.h"
#include "importexport/rules/county/manatron_county_import.h"
#include "importexport/rules/importer/importer_registry.h"
#include "importexport/rules/standard/qor_county_import_bills.h"
#include "importexport/screens/load_county_tax_rolls_form.h"
#include "importexport/screens/sys_event_frame.h"
#include "importexport/screens/zip_extract_frame.h"
#include "qv_main_form_fixture.h"
#include "qv_report_printing_scope.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/alt_letters.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"
#include "ui/report/preview_window.h"

namespace {

// Shows `look` each visible progress window as it is about to repaint (its
// label or bar changed and the run served events), until `look` answers
// true. Nothing polls while the run waits on the engine, as a backup does.
class TProgressWatch : public QObject {
 public:
  explicit TProgressWatch(std::function<bool(TQorProgressForm&)> look) : FLook(std::move(look)) {
    QApplication::instance()->installEventFilter(this);
  }
  ~TProgressWatch() override { QApplication::instance()->removeEventFilter(this); }
  TProgressWatch(const TProgressWatch&) = delete;
  TProgressWatch& operator=(const TProgressWatch&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!FDone && event->type() == QEvent::UpdateRequest)
      if (auto* progress = dynamic_cast<TQorProgressForm*>(watched); progress && progress->isVisible())
        FDone = FLook(*progress);
    return false;
  }

 private:
  std::function<bool(TQorProgressForm&)> FLook;
  bool FDone = false;
};

// The worked example's W24 levies and unit 010's control row (tax roll date
// 2024-12-01), no bills, on 2024-12-20; the delivery is the fixture's zip.
class QVLoadTaxRollWalkTest : public QVMainFormTest {
 protected:
  // The worked example's period without bills, unit 010, the authorities every load needs, the clerk.
  void PrepareDatabase() override {
    OnTestDatabase([](db::Database& database) { AddWorkedExample(database, 0); });
    Execute(
        {"insert into TAXUNITS (TAXUNIT, UNITNAME, SUMMERSETTLEMENTYN, COMBINESPECSYN) values "
         "('010', 'ALDEN TOWNSHIP', 'N', 'Y')",
         "update or insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values "
         "('ADMIN FEE', 'Admin fee', 1) matching (AUTHORITYCODE)",
         "update or insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values "
         "('UNKNOWN', 'Unknown', 2) matching (AUTHORITYCODE)"});
    GivenUser("CLERK", "QV_ADMINS");
    GrantPrivileges();
  }
  void SetUp() override {
    QVMainFormTest::SetUp();
    LoadAsQVStartsUp();
    // The open database under its alias, so that the backup finds it.
    DbAliasService->UpdateAlias("TAX", DatabasePath, true);
    std::filesystem::create_directories(Delivery.Path() + "/zips");
    std::filesystem::copy_file(std::string(TAX_FIXTURES_DIR) + "/import/standard/W24-U010.zip",
                               Delivery.Path() + "/zips/W24-U010.zip");
    std::filesystem::create_directories(Delivery.Path() + "/extract");
    std::filesystem::create_directories(Delivery.Path() + "/backups");
    Main->resize(1280, 800);
    Main->show();
    ShowActive(Main.get());
    ASSERT_TRUE(OpenAs("CLERK"));
    Storage()->SetTestDate(EncodeDate(2024, 12, 20));
  }
  void TearDown() override {
    Main.reset();
    QVMainFormTest::TearDown();
  }

  // The setup page filled as the clerk fills it: W24, unit 010 (whose roll
  // date is set: the clerk goes on), the standard format and the delivery.
  void FillSetup(TQVLoadCountyTaxRollsForm& form, const std::string& files = "/zips/*.zip",
                 const std::string& importType = "10") {
    form.cbTaxPeriodToCreate->SetText("W24");
    form.cbTaxPeriodToCreateExit();
    Dialogs.QueueMessageAnswer(mrYes);
    SetComboKeyValue(form.cbTaxunitVillage, "010");
    SetComboKeyValue(form.cbImportType, importType);
    form.frameZipExtract->edtZipLocation->setText(QString::fromStdString(Delivery.Path() + files));
    form.frameZipExtract->edtZipLocationExit();
    form.frameZipExtract->SetExtractLocation(Delivery.Path() + "/extract/");
    form.frameZipExtract->cbSelectAll->setChecked(true);
    form.frameZipExtract->cbSelectAllClick(true);
    form.frameBackupPath->SetPathName(Delivery.Path() + "/backups/");
    form.FormUpdateUIActionExecute();
  }
  static std::vector<std::string> Texts(QTreeWidget* list, int column) {
    std::vector<std::string> texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      texts.push_back(list->topLevelItem(i)->text(column).toStdString());
    return texts;
  }

  // The fixture files of a format in a delivery folder of that name.
  void Deliver(const std::string& format) {
    std::filesystem::create_directories(Delivery.Path() + "/" + format);
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TAX_FIXTURES_DIR) + "/import/" + format))
      std::filesystem::copy_file(entry.path(), Delivery.Path() + "/" + format + "/" + entry.path().filename().string());
  }
  // Clicks Cancel in the first visible progress window whose label starts
  // with `label`, as the wizard's run processes events; then stops looking.
  static std::unique_ptr<TProgressWatch> CancelProgressLabelled(const QString& label) {
    return std::make_unique<TProgressWatch>([label](TQorProgressForm& progress) {
      if (!progress.ProgressLabel->text().startsWith(label)) return false;
      progress.CancelButton->click();
      return true;
    });
  }

  // A window painted, not a blank frame: more than a few colours.
  static bool Painted(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < 8; y += 2)
      for (int x = 0; x < image.width() && colours.size() < 8; x += 2) colours.insert(image.pixel(x, y));
    return colours.size() >= 8;
  }

  db::testing::TempFolder Delivery;
};

TEST_F(QVLoadTaxRollWalkTest, AClerkLoadsTheStandardRollFromTheFileMenu) {
  std::vector<std::string> captions;
  std::vector<std::string> files, preview;
  std::string total, trial;
  QImage midImport;
  OnNextModal([&](QWidget* window) {
    auto& form = *static_cast<TQVLoadCountyTaxRollsForm*>(window);
    captions.push_back(form.windowTitle().toStdString());
    FillSetup(form);
    // The period's control row is there, its bills are not.
    EXPECT_EQ(form.lbTaxPeriodInfo->text().toStdString(), "Initial Tax Bill Import");
    EXPECT_TRUE(form.btnNext->isEnabled())
        << form.cbTaxunitVillage->count() << " units, unit " << form.cbTaxunitVillage->currentText().toStdString()
        << ", clone " << form.cbCloneTaxPeriod->currentText().toStdString() << ", files "
        << form.frameZipExtract->GetFileCount() << " " << form.frameZipExtract->GetIsFileSelected() << ", "
        << Dialogs.Messages().size() << " messages";
    QApplication::processEvents();
    SaveScreenshot(&form, "load_tax_roll_setup");
    // The two Browse buttons and Back each have an Alt letter of their own.
    EXPECT_EQ(SharedAltLetters(&form), std::vector<std::string>{});

    const size_t asked = Dialogs.Messages().size();
    Dialogs.QueueMessageAnswer(mrYes);  // the period exists: go on
    form.btnNext->click();
    // The question names the day the period starts, its season's default when stored without one.
    EXPECT_GT(Dialogs.Messages().size(), asked);
    if (Dialogs.Messages().size() > asked) {
      const std::string& question = Dialogs.Messages()[asked].Message;
      const size_t starting = question.find(" already exists starting ");
      ASSERT_NE(starting, std::string::npos) << question;
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(question[starting + 25]))) << question;
    }
    captions.push_back(form.windowTitle().toStdString());
    files = Texts(form.lvFiles, 0);
    EXPECT_FALSE(form.lbFilesWarning->isVisible());
    SaveScreenshot(&form, "load_tax_roll_files");

    form.btnNext->click();
    captions.push_back(form.windowTitle().toStdString());
    preview = Texts(form.lvPreview, 0);
    total = form.lbBillCount->text().toStdString() + " " + form.lbBillTotal->text().toStdString();
    SaveScreenshot(&form, "load_tax_roll_preview");

    // The configuration, the trial run and, as the trial run is clean, the
    // import at once, watched halfway: the progress window painted over the
    // wizard, which shows the trial run's results.
    {
      const TProgressWatch watch([&](TQorProgressForm& progress) {
        if (!progress.ProgressLabel->text().startsWith("Importing Tax Bill Data: ")) return false;
        trial = form.frameSysEvent->lbGridDescription->text().toStdString();
        // What the screen holds, not the widget painted anew for the grab.
        midImport = progress.screen()->grabWindow(progress.winId()).toImage();
        midImport.save(QString::fromStdString(SaveScreenshot(&progress, "load_tax_roll_importing")));
        return true;
      });
      form.btnNext->click();
    }
    captions.push_back(form.windowTitle().toStdString());
    EXPECT_EQ(form.btnNext->text().toStdString(), "C&lose");
    EXPECT_FALSE(form.btnBack->isVisible());
    SaveScreenshot(&form, "load_tax_roll_complete");
    form.btnNext->click();
    if (form.isVisible()) form.reject();
  });
  Trigger("QVFileLoadCountyTaxRollsAction");
  ProcessEvents();
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
  EXPECT_EQ(captions, (std::vector<std::string>{"County Import - Setup", "County Import - Available Files",
                                                "County Import - Preview Content",
                                                "County Import - Import Complete; Errors and Warnings to Note:"}));
  EXPECT_NE(trial.find("Trial Run Results"), std::string::npos) << trial;
  ASSERT_FALSE(midImport.isNull()) << "no progress window showed during the import";
  EXPECT_TRUE(Painted(midImport)) << "the progress window is blank";
  EXPECT_EQ(files, (std::vector<std::string>{"LEGALW24.010", "TDETW24.010", "TSUMW24.010"}));
  EXPECT_EQ(preview, (std::vector<std::string>{"W24", "W24", "W24"}));
  EXPECT_EQ(total.substr(0, 2), "3 ");
  EXPECT_EQ(Column("select count(*) from TAXBILLS where TAXPERIOD = 'W24' and TAXUNIT = '010'").front(), "3");
  EXPECT_EQ(Column("select cast(sum(LEVY_CURRENT) as numeric(18, 2)) from TAXBILLDETAILS where PARCELNBR = "
                   "(select min(PARCELNBR) from TAXBILLS)")
                .front(),
            "1411.95");
  int backups = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Delivery.Path() + "/backups"))
    backups += entry.path().extension() == ".fbk";
  EXPECT_EQ(backups, 1) << "the backup before the import";
}

// What the setup refuses: a period of next year, an earlier year's period
// whose bills the clerk keeps, and a format without an importer (after the
// period is prepared).
TEST_F(QVLoadTaxRollWalkTest, TheSetupRefusesWhatCannotBeLoaded) {
  // W23's control row: the worked example's a year earlier.
  const std::string setup = WorkedExampleSetupSql();
  const std::size_t from = setup.find("INSERT INTO TAXUNITCONTROL");
  std::string control = setup.substr(from, setup.find(';', from) - from);
  for (const auto& [was, is] : {std::pair<std::string, std::string>{"'W24'", "'W23'"},
                                {"(1, '010'", "(2, '010'"},
                                {"'2024-12-01'", "'2023-12-01'"}})
    for (std::size_t at = control.find(was); at != std::string::npos; at = control.find(was, at + 1))
      control.replace(at, was.size(), is);
  Execute({"insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('W23', 'Winter 2023', 2023)", control,
           "insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXUNIT) values (7, '12-345-7', 'W23', '010')"});
  std::vector<std::string> shown, infos;
  int stepAfterNo = -1;
  bool focusOnPeriod = false;
  OnNextModal([&](QWidget* window) {
    auto& form = *static_cast<TQVLoadCountyTaxRollsForm*>(window);
    form.cbTaxPeriodToCreate->SetText("W25");
    Dialogs.QueueMessageAnswer(mrOk);
    form.cbTaxPeriodToCreateExit();
    shown.push_back(Dialogs.Messages().back().Message);

    FillSetup(form);
    form.cbTaxPeriodToCreate->SetText("W23");
    Dialogs.QueueMessageAnswer(mrYes);
    form.cbTaxPeriodToCreateExit();
    infos.push_back(form.lbTaxPeriodInfo->text().toStdString());
    Dialogs.QueueMessageAnswer(mrYes);  // roll date set: go on
    Dialogs.QueueMessageAnswer(mrNo);   // bills exist: keep them
    form.btnNext->click();
    shown.push_back(Dialogs.Messages().back().Message);
    stepAfterNo = form.Step();
    focusOnPeriod = form.focusWidget() == form.cbTaxPeriodToCreate || form.cbTaxPeriodToCreate->hasFocus();

    form.cbTaxPeriodToCreate->SetText("W24");
    Dialogs.QueueMessageAnswer(mrYes);
    form.cbTaxPeriodToCreateExit();
    infos.push_back(form.lbTaxPeriodInfo->text().toStdString());
    SetComboKeyValue(form.cbImportType, "3");
    Dialogs.QueueMessageAnswer(mrYes);
    form.btnNext->click();
    EXPECT_EQ(form.Step(), 0);
    if (form.isVisible()) form.reject();
  });
  Trigger("QVFileLoadCountyTaxRollsAction");
  ProcessEvents();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "Import not allowed for years in the future.");
  EXPECT_EQ(shown[1],
            "Tax bills already exist for the W23 period. If you proceed, these records will be removed.\n\n"
            "Are you sure you wish to proceed?");
  EXPECT_EQ(stepAfterNo, 0);
  EXPECT_TRUE(focusOnPeriod);
  EXPECT_EQ(infos, (std::vector<std::string>{"Re-Import Tax Bills", "Initial Tax Bill Import"}))
      << "W23 holds a bill of the unit, W24 only its control row";
  EXPECT_EQ(Column("select count(*) from TAXBILLS where TAXPERIOD = 'W23'").front(), "1");
  EXPECT_EQ(HandledErrors, std::vector<std::string>{"Import format not supported at this time."});
  EXPECT_EQ(Dialogs.PendingAnswers(), 0u);
}

// Tab leaves a blank period box without a word, Next staying disabled; a
// typed period that cannot be loaded holds the focus.
TEST_F(QVLoadTaxRollWalkTest, TabLeavesABlankPeriodButNotABadOne) {
  std::vector<std::string> shown;
  bool leftBlank = false, heldTyped = false, nextWhileBlank = true;
  OnNextModal([&](QWidget* window) {
    auto& form = *static_cast<TQVLoadCountyTaxRollsForm*>(window);
    ShowActive(&form);
    QWidget* period = form.cbTaxPeriodToCreate->lineEdit();
    period->setFocus(Qt::TabFocusReason);
    QTest::keyClick(period, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(period, Qt::Key_Delete);
    const std::size_t before = Dialogs.Messages().size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    nextWhileBlank = form.btnNext->isEnabled();
    leftBlank = Dialogs.Messages().size() == before &&
                !form.cbTaxPeriodToCreate->isAncestorOf(QApplication::focusWidget()) &&
                QApplication::focusWidget() != form.cbTaxPeriodToCreate;

    period->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(period, "Q1");
    Dialogs.QueueMessageAnswer(mrOk);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (Dialogs.Messages().size() > before) shown.push_back(Dialogs.Messages().back().Message);
    heldTyped = form.cbTaxPeriodToCreate->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == form.cbTaxPeriodToCreate;

    if (form.isVisible()) form.reject();
  });
  Trigger("QVFileLoadCountyTaxRollsAction");
  ProcessEvents();
  EXPECT_TRUE(leftBlank);
  EXPECT_FALSE(nextWhileBlank);
  EXPECT_TRUE(heldTyped);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("Please enter the tax period as a single character"), std::string::npos) << shown[0];
  EXPECT_EQ(Dialogs.PendingAnswers(), 0u);
}

// The former system's roll: its type fixed, and its payments kept.
TEST_F(QVLoadTaxRollWalkTest, TheFormerSystemsConversionFixesItsType) {
  Deliver("qordos");
  std::string type;
  bool typeEnabled = true;
  bool allowsPayments = false;
  OnNextModal([&](QWidget* window) {
    auto& form = *static_cast<TQVLoadCountyTaxRollsForm*>(window);
    type = KeyValueForComboBox(form.cbImportType) + " " + form.cbImportType->currentText().toStdString();
    typeEnabled = form.cbImportType->isEnabled();
    FillSetup(form, "/qordos/*.*", "1");
    Dialogs.QueueMessageAnswer(mrYes);  // the period exists: go on
    form.btnNext->click();
    allowsPayments = form.Importer() && form.Importer()->AllowPayments;
    form.reject();
  });
  ShowQVDOSConvertForm(*Main);
  EXPECT_EQ(type, "1 QOR-DOS");
  EXPECT_FALSE(typeEnabled);
  EXPECT_TRUE(allowsPayments) << "ALLOWPAYMENTSYN goes to the load as Y";
}

// Every other road that opens the wizard imports as File > Import does,
// after the backup: Tax Roll Setup's tool "Load Tax Roll Data" and the
// former system's conversion (its type run by the standard importer here:
// the road is tested, not the format).
enum class TWizardRoad { TaxRollSetupTool, FormerSystemConversion };

class QVLoadTaxRollRoadTest : public QVLoadTaxRollWalkTest, public ::testing::WithParamInterface<TWizardRoad> {};

TEST_P(QVLoadTaxRollRoadTest, TheImportBacksTheDatabaseUpAndLoadsTheRoll) {
  const TImporterClass registered = *FindImporterClass(1);
  RegisterImporterClass(1, "TVNSQORCountyImportBills",
                        [](TStorage& storage) { return std::make_unique<TVNSQORCountyImportBills>(storage); });
  struct TRestore {
    TImporterClass Class;
    ~TRestore() { RegisterImporterClass(Class.ImportType, Class.ClassName, Class.Create); }
  } restore{registered};
  const bool conversion = GetParam() == TWizardRoad::FormerSystemConversion;
  std::string caption;
  OnNextModal([&](QWidget* window) {
    auto& form = *static_cast<TQVLoadCountyTaxRollsForm*>(window);
    FillSetup(form, "/zips/*.zip", conversion ? "1" : "10");
    Dialogs.QueueMessageAnswer(mrYes);                              // the period exists: go on
    // ... the configuration, the trial run and the import.
    for (int click = 0; click < 5 && form.Step() != 7; ++click) form.btnNext->click();
    caption = form.windowTitle().toStdString();
    form.btnNext->click();
    if (form.isVisible()) form.reject();
  });
  if (conversion) {
    ShowQVDOSConvertForm(*Main);
  } else {
    Main->TaskClick(IndexOfCaption(Main->Tasks(), "Tax Roll Setup"));
    ProcessEvents();
    ASSERT_EQ(Main->HostedClassName(), "TQVTaxRollSetUpForm");
    const int tool = IndexOfCaption(Main->RelatedItems().Tools, "Load Tax Roll Data");
    ASSERT_GE(tool, 0) << "the screen's tool";
    Main->ToolClick(tool);
  }
  ProcessEvents();
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
  EXPECT_EQ(caption, "County Import - Import Complete; Errors and Warnings to Note:");
  EXPECT_EQ(Column("select count(*) from TAXBILLS where TAXPERIOD = 'W24' and TAXUNIT = '010'").front(), "3");
  int backups = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Delivery.Path() + "/backups"))
    backups += entry.path().extension() == ".fbk";
  EXPECT_EQ(backups, 1) << "the backup before the import";
}

INSTANTIATE_TEST_SUITE_P(Roads, QVLoadTaxRollRoadTest,
                         ::testing::Values(TWizardRoad::TaxRollSetupTool, TWizardRoad::FormerSystemConversion),
                         [](const ::testing::TestParamInfo<TWizardRoad>& info) {
                           return info.param == TWizardRoad::TaxRollSetupTool ? "TaxRollSetupTool"
                                                                              : "FormerSystemConversion";
                         });

// The standard roll under an importer whose configuration has one warning:
// the validation shows it with Next still enabled, Next imports the
// configuration, and Back from there starts over at the setup.
class TWarnedConfigurationImporter : public TVNSQORCountyImportBills {
 public:
  using TVNSQORCountyImportBills::TVNSQORCountyImportBills;

 protected:
  void DoImportConfigData(bool) override {
    AcquireLogger();
    ClearCounters();
    LogImportError("", "CLASS.W24", "", "Class 999 has no description", 0, 1);
    CountLoggedFindings();
    ReleaseLogger();
  }
};

TEST_F(QVLoadTaxRollWalkTest, WarningsOnlyAtTheConfigurationKeepNextAndBackStartsOver) {
  const TImporterClass registered = *FindImporterClass(1);
  RegisterImporterClass(1, "TWarnedConfigurationImporter",
                        [](TStorage& storage) { return std::make_unique<TWarnedConfigurationImporter>(storage); });
  struct TRestore {
    TImporterClass Class;
    ~TRestore() { RegisterImporterClass(Class.ImportType, Class.ClassName, Class.Create); }
  } restore{registered};
  std::vector<std::string> captions;
  bool nextEnabled = false;
  int stepAfterBack = -1;
  OnNextModal([&](QWidget* window) {
    auto& form = *static_cast<TQVLoadCountyTaxRollsForm*>(window);
    FillSetup(form, "/zips/*.zip", "1");
    Dialogs.QueueMessageAnswer(mrYes);  // the period exists: go on
    form.btnNext->click();              // the files
    form.btnNext->click();              // parsed: the preview
    form.btnNext->click();              // the configuration's validation
    captions.push_back(form.windowTitle().toStdString());
    nextEnabled = form.btnNext->isEnabled();
    form.btnNext->click();
    captions.push_back(form.windowTitle().toStdString());
    form.btnBack->click();
    stepAfterBack = form.Step();
    form.reject();
  });
  Trigger("QVFileLoadCountyTaxRollsAction");
  ProcessEvents();
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
  EXPECT_EQ(captions, (std::vector<std::string>{"County Import - Import Configuration Validate",
                                                "County Import - Import Configuration Result"}));
  EXPECT_TRUE(nextEnabled);
  EXPECT_EQ(stepAfterBack, 0);
}

// A TDET amount "12,34.5x" on line 3: the parse stops at the findings with
// the line named, Next stays disabled and the other lines are staged, not
// loaded; Back returns to the files.
TEST_F(QVLoadTaxRollWalkTest, AMalformedFileStopsAtTheFindings) {
  const std::string fixtures = std::string(TAX_FIXTURES_DIR) + "/import/standard/";
  std::filesystem::create_directories(Delivery.Path() + "/plain");
  for (const char* name : {"TSUMW24.010", "LEGALW24.010"})
    std::filesystem::copy_file(fixtures + name, Delivery.Path() + "/plain/" + name);
  std::ifstream in(fixtures + "TDETW24.010", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const std::size_t line3 = text.find('\n', text.find('\n') + 1) + 1;
  text.replace(text.find("     898.76", line3), 11, "   12,34.5x");
  std::ofstream(Delivery.Path() + "/plain/TDETW24.010", std::ios::binary) << text;

  const TQvReportPrintingForTest printing;
  std::string caption, afterBack;
  std::vector<std::string> findings, printed;
  bool nextEnabled = true;
  OnNextModal([&](QWidget* window) {
    auto& form = *static_cast<TQVLoadCountyTaxRollsForm*>(window);
    FillSetup(form, "/plain/*.010");
    Dialogs.QueueMessageAnswer(mrYes);
    form.btnNext->click();
    form.btnNext->click();
    caption = form.windowTitle().toStdString();
    nextEnabled = form.btnNext->isEnabled();
    for (const TImportFindingRow& row : form.frameSysEvent->Rows())
      findings.push_back(row.Parcel + ":" + row.Description);
    QApplication::processEvents();
    SaveScreenshot(&form, "load_tax_roll_findings");
    OnNextModalOf<report::PreviewWindow>([&](report::PreviewWindow* preview) {
      SaveScreenshot(preview, "load_tax_roll_findings_print");
      if (preview->pages().size() > 0)
        for (const report::DrawItem& item : preview->pages().page(0).items) printed.push_back(item.text);
      preview->reject();
    });
    form.btnPrintList->click();
    form.btnBack->click();
    afterBack = form.windowTitle().toStdString();
    form.reject();
  });
  Trigger("QVFileLoadCountyTaxRollsAction");
  ProcessEvents();
  EXPECT_EQ(caption, "County Import - File Parsing Errors");
  EXPECT_FALSE(nextEnabled);
  std::string listed;
  for (const std::string& finding : findings) listed += finding + "\n";
  EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), [](const std::string& finding) {
    return finding.find("line 3") != std::string::npos && finding.find("12,34.5x") != std::string::npos;
  })) << listed;
  EXPECT_NE(std::find(printed.begin(), printed.end(), "Import Errors and Warnings Report"), printed.end());
  EXPECT_TRUE(std::any_of(printed.begin(), printed.end(), [](const std::string& text) {
    return text.find("12,34.5x") != std::string::npos;
  })) << "the print lists the error";
  EXPECT_EQ(afterBack, "County Import - Available Files");
  EXPECT_EQ(Column("select count(*) from IMP_TSUM").front(), "3") << "the summaries are staged, not loaded";
  EXPECT_EQ(Column("select count(*) from TAXBILLS").front(), "0");
}

// A delivery without its levy file stops at the findings, which name the
// file; nothing is staged, and Back lets the clerk choose the files again.
TEST_F(QVLoadTaxRollWalkTest, ADeliveryWithoutItsLevyFileStopsAtTheFindings) {
  const std::string fixtures = std::string(TAX_FIXTURES_DIR) + "/import/standard/";
  std::filesystem::create_directories(Delivery.Path() + "/plain");
  for (const char* name : {"TSUMW24.010", "LEGALW24.010"})
    std::filesystem::copy_file(fixtures + name, Delivery.Path() + "/plain/" + name);

  std::string caption, afterBack;
  std::vector<std::string> findings;
  bool nextEnabled = true;
  OnNextModal([&](QWidget* window) {
    auto& form = *static_cast<TQVLoadCountyTaxRollsForm*>(window);
    FillSetup(form, "/plain/*.010");
    Dialogs.QueueMessageAnswer(mrYes);
    form.btnNext->click();
    form.btnNext->click();
    caption = form.windowTitle().toStdString();
    nextEnabled = form.btnNext->isEnabled();
    for (const TImportFindingRow& row : form.frameSysEvent->Rows()) findings.push_back(row.Description);
    QApplication::processEvents();
    SaveScreenshot(&form, "load_tax_roll_missing_file");
    form.btnBack->click();
    afterBack = form.windowTitle().toStdString();
    form.reject();
  });
  Trigger("QVFileLoadCountyTaxRollsAction");
  ProcessEvents();
  EXPECT_EQ(caption, "County Import - File Parsing Errors");
  EXPECT_FALSE(nextEnabled);
  std::string listed;
  for (const std::string& finding : findings) listed += finding + "\n";
  EXPECT_NE(std::find(findings.begin(), findings.end(), "The delivery has no file TDETW24.010; nothing was staged"),
            findings.end())
      << listed;
  EXPECT_EQ(afterBack, "County Import - Available Files");
  for (const char* table : {"IMP_TSUM", "IMP_TDET", "IMP_LEGAL", "IMP_CONTACT", "TAXBILLS"})
    EXPECT_EQ(Column(std::string("select count(*) from ") + table).front(), "0") << table;
}

// A legal file cut in transfer inside its last line, its line end lost:
// the parse stops at the findings, which name the line as a critical
// warning, and Next goes on to the preview once the clerk has read them.
TEST_F(QVLoadTaxRollWalkTest, ALastLineCutInTransferIsNamedBeforeThePreview) {
  const std::string fixtures = std::string(TAX_FIXTURES_DIR) + "/import/standard/";
  std::filesystem::create_directories(Delivery.Path() + "/plain");
  for (const char* name : {"TSUMW24.010", "TDETW24.010"})
    std::filesystem::copy_file(fixtures + name, Delivery.Path() + "/plain/" + name);
  std::ifstream in(fixtures + "LEGALW24.010", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  text.resize(text.rfind("HIGHWAY") + 4);  // "12-345-003 ... HIGH"
  std::ofstream(Delivery.Path() + "/plain/LEGALW24.010", std::ios::binary) << text;

  std::string caption, afterNext;
  std::vector<std::string> findings;
  bool nextEnabled = false;
  OnNextModal([&](QWidget* window) {
    auto& form = *static_cast<TQVLoadCountyTaxRollsForm*>(window);
    FillSetup(form, "/plain/*.010");
    Dialogs.QueueMessageAnswer(mrYes);
    form.btnNext->click();
    form.btnNext->click();
    caption = form.windowTitle().toStdString();
    nextEnabled = form.btnNext->isEnabled();
    for (const TImportFindingRow& row : form.frameSysEvent->Rows())
      findings.push_back(std::string(1, row.EntryType) + "|" + row.Parcel + ":" + row.Description);
    QApplication::processEvents();
    SaveScreenshot(&form, "load_tax_roll_cut_line");
    form.btnNext->click();
    afterNext = form.windowTitle().toStdString();
    form.reject();
  });
  Trigger("QVFileLoadCountyTaxRollsAction");
  ProcessEvents();
  EXPECT_EQ(caption, "County Import - File Parsing Errors");
  EXPECT_TRUE(nextEnabled);
  // The critical warning first, highlighted; the fixture's combined levy line after it.
  EXPECT_EQ(findings, (std::vector<std::string>{"C|LEGALW24, line 4: The file ends without a line end after 33 of the "
                                                "line's 79 characters: the line may be cut short",
                                                "W|TDETW24, line 7: 12-345-002 Duplicate Special Combined: - Tax "
                                                "Code: DRAIN Total=$90.5"}));
  EXPECT_EQ(afterNext, "County Import - Preview Content");
}

// Without a backup nothing is imported: the wizard stays on the trial run,
// and Next tries again once the backup can be made.
TEST_F(QVLoadTaxRollWalkTest, AFailedBackupImportsNothingAndNextRetries) {
  DbAliasService->DeleteAlias("TAX", true);
  std::vector<std::string> captions;
  std::size_t errorsAfterFailure = 0;
  std::string billsAfterFailure;
  OnNextModal([&](QWidget* window) {
    auto& form = *static_cast<TQVLoadCountyTaxRollsForm*>(window);
    FillSetup(form);
    Dialogs.QueueMessageAnswer(mrYes);
    for (int click = 0; click < 3; ++click) form.btnNext->click();
    captions.push_back(form.windowTitle().toStdString());
    errorsAfterFailure = HandledErrors.size();
    billsAfterFailure = Column("select count(*) from TAXBILLS").front();
    DbAliasService->UpdateAlias("TAX", DatabasePath, true);
    form.btnNext->click();
    captions.push_back(form.windowTitle().toStdString());
    form.reject();
  });
  Trigger("QVFileLoadCountyTaxRollsAction");
  ProcessEvents();
  EXPECT_EQ(captions, (std::vector<std::string>{"County Import - Import Validate",
                                                "County Import - Import Complete; Errors and Warnings to Note:"}));
  EXPECT_EQ(errorsAfterFailure, 1u) << "the backup's failure is shown";
  EXPECT_EQ(billsAfterFailure, "0");
  EXPECT_EQ(Column("select count(*) from TAXBILLS").front(), "3");
}

// Cancel in the import's progress window, while the database is backed up
// and once the parcels load: nothing is imported, the clerk is told, the
// wizard stays on its step and Next imports.
TEST_F(QVLoadTaxRollWalkTest, ACancelledImportImportsNothingAndNextRetries) {
  std::vector<std::string> captions, bills;
  std::size_t errorsAfterCancels = 0;
  OnNextModal([&](QWidget* window) {
    auto& form = *static_cast<TQVLoadCountyTaxRollsForm*>(window);
    FillSetup(form);
    Dialogs.QueueMessageAnswer(mrYes);
    for (int click = 0; click < 2; ++click) form.btnNext->click();
    for (const char* when : {"Backing up current database", "Importing Tax Bill Data: Parcels"}) {
      {
        const auto cancel = CancelProgressLabelled(when);
        form.btnNext->click();
      }
      captions.push_back(form.windowTitle().toStdString());
      bills.push_back(Column("select count(*) from TAXBILLS").front());
    }
    errorsAfterCancels = HandledErrors.size();
    form.btnNext->click();
    captions.push_back(form.windowTitle().toStdString());
    form.reject();
  });
  Trigger("QVFileLoadCountyTaxRollsAction");
  ProcessEvents();
  EXPECT_EQ(captions, (std::vector<std::string>{"County Import - Import Validate", "County Import - Import Validate",
                                                "County Import - Import Complete; Errors and Warnings to Note:"}));
  EXPECT_EQ(errorsAfterCancels, 2u);
  for (const std::string& error : HandledErrors) EXPECT_EQ(error, "Operation cancelled by user");
  EXPECT_EQ(bills, (std::vector<std::string>{"0", "0"}));
  EXPECT_EQ(Column("select count(*) from TAXBILLS").front(), "3");
}

// Cancel while the delivery is unpacked: the wizard stays on its setup.
TEST_F(QVLoadTaxRollWalkTest, CancelWhileUnpackingKeepsTheSetup) {
  int step = -1;
  OnNextModal([&](QWidget* window) {
    auto& form = *static_cast<TQVLoadCountyTaxRollsForm*>(window);
    FillSetup(form);
    Dialogs.QueueMessageAnswer(mrYes);
    {
      const auto cancel = CancelProgressLabelled("");
      form.btnNext->click();
    }
    step = form.Step();
    form.reject();
  });
  Trigger("QVFileLoadCountyTaxRollsAction");
  ProcessEvents();
  EXPECT_EQ(step, 0);
  EXPECT_EQ(HandledErrors, std::vector<std::string>{"Operation cancelled"});
}

// The two authorities every load needs: without them the clerk is warned
// and the wizard still opens.
TEST_F(QVLoadTaxRollWalkTest, MissingAuthoritiesAreNamedAndTheWizardStillOpens) {
  Execute({"delete from TAXAUTHORITIES where AUTHORITYCODE = 'UNKNOWN'"});
  bool opened = false;
  Dialogs.QueueMessageAnswer(mrOk);
  OnNextModal([&](QWidget* window) {
    opened = true;
    static_cast<QDialog*>(window)->reject();
  });
  Trigger("QVFileLoadCountyTaxRollsAction");
  ProcessEvents();
  EXPECT_TRUE(opened);
  ASSERT_FALSE(Dialogs.Messages().empty());
  EXPECT_EQ(Dialogs.Messages().back().Message,
            "The import process requires that the following two authority codes exist:\n\nADMIN FEE\nUNKNOWN\n\n"
            "Please create them using the System Preferences menu option before proceeding.");
}

// The counties' own formats, each from its fixture folder as delivered
// (plain files), through the same wizard: the file list names the three
// files with their parcel ranges, and the first parcel's bill is loaded.
struct TCountyFormat {
  const char* Name;
  const char* ImportType;
  const char* Files;
  std::vector<std::string> Listed;
  const char* Values;  // assessed/equalized/taxable
  const char* Levies;
};

class QVCountyTaxRollWalkTest : public QVLoadTaxRollWalkTest, public ::testing::WithParamInterface<TCountyFormat> {};

TEST_P(QVCountyTaxRollWalkTest, AClerkLoadsTheCountysFiles) {
  const TCountyFormat& format = GetParam();
  const std::string fixtures = std::string(TAX_FIXTURES_DIR) + "/import/" + format.Name;
  std::filesystem::create_directories(Delivery.Path() + "/county");
  for (const auto& entry : std::filesystem::directory_iterator(fixtures))
    std::filesystem::copy_file(entry.path(), Delivery.Path() + "/county/" + entry.path().filename().string());

  std::vector<std::string> listed, captions;
  std::string count;
  OnNextModal([&](QWidget* window) {
    auto& form = *static_cast<TQVLoadCountyTaxRollsForm*>(window);
    // Type 8 is not offered in the box: the county's installation adds it.
    if (std::string(format.ImportType) == "8") form.cbImportType->AddItemValuePair("Manatron County", "8");
    FillSetup(form, std::string("/county/") + format.Files, format.ImportType);
    Dialogs.QueueMessageAnswer(mrYes);  // the period exists: go on
    form.btnNext->click();
    for (int i = 0; i < form.lvFiles->topLevelItemCount(); ++i)
      listed.push_back(form.lvFiles->topLevelItem(i)->text(0).toStdString() + " " +
                       form.lvFiles->topLevelItem(i)->text(1).toStdString());
    QApplication::processEvents();
    SaveScreenshot(&form, std::string("load_tax_roll_files_") + format.Name);
    // The installation's translations and copybook.
    if (auto* halvern = dynamic_cast<TVNSHalvernCountyImportBills*>(form.Importer())) {
      halvern->PropClassCodes.SetText("2*=201\n3=301\n");
      halvern->IFTIndicators.SetText("Y=NEW\n");
    }
    if (auto* manatron = dynamic_cast<TVNSManatronCountyImportBills*>(form.Importer()))
      manatron->CopybookFolder = Delivery.Path() + "/county/";
    form.btnNext->click();
    captions.push_back(form.windowTitle().toStdString());
    count = form.lbBillCount->text().toStdString();
    for (int click = 0; click < 4 && form.Step() != 7 && form.btnNext->isEnabled(); ++click) form.btnNext->click();
    captions.push_back(form.windowTitle().toStdString());
    form.btnNext->click();
    if (form.isVisible()) form.reject();
  });
  Trigger("QVFileLoadCountyTaxRollsAction");
  ProcessEvents();
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
  EXPECT_EQ(listed, format.Listed);
  EXPECT_EQ(captions, (std::vector<std::string>{"County Import - Preview Content",
                                                "County Import - Import Complete; Errors and Warnings to Note:"}));
  EXPECT_EQ(count, "2");
  EXPECT_EQ(Column("select count(*) from TAXBILLS where TAXPERIOD = 'W24' and TAXUNIT = '010'").front(), "2");
  EXPECT_EQ(Column("select list(t.UITAXCODE || '=' || d.LEVY_CURRENT, ',') from (select * from TAXBILLDETAILS "
                   "where PARCELNBR = (select min(PARCELNBR) from TAXBILLS) order by TAXID) d "
                   "join TAXES t on t.TAXID = d.TAXID")
                .front(),
            format.Levies);
  EXPECT_EQ(Column("select ASSESSED || '/' || EQUALIZED || '/' || TAXABLE || '|' || (select cast(TEXT as varchar(200)) "
                   "from PARCELLEGALS where PARCELNBR = v.PARCELNBR) from PARCELVALUES v "
                   "where PARCELNBR = (select min(PARCELNBR) from TAXBILLS) and TAXYEAR = 2024")
                .front(),
            format.Values + std::string("|LOT 14 ASSESSORS PLAT NO 3\r\nEXC N 10 FT"));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, QVCountyTaxRollWalkTest,
    ::testing::Values(TCountyFormat{"halvern",
                                    "2",
                                    "*.ASC",
                                    {"TRADES.ASC 12345001 .. 12345002", "TRADET.ASC 12345001 .. 12345002",
                                     "TRAMST.ASC 12345001 .. 12345002"},
                                    "50000/52000/41000",
                                    "CNTY=184.5000,TWP=39.0000,FEE=2.2400"},
                      TCountyFormat{"brenn",
                                    "4",
                                    "*.TXT",
                                    {"LEGALW24.TXT 12345001 .. 12345002", "TDETW24.TXT 12345001 .. 12345002",
                                     "TSUMW24.TXT 12345001 .. 12345002"},
                                    "50000/52000/41000",
                                    "CNTY=184.5000,TWP=39.0000"},
                      TCountyFormat{"manatron",
                                    "8",
                                    "*.FLT",
                                    {"DESCRW24.FLT 12345001 .. 12345002", "TAXESW24.FLT 12345001 .. 12345002",
                                     "TXPMTW24.FLT 12345001 .. 12345002"},
                                    "52000/52000/52000",
                                    "CNTY=184.5000,TWP=39.0000"}),
    [](const ::testing::TestParamInfo<TCountyFormat>& info) { return std::string(info.param.Name); });

// The former system's files and the system's own XML file through the same
// wizard: the files listed, the configuration they carry and the two bills
// loaded.
struct TConfiguredFormat {
  const char* Name;
  const char* ImportType;
  const char* Files;
  std::vector<std::string> Listed;
  const char* ClassDesc;  // of class 201, from the file
  const char* Levies;     // of parcel 47-010-002
  bool UnknownAuthority;  // a levy without authority: the closing warning says so
};

class QVConfiguredTaxRollWalkTest : public QVLoadTaxRollWalkTest,
                                    public ::testing::WithParamInterface<TConfiguredFormat> {
 protected:
};

TEST_P(QVConfiguredTaxRollWalkTest, AClerkLoadsTheRollWithItsConfiguration) {
  const TConfiguredFormat& format = GetParam();
  Deliver(format.Name);
  std::vector<std::string> listed, captions;
  std::string count;
  OnNextModal([&](QWidget* window) {
    auto& form = *static_cast<TQVLoadCountyTaxRollsForm*>(window);
    FillSetup(form, std::string("/") + format.Name + "/" + format.Files, format.ImportType);
    Dialogs.QueueMessageAnswer(mrYes);  // the period exists: go on
    form.btnNext->click();
    listed = Texts(form.lvFiles, 0);
    QApplication::processEvents();
    SaveScreenshot(&form, std::string("load_tax_roll_files_") + format.Name);
    form.btnNext->click();
    captions.push_back(form.windowTitle().toStdString());
    count = form.lbBillCount->text().toStdString();
    for (int click = 0; click < 4 && form.Step() != 7 && form.btnNext->isEnabled(); ++click) form.btnNext->click();
    captions.push_back(form.windowTitle().toStdString());
    if (format.UnknownAuthority) Dialogs.QueueMessageAnswer(mrOk);
    form.btnNext->click();
    if (form.isVisible()) form.reject();
  });
  Trigger("QVFileLoadCountyTaxRollsAction");
  ProcessEvents();
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
  EXPECT_EQ(listed, format.Listed);
  EXPECT_EQ(captions, (std::vector<std::string>{"County Import - Preview Content",
                                                "County Import - Import Complete; Errors and Warnings to Note:"}));
  EXPECT_EQ(count, "2");
  EXPECT_EQ(Column("select CLASSDESC from CLASSES where PROPERTYCLASS = '201'").front(), format.ClassDesc);
  EXPECT_EQ(Column("select list(t.UITAXCODE || '=' || d.LEVY_CURRENT, ',') from (select * from TAXBILLDETAILS "
                   "where PARCELNBR = '47-010-002' order by TAXID) d join TAXES t on t.TAXID = d.TAXID")
                .front(),
            format.Levies);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, QVConfiguredTaxRollWalkTest,
    ::testing::Values(TConfiguredFormat{"qordos",
                                        "1",
                                        "*.*",
                                        {"CLASS.W24", "LEGALW24.010", "MESSAGE.W24", "TAXTABLE.W24", "TDETW24.010",
                                         "TSUMW24.010", "UNITCTRL.W24"},
                                        "COMMERCIAL",
                                        "CNTY=81.2200,FEE=0.8100",
                                        true},
                      TConfiguredFormat{"xml", "6", "*.xml", {"W24-U010.XML"}, "COMMERCIAL", "FEE01=5.0000", false}),
    [](const ::testing::TestParamInfo<TConfiguredFormat>& info) { return std::string(info.param.Name); });

// A class row whose bll flag is "Q": the configuration's validation stops at
// its findings, naming the file and row, and nothing of the configuration is
// loaded.
TEST_F(QVLoadTaxRollWalkTest, AFormerSystemClassRowThatFailsStopsTheConfiguration) {
  Deliver("qordos");
  {
    std::ifstream in(Delivery.Path() + "/qordos/CLASS.W24", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    text[text.find("\r\n") + 2 + 57] = 'Q';
    std::ofstream out(Delivery.Path() + "/qordos/CLASS.W24", std::ios::binary | std::ios::trunc);
    out << text;
  }
  std::string caption;
  std::vector<std::string> findings;
  bool nextEnabled = true;
  OnNextModal([&](QWidget* window) {
    auto& form = *static_cast<TQVLoadCountyTaxRollsForm*>(window);
    FillSetup(form, "/qordos/*.*", "1");
    Dialogs.QueueMessageAnswer(mrYes);
    form.btnNext->click();
    form.btnNext->click();
    form.btnNext->click();
    caption = form.windowTitle().toStdString();
    nextEnabled = form.btnNext->isEnabled();
    QApplication::processEvents();
    SaveScreenshot(&form, "load_tax_roll_configuration_qordos");
    form.reject();
  });
  Trigger("QVFileLoadCountyTaxRollsAction");
  ProcessEvents();
  EXPECT_EQ(caption, "County Import - Import Configuration Validate");
  EXPECT_FALSE(nextEnabled);
  EXPECT_EQ(Column("select count(*) from CLASSES where PROPERTYCLASS = '351'").front(), "0");
  EXPECT_EQ(Column("select count(*) from TAXES where UITAXCODE = 'LIB'").front(), "0");
}

}  // namespace
