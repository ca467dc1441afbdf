/*
 * Shows a parcel's current names, with commands to change them, and its historic names, which can
 * be filtered and sorted. In both frames FRows holds the loaded rows and the list items lead back
 * to it: by position for the current names, by a stored index for the historic ones. A command for
 * the current names calls OnChanging before it changes data and ends in Changed, which notes the
 * row to select and calls OnChanged. The next LoadParcelContacts then selects that row.
 */
#include "parcels/screens/master_file_names_frames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "data/dictionary/sql_literals.h"
#include "foundation/services/database/abort_exception.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/permits.h"
#include "ground/values/text_basics.h"
#include "parcels/screens/contact_edit_frames.h"
#include "parcels/screens/contact_general_form.h"
#include "parcels/screens/parcel_name_form.h"
#include "parcels/rules/parcel_contacts_unit.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/list_view.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/screen_lock.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/contacts/contact_business_rules.h"
#include "taxrules/rules/parcels/parcel.h"

namespace {

// Stands first in both filter boxes; btnDeleteClick relies on it being at index 0.
constexpr const char* AllCategories = "ALL";

TQORListView* NamesList(QWidget* parent, const char* name, const QStringList& captions) {
  auto* list = new TQORListView(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setRootIsDecorated(false);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setHeaderLabels(captions);
  return list;
}

QPushButton* NamesButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

QComboBox* FilterCombo(QWidget* parent, const char* name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->addItem(QString::fromLatin1(AllCategories));
  return combo;
}

// "ALL" and the categories; the former filter stays when it is still there.
void FillFilter(QComboBox* combo, const std::vector<std::string>& categories) {
  // Read before clear() empties the box. With a former filter "B", the categories A and B put it
  // back at index 2; with A alone findText gives -1 and index 0, "ALL", is chosen. The blocker
  // keeps the rebuilding from looking like a new choice.
  const QString former = combo->currentText();
  const QSignalBlocker block(combo);
  combo->clear();
  combo->addItem(QString::fromLatin1(AllCategories));
  for (const std::string& category : categories) combo->addItem(ToQString(category));
  const int kept = combo->findText(former);
  combo->setCurrentIndex(kept < 0 ? 0 : kept);
}

std::string FilterText(const QComboBox* combo) {
  return Trim(ToLatin1(combo->currentText()));
}

QPlainTextEdit* LabelMemo(QWidget* parent, const char* name) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(QString::fromLatin1(name));
  memo->setReadOnly(true);
  return memo;
}

}  // namespace

TQVMasterFileAssocNamesFrame::TQVMasterFileAssocNamesFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameAssocNames"));
  lvMasterFileList = NamesList(this, "lvMasterFileList", {QStringLiteral("Category"), QStringLiteral("Name")});
  memMailingLabel = LabelMemo(this, "memMailingLabel");
  lblCategory = new QLabel(this);
  lblCategory->setObjectName(QStringLiteral("lblCategory"));
  lblPhone = new QLabel(this);
  lblPhone->setObjectName(QStringLiteral("lblPhone"));
  lblFax = new QLabel(this);
  lblFax->setObjectName(QStringLiteral("lblFax"));
  lblEmail = new QLabel(this);
  lblEmail->setObjectName(QStringLiteral("lblEmail"));
  lblEmail->setCursor(Qt::PointingHandCursor);
  lblEmail->setTextFormat(Qt::PlainText);
  ckbPrivate = new QCheckBox(QStringLiteral("Private Address; not for public viewing"), this);
  ckbPrivate->setObjectName(QStringLiteral("ckbPrivate"));
  // Mouse and focus are both kept away, so the user cannot change the box, yet it is not greyed
  // out as a disabled one would be.
  ckbPrivate->setAttribute(Qt::WA_TransparentForMouseEvents);
  ckbPrivate->setFocusPolicy(Qt::NoFocus);
  btnEdit = NamesButton(this, "btnEdit", "Edi&t");
  btnDelete = NamesButton(this, "btnDelete", "&Delete");
  btnSameAsOwner = NamesButton(this, "btnSameAsOwner", "Same As Owner");
  btnAdd = NamesButton(this, "btnAdd", "&Add");
  cbViewTypes = FilterCombo(this, "cbViewTypes");

  auto* details = new QFormLayout;
  details->addRow(QStringLiteral("Type of Name:"), lblCategory);
  details->addRow(memMailingLabel);
  // Without this permit the three value labels get no row and are hidden, but they still exist,
  // because ShowRow writes to them in either case. The permit is read once, when the frame is
  // built.
  const bool extra = Permits_Name_View_AddDtl();
  for (auto [caption, value] :
       {std::pair{"Phone:", lblPhone}, std::pair{"Fax:", lblFax}, std::pair{"Email:", lblEmail}})
    if (extra)
      details->addRow(QString::fromLatin1(caption), value);
    else
      value->hide();
  details->addRow(ckbPrivate);
  auto* buttons = new QHBoxLayout;
  // Same As Owner stands 10 pixels right of Delete.
  auto* deletePair = new QHBoxLayout;
  deletePair->setSpacing(10);
  deletePair->addWidget(btnDelete);
  deletePair->addWidget(btnSameAsOwner);
  buttons->addWidget(btnEdit);
  buttons->addLayout(deletePair);
  buttons->addWidget(btnAdd);
  buttons->addStretch(1);
  buttons->addWidget(new QLabel(QStringLiteral("Filter:"), this));
  buttons->addWidget(cbViewTypes);
  auto* top = new QHBoxLayout;
  top->addWidget(lvMasterFileList, 1);
  top->addLayout(details, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);

  connect(lvMasterFileList, &QTreeWidget::currentItemChanged, this, [this] { ShowRow(); });
  using TFrame = TQVMasterFileAssocNamesFrame;
  const std::pair<QPushButton*, void (TFrame::*)()> commands[] = {{btnEdit, &TFrame::btnEditClick},
                                                                  {btnDelete, &TFrame::btnDeleteClick},
                                                                  {btnSameAsOwner, &TFrame::btnSameAsOwnerClick},
                                                                  {btnAdd, &TFrame::btnAddClick}};
  // All four commands run through the same error wrapper, so the handlers themselves can let
  // exceptions out.
  for (const auto& [button, command] : commands)
    connect(button, &QPushButton::clicked, this,
            [this, command] { RunHandlingErrorsButAbort([&] { (this->*command)(); }); });
  // Reacts to a choice by the user, not to an index set by code. The selection goes back to the
  // first row, as the old position means nothing under another filter. The parcel is fetched again
  // by its number, and nothing is loaded when there is none.
  connect(cbViewTypes, &QComboBox::activated, this, [this] {
    FSelectAfterLoad = 0;
    if (auto* parcel = dynamic_cast<TParcel*>(Storage()->TQvParcels_ByPK(FParcelNbr))) LoadParcelContacts(*parcel);
  });
  // A QLabel has no click signal, so the click on the e-mail address is caught in eventFilter.
  lblEmail->installEventFilter(this);
  // With no rows yet, this call empties the details and sets the buttons to their state for no
  // selection.
  ShowRow();
}

// Handles the release of a mouse button on the e-mail label when it shows an address, and returns
// true to end the event there. An empty label and all other events go on to the base class.
bool TQVMasterFileAssocNamesFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblEmail && event->type() == QEvent::MouseButtonRelease && !lblEmail->text().trimmed().isEmpty()) {
    RunHandlingErrorsButAbort([this] { OpenMailTo(Trim(ToLatin1(lblEmail->text()))); });
    return true;
  }
  return TQORFrame::eventFilter(watched, event);
}

// Keeps the parcel's number, tax unit and village for the commands, then rebuilds rows, list and
// filter box. The filter text is read before FillFilter rebuilds the box. CurrentNameRows also
// delivers the categories and the owner's contact id, which the Same As Owner command needs.
void TQVMasterFileAssocNamesFrame::LoadParcelContacts(TParcel& parcel) {
  FParcelNbr = parcel.GetParcelnbr();
  FTaxUnit = parcel.GetTaxunit();
  FVillageCode = parcel.GetVillagecode();
  std::vector<const TQvNameGetparcelnamesResult*> names;
  if (TQvNameGetparcelnamesResultSet* rows = parcel.GetParcelNames())
    for (int i = 0; i < rows->Count(); ++i) names.push_back(rows->GetItem(i));
  std::vector<std::string> categories;
  FRows = CurrentNameRows(names, FilterText(cbViewTypes), categories, FOwnerContactID);
  // FRows is already new while the list still shows old items, so currentItemChanged must stay
  // silent until both agree again. The blocker lasts to the end of the method; the details are
  // refreshed by SelectRow.
  const QSignalBlocker block(lvMasterFileList);
  lvMasterFileList->clear();
  for (const TCurrentNameRow& row : FRows)
    new QTreeWidgetItem(lvMasterFileList, {ToQString(row.Category), ToQString(row.Name)});
  FillFilter(cbViewTypes, categories);
  lvMasterFileList->WidenColumnsToContents();
  // A remembered position beyond the new rows falls back to the first: position 3 with three rows
  // left gives 0. It is then reset, so it serves one load.
  SelectRow(FSelectAfterLoad < static_cast<int>(FRows.size()) ? FSelectAfterLoad : 0);
  FSelectAfterLoad = 0;
}

// ShowRow is called directly, because the signal that normally triggers it is blocked during a
// load. In an empty list the item is null, which clears the selection and the details.
void TQVMasterFileAssocNamesFrame::SelectRow(int index) {
  QTreeWidgetItem* item = lvMasterFileList->topLevelItem(index);
  lvMasterFileList->setCurrentItem(item);
  ShowRow();
}

// List positions and FRows indexes are the same, so the list must keep the order in which it was
// filled. No current item gives index -1 and thus null. The pointer leads into FRows and is valid
// until the next load.
const TCurrentNameRow* TQVMasterFileAssocNamesFrame::SelectedRow() const {
  const int index = lvMasterFileList->indexOfTopLevelItem(lvMasterFileList->currentItem());
  return index >= 0 && index < static_cast<int>(FRows.size()) ? &FRows[index] : nullptr;
}

// Shows the details of the selected row, or blanks when there is none. NameButtons decides on all
// the buttons from the row, the owner's contact and three permits, and must therefore also accept
// a null row.
void TQVMasterFileAssocNamesFrame::ShowRow() {
  const TCurrentNameRow* row = SelectedRow();
  memMailingLabel->setPlainText(row ? ToQString(row->Label) : QString());
  ckbPrivate->setChecked(row && row->Secure == "Y");
  lblCategory->setText(row ? ToQString(row->Category) : QString());
  lblPhone->setText(row ? ToQString(row->Phone) : QString());
  lblFax->setText(row ? ToQString(row->Fax) : QString());
  lblEmail->setText(row ? ToQString(row->Email) : QString());
  const TNameButtons buttons =
      NameButtons(row, FOwnerContactID, Permits_NamesEdit(), Permits_AddressEdit(), Permits_Manage_PA123_Names());
  btnAdd->setEnabled(buttons.AddEnabled);
  btnEdit->setEnabled(buttons.EditEnabled);
  btnDelete->setVisible(buttons.DeleteVisible);
  btnDelete->setEnabled(buttons.DeleteEnabled);
  btnDelete->setText(ToQString(buttons.DeleteCaption));
  // Makes room for the caption just set, which changes with the row; the width of "MMM" is added
  // as margin around the text.
  btnDelete->setMinimumWidth(btnDelete->fontMetrics().horizontalAdvance(btnDelete->text() + QStringLiteral("MMM")));
  btnSameAsOwner->setVisible(buttons.SameVisible);
  btnSameAsOwner->setEnabled(buttons.SameEnabled);
}

// Tells the commands to stop when the selected row has the category DOWNR, after showing the user
// why. With no row selected it returns false without a message.
bool TQVMasterFileAssocNamesFrame::RefusedAsDenialName() const {
  const TCurrentNameRow* row = SelectedRow();
  if (!row || row->Category != "DOWNR") return false;
  MsgDlg(DenialNamesMessage, mtInformation, {mbOK}, 0);
  return true;
}

// The index is stored before OnChanged is called, since a reload started by that handler picks it
// up. The screen lock covers the whole call.
void TQVMasterFileAssocNamesFrame::Changed(int selectIndex) {
  FSelectAfterLoad = selectIndex;
  TScreenLockScope lock;
  if (OnChanged) OnChanged();
}

// Opens the contact form for the selected row and stores the result when the form is accepted. The
// row is selected again at its old position.
void TQVMasterFileAssocNamesFrame::btnEditClick() {
  const TCurrentNameRow* row = SelectedRow();
  if (!row || RefusedAsDenialName() || !btnEdit->isEnabled()) return;
  // A copy, not the pointer: it is still needed after the form and OnChanging have run, when FRows
  // may have been loaded anew.
  const TCurrentNameRow name = *row;
  const int index = lvMasterFileList->indexOfTopLevelItem(lvMasterFileList->currentItem());
  TStorage& storage = *Storage();
  const TCustomQvContact* contact = storage.TQvContacts_ByPK(name.ContactID);
  // The names may be edited unless the category is listed with NAMEREQUIREDYN = 'N': one such row
  // gives a count of 1 and false, none gives 0 and true.
  const bool namesEditable =
      storage.CountRows("VIEW_CONTACTCATEGORIES",
                        "CATEGORYCODE = " + QuotedSqlText(name.Category, 5) + " and NAMEREQUIREDYN = 'N'", true) == 0;
  if (!ShowContactAddEditForm(contact, FContactData, namesEditable, name.Category, FParcelNbr, FTaxUnit, FVillageCode))
    return;
  if (OnChanging) OnChanging();
  TContactBusinessRules rules(nullptr);
  rules.Data() = FContactData;
  {
    // Applied whole, or cancelled at once on an error.
    TProcedureWork work(storage);
    // A contact id of -1 after the form marks a contact that does not exist yet, so it is imported
    // for this parcel and category; any other id is saved in place.
    if (Trim(FContactData.Values("CONTACTID")) == "-1")
      rules.Import(FParcelNbr, name.Category);
    else
      rules.Save();
    work.Apply();
  }
  // Called once the block above has ended, so the work is closed before the reload. An exception
  // inside the block leaves the method without reaching this line.
  Changed(index);
}

void TQVMasterFileAssocNamesFrame::btnDeleteClick() {
  const TCurrentNameRow* row = SelectedRow();
  if (!row || RefusedAsDenialName() || !btnDelete->isEnabled()) return;
  // ShowRow gives the button its caption from the row, and the caption decides what a click does:
  // anything but "&Delete" opens the transfer form instead. A change to the caption in NameButtons
  // must be matched here.
  if (btnDelete->text() != QStringLiteral("&Delete")) {
    Transfer(row);
    return;
  }
  if (OnChanging) OnChanging();
  // A row that comes from the owner is not deleted here.
  if (row->FromOwner) return;
  TQVParcelContactsUnit unit(*Storage());
  unit.ParcelNumber = FParcelNbr;
  // The delete rules ask their questions through this callback; the answer is the button chosen in
  // the message box.
  unit.OnAskQuestion = [](const std::string& text, TMsgDlgButtons buttons) {
    return MsgDlg(text, mtInformation, buttons, 0);
  };
  // Copied for the count below, which compares it with every row.
  const std::string category = row->Category;
  bool deleted = false;
  {
    THourglassScope busy;
    deleted = unit.Delete(row->RecordID);
  }
  if (deleted) {
    const auto sameCategory = [&](const TCurrentNameRow& name) { return name.Category == category; };
    // When the deleted name was the last one of its category, that category's filter would have
    // nothing to show, so the box goes back to "ALL". Setting the index in code does not raise
    // `activated`; the reload comes from Changed.
    if (std::count_if(FRows.begin(), FRows.end(), sameCategory) <= 1) cbViewTypes->setCurrentIndex(0);
    Changed(0);
  }
  lvMasterFileList->setFocus();
}

// Links the selected name's record to the owner's contact, keeping its record id and category.
void TQVMasterFileAssocNamesFrame::btnSameAsOwnerClick() {
  const TCurrentNameRow* row = SelectedRow();
  if (!row || RefusedAsDenialName() || !btnSameAsOwner->isEnabled()) return;
  // Negative ids stand for no owner and no stored record, and a row that already has the owner's
  // contact needs no change. All these cases end before OnChanging is called.
  if (FOwnerContactID < 0 || row->RecordID < 0 || row->ContactID == FOwnerContactID) return;
  const int index = lvMasterFileList->indexOfTopLevelItem(lvMasterFileList->currentItem());
  const TCurrentNameRow name = *row;
  if (OnChanging) OnChanging();
  TStorage& storage = *Storage();
  {
    THourglassScope busy;
    // The update takes effect with Apply; if the call before it throws, Apply is not reached and
    // Changed does not run.
    TProcedureWork work(storage);
    storage.ParcelcontactsIu(name.RecordID, FParcelNbr, name.Category, FOwnerContactID, 0, storage.CurrentDate(),
                             storage.CurrentUser(), "N", "N", "N", "");
    work.Apply();
  }
  Changed(index);
}

void TQVMasterFileAssocNamesFrame::btnAddClick() {
  // No row means a new name: Transfer then starts with an empty category and the ids -1.
  Transfer(nullptr);
}

// Opens the transfer form, for a new name when `row` is null or otherwise for the given one. The
// values are taken from the row before OnChanging is called, because the row lies in FRows and may
// not survive a reload.
void TQVMasterFileAssocNamesFrame::Transfer(const TCurrentNameRow* row) {
  const std::string category = row ? row->Category : std::string();
  // A row that comes from the owner is passed with record id -1 but keeps its contact id, so the
  // form knows the contact without being given a record.
  const int32_t recordID = row && !row->FromOwner ? row->RecordID : -1;
  const int32_t contactID = row ? row->ContactID : -1;
  if (OnChanging) OnChanging();
  // Gathers, separated by commas, the categories already in use that allow one name only, for the
  // form to leave out. If A and C allow one name and B several, the rows A, B, C give "A,C".
  std::string leaveOut;
  for (const TCurrentNameRow& name : FRows)
    if (!TQVParcelContactsUnit::CategoryAllowsMultiples(name.Category) &&
        leaveOut.find(name.Category) == std::string::npos)
      leaveOut += (leaveOut.empty() ? "" : ",") + name.Category;
  auto* parcel = dynamic_cast<TParcel*>(Storage()->TQvParcels_ByPK(FParcelNbr));
  if (!ShowParcelTransferForm(recordID, contactID, category, parcel, leaveOut, Permits_Manage_PA123_Names() ? 0 : 1))
    return;
  update();
  // Looks in the rows loaded before the change for the edited category; the last match wins. A new
  // name has an empty category, so normally the first row is selected.
  int index = 0;
  for (int i = 0; i < static_cast<int>(FRows.size()); ++i)
    if (FRows[i].Category == category) index = i;
  Changed(index);
  lvMasterFileList->setFocus();
}

// Builds the list of historic names, which is for viewing: the handlers connected here select,
// sort and filter.
TQVMasterFileNamesHistFrame::TQVMasterFileNamesHistFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameNamesHist"));
  lvParcelContactsHistList = NamesList(this, "lvParcelContactsHistList",
                                       {QStringLiteral("Category"), QStringLiteral("Name"),
                                        QStringLiteral("Effective Date"), QStringLiteral("Through Date")});
  memHMailingLabel = LabelMemo(this, "memHMailingLabel");
  lblHCategory = new QLabel(this);
  lblHCategory->setObjectName(QStringLiteral("lblHCategory"));
  cbViewHTypes = FilterCombo(this, "cbViewHTypes");
  btnEdit = NamesButton(this, "btnEdit", "Edi&t");
  btnDelete = NamesButton(this, "btnDelete", "&Delete");
  btnAdd = NamesButton(this, "btnAdd", "&Add");
  // The three buttons exist but are disabled, hidden and placed in no layout.
  for (QPushButton* button : {btnEdit, btnDelete, btnAdd}) {
    button->setEnabled(false);
    button->hide();
  }
  auto* details = new QFormLayout;
  details->addRow(QStringLiteral("Type of Name:"), lblHCategory);
  details->addRow(memHMailingLabel);
  auto* filter = new QHBoxLayout;
  filter->addStretch(1);
  filter->addWidget(new QLabel(QStringLiteral("Filter:"), this));
  filter->addWidget(cbViewHTypes);
  auto* top = new QHBoxLayout;
  top->addWidget(lvParcelContactsHistList, 1);
  top->addLayout(details, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(filter);
  connect(lvParcelContactsHistList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // After sorting, a row's position differs from its index in FRows, so the index stored in the
    // item is used. No item gives -1 and empties the details.
    const int index = item ? item->data(0, Qt::UserRole).toInt() : -1;
    memHMailingLabel->setPlainText(index >= 0 ? ToQString(FRows[index].Label) : QString());
    lblHCategory->setText(index >= 0 ? ToQString(FRows[index].Category) : QString());
  });
  // A tree's header does not react to clicks unless sorting is enabled; without this line
  // sectionClicked would not come.
  lvParcelContactsHistList->header()->setSectionsClickable(true);
  connect(lvParcelContactsHistList->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { SortBy(column); });
  connect(cbViewHTypes, &QComboBox::activated, this, [this] { LoadParcelContactsHist(FParcelNbr); });
}

// Loads the history afresh, also after each choice of a filter. A null result set gives an empty
// list. The sort column and direction are left alone, so the user's order carries over to the next
// parcel.
void TQVMasterFileNamesHistFrame::LoadParcelContactsHist(const std::string& parcelNbr) {
  FParcelNbr = parcelNbr;
  std::vector<const TVnsGetparcelownerhistoryResult*> history;
  if (TVnsGetparcelownerhistoryResultSet* rows = Storage()->VnsGetparcelownerhistory(parcelNbr, "Y"))
    for (int i = 0; i < rows->Count(); ++i) history.push_back(rows->GetItem(i));
  std::vector<std::string> categories;
  FRows = HistoricNameRows(history, FilterText(cbViewHTypes), categories);
  FillFilter(cbViewHTypes, categories);
  Fill();
}

// A click on the column already sorted by turns the direction round, and any other column starts
// ascending. Coming from another column, a click on column 2 sorts it ascending, a second click
// descending, and a click on column 0 then ascending again.
void TQVMasterFileNamesHistFrame::SortBy(int column) {
  FDescending = column == FSortColumn ? !FDescending : false;
  FSortColumn = column;
  Fill();
}

void TQVMasterFileNamesHistFrame::Fill() {
  // Sorts a list of indexes and leaves FRows as loaded, so sorting needs no new query.
  std::vector<int> order(FRows.size());
  for (int i = 0; i < static_cast<int>(order.size()); ++i) order[i] = i;
  // Descending swaps the two arguments instead of reversing the result, so equal rows keep their
  // loaded order both ways. If the rows compare as B, A, B, ascending gives 1, 0, 2 and descending
  // gives 0, 2, 1.
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
    return FDescending ? HistoricNameLess(FRows[b], FRows[a], FSortColumn)
                       : HistoricNameLess(FRows[a], FRows[b], FSortColumn);
  });
  // Keeps the selection handler quiet while items vanish and appear, since the indexes in old
  // items may no longer fit the new FRows.
  const QSignalBlocker block(lvParcelContactsHistList);
  lvParcelContactsHistList->clear();
  for (int index : order) {
    const THistoricNameRow& row = FRows[index];
    auto* item = new QTreeWidgetItem(
        lvParcelContactsHistList,
        {ToQString(row.Category), ToQString(row.Name), ToQString(row.EffectiveText), ToQString(row.ThroughText)});
    item->setData(0, Qt::UserRole, index);
  }
  lvParcelContactsHistList->WidenColumnsToContents();
  QTreeWidgetItem* first = lvParcelContactsHistList->topLevelItem(0);
  lvParcelContactsHistList->setCurrentItem(first);
  // Set by hand, because the blocked signal does not do it for the newly selected first row; an
  // empty list clears both fields.
  memHMailingLabel->setPlainText(first ? ToQString(FRows[first->data(0, Qt::UserRole).toInt()].Label) : QString());
  lblHCategory->setText(first ? ToQString(FRows[first->data(0, Qt::UserRole).toInt()].Category) : QString());
}
