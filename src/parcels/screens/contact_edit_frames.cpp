/*
 * Lets a clerk edit a contact's name and address in two frames built on one base class. Typed text
 * is split into FNames and FAddress, lists of NAME=VALUE parts, and the boxes and the sample label
 * are written back from those lists. The detail forms work on the same lists, and GetAllData hands
 * them out together with the flags. While code fills the boxes, FDetailOpen is set so that the
 * change handlers do not treat the text as typed.
 */
#include "parcels/screens/contact_edit_frames.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/controls/mask_edit.h"
#include "ui/controls/upper_case_input.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/text_basics.h"
#include "data/models/prefixed_tables/qv_contacts.h"
#include "parcels/screens/name_detail_forms.h"
#include "framework/screens/list_view.h"
#include "ui/widgets/latin1_text.h"
#include "taxrules/rules/contacts/contact.h"
#include "taxrules/rules/names/name_adrs_parsers.h"
#include "taxrules/rules/names/postal_name.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

const char* const PhoneEditMask = "!\\(999\\)999-9999;1; ";

namespace {

// The longest line that street and unit may share, counting the blank between them.
constexpr size_t UnitJoinLimit = 50;

// Each non-blank part trimmed, one blank between them.
std::string JoinParts(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& part : parts) {
    const std::string trimmed = Trim(part);
    if (trimmed.empty()) continue;
    if (!text.empty()) text += ' ';
    text += trimmed;
  }
  return text;
}

// Each value is followed by a blank, the last one too, so a lone city OMAHA gives "OMAHA ".
std::string CityLine(const TStringList& address) {
  std::string line;
  for (const char* key : {"CITY", "STATE", "ZIPCODE"}) {
    const std::string value = Trim(address.Values(key));
    if (!value.empty()) line += value + " ";
  }
  return line;
}

std::string PoBoxLine(const TStringList& address) {
  const std::string box = Trim(address.Values("POBOX"));
  return box.empty() ? std::string() : "PO BOX " + box;
}

QStringList NonBlankLines(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines)
    if (!Trim(line).empty()) text << ToQString(line);
  return text;
}

// Blank entries are dropped, so callers can pass fixed positions with gaps. Signals are blocked
// because setPlainText would otherwise emit textChanged and have the address split again.
void SetMemoLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
  const QSignalBlocker quiet(memo);
  memo->setPlainText(NonBlankLines(lines).join(QLatin1Char('\n')));
}

// Lines of white space alone are skipped; the others are passed on untrimmed.
TStringList MemoLines(const QPlainTextEdit* memo) {
  TStringList lines;
  for (const QString& line : memo->toPlainText().split(QLatin1Char('\n')))
    if (!line.trimmed().isEmpty()) lines.Add(ToLatin1(line));
  return lines;
}

QCheckBox* NamedCheckBox(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QPushButton* DetailButton(QWidget* parent, const char* name) {
  auto* button = new QPushButton(QStringLiteral("Detail ..."), parent);
  button->setObjectName(QString::fromLatin1(name));
  // In a dialog an auto-default button can be pressed by Enter typed in another box, which would
  // open the detail form unasked.
  button->setAutoDefault(false);
  return button;
}

// Window colour for a box the clerk may type in, button face otherwise.
void SetBoxColour(QWidget* box, bool editable) {
  QPalette palette = box->palette();
  // The colour comes from the application's palette, not the box's own, so switching back restores
  // the normal window colour.
  palette.setColor(QPalette::Base, QApplication::palette(box).color(editable ? QPalette::Base : QPalette::Button));
  box->setPalette(palette);
}

bool NameFormatLastNameFirst() { return TCachedSysOption().ReadOption("VNS.NAME_FORMAT", "LN_FN") == "LN_FN"; }
bool RemoveNamePunctuationOption() {
  return TCachedSysOption().GetRemoveNamePunctuation();
}

}  // namespace

// With 12, N, MAIN and ST the result is "12 N MAIN ST ", the last blank staying when there is no
// quadrant. Callers therefore trim the line before measuring or joining it.
std::string ContactStreetLine(const TStringList& address) {
  std::string line;
  for (const char* key : {"STREETNBR", "FRACTIONAL", "DIRECTION", "STREETNAME", "STREETTYPE"}) {
    const std::string value = Trim(address.Values(key));
    if (!value.empty()) line += value + " ";
  }
  return line + Trim(address.Values("QUADRANT"));
}

std::vector<std::string> AddressMemoLines(const TStringList& address) {
  std::string street = ContactStreetLine(address);
  std::string unit = Trim(address.Values("UNITNBR"));
  // A trimmed street of 45 characters and a unit of 4 make 45 + 1 + 4 = 50 and share a line; a
  // unit of 5 makes 51 and keeps its own. The emptied unit entry is dropped when the memo is
  // filled.
  if (!unit.empty() && Trim(street).size() + 1 + unit.size() <= UnitJoinLimit) {
    street = JoinParts({street, unit});
    unit.clear();
  }
  return {street, unit, PoBoxLine(address), CityLine(address), Trim(address.Values("COUNTRY"))};
}

std::vector<std::string> MailingLabelLines(const std::string& fullName, const std::string& line2,
                                           const std::string& line3, const TStringList& address, bool mask) {
  // The positions matter below: 0 is the name, 3 the street and 4 the unit. Empty entries stay in
  // place to keep these indexes fixed.
  std::vector<std::string> lines = {fullName,          line2,
                                    line3,             ContactStreetLine(address),
                                    Trim(address.Values("UNITNBR")), PoBoxLine(address),
                                    CityLine(address), Trim(address.Values("COUNTRY"))};
  // Starts at 1, so the name stays readable while the other lines are masked.
  if (mask)
    for (size_t index = 1; index < lines.size(); ++index) lines[index] = TQorParser::ReplacewithStar(lines[index]);
  // If IsToBeAssigned holds for the name or the street, the lines keep their case and the unit
  // stays on its own line. With masking on, the street tested here has already been masked.
  if (!IsToBeAssigned(lines[0]) && !IsToBeAssigned(lines[3])) {
    for (std::string& line : lines) line = UpperCase(line);
    const std::string joined = Trim(lines[3]) + " " + lines[4];
    // The limit covers the whole joined line. The unit's entry is emptied instead of erased, and
    // SetMemoLines leaves it out on display.
    if (!Trim(lines[4]).empty() && joined.size() <= UnitJoinLimit) {
      lines[3] = joined;
      lines[4].clear();
    }
  }
  return lines;
}

// Builds a percent-encoded mailto URL, or returns an empty string for text that is not one plain
// address. A prefix already typed, in either case, is cut off first so that it does not appear
// twice.
std::string MailtoAddress(const std::string& text) {
  std::string address = Trim(text);
  if (address.size() >= 7 && UpperCase(address.substr(0, 7)) == "MAILTO:") address = address.substr(7);
  const size_t at = address.find('@');
  // Exactly one @ is accepted, with at least one character on each side of it.
  if (at == std::string::npos || at == 0 || at + 1 >= address.size() || address.find('@', at + 1) != std::string::npos)
    return {};
  // Blanks and control characters are refused, and so are ?, & and #, which in a URL would begin
  // or separate header fields or start a fragment. The bytes are read as unsigned so that Latin-1
  // letters above 0x7F do not turn negative and fail the first test.
  for (const unsigned char c : address)
    if (c <= ' ' || c == 0x7F || c == '?' || c == '&' || c == '#') return {};
  // The two sides are encoded apart so that the @ between them stays literal. A slash in the local
  // part, for example, becomes %2F.
  const QByteArray local = QUrl::toPercentEncoding(QString::fromLatin1(address.substr(0, at)), "!$'*+-._~");
  const QByteArray domain = QUrl::toPercentEncoding(QString::fromLatin1(address.substr(at + 1)), "-.");
  return "mailto:" + std::string(local.constData(), local.size()) + "@" + std::string(domain.constData(), domain.size());
}

void OpenMailTo(const std::string& text) {
  // Blank text is ignored without a message; only text that was typed and cannot be used is
  // reported.
  if (Trim(text).empty()) return;
  const std::string address = MailtoAddress(text);
  if (address.empty()) {
    MsgDlg("The e-mail address is not valid.", mtError, {mbOK}, 0);
    return;
  }
  // The text is already encoded, so it goes in through fromEncoded, which does not encode its
  // percent signs a second time.
  QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray(address.data(), static_cast<qsizetype>(address.size())), QUrl::StrictMode));
}

TQORContactsEditFrameBase::TQORContactsEditFrameBase(QWidget* parent)
    : TQORFrame(parent), FLastNameFirst(NameFormatLastNameFirst()), FParsers(std::make_unique<TNameAdrsParsers>()) {
  lblNameAutoFormat = new QLabel(this);
  lblNameAutoFormat->setObjectName(QStringLiteral("lblNameAutoFormat"));
  edtFullName = NewUpperCaseEdit(this, "edtFullName");
  edtFullName->setMaxLength(40);
  edtSecondName = NewUpperCaseEdit(this, "edtSecondName");
  edtSecondName->setMaxLength(40);
  edtName3 = NewUpperCaseEdit(this, "edtName3");
  edtName3->setMaxLength(40);
  ckbNameAutoFormat = NamedCheckBox(this, "ckbNameAutoFormat", "");
  btnContact = DetailButton(this, "btnContact");
  memAddress = new QPlainTextEdit(this);
  memAddress->setObjectName(QStringLiteral("memAddress"));
  memAddress->setLineWrapMode(QPlainTextEdit::NoWrap);
  memAddress->setTabChangesFocus(true);
  // Room for the five lines that AddressMemoLines can produce, plus 12 pixels.
  memAddress->setFixedHeight(memAddress->fontMetrics().lineSpacing() * 5 + 12);
  ckbAddressAutoFormat = NamedCheckBox(this, "ckbAddressAutoFormat", "Autoformat Address");
  btnAddress = DetailButton(this, "btnAddress");
  ckbNotPublic = NamedCheckBox(this, "ckbNotPublic", "Not for public viewing");
  ckbRetain = NamedCheckBox(this, "ckbRetain", "Retain on Auto Clean Up");

  // textEdited fires only for typing and clicked only for a user's click. Calling setText or
  // setChecked from code therefore does not run these handlers.
  connect(edtFullName, &QLineEdit::textEdited, this, [this](const QString& text) { NameEdited(text); });
  connect(ckbNameAutoFormat, &QCheckBox::clicked, this, [this] { NameAutoFormatClicked(); });
  connect(ckbAddressAutoFormat, &QCheckBox::clicked, this, [this] { AddressAutoFormatClicked(); });
  connect(btnContact, &QPushButton::clicked, this, [this] { NameDetailClicked(); });
  connect(btnAddress, &QPushButton::clicked, this, [this] { AddressDetailClicked(); });
  // textChanged, unlike textEdited, also fires when code sets the text, so this handler needs the
  // FDetailOpen test.
  connect(memAddress, &QPlainTextEdit::textChanged, this, [this] {
    if (!FDetailOpen) AddressTextChanged();
  });
  // The memo has no signal for losing focus, so eventFilter watches for that event.
  memAddress->installEventFilter(this);
  for (QLineEdit* edit : {edtSecondName, edtName3})
    connect(edit, &QLineEdit::textEdited, this, [this] { MakeMailingLabel(); });
  connect(ckbNotPublic, &QCheckBox::clicked, this, [this] { MakeMailingLabel(); });
}

TQORContactsEditFrameBase::~TQORContactsEditFrameBase() = default;

std::string TQORContactsEditFrameBase::YN(const QCheckBox* box) { return box->isChecked() ? "Y" : "N"; }

// The whole text is stored as the last name. With no other parts present, FormattedFullName gives
// it back without reordering it or adding a separator.
void TQORContactsEditFrameBase::NameWithoutAutoFormat(const std::string& text) {
  FNames.Clear();
  FNames.Add("LASTNAME=" + text);
}

// Typing updates the parts and the label but does not rewrite the box, so the cursor stays where
// the clerk is typing.
void TQORContactsEditFrameBase::NameEdited(const QString& text) {
  if (FDetailOpen) return;
  if (ckbNameAutoFormat->isChecked())
    SplitName(ToLatin1(text));
  else
    NameWithoutAutoFormat(ToLatin1(text));
  MakeMailingLabel();
}

void TQORContactsEditFrameBase::ShowFullName() {
  // The old state is saved and put back, not simply set to false, so that this can be called while
  // the handlers are already muted.
  const bool muted = FDetailOpen;
  FDetailOpen = true;
  edtFullName->setText(ToQString(FormattedFullName()));
  FDetailOpen = muted;
}

void TQORContactsEditFrameBase::NameAutoFormatClicked() {
  if (FDetailOpen || !Editing()) return;
  const std::string text = ToLatin1(edtFullName->text());
  // Switching on splits the text and shows it again in standard form. Switching off keeps the text
  // whole as the last name and moves the focus to the button that opens the detail form.
  if (ckbNameAutoFormat->isChecked()) {
    SplitName(text);
    ShowFullName();
    MakeMailingLabel();
  } else {
    NameWithoutAutoFormat(text);
    MakeMailingLabel();
    btnContact->setFocus();
  }
}

void TQORContactsEditFrameBase::NameDetailClicked() {
  if (ShowFullNameParserForm(FNames, FParsers->FullNameParser(), FParsers->ProperCase()) != QDialog::Accepted) return;
  FDetailOpen = true;
  edtFullName->setText(ToQString(FormattedFullName()));
  // The parts now come from the form, so automatic splitting is turned off. setChecked emits no
  // clicked signal; otherwise NameAutoFormatClicked could fold the parts back into one last name.
  ckbNameAutoFormat->setChecked(false);
  FDetailOpen = false;
  MakeMailingLabel();
}

void TQORContactsEditFrameBase::SplitAddressMemo() {
  FParsers->AddressParser().SplitAddress(MemoLines(memAddress), FAddress);
}

void TQORContactsEditFrameBase::AddressTextChanged() {
  const QString text = memAddress->toPlainText();
  const QString upper = UpperCaseText(text);
  if (upper != text) {
    // Without the blocker setPlainText would call this handler again. It also resets the cursor,
    // so the position is read first and put back afterwards, which relies on the upper-case text
    // being as long as the typed one.
    const QSignalBlocker quiet(memAddress);
    const int position = memAddress->textCursor().position();
    memAddress->setPlainText(upper);
    QTextCursor cursor = memAddress->textCursor();
    cursor.setPosition(position);
    memAddress->setTextCursor(cursor);
  }
  if (ckbAddressAutoFormat->isChecked()) SplitAddressMemo();
  MakeMailingLabel();
}

void TQORContactsEditFrameBase::AddressAutoFormatClicked() {
  if (!Editing()) return;
  // Locks or unlocks the memo for the new state first. When the box is switched off, the memo can
  // no longer be typed in, so the detail form is opened at once as the way to change the address.
  ApplyAutoFormatStates();
  if (ckbAddressAutoFormat->isChecked()) {
    SplitAddressMemo();
    DisplayAddressMemo();
  } else {
    btnAddress->setFocus();
    AddressDetailClicked();
  }
  MakeMailingLabel();
}

void TQORContactsEditFrameBase::AddressDetailClicked() {
  if (ShowAddressParserForm(FAddress, FParsers->AddressParser(), FParsers->ProperCase()) != QDialog::Accepted) return;
  // Tells BeforeAddressMemo that the parts are newer than the memo. Without the flag, the name
  // edit frame could split the old memo text and overwrite what was just entered in the form.
  FAddressFromDetail = true;
  DisplayAddressMemo();
  FAddressFromDetail = false;
  MakeMailingLabel();
}

void TQORContactsEditFrameBase::DisplayAddressMemo() {
  // Must run before the memo is rewritten, because the hook may still need to read the typed lines
  // from it.
  BeforeAddressMemo();
  const bool muted = FDetailOpen;
  FDetailOpen = true;
  SetMemoLines(memAddress, AddressMemoLines(FAddress));
  FDetailOpen = muted;
}

void TQORContactsEditFrameBase::MakeMailingLabel() {
  QPlainTextEdit* preview = PreviewTarget();
  // A frame without a preview has no label to build.
  if (preview == nullptr) return;
  // The name and address come from the parsed parts, so the label shows how the typed text was
  // understood; the second and third name lines come straight from their boxes. Masking needs both
  // a frame that masks and a ticked box.
  SetMemoLines(preview, MailingLabelLines(FormattedFullName(), ToLatin1(edtSecondName->text()),
                                          ToLatin1(edtName3->text()), FAddress,
                                          MasksSecureLines() && ckbNotPublic->isChecked()));
}

void TQORContactsEditFrameBase::ApplyAutoFormatStates() {
  // The memo accepts typing only while editing with auto format on, when its lines are split into
  // parts. Otherwise it is read-only, cannot take the focus and has the button colour.
  const bool addressTyped = ckbAddressAutoFormat->isChecked() && Editing();
  memAddress->setReadOnly(!addressTyped);
  memAddress->setFocusPolicy(addressTyped ? Qt::StrongFocus : Qt::NoFocus);
  SetBoxColour(memAddress, addressTyped);
}

void TQORContactsEditFrameBase::SetFocustoFirstControl() {
  if (edtFullName->isEnabled() && edtFullName->isVisible()) edtFullName->setFocus();
}

bool TQORContactsEditFrameBase::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the memo rewrites it from the parsed parts, so the clerk sees the standard form. The
  // event is still passed on, because the memo has to handle its own loss of focus.
  if (watched == memAddress && event->type() == QEvent::FocusOut && !memAddress->isReadOnly()) {
    DisplayAddressMemo();
    MakeMailingLabel();
  }
  return TQORFrame::eventFilter(watched, event);
}

// The name edit frame of the Manage Names form.

TVNSContactsNameEditFrame::TVNSContactsNameEditFrame(QWidget* parent) : TQORContactsEditFrameBase(parent) {
  setObjectName(QStringLiteral("frameVNSContactsNameEdit"));
  lblNameAutoFormat->setText(FLastNameFirst ? QStringLiteral("Autoformat [Lastname, Firstname]")
                                            : QStringLiteral("Autoformat [Firstname Lastname]"));
  FParsers->FullNameParser().SetAssumeLastNameFirst(FLastNameFirst);
  FParsers->FullNameParser().StripPunctuation = RemoveNamePunctuationOption();
  FParsers->AddressParser().StripPunctuation = true;

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* nameOptions = new QHBoxLayout;
  nameOptions->addWidget(ckbNameAutoFormat);
  nameOptions->addWidget(lblNameAutoFormat);
  nameOptions->addStretch();
  nameOptions->addWidget(btnContact);
  layout->addLayout(nameOptions, 0, 0);
  layout->addWidget(edtFullName, 1, 0);
  layout->addWidget(edtSecondName, 2, 0);
  layout->addWidget(edtName3, 3, 0);
  auto* addressOptions = new QHBoxLayout;
  addressOptions->addWidget(ckbAddressAutoFormat);
  addressOptions->addStretch();
  addressOptions->addWidget(btnAddress);
  layout->addLayout(addressOptions, 4, 0);
  layout->addWidget(memAddress, 5, 0);
  auto* flags = new QHBoxLayout;
  flags->addWidget(ckbNotPublic);
  flags->addWidget(ckbRetain);
  flags->addStretch();
  layout->addLayout(flags, 6, 0);
  // Comes last because it needs the controls and leaves the frame locked until editing is switched
  // on.
  SetEditMode(false);
}

void TVNSContactsNameEditFrame::DisplayData(const TCustomQvContact* contact) {
  const bool muted = FDetailOpen;
  FDetailOpen = true;
  // Everything is reset before the contact is looked at. A null contact thus shows an empty frame
  // with the id -1, all three option boxes ticked and no parts left from the contact shown before.
  FContactID = -1;
  edtFullName->clear();
  edtSecondName->clear();
  edtName3->clear();
  ckbNameAutoFormat->setChecked(true);
  ckbAddressAutoFormat->setChecked(true);
  ckbNotPublic->setChecked(true);
  memAddress->clear();
  FNames.Clear();
  FAddress.Clear();
  if (contact != nullptr) {
    FContactID = contact->GetContactid();
    edtFullName->setText(ToQString(contact->GetLabelline1()));
    edtSecondName->setText(ToQString(contact->GetNameline2()));
    edtName3->setText(ToQString(contact->GetNameline3()));
    ckbNameAutoFormat->setChecked(contact->GetAutoformatnameyn() == "Y");
    ckbAddressAutoFormat->setChecked(contact->GetAutoformataddressyn() == "Y");
    ckbNotPublic->setChecked(contact->GetIssecureyn() == "Y");
    const bool line2 = !Trim(contact->GetNameline2()).empty();
    const bool line3 = !Trim(contact->GetNameline3()).empty();
    const std::vector<std::string> labels = {contact->GetLabelline2(), contact->GetLabelline3(),
                                             contact->GetLabelline4(), contact->GetLabelline5(),
                                             contact->GetLabelline6()};
    const size_t first = line2 && line3 ? 2 : (!line2 && !line3 ? 0 : 1);
    QStringList memo;
    for (size_t index = first; index < labels.size(); ++index) memo << ToQString(labels[index]);
    while (!memo.isEmpty() && memo.last().trimmed().isEmpty()) memo.removeLast();
    // This emits textChanged, but FDetailOpen is still set, so the text is shown as stored and not
    // split. The parts are taken from the contact itself just below.
    memAddress->setPlainText(memo.join(QLatin1Char('\n')));
    TContact parts;
    parts.Assign(*contact);
    parts.GetNamesData(FNames);
    parts.GetAddressData(FAddress);
  }
  FDetailOpen = muted;
  // Lock state and label come after the parts and check boxes are filled, since both are worked
  // out from them.
  ApplyAutoFormatStates();
  MakeMailingLabel();
}

void TVNSContactsNameEditFrame::DisplayDataFrom(const TCustomQvContact* contact) {
  DisplayData(contact);
  // The data serves as a pattern only: with -1 here, GetAllData does not hand out the id of the
  // contact it was copied from.
  FContactID = -1;
}

// Sets the option boxes only. Texts, parts and the id stay as they are, so a blank record needs
// DisplayData with null first.
void TVNSContactsNameEditFrame::NewRecord() {
  ckbNameAutoFormat->setChecked(true);
  ckbAddressAutoFormat->setChecked(true);
  ckbNotPublic->setChecked(false);
  ApplyAutoFormatStates();
}

void TVNSContactsNameEditFrame::SetEditMode(bool editing) {
  FEditing = editing;
  for (QWidget* control : std::initializer_list<QWidget*>{btnContact, btnAddress, ckbNameAutoFormat,
                                                          ckbAddressAutoFormat, ckbNotPublic, ckbRetain})
    control->setEnabled(editing);
  for (QLineEdit* edit : {edtFullName, edtSecondName, edtName3}) {
    edit->setReadOnly(!editing);
    edit->setFocusPolicy(editing ? Qt::StrongFocus : Qt::NoFocus);
    SetBoxColour(edit, editing);
  }
  // Outside editing the check boxes show their box only.
  for (QCheckBox* box : {ckbNameAutoFormat, ckbAddressAutoFormat, ckbNotPublic}) {
    if (editing) {
      // setFixedWidth sets both the minimum and the maximum width, so both have to be released
      // before the caption can show again.
      box->setMinimumWidth(0);
      box->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
      box->setFixedWidth(16);
    }
  }
  ApplyAutoFormatStates();
}

void TVNSContactsNameEditFrame::BeforeAddressMemo() {
  // Takes the parts from the typed lines before the memo is overwritten. This is skipped when the
  // parts have just come from the detail form, or when the memo is not open for typing and its
  // text is only a display.
  if (FEditing && !FAddressFromDetail && ckbAddressAutoFormat->isChecked()) SplitAddressMemo();
}

std::string TVNSContactsNameEditFrame::FormattedFullName() const {
  const std::string title = FNames.Values("TITLE"), first = FNames.Values("FIRSTNAME"),
                    middle = FNames.Values("MIDDLENAME"), last = FNames.Values("LASTNAME"),
                    suffix = FNames.Values("SUFFIX");
  // SMITH, ANN and the suffix JR give "ANN SMITH JR" here, and "SMITH, ANN JR" with the last name
  // first. A last name alone gets no comma, so an unsplit name comes back as it was typed apart
  // from outer blanks.
  if (!FLastNameFirst) return JoinParts({title, first, middle, last, suffix});
  const std::string rest = JoinParts({title, first, middle, suffix});
  return rest.empty() ? Trim(last) : Trim(last) + ", " + rest;
}

void TVNSContactsNameEditFrame::SplitName(const std::string& text) {
  FParsers->FullNameParser().SplitFullName(text, FNames);
}

TStringList TVNSContactsNameEditFrame::GetAllData() {
  TStringList lines;
  lines.Add("CONTACTID=" + std::to_string(FContactID));
  lines.Add("NAMELINE2=" + ToLatin1(edtSecondName->text()));
  lines.Add("NAMELINE3=" + ToLatin1(edtName3->text()));
  lines.Add("NAMEAUTOFORMAT=" + YN(ckbNameAutoFormat));
  lines.Add("ADDRESSAUTOFORMAT=" + YN(ckbAddressAutoFormat));
  lines.Add("ISSECURE=" + YN(ckbNotPublic));
  // The name and the address go out as parts, not as the text in their boxes. Whatever changes
  // those boxes must therefore keep FNames and FAddress up to date.
  for (int index = 0; index < FNames.Count(); ++index) lines.Add(FNames[index]);
  for (int index = 0; index < FAddress.Count(); ++index) lines.Add(FAddress[index]);
  return lines;
}

// The frame of the Add/Edit Contacts dialog.

TQORContactsGeneralFrame::TQORContactsGeneralFrame(QWidget* parent) : TQORContactsEditFrameBase(parent) {
  setObjectName(QStringLiteral("frameContactsGeneral"));
  ckbNameAutoFormat->setText(FLastNameFirst
                                 ? ToQString("Autoformat [Lastname" + TContact::GetNameSeparator() + " Firstname]")
                                 : QStringLiteral("Autoformat [Firstname Lastname]"));
  // In this frame the caption sits on the check box itself, so the separate label is not needed.
  lblNameAutoFormat->hide();
  edtPhone = new TQORMaskEdit(this);
  edtPhone->setObjectName(QStringLiteral("edtPhone"));
  edtPhone->SetEditMask(PhoneEditMask);
  edtFax = new TQORMaskEdit(this);
  edtFax->setObjectName(QStringLiteral("edtFax"));
  edtFax->SetEditMask(PhoneEditMask);
  edtEMail = new QLineEdit(this);
  edtEMail->setObjectName(QStringLiteral("edtEMail"));
  edtEMail->setMaxLength(60);
  edtEMail->installEventFilter(this);
  lvAssocParcels = new TQORListView(this);
  lvAssocParcels->setObjectName(QStringLiteral("lvAssocParcels"));
  lvAssocParcels->setColumnCount(2);
  lvAssocParcels->setHeaderLabels({QStringLiteral("Parcel Number"), QStringLiteral("Property Address")});
  memContactSample = new QPlainTextEdit(this);
  memContactSample->setObjectName(QStringLiteral("memContactSample"));
  memContactSample->setReadOnly(true);
  memContactSample->setFocusPolicy(Qt::NoFocus);
  memContactSample->setLineWrapMode(QPlainTextEdit::NoWrap);

  auto* layout = new QGridLayout(this);
  auto* nameOptions = new QHBoxLayout;
  nameOptions->addWidget(ckbNameAutoFormat);
  nameOptions->addStretch();
  nameOptions->addWidget(btnContact);
  layout->addWidget(new QLabel(QStringLiteral("Name:"), this), 0, 0);
  layout->addLayout(nameOptions, 0, 1);
  layout->addWidget(edtFullName, 1, 1);
  layout->addWidget(edtSecondName, 2, 1);
  layout->addWidget(edtName3, 3, 1);
  auto* addressOptions = new QHBoxLayout;
  addressOptions->addWidget(ckbAddressAutoFormat);
  addressOptions->addStretch();
  addressOptions->addWidget(btnAddress);
  layout->addWidget(new QLabel(QStringLiteral("Address:"), this), 4, 0);
  layout->addLayout(addressOptions, 4, 1);
  layout->addWidget(memAddress, 5, 1);
  auto* phones = new QHBoxLayout;
  phones->addWidget(new QLabel(QStringLiteral("Phone:"), this));
  phones->addWidget(edtPhone);
  phones->addWidget(new QLabel(QStringLiteral("Fax:"), this));
  phones->addWidget(edtFax);
  layout->addLayout(phones, 6, 1);
  layout->addWidget(new QLabel(QStringLiteral("E-Mail:"), this), 7, 0);
  layout->addWidget(edtEMail, 7, 1);
  auto* flags = new QHBoxLayout;
  flags->addWidget(ckbNotPublic);
  flags->addWidget(ckbRetain);
  flags->addStretch();
  layout->addLayout(flags, 8, 1);
  auto* sample = new QVBoxLayout;
  sample->addWidget(new QLabel(QStringLiteral("Sample Mailing Label"), this));
  sample->addWidget(memContactSample, 1);
  sample->addWidget(new QLabel(QStringLiteral("Parcels Associated with this Name"), this));
  sample->addWidget(lvAssocParcels, 1);
  layout->addLayout(sample, 0, 2, 9, 1);
  layout->setColumnStretch(1, 1);
  layout->setColumnStretch(2, 1);
  ApplyAutoFormatStates();
}

// Rebuilds the boxes and the label from FNames and FAddress, so both lists must be filled before
// this is called.
void TQORContactsGeneralFrame::LoadNewContactInfo() {
  ShowFullName();
  DisplayAddressMemo();
  ApplyAutoFormatStates();
  MakeMailingLabel();
}

void TQORContactsGeneralFrame::DisableNames() {
  for (QWidget* control : std::initializer_list<QWidget*>{ckbNameAutoFormat, btnContact, edtFullName, edtSecondName,
                                                          edtName3}) {
    control->setEnabled(false);
    control->setFocusPolicy(Qt::NoFocus);
  }
}

void TQORContactsGeneralFrame::SetRemoveNamePunct(bool remove) { FParsers->FullNameParser().StripPunctuation = remove; }

std::string TQORContactsGeneralFrame::FormattedFullName() const {
  const std::string title = FNames.Values("TITLE"), first = FNames.Values("FIRSTNAME"),
                    middle = FNames.Values("MIDDLENAME"), last = FNames.Values("LASTNAME"),
                    suffix = FNames.Values("SUFFIX");
  if (!FLastNameFirst) return JoinParts({title, first, middle, last, suffix});
  const std::string rest = JoinParts({title, first, middle, suffix});
  // Uses the same separator as SplitName, so a name shown here can be split again into the same
  // last name and remainder.
  return rest.empty() ? Trim(last) : Trim(last) + TContact::GetNameSeparator() + " " + rest;
}

void TQORContactsGeneralFrame::SplitName(const std::string& text) {
  TQORPostalName name(*FParsers);
  // Separator and name order are set before SetName so that they apply to the text it is given.
  // The resulting components replace FNames as a whole.
  name.SetNameSeparator(TContact::GetNameSeparator());
  name.GetFullNameParser().SetAssumeLastNameFirst(FLastNameFirst);
  name.SetName(text);
  FNames = name.GetComponents();
}

void TQORContactsGeneralFrame::NameWithoutAutoFormat(const std::string& text) {
  TQORContactsEditFrameBase::NameWithoutAutoFormat(
      FParsers->FullNameParser().StripPunctuation ? TQorParser::RemovePunctuation(text) : text);
}

void TQORContactsGeneralFrame::AddressTextChanged() {
  TQORContactsEditFrameBase::AddressTextChanged();
  // Runs after the base handler, which may have just split the text. Emptying the memo therefore
  // leaves no parts of the old address for GetAllData to report.
  if (!ckbAddressAutoFormat->isChecked() || memAddress->toPlainText().trimmed().isEmpty()) FAddress.Clear();
}

TStringList TQORContactsGeneralFrame::GetAllData() {
  // Works on a copy, so the lines added below do not end up among the name parts.
  TStringList lines = FNames;
  for (int index = 0; index < FAddress.Count(); ++index) lines.Add(FAddress[index]);
  lines.Add("NAMELINE2=" + ToLatin1(edtSecondName->text()));
  lines.Add("NAMELINE3=" + ToLatin1(edtName3->text()));
  lines.Add("PHONENBR=" + ToLatin1(edtPhone->MaskedText()));
  lines.Add("FAXNBR=" + ToLatin1(edtFax->MaskedText()));
  lines.Add("EMAIL=" + ToLatin1(edtEMail->text()));
  lines.Add("NAMEAUTOFORMAT=" + YN(ckbNameAutoFormat));
  lines.Add("ADDRESSAUTOFORMAT=" + YN(ckbAddressAutoFormat));
  lines.Add("CONTACTID=" + std::to_string(FContactID));
  lines.Add("ISSECURE=" + YN(ckbNotPublic));
  lines.Add("RETAINONCLEANUP=" + YN(ckbRetain));
  return lines;
}
