/*
 * Runs the dialog in which a clerk finds contacts by name, sees their address and parcels, edits
 * or creates a name, and picks one or gives it to a parcel. A lookup loads a page into FSearch;
 * row n of the names list is item n of that page, and the view service's position follows the
 * list, so details and saving work on the same contact. FEditing switches between browsing and
 * editing, and FStyle decides what the main button does. The form drops its pointers to storage
 * rows before a parcel save that frees them. The two functions at the end set the form up and run
 * it.
 */
#include "parcels/screens/parcel_name_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/upper_case_input.h"
#include "foundation/services/dialogs/confirm_validation.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/model/custom_models.h"
#include "foundation/services/security/permits.h"
#include "ground/values/text_basics.h"
#include "framework/rules/business_rule_errors.h"
#include "data/models/prefixed_tables/qv_contacts.h"
#include "parcels/screens/contact_edit_frames.h"
#include "parcels/screens/contact_search.h"
#include "parcels/screens/parcel_name_lookup_frame.h"
#include "parcels/rules/parcel_contacts_unit.h"
#include "parcels/screens/taxpayer_header_frame.h"
#include "ui/widgets/forms/form_classes.h"
#include "framework/screens/list_view.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/screen_lock.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/contacts/contact.h"
#include "taxrules/rules/contacts/contact_business_rules.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/parcels/tbl_parcel.h"

namespace {

// Built at program start: it registers a factory and the permit check under the class name, so the
// form can be opened by that name.
const TFormClassRegistration gParcelNameFormClass(
    TVNSParcelNameAddEditTransferForm::ClassName, [] { return std::make_unique<TVNSParcelNameAddEditTransferForm>(); },
    &TVNSParcelNameAddEditTransferForm::Permits);

constexpr int NameListLimit = 100;
const char* const NameListLimitText = "Over 100 names match, please refine search.";

// The CONTACTID kept in a names-list row; -1 for the limit row, 0 for none.
int32_t NameRowContactID(const QTreeWidgetItem* item) {
  return item != nullptr ? item->text(1).toInt() : 0;
}

// The six mailing-label lines, lines 2 to 6 masked for a secure contact;
// blank lines at the end left out.
QString NameLabelText(const TContact& contact) {
  const bool secure = contact.IsSecure();
  const std::string lines[] = {contact.GetLabelline1(),
                               secure ? contact.SecureLabelline2() : std::string(contact.GetLabelline2()),
                               secure ? contact.SecureLabelline3() : std::string(contact.GetLabelline3()),
                               secure ? contact.SecureLabelline4() : std::string(contact.GetLabelline4()),
                               secure ? contact.SecureLabelline5() : std::string(contact.GetLabelline5()),
                               secure ? contact.SecureLabelline6() : std::string(contact.GetLabelline6())};
  QStringList text;
  // Only the blank lines at the end are dropped: "A", "", "C", "", "", "" becomes three lines,
  // with the empty one in the middle kept.
  for (const std::string& line : lines) text << ToQString(line);
  while (!text.isEmpty() && text.last().trimmed().isEmpty()) text.removeLast();
  return text.join(QLatin1Char('\n'));
}

QPushButton* FormButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  // In a QDialog, Enter would otherwise press an auto-default button, while here Enter in the find
  // field has to start the lookup.
  button->setAutoDefault(false);
  return button;
}

TQORMaskEdit* PhoneEdit(QWidget* parent, const char* name) {
  auto* edit = new TQORMaskEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->SetEditMask(PhoneEditMask);
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("(999)999-99999")) + 12);
  return edit;
}

// For these three categories the dialog transfers a name: DisplayData shows the category locked
// and words the captions accordingly. For the others it adds a name and the category can be
// chosen.
bool IsOneNameTransfer(const std::string& category) {
  return category == "OWNER" || category == "TBILL" || category == "ANOTE";
}

}  // namespace

// FViewService is built on the object FSearch points to, so the class must declare FSearch before
// it; members are initialised in the order of declaration, whatever the order here.
TVNSParcelNameAddEditTransferForm::TVNSParcelNameAddEditTransferForm(QWidget* parent)
    : TVNSSecondaryForm(parent),
      FSearch(std::make_unique<TVNSContactSearch>(*Storage())),
      FViewService(std::make_unique<TVNSContactViewService>(*FSearch)),
      FParcelContacts(std::make_unique<TQVParcelContactsUnit>(*Storage())) {
  FormCreate();
  setObjectName(QStringLiteral("VNSParcelNameAddEditTransferForm"));
  setWindowTitle(QStringLiteral("Add/Transfer Parcel Name"));
  // The caller may hold contacts of the storage's model heap.
  FSearch->ModelClearing = false;
  // The page can hold one row more than the names listed; that extra row is how FillNamesList
  // knows that more names match.
  FSearch->RecordsPerPage = NameListLimit + 1;
  FViewService->OnAskQuestion = [](TQORCustomBusinessRules*, const std::string& question, TMsgDlgButtons buttons,
                                   int& answer) { answer = MsgDlg(question, mtInformation, buttons, 0); };
  FParcelContacts->OnAskQuestion = [](const std::string& question, TMsgDlgButtons buttons) {
    return MsgDlg(question, mtInformation, buttons, 0);
  };

  frameHeader = new TVNSTaxpayerHeaderframe(this);
  frameHeader->SetTaxPeriodVisible(false);
  frameParcelNameLookup = new TVNSParcelNameLookupFrame(this);

  pnlFind = new QWidget(this);
  pnlFind->setObjectName(QStringLiteral("pnlFind"));
  lblNametoFind = new QLabel(QStringLiteral("Name to &Find:"), pnlFind);
  edtNametoFind = NewUpperCaseEdit(pnlFind, "edtNametoFind");
  edtNametoFind->setMaxLength(40);
  lblNametoFind->setBuddy(edtNametoFind);
  lvNames = new TQORListView(pnlFind);
  lvNames->setObjectName(QStringLiteral("lvNames"));
  lvNames->setColumnCount(2);
  lvNames->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("CONTACTID")});
  lvNames->setHeaderHidden(true);
  // The hidden column carries the contact ID, which NameRowContactID reads back from the row.
  lvNames->hideColumn(1);
  btnSameAsOwner = FormButton(pnlFind, "btnSameAsOwner", "Show Owner");
  btnSameAsOwner->hide();
  auto* find = new QGridLayout(pnlFind);
  find->setContentsMargins(0, 0, 0, 0);
  find->addWidget(lblNametoFind, 0, 0);
  find->addWidget(edtNametoFind, 0, 1);
  find->addWidget(lvNames, 1, 0, 1, 2);
  find->addWidget(btnSameAsOwner, 2, 0, 1, 2, Qt::AlignLeft);
  find->setRowStretch(1, 1);

  pnlAssocParcels = new QWidget(this);
  lblAssocParcels = new QLabel(QStringLiteral("Parcels Associated with this Name"), pnlAssocParcels);
  lvAssocParcels = new TQORListView(pnlAssocParcels);
  lvAssocParcels->setObjectName(QStringLiteral("lvAssocParcels"));
  lvAssocParcels->setColumnCount(2);
  lvAssocParcels->setHeaderLabels({QStringLiteral("Parcel Number"), QStringLiteral("Property Address")});
  lvAssocParcels->setColumnWidth(0, lvAssocParcels->fontMetrics().averageCharWidth() * 22);
  auto* assoc = new QVBoxLayout(pnlAssocParcels);
  assoc->setContentsMargins(0, 0, 0, 0);
  assoc->addWidget(lblAssocParcels);
  assoc->addWidget(lvAssocParcels, 1);

  pnlSelectedName = new QGroupBox(this);
  pnlSelectedName->setObjectName(QStringLiteral("pnlSelectedName"));
  memNameandAddress = new QPlainTextEdit(pnlSelectedName);
  memNameandAddress->setObjectName(QStringLiteral("memNameandAddress"));
  memNameandAddress->setReadOnly(true);
  memNameandAddress->setFocusPolicy(Qt::NoFocus);
  memNameandAddress->setLineWrapMode(QPlainTextEdit::NoWrap);
  memNameandAddress->setFixedHeight(memNameandAddress->fontMetrics().lineSpacing() * 8 + 12);
  btnEdit = FormButton(pnlSelectedName, "btnEdit", "&Edit");
  btnNew = FormButton(pnlSelectedName, "btnNew", "&New Name");
  btnCloneOwner = FormButton(pnlSelectedName, "btnCloneOwner", "&Clone Owner");
  frameVNSContactsNameEdit = new TVNSContactsNameEditFrame(pnlSelectedName);
  // One memo serves both modes: DisplayItemDetail fills it while browsing, and the edit frame is
  // handed the same memo for the label of the name being typed.
  frameVNSContactsNameEdit->SetMailingLabelMemo(memNameandAddress);
  edtPhone = PhoneEdit(pnlSelectedName, "edtPhone");
  edtFax = PhoneEdit(pnlSelectedName, "edtFax");
  edtEMail = new QLineEdit(pnlSelectedName);
  edtEMail->setObjectName(QStringLiteral("edtEMail"));
  edtEMail->setMaxLength(60);
  edtEMail->installEventFilter(this);
  btnNameSave = FormButton(pnlSelectedName, "btnNameSave", "&Save");
  btnNameCancel = FormButton(pnlSelectedName, "btnNameCancel", "&Cancel");
  auto* nameButtons = new QHBoxLayout;
  for (QPushButton* button : {btnEdit, btnNew, btnCloneOwner}) nameButtons->addWidget(button);
  nameButtons->addStretch();
  auto* contact = new QGridLayout;
  contact->addWidget(new QLabel(QStringLiteral("Phone:"), pnlSelectedName), 0, 0);
  contact->addWidget(edtPhone, 0, 1);
  contact->addWidget(new QLabel(QStringLiteral("Fax:"), pnlSelectedName), 0, 2);
  contact->addWidget(edtFax, 0, 3);
  contact->addWidget(new QLabel(QStringLiteral("E-Mail:"), pnlSelectedName), 1, 0);
  contact->addWidget(edtEMail, 1, 1, 1, 3);
  auto* saveButtons = new QHBoxLayout;
  saveButtons->addStretch();
  saveButtons->addWidget(btnNameSave);
  saveButtons->addWidget(btnNameCancel);
  auto* selected = new QVBoxLayout(pnlSelectedName);
  selected->addWidget(memNameandAddress);
  selected->addLayout(nameButtons);
  selected->addWidget(frameVNSContactsNameEdit);
  selected->addLayout(contact);
  selected->addLayout(saveButtons);
  selected->addStretch();

  btnTransferAdd = FormButton(this, "btnTransferAdd", "Transfer/&Add");
  btnCancel = FormButton(this, "btnCancel", "Cancel");
  ckTBillNewOwner = new QCheckBox(QStringLiteral("Apply to TBill Also"), this);
  ckTBillNewOwner->setObjectName(QStringLiteral("ckTBillNewOwner"));
  ckTBillNewOwner->setChecked(true);
  ckTBillNewOwner->hide();

  auto* left = new QVBoxLayout;
  left->addWidget(pnlFind, 2);
  left->addWidget(pnlAssocParcels, 1);
  auto* middle = new QHBoxLayout;
  middle->addLayout(left, 1);
  middle->addWidget(pnlSelectedName, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ckTBillNewOwner);
  buttons->addStretch();
  buttons->addWidget(btnTransferAdd);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frameHeader);
  layout->addWidget(frameParcelNameLookup);
  layout->addLayout(middle, 1);
  layout->addLayout(buttons);
  setTabOrder(edtNametoFind, lvNames);
  setTabOrder(lvNames, btnSameAsOwner);
  setTabOrder(btnSameAsOwner, btnEdit);
  setTabOrder(btnEdit, btnNew);
  setTabOrder(btnNew, btnCloneOwner);
  setTabOrder(btnCloneOwner, btnTransferAdd);
  setTabOrder(btnTransferAdd, btnCancel);

  edtNametoFind->installEventFilter(this);
  // The -1 keeps the row the clerk has moved to and refreshes the details only. DisplayItemDetail
  // blocks the list's signals when it moves the row itself, so it does not call itself through
  // this connection.
  connect(lvNames, &QTreeWidget::currentItemChanged, this, [this] { DisplayItemDetail(-1); });
  connect(lvNames, &QTreeWidget::itemClicked, this, [this] { NamesListClicked(); });
  connect(lvNames, &QTreeWidget::itemDoubleClicked, this, [this] { NamesListDoubleClicked(); });
  connect(btnSameAsOwner, &QPushButton::clicked, this, [this] { ShowOwner(); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { EditName(); });
  connect(btnNew, &QPushButton::clicked, this, [this] { NewName(); });
  connect(btnCloneOwner, &QPushButton::clicked, this, [this] { CloneOwner(); });
  connect(btnNameSave, &QPushButton::clicked, this, [this] { SaveName(); });
  connect(btnNameCancel, &QPushButton::clicked, this, [this] { CancelName(); });
  connect(btnTransferAdd, &QPushButton::clicked, this, [this] { TransferAddClicked(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(frameParcelNameLookup->cbTypeofName, &QComboBox::currentTextChanged, this, [this] { FormUpdateUIAction(); });

  resize(760, 640);
  // Taken after resize and before SetFormStyle, which works out every later height from it.
  FFullHeight = height();
  SetFormStyle(TStyle::Manage);
  // Reads FStyle for the Cancel button, so it follows SetFormStyle.
  EnableControls(false);
  DisplayItemDetail(-1);
}

TVNSParcelNameAddEditTransferForm::~TVNSParcelNameAddEditTransferForm() = default;

// The height is always taken from FFullHeight, not from the present height, so repeated calls do
// not shrink the form further. If the two hidden frames need 60 and 40 pixels, a full height of
// 640 gives 540 each time. The window title is set only for the other styles; for AddTransfer it
// is left to DisplayData.
void TVNSParcelNameAddEditTransferForm::SetFormStyle(TStyle style) {
  TScreenLockScope lock;
  FStyle = style;
  const bool addTransfer = style == TStyle::AddTransfer;
  frameHeader->setVisible(addTransfer);
  frameParcelNameLookup->setVisible(addTransfer);
  btnCancel->setVisible(addTransfer);
  btnSameAsOwner->setVisible(addTransfer);
  if (addTransfer) {
    btnTransferAdd->setText(QStringLiteral("Transfer/&Add"));
    resize(width(), FFullHeight);
  } else {
    setWindowTitle(QStringLiteral("Manage Names"));
    btnTransferAdd->setText(style == TStyle::Select ? QStringLiteral("&Select") : QStringLiteral("C&lose"));
    resize(width(), FFullHeight - frameHeader->sizeHint().height() - frameParcelNameLookup->sizeHint().height());
  }
  FormUpdateUIAction();
}

// Only keeps the values; DisplayData must follow to show them. The parcel is held as a plain
// pointer, which DropStorageRows lets go before a save.
void TVNSParcelNameAddEditTransferForm::SetParcelName(int32_t recordID, int32_t currentContactID,
                                                      const std::string& categoryCode, TParcel* parcel,
                                                      const std::string& leaveOut, int pa123Mode) {
  FRecordID = recordID;
  FCurrentContactID = currentContactID;
  FCategory = categoryCode;
  FParcel = parcel;
  FLeaveOut = leaveOut;
  FPA123Mode = pa123Mode;
}

// Sets the form up for adding a name first and then overrides the captions when the category calls
// for a transfer. The category list is narrowed before the lookup frame's DisplayData shows
// FCategory. Leave-out list and PA123 mode count only when adding.
void TVNSParcelNameAddEditTransferForm::DisplayData() {
  btnSameAsOwner->show();
  if (Trim(FCategory) == "OWNER") ckTBillNewOwner->show();
  btnTransferAdd->setText(QStringLiteral("&Add"));
  frameParcelNameLookup->SetEnableComboBox(true);
  setWindowTitle(QStringLiteral("Add Parcel Name"));
  frameParcelNameLookup->SetComboBoxLabelCaption("Type of Name to Add:");
  if (!IsOneNameTransfer(FCategory)) {
    // Mode 1 extends the list: "OWNER" becomes "OWNER,PA123,". Mode 2 drops the list and allows
    // PA123 alone. Any other mode passes the caller's list on unchanged.
    std::string leaveOut = FLeaveOut;
    if (FPA123Mode == 1) leaveOut += ",PA123,";
    if (FPA123Mode == 2) {
      leaveOut.clear();
      frameParcelNameLookup->AllowOnlyCategories("PA123");
    }
    if (!leaveOut.empty()) frameParcelNameLookup->RemoveCategories(leaveOut);
  } else {
    btnTransferAdd->setText(QStringLiteral("Tr&ansfer"));
    lblNametoFind->setText(QStringLiteral("Transfer To:"));
    frameParcelNameLookup->SetComboBoxLabelCaption("Type of Name being transferred:");
    setWindowTitle(QStringLiteral("Transfer Parcel Name"));
  }
  if (FParcel != nullptr) frameHeader->DisplayData(FParcel->GetParcelnbr(), "", FParcel);
  frameParcelNameLookup->DisplayData(FCategory, FParcel);
  if (IsOneNameTransfer(FCategory)) frameParcelNameLookup->SetEnableComboBox(false);
  FormUpdateUIAction();
}

// A blank text empties the list instead of searching. Otherwise the matches replace the list and
// the row of contactID becomes current; 0 asks for no particular contact.
void TVNSParcelNameAddEditTransferForm::LookupName(const std::string& text, int32_t contactID) {
  if (Trim(text).empty()) {
    TScreenLockScope lock;
    lvNames->clear();
    DisplayItemDetail(-1);
  } else {
    FSearch->LoadNames(ContactSortNameCondition(text), "SORTNAME", NameListLimit);
    FillNamesList(contactID);
    edtNametoFind->setText(ToQString(text));
  }
  FormUpdateUIAction();
  // From here on, leaving the find field with this same text does not search again.
  FLastLookedUp = text;
}

// Rebuilds the list from FSearch's page in page order, which DisplayItemDetail relies on when it
// uses the row number as the page position. If contactID is 0 or not among the listed names, the
// first row becomes current.
void TVNSParcelNameAddEditTransferForm::FillNamesList(int32_t contactID) {
  TScreenLockScope lock;
  int chosen = 0;
  {
    // Clearing and filling would otherwise fire currentItemChanged and load details in the middle
    // of the rebuild. The block ends before DisplayItemDetail is called for the chosen row.
    const QSignalBlocker quiet(lvNames);
    lvNames->clear();
    const TCustomModels* page = FSearch->Models;
    for (int index = 0; page != nullptr && index < page->Count(); ++index) {
      // Items 0 to 99 become names and item 100 becomes the limit row with ID -1. Exactly 100
      // matches therefore show no limit row.
      if (index == NameListLimit) {
        new QTreeWidgetItem(lvNames, {QString::fromLatin1(NameListLimitText), QStringLiteral("-1")});
        break;
      }
      const auto* contact = static_cast<const TCustomQvContact*>(page->GetItem(index));
      new QTreeWidgetItem(lvNames, {ToQString(contact->GetSortname()), QString::number(contact->GetContactid())});
      if (contactID != 0 && contact->GetContactid() == contactID) chosen = index;
    }
    lvNames->resizeColumnToContents(0);
  }
  if (lvNames->topLevelItemCount() > 0) {
    DisplayItemDetail(chosen);
    // SelectParcelContact looks up before the form is shown; showEvent places the focus in that
    // case.
    if (isVisible()) lvNames->setFocus();
  } else {
    DisplayItemDetail(-1);
    if (isVisible() && btnNew->isEnabled()) btnNew->setFocus();
  }
  FormUpdateUIAction();
}

// Shows the contact of row index; -1, or an index past the end, keeps the current row. All fields
// are emptied first, so that the early returns leave a blank pane and not the details of the
// contact shown before.
void TVNSParcelNameAddEditTransferForm::DisplayItemDetail(int index) {
  edtEMail->clear();
  edtFax->clear();
  edtPhone->clear();
  memNameandAddress->clear();
  lvAssocParcels->clear();
  frameVNSContactsNameEdit->ckbNotPublic->setChecked(false);
  if (index >= 0 && index < lvNames->topLevelItemCount()) {
    const QSignalBlocker quiet(lvNames);
    QTreeWidgetItem* item = lvNames->topLevelItem(index);
    lvNames->setCurrentItem(item);
    lvNames->scrollToItem(item);
  }
  QTreeWidgetItem* current = lvNames->currentItem();
  // The limit row and an empty list have no contact.
  if (NameRowContactID(current) <= 0) {
    // The view service has to leave the former contact too, because GetContactid and the business
    // rules take theirs from it.
    FViewService->SetPos(-1);
    frameVNSContactsNameEdit->DisplayData(nullptr);
    return;
  }
  // The row number doubles as the position in the search page. That holds as long as the list is
  // not sorted or filtered by itself; the limit row, the only one without a contact, has already
  // returned above.
  FViewService->SetPos(lvNames->indexOfTopLevelItem(current));
  const auto* row = static_cast<const TCustomQvContact*>(FViewService->GetCurrentItem());
  if (row == nullptr) return;
  // The row is copied into a TContact, which supplies the masked label lines and the associated
  // parcels.
  TContact contact;
  contact.Assign(*row);
  memNameandAddress->setPlainText(NameLabelText(contact));
  {
    THourglassScope busy;
    TScreenLockScope lock;
    for (const auto& [parcelNbr, address] : contact.LoadAssociatedParcels())
      new QTreeWidgetItem(lvAssocParcels, {ToQString(parcelNbr), ToQString(address)});
  }
  frameVNSContactsNameEdit->DisplayData(row);
  edtEMail->setText(ToQString(contact.GetEmail()));
  edtFax->setText(ToQString(contact.GetFaxnumber()));
  edtPhone->setText(ToQString(contact.GetPhonenumber()));
  frameVNSContactsNameEdit->ckbRetain->setChecked(contact.GetRetainoncleanupyn() == "Y");
}

// Answers -1 when the view service has no contact and 0 when the list has no current row or the
// find field is blank. Emptying the find field therefore voids a choice even while a contact is
// still shown.
int32_t TVNSParcelNameAddEditTransferForm::GetContactid() const {
  const auto* contact = static_cast<const TCustomQvContact*>(FViewService->GetCurrentItem());
  if (contact == nullptr) return -1;
  if (lvNames->currentItem() == nullptr || edtNametoFind->text().trimmed().isEmpty()) return 0;
  return contact->GetContactid();
}

bool TVNSParcelNameAddEditTransferForm::MayEditNames() const {
  // The tool opened from the menu asks the names right; a caller's style keeps its own.
  return FStyle != TStyle::Manage || Permits_NamesEdit();
}

// Narrows the buttons to what the style, the names right and the selected contact allow. With
// FCurrentContactID 12, selecting contact 12 disables Edit, and Transfer in the AddTransfer style;
// selecting 15 leaves both to the other conditions. In the Manage and Select styles the main
// button stays enabled.
void TVNSParcelNameAddEditTransferForm::FormUpdateUI() {
  const int32_t contactID = GetContactid();
  const bool selected = NameRowContactID(lvNames->currentItem()) > 0;
  const bool mayEdit = MayEditNames();
  lvNames->setFocusPolicy(lvNames->topLevelItemCount() > 0 ? Qt::StrongFocus : Qt::NoFocus);
  // During an edit the buttons stay as EnableControls set them.
  if (FEditing) return;
  btnEdit->setEnabled(mayEdit && !edtNametoFind->text().trimmed().isEmpty() && contactID != FCurrentContactID);
  btnNew->setEnabled(mayEdit);
  btnCloneOwner->setEnabled(mayEdit && !frameHeader->lblParcel->text().trimmed().isEmpty());
  bool transferable = true;
  if (FStyle == TStyle::AddTransfer)
    transferable = selected && !frameParcelNameLookup->cbTypeofName->currentText().trimmed().isEmpty() &&
                   contactID != FCurrentContactID;
  btnTransferAdd->setEnabled(transferable);
}

// Switches the whole form between browsing and editing. FEditing is set first because FormUpdateUI
// reads it and leaves the buttons alone while it is true. The find panel is hidden during an edit,
// so the current row, and with it the contact being edited, cannot change underneath.
void TVNSParcelNameAddEditTransferForm::EnableControls(bool editing) {
  FEditing = editing;
  TScreenLockScope lock;
  btnEdit->setEnabled(!editing);
  btnNew->setEnabled(!editing);
  btnCloneOwner->setEnabled(!editing);
  btnNameSave->setVisible(editing);
  btnNameSave->setEnabled(editing);
  btnNameCancel->setVisible(editing);
  btnNameCancel->setEnabled(editing);
  btnTransferAdd->setVisible(!editing);
  btnTransferAdd->setEnabled(!editing);
  btnCancel->setVisible(!editing && FStyle == TStyle::AddTransfer);
  btnCancel->setEnabled(!editing);
  lvNames->setEnabled(!editing);
  for (QLineEdit* edit : std::initializer_list<QLineEdit*>{edtPhone, edtFax, edtEMail}) {
    edit->setReadOnly(!editing);
    edit->setFocusPolicy(editing ? Qt::StrongFocus : Qt::NoFocus);
  }
  pnlFind->setVisible(!editing);
  frameVNSContactsNameEdit->setVisible(editing);
  frameVNSContactsNameEdit->SetEditMode(editing);
  frameVNSContactsNameEdit->ckbRetain->setEnabled(editing);
  if (editing) {
    frameVNSContactsNameEdit->MakeMailingLabel();
  } else if (NameRowContactID(lvNames->currentItem()) <= 0) {
    btnEdit->setEnabled(false);
    if (FStyle == TStyle::AddTransfer) btnTransferAdd->setEnabled(false);
  }
  if (!editing) FormUpdateUIAction();
}

// Empties the fields before EnableControls, which has the edit frame make the mailing label.
// FNewContact tells SaveName that the current list row is not the contact being saved.
void TVNSParcelNameAddEditTransferForm::NewName() {
  FNewContact = true;
  lvAssocParcels->clear();
  frameVNSContactsNameEdit->DisplayData(nullptr);
  for (QLineEdit* edit : std::initializer_list<QLineEdit*>{edtPhone, edtFax, edtEMail}) edit->clear();
  frameVNSContactsNameEdit->ckbRetain->setChecked(false);
  memNameandAddress->clear();
  EnableControls(true);
  frameVNSContactsNameEdit->NewRecord();
  frameVNSContactsNameEdit->SetFocustoFirstControl();
}

// The limit row has the ID -1 and gets the message. With no current row the ID is 0, and the edit
// does not start.
void TVNSParcelNameAddEditTransferForm::EditName() {
  FNewContact = false;
  if (NameRowContactID(lvNames->currentItem()) == -1) {
    MsgDlg("Please select a valid name to edit.", mtWarning, {mbOK}, 0);
    return;
  }
  if (lvNames->currentItem() == nullptr) return;
  EnableControls(true);
  frameVNSContactsNameEdit->SetFocustoFirstControl();
}

// ShowOwner goes first: it makes the owner the view service's current item, from which the edit
// frame is filled. Phone, fax and e-mail are not cleared as they are in NewName, so the owner's
// values carry over to the new name.
void TVNSParcelNameAddEditTransferForm::CloneOwner() {
  ShowOwner();
  FNewContact = true;
  lvAssocParcels->clear();
  frameVNSContactsNameEdit->DisplayDataFrom(static_cast<const TCustomQvContact*>(FViewService->GetCurrentItem()));
  EnableControls(true);
  frameVNSContactsNameEdit->NewRecord();
  frameVNSContactsNameEdit->SetFocustoFirstControl();
}

// Takes the parcel number from the header label, so it also works when the form has no FParcel, as
// in the Select style. A blank number, an unknown parcel or a parcel without an owner leaves the
// list as it is.
void TVNSParcelNameAddEditTransferForm::ShowOwner() {
  const std::string parcelNbr = Trim(ToLatin1(frameHeader->lblParcel->text()));
  if (parcelNbr.empty()) return;
  TParcels* parcels = Storage()->TParcels_ByPK(parcelNbr);
  auto* parcel = parcels != nullptr && parcels->Count() > 0 ? dynamic_cast<TTblParcel*>(parcels->GetItem(0)) : nullptr;
  const TCustomQvContact* owner = parcel != nullptr ? parcel->GetViewContactOWNER() : nullptr;
  if (owner == nullptr) return;
  THourglassScope busy;
  // Name and ID are copied out before the lookup, so nothing after it needs the owner's row.
  const std::string sortName = owner->GetSortname();
  const int32_t ownerID = owner->GetContactid();
  edtNametoFind->setText(ToQString(sortName));
  LookupName(sortName, ownerID);
  FormUpdateUIAction();
  btnTransferAdd->setFocus();
}

// These KEY=value lines are all that ValidateAndSave gets from the screen, so a new field has to
// be added here or in the edit frame's GetAllData to be saved.
TStringList TVNSParcelNameAddEditTransferForm::NameDataLines() const {
  TStringList lines = frameVNSContactsNameEdit->GetAllData();
  lines.Add("PHONENBR=" + ToLatin1(edtPhone->MaskedText()));
  lines.Add("FAXNBR=" + ToLatin1(edtFax->MaskedText()));
  lines.Add("EMAIL=" + ToLatin1(edtEMail->text()));
  lines.Add(std::string("RETAINONCLEANUP=") + (frameVNSContactsNameEdit->ckbRetain->isChecked() ? "Y" : "N"));
  return lines;
}

// Saves the name being edited and looks it up again. Only success leaves edit mode: after a
// refusal the error goes on to the caller and the clerk's entries stay on the screen. A name or an
// address alone is enough, and that check runs before anything is opened in the storage.
void TVNSParcelNameAddEditTransferForm::SaveName() {
  if (frameVNSContactsNameEdit->edtFullName->text().trimmed().isEmpty() &&
      frameVNSContactsNameEdit->memAddress->toPlainText().trimmed().isEmpty())
    throw EValidationException("You must enter at least a name or address before you may save this record.");
  TStorage& storage = *Storage();
  const int32_t editedID = FNewContact ? -1 : NameRowContactID(lvNames->currentItem());
  const std::string findText = ToLatin1(edtNametoFind->text());
  std::string sortName;
  int32_t savedID = 0;
  // Matched by a PopModels on both ways out. It stands before the try, so the handler never pops
  // what was not pushed.
  storage.PushModels();
  try {
    // Inside a caller's transaction the form neither starts, applies nor cancels one: the outcome
    // of the save is the caller's to decide.
    if (!FCallerTransactionOpen) storage.StartProcedures();
    const TStringList lines = NameDataLines();
    std::unique_ptr<TContactBusinessRules> ownRules;
    // With no rules from the view service, a standalone set does the save; ownRules keeps it alive
    // until the end of the try block.
    TContactBusinessRules* rules = FViewService->GetContactBusinessRules();
    if (rules == nullptr) {
      ownRules = TContactBusinessRules::CreateStandalone();
      rules = ownRules.get();
    }
    rules->ValidateAndSave(lines, sortName, false);
    // The ID is read before the apply: if it is no number, stoi throws and the save goes the same
    // way as a refused one.
    savedID = std::stoi(rules->Data().Values("CONTACTID"));
    if (!FCallerTransactionOpen) storage.ApplyProcedures(false);
  } catch (...) {
    // A refused save holds no locks: it is rolled back at once.
    if (!FCallerTransactionOpen) storage.CancelProcedures(false);
    storage.PopModels();
    if (FStyle != TStyle::AddTransfer) frameParcelNameLookup->SetFocustoFirstControl();
    // For an existing contact the list is scrolled back to its row and the find text restored. For
    // a new name editedID is -1 and the list is left alone.
    if (editedID > 0) {
      const QSignalBlocker quiet(lvNames);
      if (QTreeWidgetItem* item = lvNames->currentItem()) lvNames->scrollToItem(item);
      edtNametoFind->setText(ToQString(findText));
    }
    throw;
  }
  storage.PopModels();
  // Edit mode ends before the lookup, because FormUpdateUI does nothing while FEditing is set and
  // the names list can take the focus only when its panel is visible.
  EnableControls(false);
  FNewContact = false;
  // Searches by the saved sort name, which may differ from the text the clerk first looked for,
  // and selects the saved contact.
  LookupName(sortName, savedID);
  FormUpdateUIAction();
}

// The entries are dropped by showing the current row again from its loaded contact; nothing has
// been written to the storage.
void TVNSParcelNameAddEditTransferForm::CancelName() {
  EnableControls(false);
  FNewContact = false;
  DisplayItemDetail(-1);
}

// Lets go of the storage rows held by the list, the view service, the search page, the lookup
// frame and FParcel. Signals are blocked because clearing the list would otherwise call
// DisplayItemDetail, which reads those rows. A new LookupName is needed before names show again.
void TVNSParcelNameAddEditTransferForm::DropStorageRows() {
  const QSignalBlocker quiet(lvNames);
  lvNames->clear();
  FViewService->SetPos(-1);
  FSearch->Models = nullptr;
  frameParcelNameLookup->ForgetParcelNames();
  FParcel = nullptr;
}

// Answers false only when the clerk does not accept the validation messages, which keeps the
// dialog open; a failing save throws. Number, category and contact ID are copied to local
// variables at the start, because DropStorageRows lets go of the rows they come from.
bool TVNSParcelNameAddEditTransferForm::SaveParcelContactData() {
  // After a failed save FParcel is already null, so a second attempt takes the number from the
  // header.
  const std::string parcelNbr = FParcel != nullptr ? FParcel->GetParcelnbr() : ToLatin1(frameHeader->lblParcel->text());
  const std::string category = frameParcelNameLookup->SelectedCategory();
  int32_t newHolder = -1;
  if (TContactBusinessRules* rules = FViewService->GetContactBusinessRules(); rules != nullptr && rules->Contact()) {
    newHolder = rules->Contact()->GetContactid();
    rules->LoadContactData();
    rules->ValidateAddress(parcelNbr, "", category, "");
    if (!UserConfirmError(rules->GetValidateErrors().Text()).empty()) return false;
  }
  if (newHolder == -1) return true;
  const std::string findText = ToLatin1(edtNametoFind->text());
  // The save frees every row of the storage's models: the form lets go first.
  DropStorageRows();
  try {
    FParcelContacts->Save(parcelNbr, category, newHolder, FRecordID, ckTBillNewOwner->isChecked());
  } catch (...) {
    // The rows were given up before the save, so the list is loaded again from the old search
    // text. The former choice is not restored: the first match becomes current.
    LookupName(findText, 0);
    edtNametoFind->setFocus();
    throw;
  }
  return true;
}

// In the AddTransfer style the dialog closes only after a save that neither threw nor was
// declined. In the other styles it just closes, and the caller reads the chosen contact from the
// form.
void TVNSParcelNameAddEditTransferForm::TransferAddClicked() {
  if (FStyle == TStyle::AddTransfer && !SaveParcelContactData()) return;
  accept();
}

// A click on the limit row sends the clerk back to the find field to narrow the search.
void TVNSParcelNameAddEditTransferForm::NamesListClicked() {
  if (NameRowContactID(lvNames->currentItem()) == -1) edtNametoFind->setFocus();
}

void TVNSParcelNameAddEditTransferForm::NamesListDoubleClicked() {
  // The limit row is no choice: the clerk refines the search instead.
  if (FStyle == TStyle::Select && NameRowContactID(lvNames->currentItem()) > 0) btnTransferAdd->click();
}

// The base class runs first. The focus then goes to the edit frame when the form opens in edit
// mode, else to the lookup frame if it is visible and takes it, else to the find field.
void TVNSParcelNameAddEditTransferForm::showEvent(QShowEvent* event) {
  TVNSSecondaryForm::showEvent(event);
  if (FEditing) {
    frameVNSContactsNameEdit->SetFocustoFirstControl();
  } else if (!frameParcelNameLookup->isVisible() || !frameParcelNameLookup->SetFocustoFirstControl()) {
    edtNametoFind->setFocus();
  }
}

// Watches two fields. In the find field Enter searches every time, while leaving the field
// searches only if the text differs from the last lookup. A double-click in the e-mail field opens
// a mail to the address and is consumed, so the field does not also select a word.
bool TVNSParcelNameAddEditTransferForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtNametoFind) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        LookupName(ToLatin1(edtNametoFind->text()), 0);
        // The lookup may have moved the focus to the names list; after Enter it returns to the
        // find field, so the clerk can go on typing.
        edtNametoFind->setFocus();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut && ToLatin1(edtNametoFind->text()) != FLastLookedUp) {
      THourglassScope busy;
      LookupName(ToLatin1(edtNametoFind->text()), 0);
    }
  } else if (watched == edtEMail && event->type() == QEvent::MouseButtonDblClick) {
    OpenMailTo(ToLatin1(edtEMail->text()));
    return true;
  }
  return TVNSSecondaryForm::eventFilter(watched, event);
}

// Lets the clerk choose a contact and answers its ID, or -1 when the dialog is cancelled. An
// accepted dialog can still answer 0 or -1 through GetContactid when nothing is chosen, so callers
// should test for a positive ID. The parcel number goes into the header label, which is hidden in
// this style but is what ShowOwner and the Clone Owner button read. With Ctrl held and a contact
// found, the form opens straight in edit mode.
int32_t SelectParcelContact(const std::string& name, bool callerTransactionOpen, int32_t contactID,
                            const std::string& parcelNbr) {
  TVNSParcelNameAddEditTransferForm form(QApplication::activeWindow());
  form.SetCallerTransactionOpen(callerTransactionOpen);
  form.LookupName(name, contactID);
  form.SetFormStyle(TVNSParcelNameAddEditTransferForm::TStyle::Select);
  if (!parcelNbr.empty()) form.frameHeader->lblParcel->setText(ToQString(parcelNbr));
  // Either Ctrl key: Qt does not tell the left one from the right.
  if ((QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) && form.GetContactid() > 0)
    form.EnableControls(true);
  return form.exec() == QDialog::Accepted ? form.GetContactid() : -1;
}

// SetFormStyle comes before DisplayData because it sets the general caption "Transfer/&Add", which
// DisplayData then replaces with "&Add" or "Tr&ansfer". True means that the dialog was accepted,
// which follows a SaveParcelContactData that answered true.
bool ShowParcelTransferForm(int32_t recordID, int32_t currentContactID, const std::string& categoryCode,
                            TParcel* parcel, const std::string& leaveOut, int pa123Mode) {
  TVNSParcelNameAddEditTransferForm form(QApplication::activeWindow());
  form.SetFormStyle(TVNSParcelNameAddEditTransferForm::TStyle::AddTransfer);
  form.SetParcelName(recordID, currentContactID, categoryCode, parcel, leaveOut, pa123Mode);
  form.DisplayData();
  form.EnableControls(false);
  return form.exec() == QDialog::Accepted;
}
