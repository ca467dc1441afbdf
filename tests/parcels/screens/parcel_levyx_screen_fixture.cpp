/*
 * Builds the levy-exemption data and dialog for the grid tests and gives them helpers that act on
 * the grid as a user would. The grid fixture swaps in the scripted dialogs and stores the
 * exemptions; the screen fixture then stacks parcel, rules and dialog on top, each built on the
 * one before, and takes them down in reverse. The helpers reach the frame through the virtual
 * Grid(), so another fixture can supply a different one.
 */
#include "parcel_levyx_screen_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "parcels/screens/parcel_levyx_frame.h"
#include "parcels/screens/parcel_levyx_grid_model.h"
#include "parcels/screens/update_parcel_levyxs_form.h"
#include "support/framework/screens/ui_test_support.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "taxrules/rules/parcels/tbl_parcel_business_rules.h"
#include "ui/controls/edit_mode_setter.h"
#include "ui/widgets/latin1_text.h"

void ParcelLevyXGridTest::SetUp() {
  ParcelRulesTest::SetUp();
  // The replaced service is kept so that TearDown can put it back before Dialogs is destroyed.
  FPrevious = SetDialogService(&Dialogs);
  AddParcel("P-1");
  AddParcelLevyX("P-1", "ABC", 2015, 0);
  AddParcelLevyX("P-1", "END", 2010, 2012);
}

void ParcelLevyXGridTest::TearDown() {
  SetDialogService(FPrevious);
  ParcelRulesTest::TearDown();
}

void ParcelLevyXScreenTest::SetUp() {
  ParcelLevyXGridTest::SetUp();
  Parcel = std::make_unique<TTblParcel>();
  // The test edits its own parcel object, filled from the one looked up in the store.
  Parcel->Assign(*TTblParcel_ByPK("P-1"));
  Rules = std::make_unique<TTblParcelBusinessRulesGeneralEdit>(Parcel.get());
  Dialog = TQORBREditForm::CreateForBR<TVNSUpdateParcelLevyXsForm>(Rules.get());
  ASSERT_NE(Dialog, nullptr);
  ShowActive(Dialog.get());
  QApplication::processEvents();
}

void ParcelLevyXScreenTest::TearDown() {
  // The dialog works on the rules and the rules on the parcel, so they go in that order.
  Dialog.reset();
  Rules.reset();
  // TearDown also runs when SetUp failed early, and then there may be no parcel yet.
  if (Parcel) Parcel->ResetOwned();
  Parcel.reset();
  ParcelLevyXGridTest::TearDown();
}

TVNSParcelLevyXframe& ParcelLevyXScreenTest::Grid() const {
  return *Dialog->VNSParcelLevyXframe;
}

std::string ParcelLevyXGridTest::Cell(int row, int column) const {
  const TVNSParcelLevyXGridModel* model = Grid().GridModel();
  return ToLatin1(model->index(row, column).data().toString());
}

void ParcelLevyXGridTest::TypeYear(int row, int column, const std::string& year) {
  TVNSParcelLevyXframe& frame = Grid();
  const QModelIndex index = frame.GridModel()->index(row, column);
  frame.cxgLevyxs->setCurrentIndex(index);
  frame.EditRecord();
  auto* edit = qobject_cast<QLineEdit*>(frame.cxgLevyxs->indexWidget(index));
  // A failed assertion leaves just this helper, not the calling test.
  ASSERT_NE(edit, nullptr);
  edit->setText(ToQString(year));
  frame.PostEdit();
  // A refusal is said once the grid is done with the editor.
  QApplication::processEvents();
}

void ParcelLevyXGridTest::PickCode(int row, const std::string& code) {
  TVNSParcelLevyXframe& frame = Grid();
  const QModelIndex index = frame.GridModel()->index(row, TVNSParcelLevyXGridModel::colCode);
  frame.cxgLevyxs->setCurrentIndex(index);
  frame.EditRecord();
  auto* combo = qobject_cast<QComboBox*>(frame.cxgLevyxs->indexWidget(index));
  ASSERT_NE(combo, nullptr);
  // findText gives -1 for a code the list lacks, which the next assertion catches.
  const int entry = combo->findText(ToQString(code));
  ASSERT_GE(entry, 0) << code;
  combo->setCurrentIndex(entry);
  // Setting the index in code does not emit activated, so the user's pick has to be signalled by
  // hand.
  emit combo->activated(entry);
  QApplication::processEvents();
}

int ParcelLevyXGridTest::StoredExemptions(const std::string& where) {
  // The condition is joined to the parcel's own; a query without a result gives -1, which no real
  // count can be.
  return std::stoi(Lookup("select count(*) from PARCELLEVYXS where PARCELNBR = 'P-1' and " + where).value_or("-1"));
}
