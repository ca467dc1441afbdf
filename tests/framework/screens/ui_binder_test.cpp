/*
 * Exercises the two-way binding between the controls of a screen and the properties of a row.
 * Values travel from the row to the controls when the rules are pushed to the screen, and come
 * back when the focus leaves a control, when UpdateBR runs or when a frame is told to bind. The
 * fixtures hold one row, the rules built on it and a form or frame, so a test changes one side and
 * then reads the other. A test that expects a message box queues its answer before the step that
 * raises it. The last tests build their own row and controls to cover combos, money and date
 * edits, nested frames and design errors.
 */
#include "framework/screens/ui_binder.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QTest>

#include "framework/rules/binding_manager.h"
#include "framework/screens/binding_walk.h"
#include "framework/screens/control_values.h"
#include "framework/screens/grid_data_source.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/tdatetime.h"
#include "own_control_stand_ins.h"
#include "sample_binding.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/layout/layout_faults.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/inc_combo.h"

namespace {

// Member order matters: Rules is built on the address of Row, so Row comes first, and Form comes
// last because it is bound to Rules.
struct BinderTest : ScriptedDialogsTest {
  TSampleRow Row;
  TSampleRules Rules{&Row};
  std::unique_ptr<TSampleForm> Form;

  // The row gets its values before the form is shown, because the events processed at the end bind
  // and fill the controls. The tests also expect values not set here, such as tax year 2025, kind
  // Rental and 2 copies; these are the sample row's own.
  void SetUp() override {
    ScriptedDialogsTest::SetUp();
    Row.SetAssessmentyearid(2020);
    Row.SetStatecpi(Currency::Parse("1.045"));
    Row.SetLastedituser("CLERK");
    Form = std::make_unique<TSampleForm>();
    Form->GetBinder().AddBR(&Rules);
    ShowActive(Form.get());
    QApplication::processEvents();  // the start-up event binds and fills the form
  }
  // The form goes first, while the rules it is bound to still exist and before the base fixture is
  // taken down.
  void TearDown() override {
    Form.reset();
    ScriptedDialogsTest::TearDown();
  }

  // This is the binder of the frame, which maps names to controls. Form->GetBinder() is another
  // object: it holds the rules and is the one that runs UpdateBR.
  TQORUIBinder& Binder() { return Form->frmSample->GetUIBinder(); }

  // Types text into control and tabs on to next.
  void TypeAndLeave(QLineEdit* control, const QString& text, QWidget* next) {
    // The control must have the focus before it can lose it, since losing it is what starts the
    // check and the store. Processing the events at the end lets anything queued by the change
    // finish before the caller looks at the result.
    control->setFocus();
    control->setText(text);
    next->setFocus();
    QApplication::processEvents();
  }
};

// A map name is the object name in lower case with its type prefix cut off, so edtTaxYear becomes
// taxyear. An underscore leads into an object property: edtOwner_City becomes owner_city, the City
// of the row's Owner.
TEST_F(BinderTest, ControlsMapByNameWithoutTheirTypePrefix) {
  struct Case {
    const char* mapName;
    QObject* control;
  } cases[] = {
      {"taxyear", Form->edtTaxYear},         // the edit wins over the label before it
      {"lasteditdate", Form->LastEditDate},  // no prefix
      {"1", Form->edit1},
      {"owner_city", Form->edtOwner_City},
      {"owner_zip", Form->lblOwner_Zip},
      {"hidden", nullptr},  // on the inactive page
  };
  for (const Case& c : cases) EXPECT_EQ(Binder().MappedControl(c.mapName), c.control) << c.mapName;
}

// Both sides are compared as strings so that one table can hold text, numbers and flags: the
// unchecked box gives "false" and the spin box "2".
TEST_F(BinderTest, EveryControlKindIsFilledFromItsProperty) {
  struct Case {
    QObject* control;
    const char* qtProperty;
    QVariant shown;
  } cases[] = {
      {Form->edtAssessmentYearID, "text", "2020"},
      {Form->edtStateCPI, "text", "1.045"},
      {Form->edtLastEditUser, "text", "CLERK"},
      {Form->edtTaxYear, "text", "2025"},
      {Form->lblTaxYear, "text", ""},  // a label that lost its name to an edit is not bound
      {Form->cboKind, "currentText", "Rental"},
      {Form->chkPosted, "checked", false},
      {Form->spnCopies, "value", 2},
      {Form->memNotes, "plainText", "first line"},
      {Form->edtOwner_City, "text", "Lansing"},
      {Form->lblOwner_Zip, "text", "48933"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.control->property(c.qtProperty).toString().toStdString(), c.shown.toString().toStdString())
        << c.control->objectName().toStdString();
  EXPECT_EQ(Form->cboKind->count(), 2) << "items from the enumeration, NULL left out";
  EXPECT_EQ(Form->cboKind->itemText(0), "Owner Occupied");
  EXPECT_EQ(Form->spnCopies->maximum(), 5);
  EXPECT_EQ(QApplication::focusWidget(), Form->edtAssessmentYearID) << "the first control has the focus";
}

// No control is left in this test, so UpdateBR alone carries the edits to the row.
TEST_F(BinderTest, WritingBackConvertsEachControlKind) {
  Form->edtAssessmentYearID->clear();
  Form->edtStateCPI->setText("2.5");
  Form->cboKind->setCurrentIndex(-1);
  Form->chkPosted->setChecked(true);
  Form->spnCopies->setValue(4);
  Form->memNotes->setPlainText("two\nlines");
  Form->edtOwner_City->setText("Okemos");
  Form->GetBinder().UpdateBR();
  EXPECT_EQ(Row.GetAssessmentyearid(), 0) << "an empty edit stores 0 in an integer";
  EXPECT_EQ(Row.GetStatecpi(), Currency::Parse("2.5"));
  EXPECT_EQ(Row.GetKind(), TSampleKind::NULL_) << "a combo with no key writes NULL";
  EXPECT_TRUE(Row.GetPosted());
  EXPECT_EQ(Row.GetCopies(), 4);
  EXPECT_EQ(Row.GetNotes(), "two\nlines");
  EXPECT_EQ(Row.GetOwner()->GetCity(), "Okemos");
  // NULL is left out of the items, so index 0 is the first real value of the enumeration. Picking
  // it after NULL was stored shows that the combo finds its key again.
  Form->cboKind->setCurrentIndex(0);
  Form->GetBinder().UpdateBR();
  EXPECT_EQ(Row.GetKind(), TSampleKind::pkOwner_Occupied);
}

// The year 12 is refused by the rules, so three things are undone: the row keeps 2020, the edit
// shows 2020 again instead of 12, and the focus returns from the next edit to the refused one.
TEST_F(BinderTest, ARefusedValueIsNotStoredAndItsControlShowsTheStoredValueWithTheFocus) {
  Dialogs.QueueMessageAnswer(mrOk);
  TypeAndLeave(Form->edtAssessmentYearID, "12", Form->edtStateCPI);
  EXPECT_EQ(Row.GetAssessmentyearid(), 2020);
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, "Please enter a valid year.");
  EXPECT_EQ(Form->edtAssessmentYearID->text(), "2020");
  EXPECT_EQ(QApplication::focusWidget(), Form->edtAssessmentYearID);
}

// Each control kind has its own setter, so the table holds the edit and the check as functions.
// The cases share one form and one row but touch different properties, so an earlier case can't
// make a later one pass.
TEST_F(BinderTest, LeavingAControlOfEachKindStoresItsValue) {
  struct Case {
    QWidget* control;
    std::function<void()> edit;
    std::function<bool()> stored;
  } cases[] = {
      {Form->spnCopies, [&] { Form->spnCopies->setValue(4); }, [&] { return Row.GetCopies() == 4; }},
      {Form->cboKind, [&] { Form->cboKind->setCurrentIndex(0); },
       [&] { return Row.GetKind() == TSampleKind::pkOwner_Occupied; }},
      {Form->chkPosted, [&] { Form->chkPosted->setChecked(true); }, [&] { return Row.GetPosted(); }},
      {Form->memNotes, [&] { Form->memNotes->setPlainText("new"); }, [&] { return Row.GetNotes() == "new"; }},
      {Form->edtOwner_City, [&] { Form->edtOwner_City->setText("Holt"); },
       [&] { return Row.GetOwner()->GetCity() == "Holt"; }},
  };
  for (const Case& c : cases) {
    c.control->setFocus();
    c.edit();
    // The state CPI edit is not in the table, so moving to it leaves the control under test in
    // each round.
    Form->edtStateCPI->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(c.stored()) << c.control->objectName().toStdString();
  }
}

// The text 12 is refused with a message when the edit is left for another edit. Here no message
// appears and the row keeps 2020, which shows that pressing this button started no check at all.
TEST_F(BinderTest, AClickOnABlockingButtonDoesNotValidateTheControlLeft) {
  Form->edtAssessmentYearID->setFocus();
  Form->edtAssessmentYearID->setText("12");
  QTest::mousePress(Form->btnCancel, Qt::LeftButton);
  QTest::mouseRelease(Form->btnCancel, Qt::LeftButton);
  EXPECT_TRUE(Dialogs.Messages().empty());
  EXPECT_EQ(Row.GetAssessmentyearid(), 2020);
}

// The answer Yes turns the outcome round: 2031 is stored and the focus stays on the next control,
// where a refusal would have pulled it back.
TEST_F(BinderTest, AcceptedWarningsStoreTheValue) {
  Dialogs.QueueMessageAnswer(mrYes);
  TypeAndLeave(Form->edtAssessmentYearID, "2031", Form->edtStateCPI);
  EXPECT_EQ(Row.GetAssessmentyearid(), 2031);
  EXPECT_EQ(QApplication::focusWidget(), Form->edtStateCPI);
}

// The value is refused and the control refilled as with any refusal, but no box opens. The reason
// can still be read from the validation errors of the rules, which hold one entry.
TEST_F(BinderTest, AMessageNamingNoControlRefusesSilently) {
  TypeAndLeave(Form->edtLastEditUser, "NOBODY", Form->edtStateCPI);
  EXPECT_TRUE(Dialogs.Messages().empty());
  EXPECT_EQ(Row.GetLastedituser(), "CLERK");
  EXPECT_EQ(Form->edtLastEditUser->text(), "CLERK");
  EXPECT_EQ(Rules.GetValidateErrors().Count(), 1);
}

// Both names are given the same value 2, which joins them in one group. Moving from the CPI edit
// to the user edit stays inside the group, so no group call is made; moving on to the tax year
// leaves it, and both values are set in a single call.
TEST_F(BinderTest, AGroupIsSetOnlyWhenTheFocusLeavesIt) {
  Binder().ValidateGroups().Add("statecpi=2");
  Binder().ValidateGroups().Add("lastedituser=2");
  TypeAndLeave(Form->edtStateCPI, "3.25", Form->edtLastEditUser);
  EXPECT_TRUE(Rules.GroupCalls.empty());
  TypeAndLeave(Form->edtLastEditUser, "TREASURER", Form->edtTaxYear);
  EXPECT_EQ(Rules.GroupCalls, std::vector<std::string>{"statecpi,lastedituser"});
  EXPECT_EQ(Row.GetStatecpi(), Currency::Parse("3.25"));
  EXPECT_EQ(Row.GetLastedituser(), "TREASURER");
}

// Announcing owner is enough to refill owner_city and owner_zip, the controls that lead into that
// object. The tax year is changed in the row too but not announced, so its edit goes on showing
// 2025.
TEST_F(BinderTest, APushedObjectNameRefillsTheControlsOfItsProperties) {
  Row.GetOwner()->SetCity("Mason");
  Row.GetOwner()->SetZip("48854");
  Row.SetTaxYear(2030);
  Rules.GetPublisher().NotifyPubProp("owner");
  Rules.GetPublisher().UpdateUI();
  EXPECT_EQ(Form->edtOwner_City->text(), "Mason");
  EXPECT_EQ(Form->lblOwner_Zip->text(), "48854");
  EXPECT_EQ(Form->edtTaxYear->text(), "2025") << "names not pushed stay";
}

// The city is changed while its page is out of the map. Building the map again makes the control
// known but does not fill it, so the old Lansing stays until UpdateUI pushes the row's Dewitt.
TEST_F(BinderTest, ControlsAddedLaterAreFilledByTheNextPush) {
  QWidget* page = Form->pgcPages->currentWidget();
  Binder().RemoveFromControlMap(page);
  EXPECT_EQ(Binder().MappedControl("owner_city"), nullptr);
  Row.GetOwner()->SetCity("Dewitt");
  Binder().BuildControlMapAndNotify(page);
  EXPECT_EQ(Binder().MappedControl("owner_city"), Form->edtOwner_City);
  EXPECT_EQ(Form->edtOwner_City->text(), "Lansing") << "filled by the next push only";
  Rules.GetPublisher().UpdateUI();
  EXPECT_EQ(Form->edtOwner_City->text(), "Dewitt");
}

// The frame passes itself as the container, so both edits are written in one call although neither
// has lost the focus.
TEST_F(BinderTest, AFrameBindsEveryMappedControlOfAContainer) {
  Form->edtTaxYear->setText("2027");
  Form->edtOwner_City->setText("Haslett");
  Form->frmSample->BindContainerAndValidate(Form->frmSample);
  EXPECT_EQ(Row.GetTaxYear(), 2027);
  EXPECT_EQ(Row.GetOwner()->GetCity(), "Haslett");
}

// A change of state is announced with NotifyMetadata, not with a property name, and UpdateUI then
// applies it. Just the edit of that property becomes read-only; the year edit shows that its
// neighbours are left as they were.
TEST_F(BinderTest, ReadOnlyPropertiesShowTheirReasonAndStayEnabled) {
  Row.SetPropState("statecpi", false, "Set by the state.");
  Rules.GetPublisher().NotifyMetadata();
  Rules.GetPublisher().UpdateUI();
  EXPECT_TRUE(Form->edtStateCPI->isReadOnly());
  EXPECT_TRUE(Form->edtStateCPI->isEnabled());
  EXPECT_EQ(Form->edtStateCPI->toolTip(), "Set by the state.");
  EXPECT_FALSE(Form->edtAssessmentYearID->isReadOnly());
  EXPECT_EQ(Form->edtLastEditUser->maxLength(), 30) << "the declared length of the column";
}

TEST_F(BinderTest, ASampleFrameShowsEveryControlWhole) {
  SaveScreenshot(Form.get(), "bound_sample_frame");
  for (QWidget* control : std::initializer_list<QWidget*>{
           Form->frmSample, Form->lblAssessmentYearID, Form->edtAssessmentYearID, Form->edtStateCPI,
           Form->edtLastEditUser, Form->LastEditDate, Form->lblTaxYear, Form->edtTaxYear, Form->edit1, Form->cboKind,
           Form->chkPosted, Form->spnCopies, Form->memNotes, Form->pgcPages, Form->edtOwner_City, Form->lblOwner_Zip,
           Form->grdYears, Form->lvwYears, Form->btnCancel})
    EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
  EXPECT_FALSE(Form->edtHidden->isVisible()) << "on the page not shown";
  EXPECT_EQ(LayoutFaults(Form.get()), std::vector<std::string>{});
  const QHeaderView* header = Form->grdYears->horizontalHeader();
  // A section narrower than its caption would cut the text off, so each width is measured against
  // the caption in the header's own font.
  for (int column = 0; column < header->count(); ++column) {
    const QString caption = Form->grdYears->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_GE(header->sectionSize(column), header->fontMetrics().horizontalAdvance(caption)) << caption.toStdString();
  }
}

}  // namespace

namespace {

struct CollectionBindingTest : BinderTest {
  void SetUp() override {
    // The items must be in the row before the base set-up runs, because that shows the form and
    // fills its grid and list.
    for (int year : {2001, 2002, 2003}) Row.GetYears()->Add()->SetAssessmentyearid(year);
    BinderTest::SetUp();
  }
  // The cast relies on the grid's model being this data source, and the reference on a model being
  // set; the first test below asserts the latter before it calls this.
  TQORCXGDataSource& Source() { return *static_cast<TQORCXGDataSource*>(Form->grdYears->model()); }
};

// An edit in the grid's model lands in the collection item itself: row 1 goes from 2002 to 2012.
// AppendRecord answers the index of the new row, which is 3 because the three loaded rows are 0 to
// 2.
TEST_F(CollectionBindingTest, AGridShowsTheRowsOfItsCollectionAndEditsThemThroughTheRules) {
  ASSERT_NE(Form->grdYears->model(), nullptr);
  EXPECT_EQ(Source().ColumnProperties(), (std::vector<std::string>{"assessmentyearid", "statecpi"}));
  EXPECT_EQ(Source().rowCount(), 3);
  EXPECT_EQ(Source().index(1, 0).data().toString(), "2002");
  EXPECT_TRUE(Source().setData(Source().index(1, 0), "2012"));
  EXPECT_EQ(Row.GetYears()->GetItem(1)->GetAssessmentyearid(), 2012);
  EXPECT_EQ(Source().AppendRecord(), 3);
  EXPECT_EQ(Source().rowCount(), 4);
}

// The same call with the same index and value succeeds once the property name is right, so it is
// the name that makes the first one raise.
TEST_F(CollectionBindingTest, AnItemPropertyTheItemsDoNotHaveRaisesAndStoresNothing) {
  EXPECT_THROW(Rules.SetCollectionPropertyWithValidate("years", "nosuchproperty", 1, Variant(2012)), EPropertyError);
  EXPECT_EQ(Row.GetYears()->GetItem(1)->GetAssessmentyearid(), 2002);
  Rules.SetCollectionPropertyWithValidate("years", "assessmentyearid", 1, Variant(2012));
  EXPECT_EQ(Row.GetYears()->GetItem(1)->GetAssessmentyearid(), 2012);
}

// The year 12 is set straight on the item, past the rules, so the check before posting is the
// first to see it. Row 1 still holds 2002 and passes. The last line swaps the item's property name
// for that of the collection, so the message points to the grid rather than to a control that does
// not exist.
TEST_F(CollectionBindingTest, ARowRefusedBeforeItIsKeptShowsTheMessageOnTheGrid) {
  Row.GetYears()->GetItem(0)->SetAssessmentyearid(12);
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(Source().CheckRowBeforePost(0));
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, "Please enter a valid year.");
  EXPECT_TRUE(Source().CheckRowBeforePost(1));
  EXPECT_EQ(TQORUIBinder::ReplaceErrPropName("?assessmentyearid=Old year", "years"), "?years=Old year");
}

// The selection moves to row 1 and is brought back to row 0 by the refusal. Exactly one message
// shows that the way back does not check the row, and complain, a second time.
TEST_F(CollectionBindingTest, LeavingARefusedRowKeepsItCurrent) {
  Form->grdYears->setCurrentIndex(Source().index(0, 0));
  Row.GetYears()->GetItem(0)->SetAssessmentyearid(12);
  Dialogs.QueueMessageAnswer(mrOk);
  Form->grdYears->setCurrentIndex(Source().index(1, 0));
  QApplication::processEvents();
  EXPECT_EQ(Form->grdYears->currentIndex().row(), 0);
  EXPECT_EQ(Dialogs.Messages().size(), 1u);
}

TEST_F(CollectionBindingTest, AListViewRefreshedForOneItemRewritesOnlyThatRow) {
  QTreeWidget* list = Form->lvwYears;
  ASSERT_EQ(list->topLevelItemCount(), 3);
  EXPECT_EQ(list->topLevelItem(2)->text(0), "2003");
  // This marker stands in the control alone. A refresh of the whole list would overwrite it with
  // 2001.
  list->topLevelItem(0)->setText(0, "untouched");
  Row.GetYears()->GetItem(2)->SetAssessmentyearid(2033);
  TStringList names;
  // The number kept with the name is the index of the item to refresh, so 2 means the third row.
  names.AddObject("history", 2);
  Form->frmSample->UpdateControls(nullptr, &names);
  EXPECT_EQ(list->topLevelItem(2)->text(0), "2033");
  EXPECT_EQ(list->topLevelItem(0)->text(0), "untouched");
}

}  // namespace

namespace {

// The controls are children of Frame and are deleted by it, so nothing here deletes them. Frame
// has to be declared before them, because each takes its address on construction.
struct OwnControlsTest : ScriptedDialogsTest {
  TSampleRow Row;
  TSampleRules Rules{&Row};
  TQORUIFrame Frame;
  TMoneyEditStandIn* Money = new TMoneyEditStandIn(&Frame);
  TIncComboStandIn* Clerk = new TIncComboStandIn(&Frame);
  TKeyListComboStandIn* Kind = new TKeyListComboStandIn(&Frame);
  TRadioGroupStandIn* Notes = new TRadioGroupStandIn(&Frame);
  QLineEdit* OwnerShown = new QLineEdit(&Frame);
  TQORBindingManager Manager;

  // The object names come before AddUI because they decide which property a control belongs to,
  // and the row values come before UpdateUI because that is the push that shows them. The keys of
  // the kind combo are ordinals of the enumeration: the row's kind, Rental, is 2 and selects the
  // second pair.
  void SetUp() override {
    ScriptedDialogsTest::SetUp();
    Money->setObjectName("cedStateCPI");
    Clerk->setObjectName("incLastEditUser");
    Kind->setObjectName("cboKind");
    Notes->setObjectName("rgpNotes");
    OwnerShown->setObjectName("edtOwner");
    Row.SetNotes(" check");
    Kind->AddPair("Owner occupied", "1");
    Kind->AddPair("Rental", "2");
    Row.SetStatecpi(Currency::Parse("1.0455"));
    Row.SetLastedituser("CLERK");
    Manager.AddBR(&Rules);
    AddUI(Manager, &Frame);
    Manager.UpdateUI();
  }
  void TearDown() override {
    RemoveUI(Manager, &Frame);
    ScriptedDialogsTest::TearDown();
  }
};

TEST_F(OwnControlsTest, OwnControlsJoinByTheQtPropertiesTheyDeclare) {
  EXPECT_EQ(Money->text(), "1.0455") << "money through its exact text, not the floating value";
  EXPECT_EQ(Clerk->text(), "CLERK") << "a text value takes the property's text";
  EXPECT_EQ(Kind->currentText(), "Rental") << "selected by the key in its key list";
  EXPECT_EQ(Notes->ItemIndex(), 1) << "the item of that value, trimmed, without regard to case";

  Money->setText("2.0001");
  Clerk->setText("TREASURER");
  Kind->setCurrentIndex(0);
  Manager.UpdateBR();
  EXPECT_EQ(Row.GetStatecpi(), Currency::Parse("2.0001"));
  EXPECT_EQ(Row.GetLastedituser(), "TREASURER");
  EXPECT_EQ(Row.GetKind(), TSampleKind::pkOwner_Occupied);
  // The test did not touch this group. The push matched the row's " check" to item 1, and writing
  // back stores the text of that item, so the space is gone and the case has changed.
  EXPECT_EQ(Row.GetNotes(), "CHECK");

  Notes->SetItemIndex(-1);
  Frame.BindPropAndValidate(Notes);
  EXPECT_EQ(Row.GetNotes(), "CHECK") << "a group without selection binds nothing";
  EXPECT_NO_THROW(Frame.BindPropAndValidate(OwnerShown)) << "an object property is only shown";
}

// The incremental-search combo, typed into as a clerk does, is bound by its
// item's key (an enumeration's key is its ordinal), or by its text when it
// takes new items.
TEST(IncrementalComboBound, ItsKeyOrItsTextGoesBothWays) {
  TSampleRow row;
  row.SetLastedituser("TREASURER");
  row.SetNotes("FIRST");
  TSampleRules rules(&row);
  TQORUIFrame frame;
  auto* user = new TIncCombo(&frame);
  user->setObjectName("incLastEditUser");
  user->SetItems(TStringList{"Clerk", "Treasurer"});
  // Keys and items run in parallel by index: the row holds TREASURER, which is key 1, so the combo
  // shows item 1, Treasurer.
  user->KeyList() = TStringList{"CLERK", "TREASURER"};
  auto* kind = new TIncCombo(&frame);
  kind->setObjectName("incKind");
  kind->SetItems(TStringList{"Owner occupied", "Rental"});
  kind->KeyList() = TStringList{"1", "2"};
  auto* notes = new TIncCombo(&frame);
  notes->setObjectName("incNotes");
  // This combo takes new text and is given no key list, so what is typed is bound as it stands.
  notes->SetStyle(csIncSearchEdit);
  notes->SetShowComboButton(scNever);
  new QLineEdit(&frame);
  TQORBindingManager manager;
  manager.AddBR(&rules);
  AddUI(manager, &frame);
  manager.UpdateUI();
  ShowActive(&frame);
  EXPECT_EQ(user->Text(), "Treasurer");
  EXPECT_EQ(kind->Text(), "Rental");
  EXPECT_EQ(notes->Text(), "FIRST");

  const struct {
    TIncCombo* Combo;
    const char* Typed;
    const char* Shown;
  } cases[] = {{user, "c", "Clerk"}, {kind, "o", "Owner occupied"}, {notes, "SECOND", "SECOND"}};
  for (const auto& c : cases) {
    c.Combo->setFocus();
    // With the whole text selected, the first key typed replaces what the push had shown. One
    // letter is then enough to find an item: c gives Clerk and o gives Owner occupied.
    c.Combo->selectAll();
    QTest::keyClicks(c.Combo, c.Typed);
    EXPECT_EQ(c.Combo->Text(), c.Shown);
    frame.BindPropAndValidate(c.Combo);
  }
  EXPECT_EQ(row.GetLastedituser(), "CLERK");
  EXPECT_EQ(row.GetKind(), TSampleKind::pkOwner_Occupied);
  EXPECT_EQ(row.GetNotes(), "SECOND");

  // A text the program sets (restored screen contents) selects no item: the
  // item of that text, in any case, gives the key.
  user->SetItemIndex(-1);
  user->SetText("treasurer");
  kind->SetItemIndex(-1);
  manager.UpdateBR();
  EXPECT_EQ(row.GetLastedituser(), "TREASURER");
  EXPECT_EQ(row.GetKind(), TSampleKind::NULL_) << "no key: the enumeration's NULL";
  RemoveUI(manager, &frame);
}

}  // namespace

namespace {

// A money or date edit still holding a text that is no value (a save by a
// shortcut, the focus still in it) is refused in its own words, never bound
// as 0; a value shown as loaded is bound as it was.
TEST(OwnEditsBound, ATextThatIsNoValueIsRefusedAndALoadedValueGoesBackExactly) {
  QWidget frame;
  auto* money = new TQORTestCurrencyEditv3(&frame);
  auto* date = new TQORCalendarEdit(&frame);
  TSampleRow row;
  const TPropInfo& cpi = *row.PropTable().Find("Statecpi");
  const TPropInfo& edited = *row.PropTable().Find("Lasteditdate");
  // The edit rounds for display, so binding from the shown text would store 1.05. The value that
  // comes back is the one loaded, with its four decimals.
  money->SetCurrencyValue(Currency::Parse("1.0455"));
  EXPECT_EQ(ControlToVariant(money, cpi).AsCurrency(), Currency::Parse("1.0455")) << "shown as $1.05";
  // A quarter of a day is six in the morning. The time has to survive the round trip together with
  // the date.
  date->SetDate(EncodeDate(2007, 1, 5) + 0.25);
  EXPECT_EQ(ControlToVariant(date, edited).AsDateTime(), EncodeDate(2007, 1, 5) + 0.25);
  // A letter among the digits, a sign without digits, and a comma that does not group thousands.
  for (const char* text : {"12a34", "-", "4,75"}) {
    money->setText(text);
    EXPECT_THROW(ControlToVariant(money, cpi), std::runtime_error) << text;
  }
  // The first has no such month or day. The second is a real date, but it is day 0 of TDateTime
  // and so would look the same as the 0 that an empty edit gives below.
  for (const char* text : {"13/45/07", "12/30/1899"}) {
    date->setText(text);
    EXPECT_THROW(ControlToVariant(date, edited), std::runtime_error) << text;
  }
  date->setText("");
  EXPECT_EQ(ControlToVariant(date, edited).AsInteger(), 0);
}

// Just the outer frame is added to the manager, yet the edit of the inner one is filled and
// stored. A count of one property check shows that the two frames do not both validate the same
// control. The second edit lies outside both, so the focus has somewhere to go.
TEST(NestedFrames, AControlOfANestedFrameIsHandedOverOnceThroughItsOwnFrame) {
  TSampleRow row;
  TSampleRules rules(&row);
  QWidget window;
  auto* outer = new TQORUIFrame(&window);
  auto* inner = new TQORUIFrame(outer);
  auto* taxYear = new QLineEdit(inner);
  taxYear->setObjectName("edtTaxYear");
  auto* other = new QLineEdit(&window);
  TQORBindingManager manager;
  manager.AddBR(&rules);
  AddUI(manager, outer);
  manager.UpdateUI();
  ShowActive(&window);
  taxYear->setFocus();
  taxYear->setText("2029");
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(row.GetTaxYear(), 2029);
  EXPECT_EQ(rules.PropertyChecks, 1);
  RemoveUI(manager, outer);
}

// Each case breaks one condition: a plain widget without the binding interface, a double spin box
// for an integer property, and an integer spin box for a text property. A call that returns
// normally is reported as a failure, and the loop goes on to the next case.
TEST(BinderAssertions, DesignErrorsRaiseTheirTextInsteadOfAborting) {
  TSampleRow row;
  QWidget plain;
  QDoubleSpinBox doubleSpin;
  QSpinBox spin;
  const TPropInfo* copies = GetPropInfo(row, "Copies");
  const TPropInfo* notes = GetPropInfo(row, "Notes");
  struct Case {
    std::function<void()> fault;
    const char* text;
  } cases[] = {
      {[&] { TQORUIBinderUpdater updater(&plain); }, "UI must support IQorBindToBR"},
      {[&] { SetControlFromProperty(&doubleSpin, row, *copies); },
       "binding to integer valuetype spins on Wednesdays only"},
      {[&] { SetControlFromProperty(&spin, row, *notes); }, "binding prop must be integer"},
  };
  for (const Case& c : cases) {
    try {
      c.fault();
      ADD_FAILURE() << "no assertion: " << c.text;
    } catch (const EAssertionFailed& error) {
      EXPECT_STREQ(error.what(), c.text);
    }
  }
}

}  // namespace
