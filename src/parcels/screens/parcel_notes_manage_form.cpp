/*
 * Runs the modal dialog that lists one parcel's notes and edits the selected one below the list.
 * The constructor builds the controls first and then hands a search and a view service to the
 * rollup base; the overrides supply the filter, the list rows, the display of the current note and
 * the way back into it. A save goes from the controls through UpdateData into the note, then
 * through the note's rules to the storage. The enabled state of the inherited actions, above all
 * Cancel, decides which buttons work and whether the window may close. EditParcelNotes opens the
 * dialog and tells its caller whether to reload.
 */
#include "parcels/screens/parcel_notes_manage_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/dictionary/domain_renderers.h"
#include "data/models/prefixed_tables/qv_notecategories.h"
#include "data/storage/model_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/database/abort_exception.h"
#include "foundation/services/security/permits.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/date_texts.h"
#include "ground/values/text_basics.h"
#include "parcels/rules/parcel_general_texts.h"
#include "parcels/rules/parcel_note.h"
#include "parcels/rules/parcel_note_search.h"
#include "parcels/screens/taxpayer_header_frame.h"
#include "reportframework/rules/temp_data_business_rules.h"
#include "reportframework/screens/parcel_pick_list_form.h"
#include "taxrules/rules/lookups/tax_utilities.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "taxrules/rules/parcels/tbl_parcel_business_rules.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/edit_mode_setter.h"
#include "ui/controls/qor_panel.h"
#include "ui/controls/upper_case_input.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/text_entry_guard.h"

namespace {

// The name must equal the one the notes form passes to SetListFormClassName, since the list form
// is asked for by that text and not by its type.
const TFormClassRegistration gParcelNotesListClass("TJXParcelNotesManageListviewForm",
                                                   [] { return std::make_unique<TJXParcelNotesManageListviewForm>(); });

// Used when the parcel number is empty, so that the query still carries a condition on the parcel
// and does not run over the notes of all parcels.
constexpr const char* NoParcelFilter = "parcelnbr='x9x9x9'";

QPushButton* NoteButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// A date box's text as a date: none for blank text; an invalid one raises.
TDateTime DateOfText(const QString& text) {
  // Trimming comes first, so a box holding only blanks counts as no date instead of failing in the
  // conversion.
  const std::string typed = Trim(ToLatin1(text));
  return typed.empty() ? TDateTime(0) : StrToDateTime(typed);
}

// The default for PickParcels. That member is a public function object, so a caller can put
// another picker in its place and run "S&ave +" without this dialog.
bool ShowPickList(IParcelKeyLists& lists) {
  bool startEmpty = true;
  return ShowParcelPickListForm(lists, startEmpty);
}

}  // namespace

TJXParcelNotesManageListviewForm::TJXParcelNotesManageListviewForm(QWidget* owner) : TVNSListViewForm(owner) {
  setObjectName(QStringLiteral("JXParcelNotesManageListviewForm"));
  pnlTop->hide();
  pnlBottom->hide();
  // Both names point to the one list widget of the base; no second list is made.
  lvParcelNotes = lvDisplay;
  lvParcelNotes->setObjectName(QStringLiteral("lvParcelNotes"));
  lvParcelNotes->setRootIsDecorated(false);
  lvParcelNotes->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The captions stand in the order of TColumn. DisplayItemInList writes its texts by those
  // numbers, so a column moved here must move there too.
  lvParcelNotes->setHeaderLabels({QStringLiteral("Note Category"), QStringLiteral("Note"), QStringLiteral("TaxYear"),
                                  QStringLiteral("Secure"), QStringLiteral("Report"), QStringLiteral("Alert")});
  // One width for each column, in caption order; a new column needs an entry here and a higher
  // loop bound.
  const int widths[] = {95, 190, 55, 50, 65, 50};
  for (int column = 0; column < 6; ++column) lvParcelNotes->setColumnWidth(column, widths[column]);
}

// The parcel number is copied, and later reads use that copy. The order of the steps matters: the
// header layout exists before MakeButtons adds to it, MakeDetail creates the combo that
// LoadCategories fills, and the business objects come last, when the controls that show their data
// are there.
TJXParcelNotesManageForm::TJXParcelNotesManageForm(TTblParcel& parcel, int32_t recordID, bool keepListOpen,
                                                   QWidget* owner)
    : TQORBusinessRollupForm(owner),
      PickParcels(ShowPickList),
      FParcelNbr(parcel.GetParcelnbr()),
      FInitialRecordID(recordID),
      FKeepListOpen(keepListOpen) {
  SetContext(this);
  setObjectName(QStringLiteral("JXParcelNotesManageForm"));
  setWindowTitle(QStringLiteral("Manage Parcel Notes"));
  ListCaption = ListCaption.arg(QStringLiteral("Parcel Notes"), QStringLiteral("notes"));
  EditCaption = QStringLiteral("Enter details then click Save or Cancel to continue");
  StayInEditOnError = true;

  frameHeader = new TVNSTaxpayerHeaderframe(pnlHeader);
  frameHeader->SetTaxPeriodVisible(false);
  auto* header = new QVBoxLayout(pnlHeader);
  header->setContentsMargins(0, 0, 0, 0);
  header->addWidget(frameHeader);
  MakeButtons();
  // Relies on the base form having a vertical box as its layout; the cast does not check it.
  auto* rows = static_cast<QVBoxLayout*>(layout());
  // The detail takes the room below the list header.
  for (int i = 0; i < rows->count(); ++i)
    if (rows->itemAt(i)->spacerItem()) {
      // takeAt only unhooks the item and leaves it to the caller to delete. The loop must stop
      // here because the indexes after it have shifted.
      delete rows->takeAt(i);
      break;
    }
  // Stretch 1 gives the detail the spare height that the removed spacer used to take.
  rows->insertWidget(2, MakeDetail(), 1);
  // The button bar and the header frame are no data.
  EditModeSetter().IgnoreList.emplace_back(frameHeader);
  EditModeSetter().IgnoreList.emplace_back(lbCreateDate);
  EditModeSetter().IgnoreList.emplace_back(lbCreateUser);

  LoadCategories();
  frameHeader->DisplayData(&parcel);
  auto search = std::make_unique<TVNSTblParcelNoteSearch>(*Storage());
  // The service is built on the search object before the pointer is moved. Moving a unique_ptr
  // changes the owner and not the address, so what the service was given still refers to the same
  // object.
  auto service = std::make_unique<TVNSTblParcelNoteViewService>(*search);
  SetBusinessObjects(std::move(search), std::move(service));
  SetListFormClassName("TJXParcelNotesManageListviewForm");
  resize(680, 640);
}

TJXParcelNotesManageForm::~TJXParcelNotesManageForm() = default;

// Creates the editing controls, lays them out, sets their tab order and ties the three buttons to
// their commands. The constructor places the returned panel; the widgets belong to it through Qt's
// parent chain.
QWidget* TJXParcelNotesManageForm::MakeDetail() {
  auto* detail = new QWidget(this);
  detail->setObjectName(QStringLiteral("pnlDetail"));
  cbCategory = new QComboBox(detail);
  cbCategory->setObjectName(QStringLiteral("cbCategory"));
  cbCategory->setEditable(true);
  // A category typed by hand stays as text in the box but is not added to the items of the list.
  cbCategory->setInsertPolicy(QComboBox::NoInsert);
  MakeUpperCaseInput(cbCategory->lineEdit());
  cbCategory->lineEdit()->setMaxLength(8);
  ckbSecuredAccess = new QCheckBox(detail);
  ckbSecuredAccess->setObjectName(QStringLiteral("ckbSecuredAccess"));
  ckbAlertOnAccess = new QCheckBox(detail);
  ckbAlertOnAccess->setObjectName(QStringLiteral("ckbAlertOnAccess"));
  edtAutoExpireDate = new TQORCalendarEdit(detail);
  edtAutoExpireDate->setObjectName(QStringLiteral("edtAutoExpireDate"));
  edtCreateDate = new TQORCalendarEdit(detail);
  edtCreateDate->setObjectName(QStringLiteral("edtCreateDate"));
  lbCreateDate = new QLabel(detail);
  lbCreateDate->setObjectName(QStringLiteral("lbCreateDate"));
  lbCreateUser = new QLabel(detail);
  lbCreateUser->setObjectName(QStringLiteral("lbCreateUser"));
  // A note without a year shows an empty year.
  edtTaxYear = NewCountEdit(detail, "edtTaxYear", 4);
  edtTaxYear->SetHasMinValue(true);
  edtTaxYear->SetBlankIfZero(true);
  // Told on leaving the box, in the rule's words, as well as at Save.
  edtTaxYear->SetValueRefusal(
      [](Currency year) { return TTblParcelNote::TaxYearRefusal(static_cast<int>(year.Units())); });
  edtTaxYear->setMaximumWidth(60);
  memNotes = new QPlainTextEdit(detail);
  memNotes->setObjectName(QStringLiteral("memNotes"));
  // Tab leaves the note instead of putting a tab character into it. The event filter below picks
  // the target first; this setting covers the cases the filter passes on.
  memNotes->setTabChangesFocus(true);
  memNotes->installEventFilter(this);
  SetMemoMaxLength(memNotes, MaxNoteLength);
  btnSave = NoteButton(detail, "btnSave", "&Save");
  btnCancel = NoteButton(detail, "btnCancel", "&Cancel");
  btnSavePlus = NoteButton(detail, "btnSavePlus", "S&ave +");

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Category:"), cbCategory);
  form->addRow(QStringLiteral("TaxYear:"), edtTaxYear);
  form->addRow(QStringLiteral("Report Date:"), edtAutoExpireDate);
  form->addRow(QStringLiteral("Note Date:"), edtCreateDate);
  form->addRow(QStringLiteral("Secured Access Only:"), ckbSecuredAccess);
  form->addRow(QStringLiteral("Alert on Access:"), ckbAlertOnAccess);
  auto* created = new QFormLayout;
  created->addRow(QStringLiteral("Create Date:"), lbCreateDate);
  created->addRow(QStringLiteral("Created By:"), lbCreateUser);
  auto* top = new QHBoxLayout;
  top->addLayout(form, 1);
  top->addLayout(created, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {btnSave, btnSavePlus, btnCancel}) buttons->addWidget(button);
  auto* box = new QVBoxLayout(detail);
  box->setContentsMargins(0, 4, 0, 4);
  box->addLayout(top);
  box->addWidget(new QLabel(QStringLiteral("Note:"), detail));
  box->addWidget(memNotes, 1);
  box->addLayout(buttons);
  // The captions made by addRow become children of the panel only once their layouts hang in the
  // panel's own box, so this search has to follow the addLayout calls.
  for (QWidget* label : detail->findChildren<QLabel*>()) EditModeSetter().IgnoreList.emplace_back(label);

  QWidget::setTabOrder(cbCategory, edtTaxYear);
  QWidget::setTabOrder(edtTaxYear, edtAutoExpireDate);
  QWidget::setTabOrder(edtAutoExpireDate, edtCreateDate);
  QWidget::setTabOrder(edtCreateDate, ckbSecuredAccess);
  QWidget::setTabOrder(ckbSecuredAccess, ckbAlertOnAccess);
  QWidget::setTabOrder(ckbAlertOnAccess, memNotes);
  QWidget::setTabOrder(memNotes, btnSave);
  QWidget::setTabOrder(btnSave, btnSavePlus);
  QWidget::setTabOrder(btnSavePlus, btnCancel);

  OnClick(btnSave, &TJXParcelNotesManageForm::btnSaveClick);
  OnClick(btnCancel, &TJXParcelNotesManageForm::btnCancelClick);
  OnClick(btnSavePlus, &TJXParcelNotesManageForm::btnSavePlusClick);
  return detail;
}

// Handles only key presses in the note; the rest goes to the base. Returning true swallows the key
// after the focus has moved, while false leaves it to the memo. Ctrl+Tab, for example, is neither
// a plain Tab nor a Shift+Tab and comes out as false.
bool TJXParcelNotesManageForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched != memNotes || event->type() != QEvent::KeyPress)
    return TQORBusinessRollupForm::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // The keypad flag is dropped so that it cannot make a plain Tab look like a Tab with a modifier.
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  // Qt usually reports Shift+Tab as Key_Backtab, but Key_Tab with Shift is accepted as the same
  // request.
  const bool back = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier);
  if (!back && !(key->key() == Qt::Key_Tab && modifiers == Qt::NoModifier)) return false;
  // setFocus on a hidden or disabled control would not move the focus, so such a target is ruled
  // out beforehand.
  const auto canFocus = [](const QWidget* control) {
    return control->isVisible() && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus);
  };
  QWidget* target = nullptr;
  if (back)
    target = canFocus(ckbAlertOnAccess) ? ckbAlertOnAccess : nullptr;
  else
    target = canFocus(btnSave) ? btnSave : canFocus(btnClose) ? btnClose : nullptr;
  // With no usable target the memo gets the key and Qt's ordinary tab order applies.
  if (target == nullptr) return false;
  target->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
  return true;
}

// Needs pnlHeader to have its layout already, because the button bar is added to it. Makes the
// buttons outside the detail; Close goes to the footer.
void TJXParcelNotesManageForm::MakeButtons() {
  auto* bar = new QWidget(pnlHeader);
  bar->setObjectName(QStringLiteral("pnlButtons"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 2, 0, 2);
  btnFirst = NoteButton(bar, "btnFirst", "|<");
  btnPrior = NoteButton(bar, "btnPrior", "<");
  btnNext = NoteButton(bar, "btnNext", ">");
  btnLast = NoteButton(bar, "btnLast", ">|");
  // The two arrays are paired by index, so the action at place i belongs to the button at place i.
  QAction* moves[] = {actFirstPage, actPriorRecord, actNextRecord, actLastPage};
  QPushButton* navigation[] = {btnFirst, btnPrior, btnNext, btnLast};
  for (int i = 0; i < 4; ++i) {
    navigation[i]->setMaximumWidth(32);
    navigation[i]->setToolTip(moves[i]->statusTip());
    row->addWidget(navigation[i]);
    // Copies for the lambdas, which run long after the arrays and the loop counter are gone.
    QAction* action = moves[i];
    QPushButton* button = navigation[i];
    connect(button, &QPushButton::clicked, this,
            [action] { RunHandlingErrorsButAbort([action] { action->trigger(); }); });
    // Carries each change of the action over to its button, so paging code needs to switch only
    // the action.
    connect(action, &QAction::changed, button, [action, button] { button->setEnabled(action->isEnabled()); });
  }
  row->addStretch(1);
  btnEdit = NoteButton(bar, "btnEdit", "&Edit");
  btnNew = NoteButton(bar, "btnNew", "&New");
  btnDelete = NoteButton(bar, "btnDelete", "&Delete");
  for (QPushButton* button : {btnEdit, btnNew, btnDelete}) row->addWidget(button);
  pnlHeader->layout()->addWidget(bar);
  OnClick(btnEdit, &TJXParcelNotesManageForm::btnEditClick);
  OnClick(btnNew, &TJXParcelNotesManageForm::btnNewClick);
  OnClick(btnDelete, &TJXParcelNotesManageForm::btnDeleteClick);

  btnClose = NoteButton(pnlFooter, "btnClose", "&Close");
  auto* footer = new QHBoxLayout(pnlFooter);
  footer->setContentsMargins(0, 4, 0, 4);
  footer->addStretch(1);
  footer->addWidget(btnClose);
  // Goes through close(), and so through closeEvent, which refuses while an edit is open.
  connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
}

// Error handling is wrapped around the click and not put into the commands, so code that calls a
// command directly receives its exceptions.
void TJXParcelNotesManageForm::OnClick(QPushButton* button, void (TJXParcelNotesManageForm::*command)()) {
  connect(button, &QPushButton::clicked, this,
          [this, command] { RunHandlingErrorsButAbort([&] { (this->*command)(); }); });
}

void TJXParcelNotesManageForm::LoadCategories() {
  TModelFrame frame(*Storage());
  TQvNotecategories* rows = Storage()->TQvNotecategories_ByCreateSQL("from QV_NoteCategories Order by NoteCategory");
  // A null result counts as no categories. The combo holds its own copies of the texts and needs
  // no row afterwards.
  for (int i = 0; rows && i < rows->Count(); ++i) cbCategory->addItem(ToQString(rows->GetItem(i)->GetNotecategory()));
}

TJXParcelNotesManageListviewForm* TJXParcelNotesManageForm::NotesListForm() const {
  return dynamic_cast<TJXParcelNotesManageListviewForm*>(ListForm());
}

// The common guard for CurrentNote and, through it, NoteIsOwn: null without a service or when the
// service is empty. The cast depends on the service type set in the constructor.
TTblParcelNoteBusinessRules* TJXParcelNotesManageForm::CurrentRules() const {
  auto* service = static_cast<TVNSTblParcelNoteViewService*>(ViewService());
  return service && !service->GetIsEmpty() ? service->GetParcelNoteBusinessRules() : nullptr;
}

TTblParcelNote* TJXParcelNotesManageForm::CurrentNote() const {
  TTblParcelNoteBusinessRules* rules = CurrentRules();
  return rules ? rules->GetParcelNote() : nullptr;
}

// The stored source is trimmed and upper-cased before the comparison, so "abc " counts as "ABC".
// Without a note the answer is false, which also keeps Edit and Delete disabled.
bool TJXParcelNotesManageForm::NoteIsOwn() const {
  const TTblParcelNote* note = CurrentNote();
  return note && UpperCase(Trim(note->GetSourceapp())) == SourceAppIs();
}

// Only the insert mode touches the controls. It fills in the current date as the note date,
// because UpdateData converts that box without allowing for blank text; the user label is emptied
// so that the previous note's author does not remain.
void TJXParcelNotesManageForm::SetMode(int mode) {
  FMode = mode;
  if (mode != ModeInsert) return;
  edtCreateDate->SetDate(Storage()->CurrentDate());
  lbCreateDate->setText(edtCreateDate->text());
  lbCreateUser->clear();
}

void TJXParcelNotesManageForm::InitializeFilter() {
  Filter = FParcelNbr.empty() ? NoParcelFilter : "parcelnbr = " + TSysparcelnbrDomain_AsSqlString(FParcelNbr);
}

// The filter text must be set before DoFilter uses it; First then puts the service on its first
// row.
void TJXParcelNotesManageForm::ReloadDataIntoObjects() {
  InitializeFilter();
  DoFilter();
  ViewService()->First();
}

// Keeps a secured note out of the list unless the user may view such notes. Only "Y" marks a note
// as secured. The note is still among the service's rows, so a row found there need not be in the
// list.
bool TJXParcelNotesManageForm::AddDatatoList() {
  const auto* note = static_cast<const TCustomParcelnote*>(ViewService()->GetCurrentItem());
  return note && (note->GetIssecureyn() != "Y" || Permits_ViewSecuredNotes());
}

void TJXParcelNotesManageForm::DisplayItemInList(QTreeWidgetItem* item) {
  const auto* note = dynamic_cast<const TTblParcelNote*>(ItemRow(item));
  if (!note) return;
  using TList = TJXParcelNotesManageListviewForm;
  item->setText(TList::ColCategory, ToQString(note->GetNotecategory()));
  item->setText(TList::ColNote, ToQString(NoteListText(note->GetText())));
  item->setText(TList::ColTaxYear, ToQString(note->GetTaxYearStr()));
  item->setText(TList::ColSecure, ToQString(note->GetIssecureyn()));
  item->setText(TList::ColReport, ToQString(DateToString(note->GetAutoexpiredate())));
  item->setText(TList::ColAlert, ToQString(note->GetAlert()));
  // The decision takes the alert flag, the report date and today's date together; a note that
  // qualifies is coloured across its whole row.
  if (NoteShownAsAlert(note->GetAlert(), note->GetAutoexpiredate(), Storage()->CurrentDate()))
    for (int column = 0; column < item->columnCount(); ++column) item->setForeground(column, Qt::red);
}

void TJXParcelNotesManageForm::FieldAndPropertyForColumn(int column, std::string& sortFields,
                                                         std::string& sortProperties) {
  // A column outside 0 to ColAlert leaves both texts as the caller passed them. Each valid column
  // gives the same order, by category.
  if (column < 0 || column > TJXParcelNotesManageListviewForm::ColAlert) return;
  sortFields = "notecategory";
  sortProperties = "NoteCategory";
}

void TJXParcelNotesManageForm::DisplayDataBind() {
  const TTblParcelNote* note = CurrentNote();
  if (!note) {
    DisplayDataEmpty();
    return;
  }
  // Sets the text and not an index, so a stored category missing from the list is shown all the
  // same.
  cbCategory->setEditText(ToQString(note->GetNotecategory()));
  ckbSecuredAccess->setChecked(note->GetIssecureyn() == "Y");
  ckbAlertOnAccess->setChecked(note->GetAlert() == "Y");
  edtAutoExpireDate->setText(ToQString(DateToString(note->GetAutoexpiredate())));
  edtCreateDate->setText(ToQString(DateToString(note->GetCreatedate())));
  lbCreateDate->setText(edtCreateDate->text());
  lbCreateUser->setText(ToQString(note->GetCreateuser()));
  memNotes->setPlainText(ToQString(note->GetText()));
  edtTaxYear->setText(ToQString(note->GetTaxYearStr()));
  UpdateButtons();
}

void TJXParcelNotesManageForm::DisplayDataEmpty() {
  cbCategory->setEditText(QString());
  for (QCheckBox* box : {ckbSecuredAccess, ckbAlertOnAccess}) box->setChecked(false);
  // The element type is spelled out because the boxes are of different classes and a bare braced
  // list would have no common type to deduce.
  for (QLineEdit* edit : std::initializer_list<QLineEdit*>{edtAutoExpireDate, edtCreateDate, edtTaxYear}) edit->clear();
  lbCreateDate->clear();
  lbCreateUser->clear();
  memNotes->clear();
}

// Writes the controls into the note in memory; storing it is left to InternalApplyUpdates. The
// fields are set in turn, so a date that fails to convert raises when the ones before it have
// already been written.
void TJXParcelNotesManageForm::UpdateData() {
  TTblParcelNote* note = CurrentNote();
  // An abort ends a button's command without a message, unlike other errors.
  if (!note) throw EAbort();
  note->SetParcelnbr(FParcelNbr);
  note->SetNotecategory(Trim(ToLatin1(cbCategory->currentText())));
  note->SetIssecureyn(ckbSecuredAccess->isChecked() ? "Y" : "N");
  note->SetAlert(ckbAlertOnAccess->isChecked() ? "Y" : "N");
  note->SetText(ToLatin1(memNotes->toPlainText()));
  note->SetAutoexpiredate(DateOfText(edtAutoExpireDate->text()));
  // Unlike the report date, blank text is not taken as "none" here but goes to the conversion as
  // it is.
  note->SetCreatedate(StrToDateTime(Trim(ToLatin1(edtCreateDate->text()))));
  // A year refused on leaving its box and not yet answered is told again, never saved as none.
  edtTaxYear->CheckText();
  note->SetTaxYearInt(edtTaxYear->IntegerValue());
}

void TJXParcelNotesManageForm::BeforeSave() {
  TQORBusinessRollupForm::BeforeSave();
  const TTblParcelNote* note = CurrentNote();
  if (!note) return;
  // Remembered so that GotoSavedPosition can find the note again, wherever the category order puts
  // it after the list is refilled.
  FSavedRecordID = note->GetRecordID();
  // A new note's list starts at the new note.
  if (FMode == ModeInsert) {
    SavedTopRow.reset();
    // The key is one below the note's own, so a read that begins after the key starts with the
    // note itself: for RECORDID 120 the key is 119.
    SavedTopKey = Variant(static_cast<int32_t>(note->GetRecordID() - 1));
    SavedTopSortValue = Variant(note->GetNotecategory());
  }
}

// In view mode, as for a deletion, there is no edited note to save and only the pending storage
// changes are applied. FChanged is set last, so a failure on the way does not count as a change.
void TJXParcelNotesManageForm::InternalApplyUpdates() {
  TTblParcelNoteBusinessRules* rules = CurrentRules();
  if (rules && FMode != ModeView) {
    rules->Save();
    // A separate copy, because the current note belongs to the service and can change when the
    // list is read again, while "S&ave +" needs the saved values afterwards.
    FSavedNote = std::make_unique<TTblParcelNote>();
    FSavedNote->Clone(*rules->GetParcelNote());
  }
  Storage()->ApplyUpdates();
  FChanged = true;
}

void TJXParcelNotesManageForm::InternalCancelUpdates() {
  Storage()->CancelUpdates();
  // A cancelled edit also counts as a change, so Changed() tells the caller to reload after it.
  FChanged = true;
}

void TJXParcelNotesManageForm::SaveTopItemKeyValue(QTreeWidgetItem* item) {
  TQORBusinessRollupForm::SaveTopItemKeyValue(item);
  const auto* note = item ? dynamic_cast<const TCustomParcelnote*>(ItemRow(item)) : nullptr;
  if (!note) return;
  // One below the top note's RECORDID, as in BeforeSave, so that the note at the top is itself
  // included when the page is read again. Without a note the base's values stand.
  SavedTopKey = Variant(static_cast<int32_t>(note->GetRecordID() - 1));
  SavedTopSortValue = Variant(note->GetNotecategory());
}

void TJXParcelNotesManageForm::SavePosition() {
  TQORBusinessRollupForm::SavePosition();
  // During an insert the earlier RECORDID is kept, which lets a cancelled insert return to the
  // note selected before it. BeforeSave replaces it once the new note is really saved.
  if (const TTblParcelNote* note = CurrentNote(); note && FMode != ModeInsert) FSavedRecordID = note->GetRecordID();
}

// Looks for the remembered RECORDID among the rows now listed and corrects SavedRowIndex before
// the base uses it. If the note moved from row 2 to row 5, the index becomes 5; if it is no longer
// listed, the index stays as it was.
void TJXParcelNotesManageForm::GotoSavedPosition() {
  for (int i = 0; i < List().GetItemCount(); ++i) {
    const auto* note = dynamic_cast<const TCustomParcelnote*>(List().SelectedData(i));
    if (note && note->GetRecordID() == FSavedRecordID) {
      SavedRowIndex = i;
      break;
    }
  }
  TQORBusinessRollupForm::GotoSavedPosition();
}

// The Cancel action is the measure of an open edit, not FMode; the button states, closeEvent and
// reject all rely on it.
bool TJXParcelNotesManageForm::EditOpen() const {
  return actCancel->isEnabled();
}

void TJXParcelNotesManageForm::EnableControls(bool editing) {
  TQORBusinessRollupForm::EnableControls(editing);
  // The two labels only inform, so they are enabled again after the base has switched the
  // controls.
  lbCreateDate->setEnabled(true);
  lbCreateUser->setEnabled(true);
  UpdateButtons();
  // The focus is moved only in the active window, so that an edit beginning behind another window
  // does not take it.
  if (editing && isActiveWindow()) cbCategory->setFocus();
}

// Without the right to edit notes the six editing buttons disappear, while navigation and Close
// stay. Edit and Delete also require a note written by this program. Close is the reverse of
// Cancel: exactly one of the two is enabled.
void TJXParcelNotesManageForm::UpdateButtons() {
  const bool rights = Permits_EditNotes();
  const bool editing = EditOpen();
  for (QPushButton* button : {btnEdit, btnNew, btnDelete, btnSave, btnCancel, btnSavePlus}) button->setVisible(rights);
  btnEdit->setEnabled(actEdit->isEnabled() && NoteIsOwn());
  btnDelete->setEnabled(actDelete->isEnabled() && NoteIsOwn());
  btnNew->setEnabled(actNew->isEnabled());
  btnSave->setEnabled(actSave->isEnabled());
  btnCancel->setEnabled(editing);
  btnSavePlus->setEnabled(editing);
  btnClose->setEnabled(!editing);
}

void TJXParcelNotesManageForm::SetInitialFormState() {
  TQORBusinessRollupForm::SetInitialFormState();
  // Zero means that no particular note was asked for, and the state set by the base stands.
  if (FInitialRecordID == 0) return;
  auto* service = static_cast<TVNSTblParcelNoteViewService*>(ViewService());
  if (!service->Find(FInitialRecordID)) return;
  const int index = List().FindData(service->GetCurrentItem());
  // The service can find a note that the list does not hold, such as a secured one left out by
  // AddDatatoList; then nothing is selected.
  if (index < 0) return;
  // Find has already made this note current, so SavePosition records its RECORDID and the detail
  // shows the same note as the selected row.
  SelectRow(index);
  SavePosition();
  if (!FKeepListOpen) Rollout->SetCollapsed(true);
  DoDisplayData();
  EnableControls(false);
}

void TJXParcelNotesManageForm::InternalResize() {
  TQORBusinessRollupForm::InternalResize();
  // The expanded list leaves the header and the Close button in view.
  ExpandedHeight =
      std::max(CollapsedHeight, height() - pnlHeader->sizeHint().height() - pnlFooter->sizeHint().height());
  // A collapsed list keeps its height; the new value waits for the next expansion. With a form
  // height of 640, a header of 120 and a footer of 40 the expanded list gets 480, and it never
  // gets less than CollapsedHeight.
  if (!Rollout->Collapsed()) Rollout->setFixedHeight(ExpandedHeight);
}

void TJXParcelNotesManageForm::FormShow() {
  TQORBusinessRollupForm::FormShow();
  UpdateButtons();
}

void TJXParcelNotesManageForm::btnEditClick() {
  // Checked again here because a direct call does not pass through the button's enabled state.
  if (!NoteIsOwn()) return;
  actEditExecute();
}

void TJXParcelNotesManageForm::btnNewClick() {
  actNewExecute();
}

void TJXParcelNotesManageForm::btnSaveClick() {
  actSaveExecute();
}

void TJXParcelNotesManageForm::btnCancelClick() {
  actCancelExecute();
}

void TJXParcelNotesManageForm::btnDeleteClick() {
  QTreeWidgetItem* item = ListView() ? ListView()->currentItem() : nullptr;
  const auto* note = item ? dynamic_cast<const TCustomParcelnote*>(ItemRow(item)) : nullptr;
  auto* service = static_cast<TVNSTblParcelNoteViewService*>(ViewService());
  // Without a selected row, with a note of another program or with a row the service cannot find,
  // the command ends without a message.
  if (!note || !NoteIsOwn() || !service->Find(note->GetRecordID())) return;
  try {
    service->GetParcelNoteBusinessRules()->Delete();
  } catch (const EAbort&) {
    // After an abort the focus returns to the list if it is open; the abort is passed on so that
    // the caller knows nothing was deleted.
    if (!Rollout->Collapsed()) FocusListview();
    throw;
  }
  try {
    actDeleteExecute();
    FChanged = true;
  } catch (...) {
    // The deletion is dropped; the list is read again as it is stored.
    Storage()->CancelUpdates();
    // The list is emptied before the rows are read again, because its items refer to rows of the
    // earlier read. The first row is then selected and shown, and the error still reaches the
    // caller.
    ClearList();
    ReloadDataIntoObjects();
    FillList();
    SelectListViewItemByIndex(0);
    DoDisplayData();
    EnableControls(false);
    throw;
  }
}

void TJXParcelNotesManageForm::btnSavePlusClick() {
  // Clearing the old copy first makes a copy present after the save proof that this save reached
  // the note; a save that stopped earlier leaves it null and nothing is copied.
  FSavedNote.reset();
  actSaveExecute();
  if (!FSavedNote) return;
  TTblSyTempDataBusinessRules keys;
  // Declining the pick list only skips the copying; the save before it stands.
  if (!PickParcels(keys)) return;
  TTblParcelNoteBusinessRules(FSavedNote.get()).CopyToParcels(keys.ParcelNbrsAre(2));
}

// An open edit has to be ended with Save or Cancel first; until then the request to close is
// ignored.
void TJXParcelNotesManageForm::closeEvent(QCloseEvent* event) {
  if (EditOpen()) {
    event->ignore();
    return;
  }
  TQORBusinessRollupForm::closeEvent(event);
}

// Escape in a Qt dialog calls reject without a close event, so the same condition is needed here.
void TJXParcelNotesManageForm::reject() {
  if (!EditOpen()) TQORBusinessRollupForm::reject();
}

bool EditParcelNotes(TTblParcelBusinessRules& rules, int32_t recordID, bool keepListOpen) {
  try {
    // The form's page reads free only what they read themselves.
    TModelFrame frame(*Storage());
    // Declared after the frame and therefore destroyed before it, so the form is gone when the
    // frame ends.
    TJXParcelNotesManageForm form(*rules.GetParcel(), recordID, keepListOpen);
    form.exec();
    return form.Changed();
  } catch (const std::exception& error) {
    HandleApplicationException(error);
    return true;
  }
}
