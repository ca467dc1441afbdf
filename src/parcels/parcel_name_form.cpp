/*
 * Finds contacts by sort name, lists them and shows the label lines and parcels of the current
 * one. Text from the find box goes through LookupName, which loads a page into FSearch;
 * FillNamesList turns that page into list rows, and DisplayItemDetail moves FViewService to the
 * matching page position and fills the detail side. List rows and page items therefore share one
 * numbering, which a change to the filling code has to keep. GetContactid answers from the view
 * service's position, so that position must follow the list's current row. SelectParcelContact
 * runs the form modally and reduces its outcome to one number.
 */
#include "parcels/parcel_name_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "foundation/dialogs/cursor_stack.h"
#include "foundation/dialogs/message_dialogs.h"
#include "foundation/model/custom_models.h"
#include "foundation/values/text_basics.h"
#include "models/prefixed_tables/qv_contacts.h"
#include "parcels/contact_search.h"
#include "parcels/taxpayer_header_frame.h"
#include "platform/ui/framework/list_view.h"
#include "platform/ui/latin1_text.h"
#include "platform/ui/screen_lock.h"
#include "storage/storage.h"
#include "storage/storage_access.h"
#include "taxrules/contacts/contact.h"

namespace {

// Sets both the cut-off in FillNamesList and, plus one, the page size. The text below spells the
// number out, so the two change together.
constexpr int NameListLimit = 100;
const char* const NameListLimitText = "Over 100 names match, please refine search.";

// The CONTACTID kept in a names-list row; -1 for the limit row, 0 for none.
int32_t NameRowContactID(const QTreeWidgetItem* item) {
  // A text that is no number also gives 0, so callers test for > 0 to get a real contact and for
  // -1 to recognise the limit row.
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
  // Only blank lines at the end go; one in the middle keeps its place. "A", "", "B" and three
  // blanks become "A", an empty line and "B".
  QStringList text;
  for (const std::string& line : lines) text << ToQString(line);
  while (!text.isEmpty() && text.last().trimmed().isEmpty()) text.removeLast();
  return text.join(QLatin1Char('\n'));
}

}  // namespace

// The view service works on *FSearch, so FSearch has to be declared before it: members are built
// in that order and destroyed in reverse.
TVNSParcelNameAddEditTransferForm::TVNSParcelNameAddEditTransferForm(QWidget* parent)
    : TVNSSecondaryForm(parent),
      FSearch(std::make_unique<TVNSContactSearch>(*Storage())),
      FViewService(std::make_unique<TVNSContactViewService>(*FSearch)) {
  FormCreate();
  setObjectName(QStringLiteral("VNSParcelNameAddEditTransferForm"));
  setWindowTitle(QStringLiteral("Add/Transfer Parcel Name"));
  // The caller may hold contacts of the storage's model heap.
  FSearch->ModelClearing = false;
  // One more than the limit, so that a 101st item on the page can tell "more than 100" from
  // "exactly 100".
  FSearch->RecordsPerPage = NameListLimit + 1;
  FViewService->OnAskQuestion = [](TQORCustomBusinessRules*, const std::string& question, TMsgDlgButtons buttons,
                                   int& answer) { answer = MsgDlg(question, mtInformation, buttons, 0); };

  frameHeader = new TVNSTaxpayerHeaderframe(this);
  frameHeader->SetShowTaxPeriod(false);

  lblNametoFind = new QLabel(QStringLiteral("Name to &Find:"), this);
  edtNametoFind = new QLineEdit(this);
  edtNametoFind->setObjectName(QStringLiteral("edtNametoFind"));
  edtNametoFind->setMaxLength(40);
  lblNametoFind->setBuddy(edtNametoFind);

  lvNames = new TQORListView(this);
  lvNames->setObjectName(QStringLiteral("lvNames"));
  lvNames->setColumnCount(2);
  lvNames->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("CONTACTID")});
  lvNames->setHeaderHidden(true);
  // The hidden column carries each row's CONTACTID as text; NameRowContactID reads it back from
  // there.
  lvNames->hideColumn(1);

  memNameandAddress = new QPlainTextEdit(this);
  memNameandAddress->setObjectName(QStringLiteral("memNameandAddress"));
  memNameandAddress->setReadOnly(true);
  memNameandAddress->setFocusPolicy(Qt::NoFocus);
  memNameandAddress->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Room for six text lines, the most NameLabelText returns.
  memNameandAddress->setFixedHeight(memNameandAddress->fontMetrics().lineSpacing() * 6 + 12);

  lblAssocParcels = new QLabel(QStringLiteral("Parcels Associated with this Name"), this);
  lvAssocParcels = new TQORListView(this);
  lvAssocParcels->setObjectName(QStringLiteral("lvAssocParcels"));
  lvAssocParcels->setColumnCount(2);
  lvAssocParcels->setHeaderLabels({QStringLiteral("Parcel Number"), QStringLiteral("Property Address")});
  lvAssocParcels->setColumnWidth(0, lvAssocParcels->fontMetrics().averageCharWidth() * 22);

  btnTransferAdd = new QPushButton(QStringLiteral("Transfer/&Add"), this);
  btnTransferAdd->setObjectName(QStringLiteral("btnTransferAdd"));
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  // Push buttons in a Qt dialog are auto-default unless told otherwise, and Enter could then press
  // one of them while the clerk is in a list.
  for (QPushButton* button : {btnTransferAdd, btnCancel}) button->setAutoDefault(false);

  auto* find = new QHBoxLayout;
  find->addWidget(lblNametoFind);
  find->addWidget(edtNametoFind, 1);
  auto* names = new QVBoxLayout;
  names->addLayout(find);
  names->addWidget(lvNames, 1);
  auto* detail = new QVBoxLayout;
  detail->addWidget(memNameandAddress);
  detail->addWidget(lblAssocParcels);
  detail->addWidget(lvAssocParcels, 1);
  auto* middle = new QHBoxLayout;
  middle->addLayout(names, 1);
  middle->addLayout(detail, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnTransferAdd);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frameHeader);
  layout->addLayout(middle, 1);
  layout->addLayout(buttons);
  setTabOrder(edtNametoFind, lvNames);
  setTabOrder(lvNames, lvAssocParcels);
  setTabOrder(lvAssocParcels, btnTransferAdd);
  setTabOrder(btnTransferAdd, btnCancel);

  // textEdited fires for typing but not for setText, so the handler does not call itself. setText
  // puts the cursor at the end, hence the saved position: an "x" typed in the middle of a name
  // becomes "X" and the cursor stays behind it.
  connect(edtNametoFind, &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString upper = UpperCaseText(text);
    if (upper == text) return;
    const int cursor = edtNametoFind->cursorPosition();
    edtNametoFind->setText(upper);
    edtNametoFind->setCursorPosition(cursor);
  });
  edtNametoFind->installEventFilter(this);
  // The row is already current when this signal arrives, so -1 is passed to show it without
  // selecting again.
  connect(lvNames, &QTreeWidget::currentItemChanged, this, [this] { DisplayItemDetail(-1); });
  connect(lvNames, &QTreeWidget::itemClicked, this, [this] { NamesListClicked(); });
  connect(lvNames, &QTreeWidget::itemDoubleClicked, this, [this] { NamesListDoubleClicked(); });
  connect(btnTransferAdd, &QPushButton::clicked, this, [this] { accept(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });

  resize(640, 460);
  // Has to follow the creation of the header and the buttons, which it hides or relabels.
  SetFormStyle(TStyle::Manage);
  DisplayItemDetail(-1);
}

// Defaulted here and not in the header, because the unique_ptr members need the complete search
// and service types to delete them, and the header only declares those.
TVNSParcelNameAddEditTransferForm::~TVNSParcelNameAddEditTransferForm() = default;

// Both styles hide the header and Cancel; they differ in the button's caption and in whether a
// double click chooses a name.
void TVNSParcelNameAddEditTransferForm::SetFormStyle(TStyle style) {
  TScreenLockScope lock;
  FStyle = style;
  setWindowTitle(QStringLiteral("Manage Names"));
  frameHeader->hide();
  btnCancel->hide();
  btnTransferAdd->setText(style == TStyle::Select ? QStringLiteral("&Select") : QStringLiteral("C&lose"));
  FormUpdateUIAction();
}

void TVNSParcelNameAddEditTransferForm::LookupName(const std::string& text, int32_t contactID) {
  if (Trim(text).empty()) {
    TScreenLockScope lock;
    lvNames->clear();
    DisplayItemDetail(-1);
  } else {
    // Must come before FillNamesList, which reads the loaded page from FSearch->Models.
    FSearch->LoadNames(ContactSortNameCondition(text), "SORTNAME", NameListLimit);
    FillNamesList(contactID);
    edtNametoFind->setText(ToQString(text));
  }
  FormUpdateUIAction();
  // The event filter compares the find box with this text when focus leaves, so unchanged text
  // starts no further search.
  FLastLookedUp = text;
}

void TVNSParcelNameAddEditTransferForm::FillNamesList(int32_t contactID) {
  TScreenLockScope lock;
  // The first row is the fallback when contactID is 0 or is not among the listed names.
  int chosen = 0;
  {
    // Without the blocker, clearing and adding rows could trigger DisplayItemDetail while the list
    // and the new page do not match yet.
    const QSignalBlocker quiet(lvNames);
    lvNames->clear();
    const TCustomModels* page = FSearch->Models;
    for (int index = 0; page != nullptr && index < page->Count(); ++index) {
      // Index 100 is the 101st item: 100 matches give 100 rows, 101 give 100 names and the limit
      // row.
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
    // SelectParcelContact fills the list before the form is shown; showEvent then gives the focus
    // to the find box.
    if (isVisible()) lvNames->setFocus();
  } else {
    DisplayItemDetail(-1);
  }
  FormUpdateUIAction();
}

void TVNSParcelNameAddEditTransferForm::DisplayItemDetail(int index) {
  memNameandAddress->clear();
  lvAssocParcels->clear();
  if (index >= 0 && index < lvNames->topLevelItemCount()) {
    // Selecting the row would otherwise raise currentItemChanged and run this method a second time
    // from within itself.
    const QSignalBlocker quiet(lvNames);
    QTreeWidgetItem* item = lvNames->topLevelItem(index);
    lvNames->setCurrentItem(item);
    lvNames->scrollToItem(item);
  }
  QTreeWidgetItem* current = lvNames->currentItem();
  // The limit row and an empty list have no contact.
  if (NameRowContactID(current) <= 0) {
    // The service is moved off its row too, since GetContactid asks it first and not the list.
    FViewService->SetPos(-1);
    return;
  }
  // The row number serves as page position because FillNamesList adds one row per page item in
  // page order, with the limit row last.
  FViewService->SetPos(lvNames->indexOfTopLevelItem(current));
  const auto* row = static_cast<const TCustomQvContact*>(FViewService->GetCurrentItem());
  if (row == nullptr) return;
  TContact contact;
  contact.Assign(*row);
  memNameandAddress->setPlainText(NameLabelText(contact));
  THourglassScope busy;
  TScreenLockScope lock;
  for (const auto& [parcelNbr, address] : contact.LoadAssociatedParcels())
    new QTreeWidgetItem(lvAssocParcels, {ToQString(parcelNbr), ToQString(address)});
}

int32_t TVNSParcelNameAddEditTransferForm::GetContactid() const {
  const auto* contact = static_cast<const TCustomQvContact*>(FViewService->GetCurrentItem());
  if (contact == nullptr) return -1;
  // A blank find box counts as no choice, even while a row is still current.
  if (lvNames->currentItem() == nullptr || edtNametoFind->text().trimmed().isEmpty()) return 0;
  return contact->GetContactid();
}

void TVNSParcelNameAddEditTransferForm::FormUpdateUI() {
  // With no rows the list leaves the tab order, so Tab passes from the find box to the next
  // widget.
  lvNames->setFocusPolicy(lvNames->topLevelItemCount() > 0 ? Qt::StrongFocus : Qt::NoFocus);
}

void TVNSParcelNameAddEditTransferForm::NamesListClicked() {
  // A click on the limit row leads back to the find box, where the search can be narrowed.
  if (NameRowContactID(lvNames->currentItem()) == -1) edtNametoFind->setFocus();
}

void TVNSParcelNameAddEditTransferForm::NamesListDoubleClicked() {
  // The limit row is no choice: the clerk refines the search instead.
  if (FStyle == TStyle::Select && NameRowContactID(lvNames->currentItem()) > 0) btnTransferAdd->click();
}

void TVNSParcelNameAddEditTransferForm::showEvent(QShowEvent* event) {
  TVNSSecondaryForm::showEvent(event);
  edtNametoFind->setFocus();
}

// Handles two ways out of the find box: Enter searches at once and keeps the focus there, and
// losing the focus searches if the text has changed since the last lookup.
bool TVNSParcelNameAddEditTransferForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtNametoFind) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        LookupName(ToLatin1(edtNametoFind->text()), 0);
        // FillNamesList hands the focus to the list when it finds names; this takes it back so
        // that the clerk can go on typing.
        edtNametoFind->setFocus();
        // Swallows the key, so neither the edit field nor the form acts on Enter as well.
        return true;
      }
    } else if (event->type() == QEvent::FocusOut && ToLatin1(edtNametoFind->text()) != FLastLookedUp) {
      // Reached only when the text differs from the last lookup: after "SMITH", leaving with
      // "SMITH J" searches again, while a box left empty from the start does not.
      THourglassScope busy;
      LookupName(ToLatin1(edtNametoFind->text()), 0);
    }
  }
  return TVNSSecondaryForm::eventFilter(watched, event);
}

int32_t SelectParcelContact(const std::string& name, bool callerTransactionOpen, int32_t contactID,
                            const std::string& parcelNbr) {
  TVNSParcelNameAddEditTransferForm form(QApplication::activeWindow());
  form.SetCallerTransactionOpen(callerTransactionOpen);
  form.LookupName(name, contactID);
  // The constructor sets the Manage style, so Select has to be set before exec for the double
  // click and the caption to work.
  form.SetFormStyle(TVNSParcelNameAddEditTransferForm::TStyle::Select);
  if (!parcelNbr.empty()) form.frameHeader->edtParcelNbr->setText(ToQString(parcelNbr));
  // The contact is read while the form still exists; a result other than Accepted gives -1
  // whatever row is current.
  return form.exec() == QDialog::Accepted ? form.GetContactid() : -1;
}
