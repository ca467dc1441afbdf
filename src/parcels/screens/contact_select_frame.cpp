/*
 * Keeps one contact on show and lets the clerk replace it. Typed text is upper-cased and flagged
 * in FNameTyped; leaving the name box with that flag set, or pressing Enter, runs a quick match,
 * while the search button goes straight to the select form. Both ways end in MatchContact, which
 * shows the result through SetContact and ShowTexts and then compares it with the contact held
 * before to decide whether FOnChange fires. The select form is one replaceable function shared by
 * all the frames.
 */
#include "parcels/screens/contact_select_frame.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <memory>

#include "ground/values/qor_strings_lists.h"
#include "ground/values/text_basics.h"
#include "parcels/screens/parcel_name_form.h"
#include "ui/widgets/forms/control_colors.h"
#include "ui/widgets/forms/secondary_form.h"
#include "framework/screens/qor_memo.h"
#include "ui/widgets/latin1_text.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/contacts/contact.h"
#include "taxrules/rules/lookups/tax_utilities.h"

namespace {

// The function lives in a local static, so it is built on first use and shared by every frame.
// While it is empty, MatchContact falls back to SelectParcelContact.
TVNSContactSelectFrame::TSelectParcelContact& ContactSelectForm() {
  static TVNSContactSelectFrame::TSelectParcelContact select;
  return select;
}

QLineEdit* ContactSelectLine(QWidget* parent, const char* name, bool readOnly) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setMaxLength(40);
  edit->setReadOnly(readOnly);
  // Without a focus policy the tab key passes over the read-only lines and a click does not put
  // the cursor there.
  if (readOnly) edit->setFocusPolicy(Qt::NoFocus);
  return edit;
}

// The memo's lines end in LF; contact texts break lines with CR LF.
QString ContactSelectMemoText(const std::string& text) {
  QString lines = ToQString(text);
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return lines;
}

}  // namespace

TVNSContactSelectFrame::TVNSContactSelectFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("VNSContactSelectFrame"));
  edtFullName = ContactSelectLine(this, "edtFullName", false);
  btnSearch = new QToolButton(this);
  btnSearch->setObjectName(QStringLiteral("btnSearch"));
  btnSearch->setText(QStringLiteral("..."));
  btnSearch->setToolTip(tr("Select name"));
  edtSecondName = ContactSelectLine(this, "edtSecondName", true);
  edtNameLine3 = ContactSelectLine(this, "edtNameLine3", true);
  memAddress = new TQorMemo(this);
  memAddress->setObjectName(QStringLiteral("memAddress"));
  memAddress->MaxNbrofLines = 4;
  memAddress->MaxLineLength = 40;
  memAddress->setReadOnly(true);
  memAddress->setTabChangesFocus(true);
  // Room for the four address lines of MaxNbrofLines, plus 12 pixels for the frame and margins.
  memAddress->setFixedHeight(memAddress->fontMetrics().lineSpacing() * 4 + 12);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(edtFullName, 0, 0);
  layout->addWidget(btnSearch, 0, 1);
  layout->addWidget(edtSecondName, 1, 0);
  layout->addWidget(edtNameLine3, 2, 0);
  layout->addWidget(memAddress, 3, 0);
  layout->setColumnStretch(0, 1);
  edtFullName->setMinimumWidth(edtFullName->fontMetrics().averageCharWidth() * 32);
  setFocusProxy(edtFullName);

  // textEdited reports only the user's typing. The setText calls in NameEdited and ShowTexts do
  // not raise it, so neither of them sets FNameTyped or calls back into NameEdited.
  connect(edtFullName, &QLineEdit::textEdited, this, [this](const QString& text) { NameEdited(text); });
  connect(btnSearch, &QToolButton::clicked, this, [this] { MatchContact(false, ""); });
  edtFullName->installEventFilter(this);
  memAddress->installEventFilter(this);
  // The frame starts in view mode; this also gives the boxes their first colours, so it has to
  // follow their creation.
  SetEditMode(false);
}

void TVNSContactSelectFrame::SetSelectParcelContact(TSelectParcelContact select) {
  ContactSelectForm() = std::move(select);
}

void TVNSContactSelectFrame::NameEdited(const QString& text) {
  FNameTyped = true;
  const QString upper = UpperCaseText(text);
  if (upper == text) return;
  // setText moves the cursor to the end, so its place is kept and put back. Typing "i" into "SMTH"
  // after the "M" gives "SMiTH" with the cursor at 3, and "SMITH" still has it at 3.
  const int cursor = edtFullName->cursorPosition();
  edtFullName->setText(upper);
  edtFullName->setCursorPosition(cursor);
}

void TVNSContactSelectFrame::ShowTexts(const std::string& name, const std::string& line2, const std::string& line3,
                                       const std::string& address) {
  // The memo is read before and after, so only a visible difference sets FAddressChanged. The flag
  // is not cleared here; that is left to SetAddressChanged.
  const QString before = memAddress->toPlainText();
  edtFullName->setText(ToQString(name));
  edtSecondName->setText(ToQString(line2));
  edtNameLine3->setText(ToQString(line3));
  memAddress->setPlainText(ContactSelectMemoText(address));
  FNameTyped = false;
  if (memAddress->toPlainText() != before) FAddressChanged = true;
}

void TVNSContactSelectFrame::SetContact(TCustomQvContact* contact) {
  // The frame keeps only the pointer and does not own the contact, which must stay alive as long
  // as it is shown.
  FContact = contact;
  if (contact == nullptr) {
    ShowTexts("", "", "", "");
    return;
  }
  // The derived texts are the contact model's; a plain row gets them from a copy.
  const auto* model = dynamic_cast<const TContact*>(contact);
  // Declared outside the branch because model points into the copy until ShowTexts has read its
  // texts.
  std::unique_ptr<TContact> copy;
  if (model == nullptr) {
    copy = std::make_unique<TContact>();
    copy->Assign(*contact);
    model = copy.get();
  }
  ShowTexts(model->Nameline1(), model->GetNameline2(), model->GetNameline3(), model->FullAddress());
}

// Tries the quick match first if asked, then the select form, and finally reports a change.
// Answering the form with no choice empties the frame, even if a contact was shown before.
void TVNSContactSelectFrame::MatchContact(bool quickMatch, const std::string& parcelNbr) {
  // Opening the select form takes the focus from the name box: no second match.
  FNameTyped = false;
  TCustomQvContact* before = FContact;
  // The ID is taken now, so that the comparison at the end does not have to read the former
  // contact again.
  const int32_t beforeID = before != nullptr ? before->GetContactid() : 0;
  const std::string name = Trim(ToLatin1(edtFullName->text()));
  int32_t found = quickMatch ? NameToContactID(name) : -1;
  if (found != -1) {
    SetContact(Storage()->TQvContacts_ByPK(found));
  } else {
    // The select form gets the shown contact and the parcel number only together. With no contact,
    // or one whose ID is not above 0, it gets 0 and an empty parcel number.
    const bool shown = FContact != nullptr && FContact->GetContactid() > 0;
    const TSelectParcelContact& select = ContactSelectForm();
    const int32_t contactID = shown ? FContact->GetContactid() : 0;
    const std::string parcel = shown ? parcelNbr : "";
    const int32_t chosen =
        select ? select(name, contactID, parcel) : SelectParcelContact(name, false, contactID, parcel);
    if (chosen > 0) {
      SetContact(Storage()->TQvContacts_ByPK(chosen));
      if (edtFullName->isEnabled() && !edtFullName->isReadOnly()) {
        edtFullName->selectAll();
        edtFullName->setFocus();
      }
    } else {
      SetContact(nullptr);
    }
  }
  // Another object for the same contact is no change: ID 12 before and a new object with ID 12
  // stays silent. Going from none to 12, or from 12 to none, fires the handler; none to none does
  // not, as the pointers are equal.
  const bool changed =
      FContact != before && (FContact == nullptr || before == nullptr || FContact->GetContactid() != beforeID);
  if (changed && FOnChange) FOnChange(*this);
}

void TVNSContactSelectFrame::ShowHistoricParcelOwner(const std::string& parcelNbr, int32_t contactID) {
  // Drops the selected contact first; the history texts below go through ShowTexts alone, so
  // FContact stays null. If no row has the contact ID, the frame stays empty.
  SetContact(nullptr);
  const TVnsGetparcelownerhistoryResultSet* history = Storage()->VnsGetparcelownerhistory(parcelNbr, "Y");
  for (int index = 0; index < history->Count(); ++index) {
    const TVnsGetparcelownerhistoryResult& row = *history->GetItem(index);
    if (row.CONTACTID != contactID) continue;
    const std::string street = StrArrayConcat({row.STREETNUMBER, row.FRACTIONAL, row.STREETDIRECTION, row.STREETNAME,
                                                  row.STREETTYPE, row.QUADRANT, row.SUITEUNIT},
                                                 " ");
    const std::string city = StrArrayConcat({row.CITY, row.STATE, row.ZIPCODE}, " ");
    ShowTexts(row.FULLNAME, row.NAMELINE2, row.NAMELINE3, StrArrayConcat({street, city, row.COUNTRY}, "\n"));
  }
}

void TVNSContactSelectFrame::SetEditMode(bool editing) {
  FEditMode = editing;
  btnSearch->setEnabled(editing);
  edtFullName->setReadOnly(!editing);
  const TQorSetControlColors* formColours = TQorSecondaryForm::FindParentQORSetControlColors(this);
  // Stands in when the frame sits on no form with colours of its own; it has to outlive the
  // reference taken below.
  const TQorSetControlColors defaults;
  const TQorSetControlColors& colours = formColours != nullptr ? *formColours : defaults;
  for (QWidget* box : std::initializer_list<QWidget*>{edtFullName, edtSecondName, edtNameLine3, memAddress}) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colours.ConditionalDiffColor(false, editing));
    box->setPalette(palette);
  }
}

void TVNSContactSelectFrame::SetBackColor(const QColor& colour) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, colour);
  setPalette(palette);
  setAutoFillBackground(true);
}

// Leaving the name box matches only after typing, so tabbing through keeps the contact. Enter
// matches in either case.
bool TVNSContactSelectFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtFullName) {
    if (event->type() == QEvent::FocusOut && FNameTyped) {
      MatchContact(true, "");
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        MatchContact(true, "");
        // The key is used up here, so it does not travel on to the dialog and press its default
        // button.
        return true;
      }
    }
  } else if (watched == memAddress) {
    if (event->type() == QEvent::MouseButtonPress) memAddress->setToolTip(memAddress->toPlainText());
    if (event->type() == QEvent::KeyPress) FAddressChanged = true;
  }
  return TQORFrame::eventFilter(watched, event);
}
