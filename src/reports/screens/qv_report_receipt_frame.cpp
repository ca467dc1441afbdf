/*
 * Builds the page that narrows receipts by date, number, parcel, name, kind, status and user, and
 * reads it back as plain values. The constructor creates and wires the controls; EnableControls
 * then clears and disables the date pair and the ranges that aren't chosen, so that Values can
 * read the boxes without asking which choice is active. SetTaxPeriod stores what Active judges by,
 * and a change shows in the controls once EnableControls runs. Parcel lists are held in FKeyList;
 * while that is null, the list buttons, ApplyFilter and SaveFilter do nothing.
 */
#include "reports/screens/qv_report_receipt_frame.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/controls/upper_case_input.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/text_basics.h"
#include "reportframework/screens/parcel_number_edit.h"
#include "reportframework/screens/parcel_pick_list_form.h"
#include "reportframework/screens/print_by_file_form.h"
#include "ui/widgets/latin1_text.h"
#include "reportframework/rules/report_filter_business_rules.h"
#include "reports/screens/filter_controls.h"
#include "reportframework/rules/temp_data_business_rules.h"
#include "taxrules/rules/lookups/tax_utilities.h"

namespace {

// Returns the pointer under its own type, so a control can be created, named and assigned in one
// expression.
template <class Button>
Button* Named(Button* button, const char* name) {
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

using filter_controls::Radio;

TTestQorCheckBoxv3* Check(QWidget* parent, const char* caption, const char* name) {
  return Named(new TTestQorCheckBoxv3(QString::fromLatin1(caption), parent), name);
}

QLineEdit* UpperEdit(QWidget* parent, const char* name, int length) {
  QLineEdit* edit = NewUpperCaseEdit(parent, name);
  edit->setMaxLength(length);
  return edit;
}

void PackReceiptEdit(QLineEdit* edit) {
  const std::string packed = PackReceiptNbr(ToLatin1(edit->text()));
  // Written back just when packing changed something, since setText moves the cursor and drops the
  // undo history even for equal text.
  if (packed != ToLatin1(edit->text())) edit->setText(ToQString(packed));
}

std::string Text(const QLineEdit* edit) { return ToLatin1(edit->text()); }

// A grid headed "Beginning" and "Ending" over its begin and end columns.
QGridLayout* RangeGrid(QWidget* box) {
  // Row 0 holds the headings and column 0 is left for the choices, so callers add their rows from
  // 1 on.
  auto* grid = new QGridLayout(box);
  grid->addWidget(new QLabel(QStringLiteral("Beginning"), box), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Ending"), box), 0, 2);
  return grid;
}

// One choice of the grid with its begin and end boxes.
void AddRangeRow(QGridLayout* grid, int row, QWidget* choice, QWidget* begin, QWidget* end) {
  grid->addWidget(choice, row, 0);
  grid->addWidget(begin, row, 1);
  grid->addWidget(end, row, 2);
}

}  // namespace

TQVReportReceiptFrame::TQVReportReceiptFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("framePrintBy"));
  auto* dates = new QGroupBox(this);
  rbAccntDate = Radio(dates, "Accounting Date", "rbAccntDate");
  rbPayoffDate = Radio(dates, "Payment Date", "rbPayoffDate");
  edtBeginAcntDate = Named(new TQORCalendarEdit(dates), "edtBeginAcntDate");
  edtEndAcntDate = Named(new TQORCalendarEdit(dates), "edtEndAcntDate");
  edtBeginPayoffDate = Named(new TQORCalendarEdit(dates), "edtBeginPayoffDate");
  edtEndPayoffDate = Named(new TQORCalendarEdit(dates), "edtEndPayoffDate");
  QGridLayout* dateGrid = RangeGrid(dates);
  AddRangeRow(dateGrid, 1, rbAccntDate, edtBeginAcntDate, edtEndAcntDate);
  AddRangeRow(dateGrid, 2, rbPayoffDate, edtBeginPayoffDate, edtEndPayoffDate);

  auto* include = new QGroupBox(QStringLiteral("Include"), this);
  ckbRegular = Check(include, "Regular Tax Payments", "ckbRegular");
  ckbBOR = Check(include, "Board-of-Review Changes", "ckbBOR");
  ckbSplit = Check(include, "Parcel Split Changes", "ckbSplit");
  ckbOther = Check(include, "Other Tax Bill Changes", "ckbOther");
  auto* includeLayout = new QVBoxLayout(include);
  for (QWidget* box : {ckbRegular, ckbBOR, ckbSplit, ckbOther}) includeLayout->addWidget(box);

  auto* status = new QGroupBox(QStringLiteral("Receipt Status"), this);
  rbPartialPay = Radio(status, "Partial", "rbPartialPay");
  rbPaidInFull = Radio(status, "Paid in Full", "rbPaidInFull");
  rbBoth = Radio(status, "Both", "rbBoth");
  auto* statusLayout = new QHBoxLayout(status);
  for (QWidget* button : {rbPartialPay, rbPaidInFull, rbBoth}) statusLayout->addWidget(button);

  auto* user = new QGroupBox(this);
  edtUser1 = UpperEdit(user, "edtUser1", 30);
  auto* userLabel = new QLabel(QStringLiteral("User:"), user);
  userLabel->setBuddy(edtUser1);
  auto* userLayout = new QHBoxLayout(user);
  userLayout->addWidget(userLabel);
  userLayout->addWidget(edtUser1, 1);

  grpSubTotals = new QGroupBox(QStringLiteral("Print SubTotals"), this);
  rbSubTotalYes = Radio(grpSubTotals, "Yes", "rbSubTotalYes");
  rbSubTotalNo = Radio(grpSubTotals, "No", "rbSubTotalNo");
  rbSubTotalOnly = Radio(grpSubTotals, "Only", "rbSubTotalOnly");
  auto* subLayout = new QHBoxLayout(grpSubTotals);
  for (QWidget* button : {rbSubTotalYes, rbSubTotalNo, rbSubTotalOnly}) subLayout->addWidget(button);

  // Kept in a member as well, so that SetShowParcelLists can hide the whole group at once.
  auto* lists = FParcelLists = new QGroupBox(this);
  ckbPickList = Check(lists, "Select List of Parcels", "ckbPickList");
  btnSelectList = Named(new QPushButton(QStringLiteral("..."), lists), "btnSelectList");
  ckbEditList = Check(lists, "Load Parcel List from Ascii", "ckbEditList");
  btnUpdateLocation = Named(new QPushButton(QStringLiteral("..."), lists), "btnUpdateLocation");
  auto* listGrid = new QGridLayout(lists);
  listGrid->addWidget(ckbPickList, 0, 0);
  listGrid->addWidget(btnSelectList, 0, 1);
  listGrid->addWidget(ckbEditList, 1, 0);
  listGrid->addWidget(btnUpdateLocation, 1, 1);

  auto* ranges = new QGroupBox(this);
  rbReceiptNbr = Radio(ranges, "Receipt Number", "rbReceiptNbr");
  edtBeginReceiptNbr = UpperEdit(ranges, "edtBeginReceiptNbr", 8);
  edtEndReceiptNbr = UpperEdit(ranges, "edtEndReceiptNbr", 8);
  rbParcelNbr = Radio(ranges, "Parcel Number", "rbParcelNbr");
  edtBeginParcelNbr = NewPartialParcelNbrEdit(ranges, "edtBeginParcelNbr");
  edtEndParcelNbr = NewPartialParcelNbrEdit(ranges, "edtEndParcelNbr");
  rbOwners = Radio(ranges, "", "rbOwners");
  cbNameCat = Named(new TQORTestCustomComboBox(ranges), "cbNameCat");
  // The first text is shown; the second is the key that Values hands on and that a saved
  // RPT_NAMECATEGORY is matched against. The owner has to stay the first item, because the
  // fallbacks to index 0 and to "OWNER" must mean the same choice.
  cbNameCat->AddItemValuePair("Owner", "OWNER");
  cbNameCat->AddItemValuePair("Payee", "PAYEE");
  cbNameCat->AddItemValuePair("TBill", "TBILL");
  edtBeginOwnerName = UpperEdit(ranges, "edtBeginOwnerName", 40);
  edtEndOwnerName = UpperEdit(ranges, "edtEndOwnerName", 40);
  QGridLayout* rangeGrid = RangeGrid(ranges);
  AddRangeRow(rangeGrid, 1, rbReceiptNbr, edtBeginReceiptNbr, edtEndReceiptNbr);
  AddRangeRow(rangeGrid, 2, rbParcelNbr, edtBeginParcelNbr, edtEndParcelNbr);
  // The radio button and the category box share one grid cell, so a widget without margins wraps
  // them and keeps the row in line with those above.
  auto* owners = new QWidget(ranges);
  auto* ownersLayout = new QHBoxLayout(owners);
  ownersLayout->setContentsMargins(0, 0, 0, 0);
  ownersLayout->addWidget(rbOwners);
  ownersLayout->addWidget(cbNameCat, 1);
  AddRangeRow(rangeGrid, 3, owners, edtBeginOwnerName, edtEndOwnerName);

  ckbWGEdit = Check(this, "", "ckbWGEdit");
  ckbWGEdit->setVisible(false);

  auto* grid = new QGridLayout(this);
  grid->addWidget(dates, 0, 0, 1, 2);
  grid->addWidget(include, 1, 0, 2, 1);
  grid->addWidget(status, 1, 1);
  grid->addWidget(grpSubTotals, 2, 1);
  grid->addWidget(user, 3, 1);
  grid->addWidget(lists, 3, 0);
  grid->addWidget(ranges, 4, 0, 1, 2);
  // The empty row 5 takes up the spare height, which keeps the groups together at the top.
  grid->setRowStretch(5, 1);

  // Qt sends clicked for a press but not for setChecked, so code that checks one of these buttons
  // must call EnableControls itself, as SetInitialStates does.
  for (TTestQorRadioButtonv3* button : {rbAccntDate, rbPayoffDate, rbReceiptNbr, rbParcelNbr, rbOwners})
    QObject::connect(button, &QRadioButton::clicked, this, [this] { EnableControls(); });
  // Packs the number when the user leaves the box or presses Enter; a box that still has the focus
  // is covered by RunOnExitevents.
  for (QLineEdit* edit : {edtBeginReceiptNbr, edtEndReceiptNbr})
    QObject::connect(edit, &QLineEdit::editingFinished, this, [edit] { PackReceiptEdit(edit); });
  QObject::connect(btnSelectList, &QPushButton::clicked, this, [this] { btnSelectListClick(); });
  // The box has already changed when clicked arrives. Ticking it opens the pick list, while
  // unticking it only sets FStartEmpty, which the next opening of the form passes on.
  QObject::connect(ckbPickList, &QCheckBox::clicked, this, [this] {
    if (RestoringFilter) return;
    if (!ckbPickList->isChecked()) {
      FStartEmpty = true;
      return;
    }
    btnSelectListClick();
  });
  QObject::connect(btnUpdateLocation, &QPushButton::clicked, this, [this] { btnUpdateLocationClick(); });
  // Unticking needs no step here, because Values erases the file list when it finds the box clear.
  QObject::connect(ckbEditList, &QCheckBox::clicked, this, [this] {
    if (!RestoringFilter && ckbEditList->isChecked()) btnUpdateLocationClick();
  });
  QObject::connect(cbNameCat, &TQORTestCustomComboBox::OnExit, this, [this] { NameCategoryExit(); });
  // The end boxes are watched so that eventFilter can offer the beginning value when one of them
  // gets the focus.
  for (QWidget* end : std::initializer_list<QWidget*>{edtEndAcntDate, edtEndPayoffDate, edtEndReceiptNbr,
                                                      edtEndParcelNbr, edtEndOwnerName})
    end->installEventFilter(this);
}

// Hides the group without changing its choice, so Values still reports the button that is checked,
// "Y" after the initial states.
void TQVReportReceiptFrame::SetShowSubTotals(bool value) { grpSubTotals->setVisible(value); }

void TQVReportReceiptFrame::SetShowParcelLists(bool value) { FParcelLists->setVisible(value); }

// A text that matches an item stands. For any other text RefuseUnknownNameCategory decides: when
// it is off, the box quietly goes back to the first item; when it is on, the default category
// returns, the box gets the focus and a message tells the user.
void TQVReportReceiptFrame::NameCategoryExit() {
  if (cbNameCat->IndexOfText(cbNameCat->Text()) >= 0) return;
  if (!RefuseUnknownNameCategory) {
    cbNameCat->setCurrentIndex(0);
    return;
  }
  // A blank may stay, because Values reads a box with no chosen item as "OWNER".
  if (Trim(cbNameCat->Text()).empty()) return;
  cbNameCat->setCurrentIndex(cbNameCat->IndexOfText(DefaultNameCategory));
  cbNameCat->setFocus();
  MsgDlg("This is not a valid record. Please enter a valid record from the drop down.", mtInformation,
         TMsgDlgButtons{mbOK}, 0);
}

// Only stores the period; the controls keep their state until EnableControls runs.
void TQVReportReceiptFrame::SetTaxPeriod(const std::string& text, bool boxVisible) {
  FTaxPeriod = text;
  FPeriodBoxVisible = boxVisible;
}

// With the period box hidden the frame is active whatever the text; with it shown, a text of
// blanks counts as no period. So " " gives false when the box is shown and true when it is hidden.
bool TQVReportReceiptFrame::Active() const { return !FPeriodBoxVisible || !Trim(FTaxPeriod).empty(); }

void TQVReportReceiptFrame::SetInitialStates() {
  FFileName.clear();
  FFileBegPos = 1;
  FFileEndPos = 18;
  // The search covers the whole tree below the frame, so a line edit added to any group is cleared
  // without being listed here.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->clear();
  for (TTestQorCheckBoxv3* box : {ckbPickList, ckbEditList, ckbWGEdit}) box->setChecked(false);
  rbAccntDate->setChecked(true);
  rbReceiptNbr->setChecked(true);
  rbBoth->setChecked(true);
  rbSubTotalYes->setChecked(true);
  ckbRegular->setChecked(true);
  // With neither flag set, just the regular payments end up ticked. IncludeAllTypes ticks all four
  // kinds. SplitRegOther ticks the three listed here and clears the regular box below, even when
  // IncludeAllTypes is set too.
  for (TTestQorCheckBoxv3* kind : {ckbBOR, ckbSplit, ckbOther}) kind->setChecked(IncludeAllTypes || SplitRegOther);
  if (SplitRegOther) ckbRegular->setChecked(false);
  cbNameCat->setCurrentIndex(0);
  // Has to follow the button settings above, because they decide which boxes are cleared and
  // enabled.
  EnableControls();
}

void TQVReportReceiptFrame::ClearRanges(bool receipts, bool parcels, bool names) {
  if (receipts) {
    edtBeginReceiptNbr->clear();
    edtEndReceiptNbr->clear();
  }
  if (parcels) {
    // Parcel boxes are written through ShowParcelNbr, the counterpart of the TypedParcelNbr that
    // reads them.
    ShowParcelNbr(*edtBeginParcelNbr, "");
    ShowParcelNbr(*edtEndParcelNbr, "");
  }
  if (names) {
    edtBeginOwnerName->clear();
    edtEndOwnerName->clear();
  }
}

void TQVReportReceiptFrame::EnableControls() {
  const bool active = Active();
  // The list controls need both a period and a key list to store the parcels in.
  const bool lists = active && FKeyList != nullptr;
  for (QWidget* control : std::initializer_list<QWidget*>{ckbPickList, btnSelectList, ckbEditList, btnUpdateLocation})
    control->setEnabled(lists);
  // Without a period the method stops here: typed dates and ranges are neither cleared nor
  // switched.
  if (!active) return;
  const bool accounting = rbAccntDate->isChecked();
  // Values reads both date pairs whichever button is checked, so the pair not chosen must be blank
  // or its dates would join the filter.
  if (accounting) {
    edtBeginPayoffDate->clear();
    edtEndPayoffDate->clear();
  } else {
    edtBeginAcntDate->clear();
    edtEndAcntDate->clear();
  }
  for (QWidget* edit : std::initializer_list<QWidget*>{edtBeginAcntDate, edtEndAcntDate})
    edit->setEnabled(accounting);
  for (QWidget* edit : std::initializer_list<QWidget*>{edtBeginPayoffDate, edtEndPayoffDate})
    edit->setEnabled(!accounting);
  const bool receipts = rbReceiptNbr->isChecked();
  const bool parcels = rbParcelNbr->isChecked();
  const bool names = rbOwners->isChecked();
  // The flags say which ranges to empty, hence the negation. With just the parcel range chosen the
  // call is ClearRanges(true, false, true): the parcel numbers stay, and the receipt numbers and
  // names go.
  ClearRanges(!receipts, !parcels, !names);
  edtBeginReceiptNbr->setEnabled(receipts);
  edtEndReceiptNbr->setEnabled(receipts);
  edtBeginParcelNbr->setEnabled(parcels);
  edtEndParcelNbr->setEnabled(parcels);
  for (QWidget* control : std::initializer_list<QWidget*>{cbNameCat, edtBeginOwnerName, edtEndOwnerName})
    control->setEnabled(names);
}

// When an end box that is still empty gets the focus, it takes over the beginning value, selected
// so that typing replaces it: with 100 as the beginning, the end box shows 100. An end already
// filled in is left alone, and so is one whose beginning is blank. The event goes on to the base
// class in each case, so the control's own focus handling still runs.
bool TQVReportReceiptFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::FocusIn) return TQORFrame::eventFilter(watched, event);
  // Handled apart from the pairs below, because here the typed parcel number and not the box's
  // text tells whether the box is empty.
  if (watched == edtEndParcelNbr) {
    if (TypedParcelNbr(*edtEndParcelNbr).empty() && !TypedParcelNbr(*edtBeginParcelNbr).empty()) {
      ShowParcelNbr(*edtEndParcelNbr, TypedParcelNbr(*edtBeginParcelNbr));
      edtEndParcelNbr->selectAll();
    }
    return TQORFrame::eventFilter(watched, event);
  }
  const std::pair<QLineEdit*, QLineEdit*> pairs[] = {{edtEndAcntDate, edtBeginAcntDate},
                                                     {edtEndPayoffDate, edtBeginPayoffDate},
                                                     {edtEndReceiptNbr, edtBeginReceiptNbr},
                                                     {edtEndOwnerName, edtBeginOwnerName}};
  for (const auto& [end, begin] : pairs)
    if (watched == end && end->text().isEmpty() && !begin->text().isEmpty()) {
      end->setText(begin->text());
      end->selectAll();
    }
  return TQORFrame::eventFilter(watched, event);
}

// Does what editingFinished would do for a receipt box the user hasn't left yet. Values doesn't
// pack the numbers itself, so a caller that needs them packed runs this first.
void TQVReportReceiptFrame::RunOnExitevents() {
  PackReceiptEdit(edtBeginReceiptNbr);
  PackReceiptEdit(edtEndReceiptNbr);
}

void TQVReportReceiptFrame::btnSelectListClick() {
  if (!FKeyList) return;
  // The form works on a copy, and the member is reset after either answer, so a request to start
  // empty holds for one opening.
  bool startEmpty = FStartEmpty;
  // Ticking through setChecked sends no clicked signal, so the form doesn't open a second time.
  if (ShowParcelPickListForm(*FKeyList, startEmpty)) ckbPickList->setChecked(true);
  FStartEmpty = false;
}

void TQVReportReceiptFrame::btnUpdateLocationClick() {
  if (!FKeyList) return;
  if (ShowParcelPrintByFileForm(*FKeyList, FFileName, FFileBegPos, FFileEndPos)) ckbEditList->setChecked(true);
}

// More than a plain read: with a key list present, it also erases the data of each parcel list
// whose box is not ticked. Call it when the answer is wanted, not just to look at the controls, or
// a list the user has unticked for the moment is given up.
TReceiptFilterValues TQVReportReceiptFrame::Values() {
  TReceiptFilterValues values;
  values.BeginAcntDate = Text(edtBeginAcntDate);
  values.EndAcntDate = Text(edtEndAcntDate);
  values.BeginPayoffDate = Text(edtBeginPayoffDate);
  values.EndPayoffDate = Text(edtEndPayoffDate);
  values.BeginReceiptNbr = Text(edtBeginReceiptNbr);
  values.EndReceiptNbr = Text(edtEndReceiptNbr);
  values.BeginParcelNbr = TypedParcelNbr(*edtBeginParcelNbr);
  values.EndParcelNbr = TypedParcelNbr(*edtEndParcelNbr);
  // A box left blank (no item chosen) ranges on the owner's name.
  const std::string category = cbNameCat->ItemIndex() < 0 ? std::string() : cbNameCat->GetKeyValue();
  values.NameCategory = category.empty() ? "OWNER" : category;
  values.BeginName = Text(edtBeginOwnerName);
  values.EndName = Text(edtEndOwnerName);
  // When neither of the first two buttons is checked the status is "BOTH", in line with the
  // initial state; the subtotals fall back to "Y" in the same way.
  values.ReceiptStatus = rbPartialPay->isChecked() ? "PARTIAL" : rbPaidInFull->isChecked() ? "PAID" : "BOTH";
  values.SubTotals = rbSubTotalNo->isChecked() ? "N" : rbSubTotalOnly->isChecked() ? "O" : "Y";
  values.Regular = ckbRegular->isChecked();
  values.BOR = ckbBOR->isChecked();
  values.Split = ckbSplit->isChecked();
  values.Other = ckbOther->isChecked();
  values.User = Text(edtUser1);
  // List 2 belongs to the pick list and list 1 to the file list, in the IDs and in EraseData
  // alike; mixing them up would erase the list still in use. An unticked box leaves its ID in the
  // values at the default.
  if (FKeyList) {
    if (ckbPickList->isChecked())
      values.PickListID = FKeyList->TempDataID2;
    else
      FKeyList->EraseData(2);
    if (ckbEditList->isChecked())
      values.FileListID = FKeyList->TempDataID1;
    else
      FKeyList->EraseData(1);
  }
  values.FileName = FFileName;
  values.FileBegPos = FFileBegPos;
  values.FileEndPos = FFileEndPos;
  return values;
}

// Goes through Values, so writing the lines erases unticked parcel lists as well.
void TQVReportReceiptFrame::GetSpecificControlsValues(TStringList& lines) { AddReceiptFrameLines(Values(), lines); }

// Takes back the kinds of receipts and the name category. The date, range, status, subtotal and
// user controls keep what they show, and the pick list box is left to ApplyFilter.
void TQVReportReceiptFrame::SetSpecificControlsValues(const TStringList& lines) {
  ckbEditList->setChecked(false);
  // Only an exact "Y" ticks a box, so an empty or lower-case value clears it.
  ckbRegular->setChecked(lines.Values("REGULAR") == "Y");
  ckbBOR->setChecked(lines.Values("BOR") == "Y");
  ckbSplit->setChecked(lines.Values("SPLIT") == "Y");
  ckbOther->setChecked(lines.Values("OTHER") == "Y");
  ckbWGEdit->setChecked(false);
  // A key that the box doesn't know falls back to the first item.
  const int category = cbNameCat->KeyValues().IndexOf(lines.Values("RPT_NAMECATEGORY"));
  cbNameCat->setCurrentIndex(category >= 0 ? category : 0);
}

void TQVReportReceiptFrame::ApplyFilter(int32_t filterID) {
  if (!FKeyList) return;
  TStringList keys;
  TVNSReportFilterBusinessRules().ApplyTheFilter(*FKeyList, filterID, keys);
  // Ticked as soon as the filter brings one key, so that Values passes the list on instead of
  // erasing it. A filter without keys leaves the box as it was.
  if (keys.Count() > 0) ckbPickList->setChecked(true);
}

void TQVReportReceiptFrame::SaveFilter(int32_t filterID) {
  if (FKeyList) TVNSReportFilterBusinessRules().SaveTheFilter(*FKeyList, filterID);
}
