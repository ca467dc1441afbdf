/*
 * Drives the new-tax-bill wizard through its three steps, general information, property values and
 * levies, and checks what reaches the clerk, the main window and the database. The fixture seeds
 * the rows the wizard lists, installs a scripted dialog service and a host that records messages,
 * and has helpers that enter a parcel and read the levy grid. Tests mostly call the form's step
 * and click handlers directly. An answer must be queued before the call that asks, and a handler
 * registered before its modal window opens. The last test runs the add-levy dialog by itself.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <utility>
#include <vector>

#include "cashiering/screens/ift_cert_type_frame.h"
#include "cashiering/screens/new_tax_bill.h"
#include "cashiering/screens/new_tax_bill_form.h"
#include "cashiering/screens/pay_list_host.h"
#include "cashiering/screens/receipt_confirmation.h"
#include "cashiering/screens/tax_bill_new_levy_dialog.h"
#include "data/models/prefixed_tables/qv_contacts.h"
#include "data/storage/storage.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/tdatetime.h"
#include "parcels/screens/contact_select_frame.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/tax_bill_commit_fixture.h"
#include "tax_bill_wizard_fixture.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_business_rules.h"
#include "taxrules/rules/taxbills/tax_bill_new_info.h"
#include "ui/controls/edit_grid_list_view.h"
#include "ui/controls/edit_grid_panel.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/widgets/forms/form_classes.h"

namespace {

// Records what the wizard asks of the main window.
class RecordingMainWindow : public IQVPayListHost {
 public:
  // Stores the pair without acting on it, so a test can compare both numbers, such as 1127 with
  // the id of the bill just made.
  void PostMainWindowMessage(int message, int param) override { Posted.emplace_back(message, param); }
  std::vector<std::pair<int, int>> Posted;
};

// The worked examples' database with what the new-bill wizard lists: unit
// 010 with schools S1 and S2, class 201 open for bills, parcel 12-345-2 on
// file with its location, codes and an owner (contact 500), and parcel
// 12-345-3 with a nonprofit-housing levy exemption since 2023. 12-345-9 is
// not on file. Parcel numbers are masked in their shape.
class NewTaxBillTest : public TaxBillCommitTest {
 protected:
  void SetUp() override {
    TaxBillCommitTest::SetUp();
    UseWorkedExampleParcelFormat();
    // The name parser reads its settings from the source tree here. TearDown frees the cache
    // afterwards, so that nothing read from this file stays for other tests.
    InitializeINIFilename(std::string(TAX_SOURCE_DIR) + "/resources/nameaddr.ini");
    FPreviousDialogs = SetDialogService(&Dialogs);
    FPreviousHost = SetPayListHost(&MainWindow);
    Commit("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('010', 'Township')");
    Commit("insert into SCHOOLS (SCHOOLDISTRICT, SCHOOLNAME, ISDISTRICT, COMMENTS) values ('S1', 'North', '', '')");
    Commit("insert into SCHOOLS (SCHOOLDISTRICT, SCHOOLNAME, ISDISTRICT, COMMENTS) values ('S2', 'South', '', '')");
    // Both schools are linked to unit 010, so a parcel of that unit can have one as its school
    // district and the other as its debt district.
    Commit("insert into QV_UNITSCHOOLS (RECORDID, TAXUNIT, SCHOOLDISTRICT) values (1, '010', 'S1')");
    Commit("insert into QV_UNITSCHOOLS (RECORDID, TAXUNIT, SCHOOLDISTRICT) values (2, '010', 'S2')");
    // There is no where clause: the two flags are cleared on the whole table, not just on class
    // 201.
    Commit("update CLASSES set RETIREDYN = 'N', EXCLUDEFROMTAXBILLSYN = 'N'");
    // The two districts differ on purpose of the checks: with S1 in one and S2 in the other, boxes
    // filled the wrong way round would fail the first test.
    Commit(
        "update PARCELS set TOWNSHIP = '3N', RANGE = '12W', SECTION = '07', SCHOOLDISTRICT = 'S1', "
        "DEBTSCHOOLDISTRICT = 'S2' where PARCELNBR = '12-345-2'");
    Commit("insert into QV_CONTACTS (CONTACTID, SORTNAME, LASTNAME) values (500, 'FIRST OWNER', 'FIRST')");
    // The owner entry refers to contact 500, so the contact row above has to be there first.
    Commit("execute procedure PARCEL_NAMES.SET_NAME('12-345-2', 'OWNER', 500, timestamp '2020-01-01 00:00:00')");
  }
  void TearDown() override {
    // The recorder and the scripted dialogs are members of this fixture. The program-wide pointers
    // must stop referring to them before the fixture is destroyed.
    SetPayListHost(FPreviousHost);
    SetDialogService(FPreviousDialogs);
    TaxBillCommitTest::TearDown();
    FreeParserINICache();
  }

  static void EnterParcel(TQVTaxBillNewForm& form, const char* keys) { EnterParcelNbr(form.edtParcelNbr, keys); }

  // The parcel on file entered with its owner, ready to leave step 0.
  static void FillGeneralStep(TQVTaxBillNewForm& form) {
    // SwitchPage(0) follows the entry, so step 0 is current afterwards whether or not the caller
    // has switched to it already.
    EnterParcel(form, "12-345-2");
    form.SwitchPage(0);
  }

  std::vector<std::string> Asked() const {
    // Returns the messages of the whole test so far, whatever their dialog type. Size checks are
    // therefore cumulative: two refusals give 2, and one more gives 3.
    std::vector<std::string> texts;
    for (const auto& request : Dialogs.Messages()) texts.push_back(request.Message);
    return texts;
  }

  static std::string Grid(const TQVTaxBillNewForm& form, int column) {
    // Joins one column from top to bottom with single blanks, so three rows read "CNTY TWP SCHOP".
    // A grid without rows gives an empty string.
    std::string text;
    for (int row = 0; row < form.lvTaxDetail->RowCount(); ++row)
      text += (row ? " " : "") + form.lvTaxDetail->GetCells(row, column);
    return text;
  }

  TScriptedDialogService Dialogs;
  RecordingMainWindow MainWindow;

 private:
  IDialogService* FPreviousDialogs = nullptr;
  IQVPayListHost* FPreviousHost = nullptr;
};

// Enters a parcel on file and then one that is not, in the same form, so the second entry must
// also undo the class lock left by the first.
TEST_F(NewTaxBillTest, AParcelOnFileFillsItsCodesAndLocksTheClassANewNumberLeavesItOpen) {
  TQVTaxBillNewForm form;
  ShowActive(&form);
  form.SwitchPage(0);
  EXPECT_EQ(form.windowTitle().toStdString(), "New Tax Bill - General Information");
  EXPECT_TRUE(form.btnBack->isHidden());
  EXPECT_EQ(form.btnNext->text().toStdString(), "&Values >");
  EXPECT_EQ(form.cbTaxPeriod->currentText().toStdString(), "W24");
  EXPECT_EQ(form.GetReceipttype(), "B");
  EXPECT_FALSE(form.cbPropertyClass->isEnabled()) << "until a parcel number is entered";

  EnterParcel(form, "12-345-2");
  EXPECT_EQ(form.lblParcelNbr->text().toStdString(), "12-345-2");
  EXPECT_EQ(form.edtTown->text().toStdString(), "3N");
  EXPECT_EQ(form.edtRange->text().toStdString(), "12W");
  EXPECT_EQ(form.edtSection->text().toStdString(), "07");
  EXPECT_EQ(form.cbTaxUnit->GetKeyValue(), "010");
  EXPECT_EQ(form.cbSchool->GetKeyValue(), "S1");
  EXPECT_EQ(form.cbDebtSchool->GetKeyValue(), "S2");
  EXPECT_EQ(form.cbPropertyClass->GetKeyValue(), "201");
  EXPECT_FALSE(form.cbPropertyClass->isEnabled());
  EXPECT_TRUE(form.cbPropertyClass->ReadOnly());
  // The next line dereferences the contact, so a missing one has to end the test here.
  ASSERT_NE(form.frameContact->Contact(), nullptr);
  EXPECT_EQ(form.frameContact->Contact()->GetContactid(), 500);
  EXPECT_FALSE(form.frameContact->EditMode()) << "the owners on file decide";
  SaveScreenshot(&form, "new_tax_bill_step0");

  // Only digits are typed; the mask supplies the dashes, and 123459 becomes 12-345-9.
  EnterParcel(form, "123459");
  EXPECT_EQ(form.lblParcelNbr->text().toStdString(), "12-345-9");
  EXPECT_TRUE(form.cbPropertyClass->isEnabled());
  EXPECT_FALSE(form.cbPropertyClass->ReadOnly());
  // The text after << is built when the check fails, so front() is not called on an empty vector.
  EXPECT_TRUE(Asked().empty()) << Asked().front();
}

TEST_F(NewTaxBillTest, TheParcelEditTakesThePartialMaskOfTheOptions) {
  TQVTaxBillNewForm form;
  ShowActive(&form);
  form.SwitchPage(0);
  TQORMaskEdit* edit = form.edtParcelNbr;
  ASSERT_EQ(QApplication::focusWidget(), edit);
  // An empty edit still shows its literals: two blanks, a dash, three blanks, a dash and one
  // blank.
  EXPECT_EQ(edit->MaskedText().toStdString(), "  -   - ");

  // A number typed partly, even one short of its last position, is refused
  // after the event and brings the clerk back to it.
  const std::pair<const char*, const char*> partial[] = {{"1234", "12-34 - "}, {"12345", "12-345- "}};
  // The digits fill the mask from the left. 1234 gives 12 and 34 with two positions blank, and
  // 12345 leaves just the last one blank.
  for (const auto& [keys, shown] : partial) {
    SCOPED_TRACE(keys);
    // The answer is queued before typing, although the refusal opens no box until processEvents
    // runs. Between the two, the partial number can still be checked in the edit.
    Dialogs.QueueMessageAnswer(mrOk);
    EnterParcelNbr(edit, keys);
    EXPECT_EQ(edit->MaskedText().toStdString(), shown) << "the literals are skipped while typing";
    QApplication::processEvents();
    ASSERT_FALSE(Asked().empty());
    EXPECT_EQ(Asked().back(), "Incomplete parcel number not allowed.");
    EXPECT_EQ(QApplication::focusWidget(), edit);
  }
  EXPECT_EQ(Asked().size(), 2u);
  EXPECT_TRUE(form.lblParcelNbr->text().isEmpty());

  // Digits alone make the number of the parcel on file.
  EnterParcelNbr(edit, "123452");
  EXPECT_EQ(form.lblParcelNbr->text().toStdString(), "12-345-2");
  EXPECT_EQ(form.cbTaxUnit->GetKeyValue(), "010");
  EXPECT_FALSE(form.cbPropertyClass->isEnabled());

  // Emptied by hand, the edit is no longer modified, yet leaving it asks for
  // a number again.
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_TRUE(edit->IsBlank());
  EXPECT_FALSE(edit->isModified());
  Dialogs.QueueMessageAnswer(mrOk);
  QTest::keyClick(edit, Qt::Key_Tab);
  QApplication::processEvents();
  ASSERT_EQ(Asked().size(), 3u);
  EXPECT_EQ(Asked().back(), "A parcel number is required for the tax bill.");
  EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(NewTaxBillTest, AMissingCodeOrOwnerStopsStepZeroWithItsWarning) {
  // One case pairs a warning with a function that empties one field and a function that names the
  // control to be focused. They take the form as a parameter because a new one is made for each
  // case. A null `focused` means that the focus is not checked.
  struct Case {
    const char* warning;
    void (*clear)(TQVTaxBillNewForm&);
    QWidget* (*focused)(TQVTaxBillNewForm&);
  };
  const Case cases[] = {
      {"A tax unit must be selected before proceeding", [](TQVTaxBillNewForm& f) { f.cbTaxUnit->setCurrentIndex(-1); },
       [](TQVTaxBillNewForm& f) -> QWidget* { return f.cbTaxUnit; }},
      {"A School District must be selected before proceeding",
       [](TQVTaxBillNewForm& f) { f.cbSchool->setCurrentIndex(-1); },
       [](TQVTaxBillNewForm& f) -> QWidget* { return f.cbSchool; }},
      {"An Owner (or Unknown) must be specified", [](TQVTaxBillNewForm& f) { f.frameContact->SetContact(nullptr); },
       [](TQVTaxBillNewForm& f) -> QWidget* { return f.frameContact->edtFullName; }},
      {"A property class must be selected before proceeding",
       [](TQVTaxBillNewForm& f) { f.cbPropertyClass->setCurrentIndex(-1); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    // With a new, fully filled form per case, the field cleared below is the one thing missing, so
    // the warning can have no other cause.
    TQVTaxBillNewForm form;
    ShowActive(&form);
    FillGeneralStep(form);
    c.clear(form);
    Dialogs.QueueMessageAnswer(mrOk);
    form.ForwardClick();
    EXPECT_EQ(form.Step(), 0);
    ASSERT_FALSE(Dialogs.Messages().empty());
    // Messages from earlier cases are still recorded, so the last one is this case's.
    EXPECT_EQ(Dialogs.Messages().back().Message, c.warning);
    EXPECT_EQ(Dialogs.Messages().back().DialogType, mtWarning);
    if (c.focused != nullptr) {
      EXPECT_EQ(QApplication::focusWidget(), c.focused(form));
    }
  }
}

TEST_F(NewTaxBillTest, NoToTheSettlementQuestionKeepsStepZeroWithThePeriodFocused) {
  // The date is moved before the form is made. On the fixture's own date the same step goes
  // through without a question, as the other tests show.
  Store().SetTestDate(EncodeDate(2025, 3, 5));
  TQVTaxBillNewForm form;
  ShowActive(&form);
  FillGeneralStep(form);
  Dialogs.QueueMessageAnswer(mrNo);
  form.ForwardClick();
  EXPECT_EQ(form.Step(), 0);
  ASSERT_EQ(Asked().size(), 1u);
  EXPECT_EQ(Asked()[0], "This tax period is in the Settlement Cycle. Do you still want to record a change?");
  EXPECT_EQ(QApplication::focusWidget(), form.cbTaxPeriod);

  // No leaves the form usable with its entries: the same click, now answered with Yes, reaches
  // step 1.
  Dialogs.QueueMessageAnswer(mrYes);
  form.ForwardClick();
  EXPECT_EQ(form.Step(), 1);
}

TEST_F(NewTaxBillTest, AnXNPHPParcelGetsExemptionThirteenAtFullPercent) {
  // The three rows build on one another: the method XNPHP, the code NPHP that names the method,
  // then the parcel's entry that names the code and starts in 2023.
  Commit(
      "insert into LEVYXCODEMETHODS (LEVYXCODEMETHOD, LEVYXMETHODNAME, LEVYXMETHODDESCP, ENDYEARISREQUIREDYN,"
      " REPORTLABEL) values ('XNPHP', 'Nonprofit housing', '', 'N', 'NPHP')");
  Commit(
      "insert into LEVYXCODES (LEVYXCODE, LEVYXNAME, LEVYXMETHOD, LEVYXVARDEFAULT, LEVYXVARTYPE, COMMENTS,"
      " DEFAULTSTARTTAXYEAR) values ('NPHP', 'Nonprofit housing', 'XNPHP', 0, 'I', '', 0)");
  Commit(
      "insert into PARCELLEVYXS (PARCELNBR, LEVYXCODE, LEVYXVAR, LEVYXVARTYPE, STARTTAXYEAR) values"
      " ('12-345-2', 'NPHP', 0, 'I', 2023)");
  TQVTaxBillNewForm form;
  ShowActive(&form);
  FillGeneralStep(form);
  form.ForwardClick();
  // If the step is refused, the failure text shows the last question. The guard is needed because
  // back() requires an element.
  ASSERT_EQ(form.Step(), 1) << (Asked().empty() ? "" : Asked().back());
  EXPECT_EQ(form.Rules().GetQVTaxBill()->GetTaxexemptionidCurrent(), XNPHPTaxExemptionID);
  EXPECT_EQ(form.edtPercent->text().toStdString(), "100.0000");
}

TEST_F(NewTaxBillTest, TheDefaultTownAndRangeShownForANewParcelAreWhatItGets) {
  // "update or insert" with "matching" works whether or not the option already has a row, so the
  // test does not depend on what the database was seeded with.
  Commit(
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.DEFAULT.TOWN', '3N') "
      "matching (OPTIONNAME)");
  Commit(
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.DEFAULT.RANGE', '12W') "
      "matching (OPTIONNAME)");
  TQVTaxBillNewForm form;
  ShowActive(&form);
  form.SwitchPage(0);
  // 12-345-9 has no parcel row to take a town from, so what the two boxes show can come from the
  // options alone.
  EnterParcel(form, "12-345-9");
  EXPECT_EQ(form.edtTown->text().toStdString(), "3N");
  EXPECT_EQ(form.edtRange->text().toStdString(), "12W");
  Dialogs.QueueMessageAnswer(mrOk);  // no owner yet
  form.ForwardClick();
  // The missing owner keeps the wizard on its step, yet the bill's new info already holds the town
  // and range that were displayed.
  const TQVTaxBillNewInfo& info = form.Rules().GetQVTaxBill()->GetNewInfo();
  EXPECT_EQ(info.Township + "/" + info.Range, "3N/12W");
}

TEST_F(NewTaxBillTest, OneFieldErrorIsShownAtATimeAfterTheEventAndRefocusesItsControl) {
  TQVTaxBillNewForm form;
  ShowActive(&form);
  FillGeneralStep(form);
  form.edtTown->setText("3X");
  // As in QLineEdit, setText clears the modified flag and sends no editingFinished. The test sets
  // the flag and emits the signal to pass for a typed change.
  form.edtTown->setModified(true);
  emit form.edtTown->editingFinished();
  // A second refusal arrives while the first is still pending. The single message checked below is
  // the town's, so the one for the section is not shown.
  form.edtSection->setText("37");
  form.edtSection->setModified(true);
  emit form.edtSection->editingFinished();
  EXPECT_TRUE(Asked().empty()) << "shown after the event";
  EXPECT_TRUE(form.FieldErrorPending());
  EXPECT_EQ(form.edtTown->text().toStdString(), "3N") << "the stored town is shown again";
  EXPECT_EQ(form.edtSection->text().toStdString(), "07");
  // The focus is parked on a third control, so finding it on the town box later shows that the
  // error moved it there.
  form.edtRange->setFocus();

  Dialogs.QueueMessageAnswer(mrOk);
  QApplication::processEvents();
  ASSERT_EQ(Asked().size(), 1u);
  EXPECT_EQ(Asked()[0], "Town 3X must be a number of one or two digits followed by N or S.");
  EXPECT_EQ(QApplication::focusWidget(), form.edtTown);
  EXPECT_FALSE(form.FieldErrorPending());

  // While Cancel has the focus a refusal is dropped.
  form.ReportFieldError(form.edtTown, "dropped");
  // The focus moves to Cancel after the error is reported but before events run, because the
  // decision falls at delivery. No answer is queued, as no box may open.
  form.btnCancel->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(Asked().size(), 1u);
  EXPECT_FALSE(form.FieldErrorPending());
}

TEST_F(NewTaxBillTest, SelfContainedFinishCommitsAndAsksForTheNewBill) {
  ASSERT_TRUE(FormClassRegistered("TQVTaxBillNewForm"));
  // The pointer owns the form as a plain QDialog. `form` is a typed reference to the same object
  // and is valid as long as the pointer holds it.
  std::unique_ptr<QDialog> dialog = CreateFormOfClass("TQVTaxBillNewForm");
  auto& form = *dynamic_cast<TQVTaxBillNewForm*>(dialog.get());
  std::string shownIDs;
  // A failed ASSERT inside this lambda returns from the lambda alone, so the checks after script()
  // still run.
  const auto script = [&] {
    form.SwitchPage(0);
    FillGeneralStep(form);
    form.memReceiptComment->setPlainText("added by hand");
    form.ForwardClick();
    ASSERT_EQ(form.Step(), 1);
    EXPECT_EQ(form.windowTitle().toStdString(), "New Tax Bill - Property Values Information");
    EXPECT_EQ(form.btnNext->text().toStdString(), "De&tail >");
    form.edtAssessed->setText("100000");
    // Text set in code does not count as an edit by itself, so the handler is called directly. It
    // returns whether the value was taken.
    EXPECT_TRUE(form.ValueEdited(form.edtAssessed));
    form.edtTaxable->setText("50000");
    EXPECT_TRUE(form.ValueEdited(form.edtTaxable));
    SaveScreenshot(&form, "new_tax_bill_step1");
    form.ForwardClick();
    ASSERT_EQ(form.Step(), 2);
    EXPECT_EQ(form.btnNext->text().toStdString(), "&Finish");
    // The ids are added as 101, 103, 102, out of numeric order, so the grid check can tell order
    // of adding from order of id.
    form.OnAddLevy(101);
    form.OnAddLevy(103);
    form.OnAddLevy(102);
    EXPECT_EQ(Grid(form, 0), "CNTY TWP SCHOP") << "in the order added";
    EXPECT_EQ(Grid(form, 3), "$225.62 $47.56 $900.00");
    // A levy the bill has already asks whether to recalculate it.
    ASSERT_TRUE(form.LevyAmountEdited(0, "200.00"));
    // Row 0 was just changed to 200.00 by hand. Yes puts the calculated 225.62 back into that row,
    // and the grid gets no second row for the same levy.
    Dialogs.QueueMessageAnswer(mrYes);
    form.OnAddLevy(101);
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_NE(Asked()[0].find(". Do you wish to recalculate the amount ?"), std::string::npos) << Asked()[0];
    EXPECT_EQ(Grid(form, 3), "$225.62 $47.56 $900.00");

    // Remove Levy drops the selected row.
    form.lvTaxDetail->SetItemIndex(2);
    EXPECT_TRUE(form.btnRemoveLevy->isEnabled());
    form.RemoveLevyClick();
    EXPECT_EQ(Grid(form, 0), "CNTY TWP");
    // The two levies left make 273.18. The total is 2.73 higher, the same amount that is stored as
    // the third entry after the commit.
    EXPECT_EQ(form.lblTotalBill->text().toStdString(), "$275.91");
    SaveScreenshot(&form, "new_tax_bill_step2");

    // Finishing opens the confirmation modally, so the handler is in place before the click. It
    // reads the receipt ids while that window still exists.
    OnNextModal([&](QWidget* confirmation) {
      shownIDs = dynamic_cast<TQVTaxReceiptConfirmationForm*>(confirmation)->frameConfirmations->ReceiptIDs();
      confirmation->close();
    });
    form.ForwardClick();
  };
  ShowActive(&form);
  script();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());

  const std::string bill = Lookup("select TAXBILLID from TAXBILLS where PARCELNBR = '12-345-2'").value_or("none");
  // Without a bill the lookup gives "none", which std::stoi below could not parse.
  ASSERT_NE(bill, "none");
  ASSERT_EQ(MainWindow.Posted.size(), 1u);
  EXPECT_EQ(MainWindow.Posted[0], std::make_pair(1127, std::stoi(bill)));
  EXPECT_EQ(StoredLevies(std::stoi(bill)), "0.00/225.62 0.00/47.56 0.00/2.73");
  EXPECT_EQ(shownIDs, Lookup("select TAXRECEIPTID from QV_JXTAXRECEIPTS").value_or("none"));
  // The one message is the recalculation question from the levy step; finishing the bill asked
  // nothing.
  EXPECT_EQ(Asked().size(), 1u);
}

TEST_F(NewTaxBillTest, TheLevyGridEditsOnceItHasRowsFocusesAnAddedLevyAndHandsRefusalsOn) {
  TQVTaxBillNewForm form;
  ShowActive(&form);
  form.SwitchPage(0);
  FillGeneralStep(form);
  form.ForwardClick();
  ASSERT_EQ(form.Step(), 1);
  form.edtAssessed->setText("100000");
  EXPECT_TRUE(form.ValueEdited(form.edtAssessed));
  form.edtTaxable->setText("50000");
  EXPECT_TRUE(form.ValueEdited(form.edtTaxable));
  form.ForwardClick();
  ASSERT_EQ(form.Step(), 2);
  EXPECT_EQ(form.lvTaxDetail->RowCount(), 0);
  EXPECT_EQ(form.lvTaxDetail->Mode(), mReadOnly) << "no rows, no editors";
  EXPECT_TRUE(form.lvTaxDetail->ComponentPanel()->isHidden());

  // The first levy added through the dialog makes the empty grid editable.
  OnNextModal([](QWidget* dialog) {
    auto& add = dynamic_cast<TQVTaxBillNewLevyDialogForm&>(*dialog);
    // The list position of a levy is not fixed, so it is found by its tax id. TaxIDs() runs
    // parallel to the rows of the list.
    for (int i = 0; i < add.lbNewLevy->count(); ++i)
      if (add.TaxIDs()[i] == 101) add.lbNewLevy->item(i)->setSelected(true);
    add.AddClick();
    // Adding leaves the dialog open, so it has to be closed here or AddNewLevyClick would not
    // return.
    add.btnClose->click();
  });
  form.AddNewLevyClick();
  ASSERT_EQ(Grid(form, 0), "CNTY");
  EXPECT_EQ(form.lvTaxDetail->Mode(), mEdit);
  ShowActive(&form);  // the offscreen platform does not reactivate it
  WaitForGridFocus();

  // A levy added on this step becomes the selected, focused last row.
  form.OnAddLevy(103);
  WaitForGridFocus();
  // The editor belongs to the selected row, so it is fetched after the new levy has been selected
  // and shows that row's $47.56.
  QLineEdit* amount = form.LevyAmountEditor();
  EXPECT_EQ(Grid(form, 0), "CNTY TWP");
  EXPECT_EQ(form.lvTaxDetail->ItemIndex(), 1);
  EXPECT_EQ(QApplication::focusWidget(), amount);
  EXPECT_EQ(amount->text().toStdString(), "$47.56");
  EXPECT_TRUE(form.btnRemoveLevy->isEnabled());

  // A refused amount goes to the main window's error handler.
  std::vector<std::string> handled;
  // `handled` is filled by reference, so the former handler is put back right after the
  // keystrokes, well before the vector goes away.
  const TQorExceptionHandler previous =
      SetApplicationExceptionHandler([&handled](const std::exception& error) { handled.push_back(error.what()); });
  QTest::keyClicks(amount, "x1");
  QTest::keyClick(amount, Qt::Key_Tab);
  SetApplicationExceptionHandler(previous);
  // The message quotes x1 alone, which shows that the typed keys replaced the old amount instead
  // of being added to it.
  EXPECT_EQ(handled, std::vector<std::string>{"'x1' is not a valid amount"});
  EXPECT_EQ(amount->text().toStdString(), "$47.56");
  EXPECT_EQ(Grid(form, 3), "$225.62 $47.56");
  EXPECT_EQ(QApplication::focusWidget(), amount) << "the row is kept";
  EXPECT_TRUE(Asked().empty());
  form.CancelClick();
}

TEST_F(NewTaxBillTest, CancelledNewTaxBillWritesNothing) {
  // NewTaxBill runs the wizard modally and returns when it is closed, so the clerk's whole part is
  // registered beforehand.
  OnNextModal([&](QWidget* dialog) {
    auto& form = *dynamic_cast<TQVTaxBillNewForm*>(dialog);
    FillGeneralStep(form);
    form.ForwardClick();
    form.CancelClick();
  });
  EXPECT_FALSE(NewTaxBill());
  // The fixture has one bill from the start, so a count of 1 means that none was added.
  EXPECT_EQ(Lookup("select count(*) from TAXBILLS"), "1");
  EXPECT_EQ(ReceiptCount(), "0");
}

TEST_F(NewTaxBillTest, TheAddLevyDialogListsEveryAuthorityAndStaysOpenAfterAdd) {
  for (const char* row : {"'CNTY', 'County', 1", "'SCHOOL', 'Schools', 2", "'TWP', 'Township', 3"})
    Commit(std::string("insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values (") + row + ")");
  TQVTaxBillNewLevyDialogForm dialog;
  std::vector<int32_t> added;
  // The dialog adds nothing to a bill itself. It reports each chosen tax id through this callback,
  // which here just collects them.
  dialog.OnAddLevy = [&added](int32_t taxID) { added.push_back(taxID); };
  dialog.DisplayData("010", "W24");
  ShowActive(&dialog);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Add Levy");
  ASSERT_GT(dialog.cbTaxAuthority->count(), 1);
  EXPECT_EQ(dialog.cbTaxAuthority->currentText().toStdString(), "ALL");
  ASSERT_GE(dialog.lbNewLevy->count(), 2);
  EXPECT_EQ(dialog.btnAdd->text().toStdString(), "&Add");
  EXPECT_EQ(dialog.btnClose->text().toStdString(), "&Close");
  SaveScreenshot(&dialog, "new_tax_bill_add_levy");

  // Row 1 is selected before row 0, so ids arriving as row 0 and then row 1 show that list order
  // counts and not the order of selection.
  dialog.lbNewLevy->item(1)->setSelected(true);
  dialog.lbNewLevy->item(0)->setSelected(true);
  dialog.AddClick();
  EXPECT_EQ(added, (std::vector<int32_t>{dialog.TaxIDs()[0], dialog.TaxIDs()[1]})) << "in list order";
  EXPECT_TRUE(dialog.isVisible()) << "open for more levies";
  // The selection is cleared after adding, so another click on Add would not repeat the same
  // levies.
  EXPECT_TRUE(dialog.lbNewLevy->selectedItems().isEmpty());
}

}  // namespace
