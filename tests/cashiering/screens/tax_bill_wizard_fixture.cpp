/*
 * Prepares the database, the dialog service and a time limit for tests that drive the bill-change
 * wizards. SetUp lays the wizards' data over the base fixture's, then swaps in the scripted dialog
 * service and starts the watchdog; TearDown takes these back in reverse, the base fixture last. A
 * modal window blocks the test body in its own event loop, so actions on it and the watchdog have
 * to run as callbacks from inside that loop.
 */
#include "tax_bill_wizard_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "ui/controls/edit_grid_panel.h"
#include "ui/controls/mask_edit.h"

namespace {

// Long enough for a slow shared machine, short against ctest's own limit.
constexpr int WizardWatchdogMs = 60000;

void CloseModalWindows() {
  // A window may refuse to close and stay the active modal one; the limit keeps that from looping
  // without end.
  for (int guard = 0; guard < 10; ++guard) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
  }
}

}  // namespace

void UseWorkedExampleParcelFormat() {
  TCustomSysOption().SetParcelNbrFormat(">99-999-9;1; ");
}

void TypeParcelNbr(TQORMaskEdit* edit, const char* keys) {
  // The clerk types into the active window; a modal one just opened may not
  // be yet.
  QWidget* window = edit->window();
  if (!window->isActiveWindow()) {
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  }
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, keys);
}

void EnterParcelNbr(TQORMaskEdit* edit, const char* keys) {
  TypeParcelNbr(edit, keys);
  QTest::keyClick(edit, Qt::Key_Tab);
}

void TaxBillWizardTest::SetUp() {
  TaxBillCommitTest::SetUp();
  UseWorkedExampleParcelFormat();
  Commit("update CLASSES set RETIREDYN = 'N', EXCLUDEFROMTAXBILLSYN = 'N'");
  Commit(
      "insert into TAXUNITS (TAXUNIT, UNITNAME, DEFAULTADMINFEERATE, DEFAULTMINADMIN) "
      "values ('010', 'Lakeview Township', 1, 0)");
  Commit(
      "insert into TAXUNITS (TAXUNIT, UNITNAME, DEFAULTADMINFEERATE, DEFAULTMINADMIN) "
      "values ('020', 'Pine City', 1, 0)");
  Commit(
      "insert into SCHOOLS (SCHOOLDISTRICT, SCHOOLNAME, ISDISTRICT, COMMENTS) "
      "values ('33010', 'Lakeview Schools', '', '')");
  Commit(
      "insert into SCHOOLS (SCHOOLDISTRICT, SCHOOLNAME, ISDISTRICT, COMMENTS) "
      "values ('33020', 'Pine City Schools', '', '')");
  Commit("insert into QV_UNITSCHOOLS (RECORDID, TAXUNIT, SCHOOLDISTRICT) values (1, '010', '33010')");
  Commit("insert into QV_UNITSCHOOLS (RECORDID, TAXUNIT, SCHOOLDISTRICT) values (2, '020', '33020')");
  Commit(
      "insert into TAXESEXEMPTIONS (TAXEXEMPTIONID, TAXEXEMPTIONCODE, DESCRIPTION, ACTIVEYN) "
      "values (1, 'PRE', 'Principal residence', 'Y')");
  // A stored bill of the roll: its values, its exemption type and the
  // homestead share its 40 % gives.
  Commit(
      "update TAXBILLS set SCHOOLDISTRICT = '33010', DEBTSCHOOLDISTRICT = '33010', ASSESSED_CURRENT = 90000, "
      "ASSESSED_ORIGINAL = 90000, EQUALIZED_CURRENT = 90000, EQUALIZED_ORIGINAL = 90000, "
      "TAXEXEMPTIONID_CURRENT = 1, TAXEXEMPTIONID_ORIGINAL = 1, HOMESTEAD_CURRENT = 33286.8, "
      "HOMESTEAD_ORIGINAL = 33286.8");
  Commit("update PARCELS set SCHOOLDISTRICT = '33010', DEBTSCHOOLDISTRICT = '33010' where TAXUNIT = '010'");
  Commit("update PARCELS set SCHOOLDISTRICT = '33020', DEBTSCHOOLDISTRICT = '33020' where TAXUNIT = '020'");
  // The returned service is kept so that TearDown can put it back before Dialogs is destroyed.
  FPrevious = SetDialogService(&Dialogs);
  FWatchdog = new QTimer();
  FWatchdog->setSingleShot(true);
  QObject::connect(FWatchdog, &QTimer::timeout, [] {
    ADD_FAILURE() << "a modal window stayed open; closed by the watchdog";
    CloseModalWindows();
    // Whatever opens next is closed as well, until the test ends.
    auto* again = new QTimer(QApplication::instance());
    // The first closing may let the test body run on and open another window, so this repeats
    // every 100 ms. The timer belongs to the application, and TearDown finds it by its name.
    QObject::connect(again, &QTimer::timeout, [] { CloseModalWindows(); });
    again->setObjectName("wizardWatchdogRepeat");
    again->start(100);
  });
  FWatchdog->start(WizardWatchdogMs);
}

void TaxBillWizardTest::TearDown() {
  delete FWatchdog;
  FWatchdog = nullptr;
  // If the watchdog did not go off there is no such timer; findChild then gives null, and deleting
  // null does nothing.
  delete QApplication::instance()->findChild<QTimer*>("wizardWatchdogRepeat");
  SetDialogService(FPrevious);
  TaxBillCommitTest::TearDown();
}

void TaxBillWizardTest::DriveNextModal(std::function<void(QWidget* dialog)> action) {
  OnNextModal([action = std::move(action)](QWidget* dialog) {
    // The action runs inside Qt's event handling, which exceptions must not cross, so a thrown one
    // becomes a test failure here.
    try {
      action(dialog);
    } catch (const std::exception& error) {
      ADD_FAILURE() << "while driving \"" << dialog->windowTitle().toStdString() << "\": " << error.what();
    }
    // HasFailure also counts failures from before this action. Closing the windows lets the
    // blocked call return, so the test need not wait for the watchdog.
    if (::testing::Test::HasFailure()) CloseModalWindows();
  });
}

std::vector<std::string> TaxBillWizardTest::Shown() const {
  std::vector<std::string> texts;
  for (const auto& request : Dialogs.Messages()) texts.push_back(request.Message);
  return texts;
}

// The grid hands its editors the focus a moment later.
void WaitForGridFocus() {
  // The 50 ms are a margin over the panel's own delay; qWait keeps the event loop running
  // meanwhile, so the focus change can happen.
  QTest::qWait(TQORTestEditGridComponentPanel::FocusDelayMs + 50);
}
