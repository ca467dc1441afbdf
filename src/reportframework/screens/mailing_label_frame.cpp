/*
 * Builds the page from two category lists, a pair of label position edits and two address check
 * boxes, and turns the user's choices into report criteria. LoadListBox fills both lists together
 * with the code lists shcategory and shCatDiff, so the row number is the link from a shown
 * description back to its code. Signals from the selection models keep a category from being
 * selected in both lists at once. State gathers the controls into one value, which
 * GetSpecificControlsValues passes to AddMailingLabelLines. The public settings are plain fields:
 * changing one does nothing until SetInitialStates, EnableControls, State or an exit handler next
 * reads it.
 */
#include "reportframework/screens/mailing_label_frame.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "ui/controls/qor_panel.h"
#include "ui/controls/read_only_buttons.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/latin1_text.h"
#include "taxrules/rules/lookups/lookup_loaders.h"

namespace {

const char* const AlwaysPrint = "Always Print";
const char* const CategoriesToInclude = "Categories to Include";

QListWidget* CategoryListBox(QWidget* parent, const char* name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setSelectionMode(QAbstractItemView::MultiSelection);
  return list;
}

// Row i of the list stands for code i, and the loop stops at the shorter of the two. With codes A,
// B, C and rows 0 and 2 selected the result is A, C, in list order whatever the order of the
// clicks.
std::vector<std::string> SelectedCodes(const QListWidget* list, const TStringList& codes) {
  std::vector<std::string> selected;
  for (int i = 0; i < list->count() && i < codes.Count(); ++i)
    if (list->item(i)->isSelected()) selected.push_back(codes[i]);
  return selected;
}

bool AnySelected(const QListWidget* list) {
  return !list->selectedItems().isEmpty();
}

}  // namespace

// The controls start from the default settings, as the host can assign the public fields only
// after construction. A host that changes SingleSelect, PreselectTBill, SkipDupDefaultOff or
// IfDiffCaption has to call SetInitialStates again.
TQVReportMailingLabelFrame::TQVReportMailingLabelFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameMailingLabel"));
  pnlPropType = new TQorPanel(this);
  pnlPropType->setObjectName(QStringLiteral("pnlPropType"));
  Label5 = new QLabel(QString::fromLatin1(AlwaysPrint), pnlPropType);
  Label5->setObjectName(QStringLiteral("Label5"));
  Label6 = new QLabel(QStringLiteral("Print if different from owner"), pnlPropType);
  Label6->setObjectName(QStringLiteral("Label6"));
  lbCategory = CategoryListBox(pnlPropType, "lbCategory");
  lbCatDiff = CategoryListBox(pnlPropType, "lbCatDiff");
  auto* lists = new QGridLayout(pnlPropType);
  lists->setContentsMargins(0, 0, 0, 0);
  lists->addWidget(Label5, 0, 0);
  lists->addWidget(Label6, 0, 1);
  lists->addWidget(lbCategory, 1, 0);
  lists->addWidget(lbCatDiff, 1, 1);

  Panel3 = new TQorPanel(this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  edtRowNbr = new QLineEdit(Panel3);
  edtRowNbr->setObjectName(QStringLiteral("edtRowNbr"));
  edtColumnNbr = new QLineEdit(Panel3);
  edtColumnNbr->setObjectName(QStringLiteral("edtColumnNbr"));
  auto* rowLabel = new QLabel(QStringLiteral("&Row Number:"), Panel3);
  rowLabel->setBuddy(edtRowNbr);
  auto* columnLabel = new QLabel(QStringLiteral("Co&lumn Number:"), Panel3);
  columnLabel->setBuddy(edtColumnNbr);
  auto* position = new QGridLayout(Panel3);
  position->setContentsMargins(0, 0, 0, 0);
  position->addWidget(
      new QLabel(QStringLiteral("Enter the position you wish the first page of the labels to print at."), Panel3), 0,
      0, 1, 4);
  position->addWidget(new QLabel(QStringLiteral("Note, the labels will print from top to bottom not left to right."),
                                 Panel3),
                      1, 0, 1, 4);
  position->addWidget(rowLabel, 2, 0);
  position->addWidget(edtRowNbr, 2, 1);
  position->addWidget(columnLabel, 2, 2);
  position->addWidget(edtColumnNbr, 2, 3);
  position->setColumnStretch(4, 1);

  // Hiding the skip box puts the blank-address box in its place.
  Panel2 = new TQorPanel(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  ckbSkipDup = new TTestQorCheckBoxv3(QStringLiteral("Skip Duplicate Addresses"), Panel2);
  ckbSkipDup->setObjectName(QStringLiteral("ckbSkipDup"));
  ckbPrintBlankADDR = new TTestQorCheckBoxv3(QStringLiteral("Print Records with Blank Addresses"), Panel2);
  ckbPrintBlankADDR->setObjectName(QStringLiteral("ckbPrintBlankADDR"));
  auto* boxes = new QHBoxLayout(Panel2);
  boxes->setContentsMargins(0, 0, 0, 0);
  boxes->addWidget(ckbSkipDup);
  boxes->addWidget(ckbPrintBlankADDR);
  boxes->addStretch(1);

  // Hiding the position panel moves the address boxes up to its place.
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(2);
  // Only the category lists stretch, so extra height goes to them and the two panels below keep
  // their own.
  layout->addWidget(pnlPropType, 1);
  layout->addWidget(Panel3);
  layout->addWidget(Panel2);

  QObject::connect(lbCategory, &QListWidget::itemClicked, this, [this] { lbCategoryClick(); });
  QObject::connect(lbCatDiff, &QListWidget::itemClicked, this, [this] { lbCatDiffClick(); });
  // Mouse, keyboard and code all select through the selection models.
  QObject::connect(lbCategory->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   [this](const QItemSelection& selected) { ExcludeTwins(lbCategory, selected, lbCatDiff); });
  // Deselecting a twin makes the other list signal in turn, but with nothing newly selected, so
  // ExcludeTwins finds no rows there and the exchange ends after one step.
  QObject::connect(lbCatDiff->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   [this](const QItemSelection& selected) { ExcludeTwins(lbCatDiff, selected, lbCategory); });
  QObject::connect(edtRowNbr, &QLineEdit::editingFinished, this, [this] { edtRowNbrExit(); });
  QObject::connect(edtColumnNbr, &QLineEdit::editingFinished, this, [this] { edtColumnNbrExit(); });

  // The lists have to be filled before SetInitialStates, which may preselect a row by the
  // TBillIndex found while loading.
  LoadListBox();
  SetInitialStates();
  SetHideRowColumnPos(false);
  SetShowSkipDupAddresses(true);
  SetShowSkipBlankAddr(true);
}

// Runs again whenever the category list setting changes, so it replaces items, codes and
// TBillIndex together; refreshing only some of them would pair rows with the wrong codes.
void TQVReportMailingLabelFrame::LoadListBox() {
  // The category view has no order of its own: the categories come in code order.
  TStringList display, codes;
  LoadCategoryCodes(&display, &codes);
  // The descriptions follow the code in the display texts.
  TStringList descriptions;
  // Cuts as many characters as the code has from the front of the display text, then trims the
  // gap: code "AB" with "AB  Owner" leaves "Owner". The two lists must run in parallel, and a
  // display text shorter than its code would make substr throw.
  for (int i = 0; i < display.Count(); ++i) descriptions.Add(Trim(display[i].substr(codes[i].size())));
  const TMailingLabelCategories lists = MailingLabelCategories(codes, descriptions, FCategoryList);
  lbCategory->clear();
  lbCatDiff->clear();
  shcategory = lists.AlwaysCodes;
  shCatDiff = lists.IfDiffCodes;
  for (int i = 0; i < lists.AlwaysDescriptions.Count(); ++i) lbCategory->addItem(ToQString(lists.AlwaysDescriptions[i]));
  for (int i = 0; i < lists.IfDiffDescriptions.Count(); ++i) lbCatDiff->addItem(ToQString(lists.IfDiffDescriptions[i]));
  // A row number within lbCatDiff, not lbCategory; SetInitialStates takes -1 to mean there is no
  // such row.
  TBillIndex = lists.TBillIndex;
}

void TQVReportMailingLabelFrame::SetInitialStates() {
  edtRowNbr->setText(QStringLiteral("1"));
  edtColumnNbr->setText(QStringLiteral("1"));
  ckbPrintBlankADDR->setChecked(false);
  ckbSkipDup->setChecked(!SkipDupDefaultOff);
  const auto mode = SingleSelect ? QAbstractItemView::SingleSelection : QAbstractItemView::MultiSelection;
  for (QListWidget* list : {lbCategory, lbCatDiff}) {
    // The old selection goes first, because a change to single selection does not itself drop
    // extra rows. The mode applies to each list separately, so even then one row can be selected
    // in each, provided their texts differ.
    list->clearSelection();
    list->setSelectionMode(mode);
  }
  // TBillIndex is a public field, so it is checked against the rows now in the list before item()
  // is used.
  if (PreselectTBill && TBillIndex != -1 && TBillIndex < lbCatDiff->count())
    lbCatDiff->item(TBillIndex)->setSelected(true);
  // A blank caption leaves the label with the text it already has.
  if (!Trim(IfDiffCaption).empty()) Label6->setText(ToQString(IfDiffCaption));
}

// The lists open when a tax period is filled in or ListsAlwaysEnabled is set. Nothing here watches
// TaxPeriodText, so a new period shows only after this is called again.
void TQVReportMailingLabelFrame::EnableControls() {
  const bool enabled = !Trim(TaxPeriodText).empty() || ListsAlwaysEnabled;
  lbCategory->setEnabled(enabled);
  lbCatDiff->setEnabled(enabled);
}

bool TQVReportMailingLabelFrame::Validate() {
  if (AnySelected(lbCategory) || AnySelected(lbCatDiff)) return true;
  MsgDlg("You must select a Name Category to run this report.", mtError, TMsgDlgButtons{mbOK}, 0);
  return false;
}

// Row and column go out as typed, not as numbers, and they are included even while the position
// panel is hidden.
TMailingLabelState TQVReportMailingLabelFrame::State() const {
  TMailingLabelState state;
  state.AlwaysCodes = SelectedCodes(lbCategory, shcategory);
  state.IfDiffCodes = SelectedCodes(lbCatDiff, shCatDiff);
  state.RowText = ToLatin1(edtRowNbr->text());
  state.ColumnText = ToLatin1(edtColumnNbr->text());
  state.LabelRows = LabelRows;
  // Asks isHidden and not isVisible: a widget that was never hidden itself still counts as shown
  // while its page or dialog is not on screen. The panel is asked as well, since hiding it does
  // not mark the box inside as hidden.
  state.SkipDupShown = !Panel2->isHidden() && !ckbSkipDup->isHidden();
  state.SkipDup = ckbSkipDup->isChecked();
  state.BlankAddrShown = !Panel2->isHidden();
  state.PrintBlankAddr = ckbPrintBlankADDR->isChecked();
  return state;
}

void TQVReportMailingLabelFrame::GetSpecificControlsValues(TStringList& lines) {
  AddMailingLabelLines(State(), lines);
}

// Shared by both position edits, with the bound read as the user leaves the edit. An empty message
// means the position is accepted. Otherwise the edit either receives the replacement value from
// the check or, when the text raises invalid_argument, keeps what was typed.
void TQVReportMailingLabelFrame::CheckPositionExit(QLineEdit* edit, int bound, const std::string& what) {
  std::string message;
  try {
    const TLabelPositionCheck check = CheckLabelPosition(ToLatin1(edit->text()), bound, what);
    if (check.Message.empty()) return;
    edit->setText(QString::number(check.Value));
    message = check.Message;
  } catch (const std::invalid_argument& error) {
    message = error.what();
  }
  // Focus moves back before the message opens, so the user returns to the edit in question once it
  // closes.
  edit->setFocus();
  MsgDlg(message, mtError, TMsgDlgButtons{mbOK}, 0);
}

void TQVReportMailingLabelFrame::edtRowNbrExit() {
  CheckPositionExit(edtRowNbr, LabelRows, "Row Number");
}

void TQVReportMailingLabelFrame::edtColumnNbrExit() {
  CheckPositionExit(edtColumnNbr, LabelColumns, "Column Number");
}

// Acts on the clicked list's current item, and a click that has just deselected it changes
// nothing. Twins are matched by their text, because the same category can stand at different rows
// in the two lists.
void TQVReportMailingLabelFrame::ExcludeFrom(QListWidget* clicked, QListWidget* other) {
  QListWidgetItem* item = clicked->currentItem();
  if (item == nullptr || !item->isSelected()) return;
  for (QListWidgetItem* twin : other->selectedItems())
    if (twin->text() == item->text()) twin->setSelected(false);
}

// Handles every row selected in one change, such as a drag over several, where ExcludeFrom sees
// just the current item. Rows that were already selected are not in the set passed in.
void TQVReportMailingLabelFrame::ExcludeTwins(QListWidget* list, const QItemSelection& selected, QListWidget* other) {
  for (const QModelIndex& index : selected.indexes()) {
    const QListWidgetItem* item = list->item(index.row());
    if (item == nullptr) continue;
    for (QListWidgetItem* twin : other->selectedItems())
      if (twin->text() == item->text()) twin->setSelected(false);
  }
}

void TQVReportMailingLabelFrame::lbCategoryClick() {
  ExcludeFrom(lbCategory, lbCatDiff);
}

void TQVReportMailingLabelFrame::lbCatDiffClick() {
  ExcludeFrom(lbCatDiff, lbCategory);
}

void TQVReportMailingLabelFrame::SetHideRowColumnPos(bool value) {
  FHideRowColumnPos = value;
  Panel3->setVisible(!value);
}

// Without the second list the wording "always" has no counterpart, so the first label changes too.
// The address check boxes also go away, through UpdatePanel2.
void TQVReportMailingLabelFrame::SetHideIfList(bool value) {
  FHideIfList = value;
  Label6->setVisible(!value);
  lbCatDiff->setVisible(!value);
  Label5->setText(QString::fromLatin1(value ? CategoriesToInclude : AlwaysPrint));
  UpdatePanel2();
}

void TQVReportMailingLabelFrame::SetShowSkipDupAddresses(bool value) {
  FShowSkipDupAddresses = value;
  ckbSkipDup->setVisible(value);
  UpdatePanel2();
}

// Leaves ckbPrintBlankADDR itself alone; the flag matters only in the panel's visibility.
void TQVReportMailingLabelFrame::SetShowSkipBlankAddr(bool value) {
  FShowSkipBlankAddr = value;
  UpdatePanel2();
}

// With the second list shown, skip off and blank on leaves the panel with the blank-address box
// alone, skip on and blank off shows both boxes, and both off hides the panel. A hidden second
// list hides the panel whatever the two flags say.
void TQVReportMailingLabelFrame::UpdatePanel2() {
  // The blank-address box hides only together with the skip box.
  Panel2->setVisible(!FHideIfList && (FShowSkipBlankAddr || FShowSkipDupAddresses));
}

// Reloading empties both lists and with them the user's selection; a preselected row returns only
// with the next SetInitialStates.
void TQVReportMailingLabelFrame::SetCategoryList(const std::string& value) {
  FCategoryList = value;
  LoadListBox();
}
