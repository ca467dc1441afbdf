// The README's first steps with the shipped sample roll, as a new office
// walks them in QV.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <filesystem>

#include "admin/screens/code_record_form.h"
#include "admin/screens/code_table_panel.h"
#include "admin/screens/code_table_panels.h"
#include "admin/screens/list_detail_pages.h"
#include "admin/screens/unit_record_pages.h"
#include "data/storage/storage_access.h"
#include "foundation/services/metadata/db_alias_service.h"
#include "foundation/services/metadata/metadata_services.h"
#include "framework/screens/category_detail_form.h"
#include "framework/screens/code_banded_grid.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/form_panel.h"
#include "framework/screens/small_frames.h"
#include "ground/dbtesting/temp_folder.h"
#include "importexport/screens/load_county_tax_rolls_form.h"
#include "importexport/screens/zip_extract_frame.h"
#include "qv_sample_roll_fixture.h"
#include "support/framework/screens/ui_test_support.h"
#include "taxperiods/screens/create_clone_tax_period_tool_form.h"
#include "taxperiods/screens/tax_levy_definitions_view.h"
#include "taxperiods/screens/tax_roll_setup_form.h"
#include "taxrules/rules/names/parser_ini_cache.h"

// Readies the whole walk: the user that LoadTheSampleRoll signs in as, the alias, the work folders
// that LoadBothUnits points the import form at, and a visible main window. The base fixture's
// SetUp runs first because the steps after it use its members.
void QVSampleRollTest::SetUp() {
  QVMainFormTest::SetUp();
  LoadAsQVStartsUp();
  GivenUser("CLERK", "QV_ADMINS");
  GrantPrivileges();
  // The open database under its alias, so that the backup finds it.
  DbAliasService->UpdateAlias("TAX", DatabasePath, true);
  std::filesystem::create_directories(Work.Path() + "/extract");
  std::filesystem::create_directories(Work.Path() + "/backups");
  // A dialog left waiting is named and closed, so that the walk goes on. The
  // period is long enough for a progress window of the load on a busy machine.
  auto* watchdog = new QTimer(Main.get());
  // A dialog is closed on the second tick that finds it, as the first only remembers it in
  // FWaiting. One opened at 10 s is noted at 30 s and closed at 60 s, so it gets between one and
  // two periods to finish. A different dialog, or none, at the next tick starts the count afresh.
  // FWaiting is only compared, never dereferenced, so it may point to a dialog that is already
  // gone.
  QObject::connect(watchdog, &QTimer::timeout, [this] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal == FWaiting) {
      ADD_FAILURE() << "a dialog was left waiting: " << modal->metaObject()->className() << " "
                    << modal->windowTitle().toStdString();
      modal->close();
    }
    FWaiting = modal;
  });
  watchdog->start(30000);
  Main->resize(1280, 800);
  Main->show();
  ShowActive(Main.get());
}

void QVSampleRollTest::TearDown() {
  // The watchdog timer is a child of the main window and goes with it, so it can't fire while the
  // base fixture is being torn down.
  Main.reset();
  QVMainFormTest::TearDown();
}

// The steps build on each other: units and authorities must exist before the period, the period
// before its levies, and the levies before the import. An ASSERT in a called method returns from
// that method only, so the wrapper around each call is what stops the walk at the first broken
// step.
void QVSampleRollTest::LoadTheSampleRoll() {
  ASSERT_TRUE(OpenAs("CLERK"));
  // RDB$DATABASE holds one row, so the query yields a single value. Counts can't be negative, so a
  // sum of 0 proves all four tables empty.
  ASSERT_EQ(Column("select (select count(*) from TAXUNITS) + (select count(*) from TAXPERIODS) + (select count(*) "
                   "from TAXES) + (select count(*) from TAXAUTHORITIES) from RDB$DATABASE")
                .front(),
            "0")
      << "a new database";
  ASSERT_NO_FATAL_FAILURE(SetUpTheOfficesCodes());
  ASSERT_NO_FATAL_FAILURE(CreateWinter2024());
  ASSERT_NO_FATAL_FAILURE(DefineTheLevies());
  ASSERT_NO_FATAL_FAILURE(LoadBothUnits());
}

// 1. Edit > Adjust System Preferences: the authorities, the two units, cash.
void QVSampleRollTest::SetUpTheOfficesCodes() {
  // The handler is registered before Trigger opens the preferences, as the dialog is worked from
  // inside that call. An ASSERT in here leaves the lambda only, and the queries after Trigger then
  // show what was not stored.
  OnNextModal([](QWidget* opened) {
    auto& dialog = dynamic_cast<TQorCategoryDetailForm&>(*opened);
    auto* authorities = dynamic_cast<TQVAuthConfigPanelForm*>(ShowCategoryPage(dialog, "Authority Codes"));
    ASSERT_NE(authorities, nullptr);
    TQVCodeBandedGrid& grid = *authorities->Grid;
    for (const auto& [code, name] : {std::pair<const char*, const char*>{"ADMIN FEE", "Administration fee"},
                                     {"UNKNOWN", "Unknown"},
                                     {"COUNTY", "County"},
                                     {"SCHOOL", "School district"},
                                     {"TOWNSHIP", "Township"}}) {
      // A blank last row is filled before a new one is appended. In an empty grid last is -1, and
      // the range test keeps Cell from being called with it.
      const int last = grid.RowCount() - 1;
      const int row = last >= 0 && grid.Cell(last, 0).empty() ? last : grid.AppendRow();
      grid.SetCell(row, 0, code);
      grid.SetCell(row, 1, name);
    }
    SaveScreenshot(&dialog, "first_steps_authorities");
    auto* units = dynamic_cast<TQVTaxUnitPanelForm*>(ShowCategoryPage(dialog, "Tax Units"));
    ASSERT_NE(units, nullptr);
    for (const auto& [code, name] :
         {std::pair<const char*, const char*>{"010", "Alden Township"}, {"020", "Meridian Township"}}) {
      // The second New comes with no save of the first unit in between, yet the query at the end
      // expects both 010 and 020.
      units->btnNew->click();
      units->cbCode->setEditText(code);
      qobject_cast<QLineEdit*>(units->Form->Control("UNITNAME"))->setText(name);
      units->Form->SetLines("TREASURER", {std::string(name) + " Treasurer", "PO Box 10"});
    }
    // OK is greyed while a treasurer is typed; Apply stores the unit shown.
    EXPECT_FALSE(dialog.OkButton->isEnabled());
    dialog.btnApply->click();
    // The page is fetched again after Apply instead of relying on the pointer taken before it.
    units = dynamic_cast<TQVTaxUnitPanelForm*>(ShowCategoryPage(dialog, "Tax Units"));
    ASSERT_NE(units, nullptr);
    EXPECT_TRUE(dialog.OkButton->isEnabled());
    SaveScreenshot(&dialog, "first_steps_tax_units");
    auto* methods = dynamic_cast<TQVPaymentMethodPanelForm*>(ShowCategoryPage(dialog, "Payment Methods"));
    ASSERT_NE(methods, nullptr);
    methods->btnNew->click();
    qobject_cast<QLineEdit*>(methods->Form->Control("PAYMENTMETHODCODE"))->setText("CASH");
    qobject_cast<QLineEdit*>(methods->Form->Control("PAYMENTMETHODDESC"))->setText("Cash");
    qobject_cast<QCheckBox*>(methods->Form->Control("CASHDRAWERYN"))->setChecked(true);
    methods->btnSave->click();
    dialog.OkButton->click();
    // If OK leaves the dialog open, Cancel ends it so that the walk gets back from Trigger.
    if (dialog.isVisible()) {
      ADD_FAILURE() << "the preferences stay open";
      dialog.CancelButton->click();
    }
  });
  Trigger("QVEditSystemPreferencesAction");
  ProcessEvents();
  ASSERT_EQ(Column("select TAXUNIT from TAXUNITS order by 1"), (std::vector<std::string>{"010", "020"})) << Errors();
  ASSERT_EQ(Column("select count(*) from TAXAUTHORITIES").front(), "5");
}
// 2. Tax Roll Setup, its tool "Create/Clone a Tax Period": Winter 2024.
void QVSampleRollTest::CreateWinter2024() {
  CreateTaxPeriod("2024", &TJXCreateCloneTaxPeriodToolForm::rbWinter, "first_steps_create_period");
  // Year 2024 with the winter button gives the period key W24. The period must have a control row
  // for both units, which is why they are set up first.
  ASSERT_EQ(Column("select TAXUNIT from TAXUNITCONTROL where TAXPERIOD = 'W24' order by 1"),
            (std::vector<std::string>{"010", "020"}))
      << Errors();
}

// The season is passed as a pointer to the tool's radio button member, so one routine serves any
// season; an empty screenshot name skips the picture. Tax Roll Setup stays hosted afterwards, and
// DefineTheLevies counts on finding it there.
void QVSampleRollTest::CreateTaxPeriod(const char* year, QRadioButton* TJXCreateCloneTaxPeriodToolForm::*season,
                                       const char* screenshot) {
  Main->TaskClick(IndexOfCaption(Main->Tasks(), "Tax Roll Setup"));
  ProcessEvents();
  ASSERT_NE(dynamic_cast<TQVTaxRollSetUpForm*>(Main->HostedForm()), nullptr);
  OnNextModal([&](QWidget* window) {
    auto* tool = static_cast<TJXCreateCloneTaxPeriodToolForm*>(window);
    tool->edtTaxYear->setText(QString::fromLatin1(year));
    // Setting the text from code moves no focus, so the exit handler is called by hand.
    tool->edtTaxYearExit();
    (tool->*season)->click();
    if (*screenshot) SaveScreenshot(tool, screenshot);
    tool->btnClone->click();
    if (tool->isVisible()) tool->reject();
  });
  Main->ToolClick(IndexOfCaption(Main->RelatedItems().Tools, "Create/Clone a Tax Period"));
  ProcessEvents();
}
// 3. W24's levies, as the sample's TDET files name them.
void QVSampleRollTest::DefineTheLevies() {
  auto* screen = dynamic_cast<TQVTaxRollSetUpForm*>(Main->HostedForm());
  ASSERT_NE(screen, nullptr);
  // The key W24 is searched for in two parts, season letter and two-digit year.
  SearchTaxRollSetup(screen, "W", "24");
  ASSERT_GE(screen->List().GetItemCount(), 1);
  screen->ListDblClick();
  Main->ViewClick(IndexOfCaption(Main->RelatedItems().Steps, "Tax Levy Definitions"));
  ProcessEvents();
  ASSERT_EQ(screen->CurrentView(), TQVTaxRollSetUpForm::ViewLevies);
  TQVTaxLevyDefinitionsView& levies = *screen->levies;
  struct Levy {
    const char* code;
    const char* description;
    const char* method;
    const char* rate;
    const char* authority;
  };
  for (const Levy& levy :
       {Levy{"CNTY", "County Operating", "M", "4.5123", "COUNTY"},
        Levy{"SCHOP", "School Operating", "H", "18", "SCHOOL"}, Levy{"TWP", "Township", "M", "0.9512", "TOWNSHIP"},
        Levy{"DRAIN", "Drain Assessment", "S", "", "COUNTY"}}) {
    screen->btnNew->click();
    levies.edtTaxCode->setText(levy.code);
    levies.edtDescription->setText(levy.description);
    levies.edtReportTitle->setText(levy.code);
    SetComboKeyValue(levies.cbMethod, levy.method);
    // DRAIN has an empty rate, so its rate field is left as New set it.
    if (*levy.rate) levies.edtMillageRate->setText(levy.rate);
    SetComboKeyValue(levies.cbAuthority, levy.authority);
    screen->btnSave->click();
    ProcessEvents();
    // The mode must be back at 0 before the next New; otherwise the walk stops here and names the
    // levy.
    ASSERT_EQ(Main->GetMode(), 0) << levy.code << ": " << Errors();
  }
  SaveScreenshot(Main.get(), "first_steps_levies");
  // Four levies were entered but five are expected: FEE, with authority UNKNOWN, is not in the
  // table above. The inner select sorts by code, so DRAIN comes second although it was entered
  // last.
  EXPECT_EQ(Column("select list(UITAXCODE || ' ' || CALCULATIONMETHOD || ' ' || AUTHORITYCODE, ', ') from "
                   "(select * from TAXES where TAXPERIOD = 'W24' order by UITAXCODE)")
                .front(),
            "CNTY M COUNTY, DRAIN S COUNTY, FEE A UNKNOWN, SCHOP H SCHOOL, TWP M TOWNSHIP")
      << Errors();
}
// 4. Each unit's files through File > Import > "Load County Tax Rolls".
void QVSampleRollTest::LoadBothUnits() {
  // Tax Roll Setup screen still open on W24's levies.
  const std::string samples = std::string(TAX_SOURCE_DIR) + "/resources/samples/";
  for (const char* unit : {"010", "020"}) {
    SCOPED_TRACE(unit);
    std::vector<std::string> captions;
    // The lambda uses unit, samples and captions by reference, which holds because the form is run
    // from Trigger within the same pass of the loop.
    OnNextModal([&](QWidget* window) {
      auto& form = *static_cast<TQVLoadCountyTaxRollsForm*>(window);
      form.cbTaxPeriodToCreate->SetText("W24");
      form.cbTaxPeriodToCreateExit();
      SetComboKeyValue(form.cbTaxunitVillage, unit);
      form.cbTaxunitVillageExit();
      SetComboKeyValue(form.cbImportType, "10");
      form.frameZipExtract->edtZipLocation->setText(QString::fromStdString(samples));
      form.frameZipExtract->edtZipLocationExit();
      // The archives are read from the samples folder, while extracted files and backups go to the
      // folders made in SetUp.
      form.frameZipExtract->SetExtractLocation(Work.Path() + "/extract/");
      form.frameBackupPath->SetPathName(Work.Path() + "/backups/");
      // The loop below reads whether Next is enabled, so the form's update action is run first,
      // after all fields are set.
      form.FormUpdateUIActionExecute();
      QApplication::processEvents();
      if (std::string(unit) == "010") SaveScreenshot(&form, "first_steps_load_setup");
      // Presses Next until it is disabled or has become the close button, four times at most, so a
      // form that never finishes can't hold the loop. Each caption is noted before its click and
      // the last one after the loop: three clicks leave four captions.
      for (int step = 0; step < 4 && form.btnNext->isEnabled() && form.btnNext->text() != "C&lose"; ++step) {
        captions.push_back(form.windowTitle().toStdString());
        form.btnNext->click();
        QApplication::processEvents();
        // Step 1 is the state after the second click; the 25 bills previewed here match the count
        // expected in TAXBILLS after the load.
        if (std::string(unit) == "010" && step == 1) {
          SaveScreenshot(&form, "first_steps_load_preview");
          EXPECT_EQ(form.lbBillCount->text().toStdString(), "25");
        }
      }
      captions.push_back(form.windowTitle().toStdString());
      if (std::string(unit) == "010") SaveScreenshot(&form, "first_steps_load_complete");
      // Queued ahead of the click, so that the answer is ready when the message comes up.
      Dialogs.QueueMessageAnswer(mrOk);  // the period's admin-fee levy has the authority UNKNOWN
      form.btnNext->click();
      if (form.isVisible()) form.reject();
    });
    Trigger("QVFileLoadCountyTaxRollsAction");
    ProcessEvents();
    // The last caption was read after the loop, so this holds only if the form got as far as its
    // completion page.
    EXPECT_EQ(captions.back(), "County Import - Import Complete; Errors and Warnings to Note:") << Errors();
    EXPECT_EQ(Column(std::string("select count(*) from TAXBILLS where TAXPERIOD = 'W24' and TAXUNIT = '") + unit + "'")
                  .front(),
              "25");
  }
  // Adds up the parcel's detail lines, filtered by parcel number alone and not by unit or period.
  // The cast fixes two decimals, so the sum can be compared as text.
  EXPECT_EQ(Column("select cast(sum(LEVY_CURRENT) as numeric(18, 2)) from TAXBILLDETAILS where PARCELNBR = "
                   "'12-345-001'")
                .front(),
            "1411.95")
      << "the worked example's bill";
}
