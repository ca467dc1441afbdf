/*
 * Two modal dialogs let a clerk correct a parsed name or address by hand, each working on a string
 * list of KEY=value lines. The Show functions load the boxes from the caller's list, run the
 * dialog and write the list back when it is accepted. While the dialog is open, an event filter
 * fixes the case of a box as focus leaves it, following the parser's CaseMode and the shared
 * proper-case rules. The name dialog also rebuilds its read-only sort name on each change of a
 * part. The parser and proper-case objects are held by reference, so they must outlive the form.
 */
#include "parcels/screens/name_detail_forms.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "ui/controls/upper_case_input.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/latin1_text.h"
#include "taxrules/rules/names/address_parser.h"
#include "taxrules/rules/names/full_name_parser.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "taxrules/rules/names/proper_case.h"

namespace {

// A maxLength of 0 keeps Qt's own limit. A positive one holds for text set from code as well as
// for typing, so with 40 a loaded value of 45 characters shows its first 40.
QLineEdit* DetailEdit(QWidget* parent, const char* name, int maxLength = 0) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  if (maxLength > 0) edit->setMaxLength(maxLength);
  return edit;
}

// The combo is editable, so its items are suggestions and other text may be typed.
QComboBox* DetailCombo(QWidget* parent, const char* name, const QStringList& items) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setEditable(true);
  combo->addItems(items);
  // Adding items to an empty combo selects the first one; index -1 undoes that, so a box that
  // nothing is loaded into stays blank instead of reading as the first choice.
  combo->setCurrentIndex(-1);
  return combo;
}

// Takes the entries in the list's own order and keeps duplicates; the street types go through a
// set instead.
QStringList WordListValues(const TParserWordList& list) {
  QStringList values;
  for (const TParserWordList::TEntry& entry : list.Entries()) values << ToQString(entry.Value);
  return values;
}

// The two overloads let the save and case code treat edits and combos alike. For a combo this is
// the text in its edit field, which need not be one of the items.
std::string Latin1(const QLineEdit* edit) { return ToLatin1(edit->text()); }
std::string Latin1(const QComboBox* combo) { return ToLatin1(combo->currentText()); }

void SetText(QLineEdit* edit, const std::string& text) { edit->setText(ToQString(text)); }
// Setting the edit text accepts values that are not in the list, which choosing by index could not
// do. It also fires editTextChanged, so the handlers connected to a combo run during loading too.
void SetText(QComboBox* combo, const std::string& text) { combo->setEditText(ToQString(text)); }

// OK (default) and Cancel under the form's contents.
void AddOkCancel(QDialog* form, QVBoxLayout* layout) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, form);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  // Accept and reject set the result that exec() returns, and the Show functions decide by it
  // whether to write the caller's list.
  QObject::connect(buttons, &QDialogButtonBox::accepted, form, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, form, &QDialog::reject);
  layout->addWidget(buttons);
}

// Strips blanks at the front only: "   123 " becomes "123 ", and a text of nothing but blanks
// becomes empty.
std::string WithoutLeadingBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// Works on the combo's inner line edit, which exists only while the combo is editable.
void UpperCaseTyping(QComboBox* combo) {
  if (combo->lineEdit() != nullptr) MakeUpperCaseInput(combo->lineEdit());
}

}  // namespace

// For "SMITH,", "JOHN", " " and "JR" the loop skips the blank middle name and builds "SMITH, JOHN
// JR"; the comma goes at the end, giving "SMITH JOHN JR".
std::string DetailSortName(const std::string& last, const std::string& first, const std::string& middle,
                           const std::string& suffix) {
  std::string name;
  for (const std::string& part : {last, first, middle, suffix}) {
    const std::string trimmed = Trim(part);
    if (trimmed.empty()) continue;
    // The separator depends on the name built so far, not on the position of the part, so a
    // missing last name leaves no blank in front.
    if (!name.empty()) name += ' ';
    name += trimmed;
  }
  name.erase(std::remove(name.begin(), name.end(), ','), name.end());
  return name;
}

// "12" becomes "STE 12", while "APT 4" stays as it is. The result is no longer a number, so
// leaving the suite box a second time does not add the prefix again.
std::string SuiteWithPrefix(const std::string& suite) {
  return IsNumericStr(suite) ? "STE " + suite : suite;
}

TZELTAFullNameParserForm::TZELTAFullNameParserForm(TFullNameParser& parser, TProperCase& properCase,
                                                   QWidget* parent)
    : TQorSecondaryForm(parent), FParser(parser), FProperCase(properCase) {
  setObjectName(QStringLiteral("ZELTAFullNameParserForm"));
  setWindowTitle(QStringLiteral("Full Name Detail"));
  // The title and suffix choices come from the shared parser word lists, the same cache the
  // address form takes its street types from.
  const TParserINICache& lists = *ParserINICache();
  cbTitle = DetailCombo(this, "cbTitle", WordListValues(lists.Title()));
  edtFirstName = DetailEdit(this, "edtFirstName", 35);
  edtMiddleName = DetailEdit(this, "edtMiddleName", 35);
  edtLastName = DetailEdit(this, "edtLastName", 40);
  cbSuffix = DetailCombo(this, "cbSuffix", WordListValues(lists.Suffix()));
  edtSortName = DetailEdit(this, "edtSortName");
  // The sort name is derived from the other boxes, so it can be neither typed into nor reached by
  // Tab.
  edtSortName->setReadOnly(true);
  edtSortName->setFocusPolicy(Qt::NoFocus);
  // In upper mode letters turn to capitals while they are typed; in the other modes the case is
  // settled when focus leaves the box.
  if (FParser.CaseMode == pcmUpper) {
    for (QLineEdit* edit : {edtFirstName, edtMiddleName, edtLastName}) MakeUpperCaseInput(edit);
    UpperCaseTyping(cbTitle);
    UpperCaseTyping(cbSuffix);
  }
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Title:"), cbTitle);
  form->addRow(QStringLiteral("First Name:"), edtFirstName);
  form->addRow(QStringLiteral("Middle Name:"), edtMiddleName);
  form->addRow(QStringLiteral("Last Name:"), edtLastName);
  form->addRow(QStringLiteral("Suffix:"), cbSuffix);
  form->addRow(QStringLiteral("Sort Name:"), edtSortName);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  AddOkCancel(this, layout);

  // The sort name box is left out: it is the target of UpdateSortName, not one of its sources.
  for (QLineEdit* edit : {edtFirstName, edtMiddleName, edtLastName}) {
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this] { UpdateSortName(); });
  }
  for (QComboBox* combo : {cbTitle, cbSuffix}) {
    combo->installEventFilter(this);
    connect(combo, &QComboBox::editTextChanged, this, [this] { UpdateSortName(); });
  }
  // Each change of the title, typed or chosen, takes the case at once.
  connect(cbTitle, &QComboBox::editTextChanged, this, [this](const QString& text) {
    // Punctuation is kept here because the text may be half typed; its removal waits until the box
    // loses focus.
    const QString cased = ToQString(ChangeCase(ToLatin1(text), false));
    // This ends the recursion: setEditText below fires the same signal again, and the second pass
    // finds the text already cased and returns.
    if (cased == text) return;
    QLineEdit* edit = cbTitle->lineEdit();
    // Replacing the text moves the cursor to the end, so its place is remembered and put back;
    // otherwise typing in the middle of a title would jump after each corrected letter.
    const int cursor = edit != nullptr ? edit->cursorPosition() : 0;
    cbTitle->setEditText(cased);
    if (edit != nullptr) edit->setCursorPosition(cursor);
  });
}

// Any mode other than pcmProper gives upper case. Punctuation goes only if the caller asks for it
// and the parser's StripPunctuation is on as well.
std::string TZELTAFullNameParserForm::ChangeCase(const std::string& text, bool removePunctuation) const {
  std::string result = text;
  if (FParser.CaseMode == pcmProper)
    FProperCase.ProperCase(result);
  else
    result = UpperCase(result);
  if (removePunctuation && FParser.StripPunctuation) result = TQorParser::RemovePunctuation(result);
  return result;
}

// Reads the boxes rather than a stored name, so it can be called at any time; the title has no
// part in the result.
void TZELTAFullNameParserForm::UpdateSortName() {
  edtSortName->setText(
      ToQString(DetailSortName(Latin1(edtLastName), Latin1(edtFirstName), Latin1(edtMiddleName), Latin1(cbSuffix))));
}

void TZELTAFullNameParserForm::LoadNames(const TStringList& names) {
  SetText(cbTitle, names.Values("TITLE"));
  SetText(edtFirstName, names.Values("FIRSTNAME"));
  SetText(edtMiddleName, names.Values("MIDDLENAME"));
  SetText(edtLastName, names.Values("LASTNAME"));
  SetText(cbSuffix, names.Values("SUFFIX"));
  // Needed for values equal to what the boxes already hold, since those fire no change signal.
  UpdateSortName();
}

// The old list is dropped whole, so lines under other keys do not survive. All five keys are
// written even when their boxes are blank, and the sort name is not among them.
void TZELTAFullNameParserForm::SaveNames(TStringList& names) const {
  names.Clear();
  names.Add("TITLE=" + Latin1(cbTitle));
  names.Add("LASTNAME=" + Latin1(edtLastName));
  names.Add("FIRSTNAME=" + Latin1(edtFirstName));
  names.Add("MIDDLENAME=" + Latin1(edtMiddleName));
  names.Add("SUFFIX=" + Latin1(cbSuffix));
}

// Only the name parts, title and suffix have this filter installed. The new text is set before the
// event goes on to the base class, whose answer decides whether the widget still receives it.
bool TZELTAFullNameParserForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (auto* edit = qobject_cast<QLineEdit*>(watched))
      SetText(edit, ChangeCase(Latin1(edit), true));
    else if (auto* combo = qobject_cast<QComboBox*>(watched))
      SetText(combo, ChangeCase(Latin1(combo), true));
  }
  return TQorSecondaryForm::eventFilter(watched, event);
}

// Builds the street boxes and a separate group for city, state, zip and country, with the case
// handling set according to the parser's mode.
TQORAddressParserForm::TQORAddressParserForm(TAddressParser& parser, TProperCase& properCase, QWidget* parent)
    : TQorSecondaryForm(parent), FParser(parser), FProperCase(properCase) {
  setObjectName(QStringLiteral("QORAddressParserForm"));
  setWindowTitle(QStringLiteral("Address Details"));
  edtStreetNumber = DetailEdit(this, "edtStreetNumber", 8);
  edtFractional = DetailEdit(this, "edtFractional", 5);
  cbDirection = DetailCombo(this, "cbDirection",
                            {"N", "S", "E", "W", "NW", "NE", "SW", "SE"});
  edtStreetName = DetailEdit(this, "edtStreetName", 40);
  // Several mappings can lead to the same street type; the set keeps one of each and sorts them
  // for the drop-down.
  std::set<std::string> streetTypes;
  for (const TParserWordList::TEntry& entry : ParserINICache()->StreetTypeMappings().Entries())
    streetTypes.insert(entry.Value);
  QStringList sortedTypes;
  for (const std::string& type : streetTypes) sortedTypes << ToQString(type);
  cbStreetType = DetailCombo(this, "cbStreetType", sortedTypes);
  cbQuadrant = DetailCombo(this, "cbQuadrant", {"NE", "SE", "SW", "NW"});
  edtPOBox = DetailEdit(this, "edtPOBox", 15);
  edtSuite = DetailEdit(this, "edtSuite", 15);
  edtCity = DetailEdit(this, "edtCity", 30);
  edtState = DetailEdit(this, "edtState", 2);
  edtZipCode = DetailEdit(this, "edtZipCode", 10);
  edtCountry = DetailEdit(this, "edtCountry", 35);
  const QList<QLineEdit*> edits = {edtStreetNumber, edtFractional, edtStreetName, edtPOBox, edtSuite,
                                   edtCity,         edtState,      edtZipCode,    edtCountry};
  const QList<QComboBox*> combos = {cbDirection, cbStreetType, cbQuadrant};
  if (FParser.CaseMode == pcmUpper) {
    for (QLineEdit* edit : edits) MakeUpperCaseInput(edit);
    for (QComboBox* combo : combos) UpperCaseTyping(combo);
  }
  auto* street = new QFormLayout;
  street->addRow(QStringLiteral("Street Number:"), edtStreetNumber);
  street->addRow(QStringLiteral("Fractional:"), edtFractional);
  street->addRow(QStringLiteral("Direction:"), cbDirection);
  street->addRow(QStringLiteral("Street Name:"), edtStreetName);
  street->addRow(QStringLiteral("Street Type:"), cbStreetType);
  street->addRow(QStringLiteral("Quadrant:"), cbQuadrant);
  street->addRow(QStringLiteral("PO Box:"), edtPOBox);
  street->addRow(QStringLiteral("Suite/Unit:"), edtSuite);
  auto* cityPanel = new QGroupBox(QStringLiteral("City, State Zip"), this);
  auto* city = new QFormLayout(cityPanel);
  city->addRow(QStringLiteral("City:"), edtCity);
  city->addRow(QStringLiteral("State/Province:"), edtState);
  city->addRow(QStringLiteral("Zip/Postal Code:"), edtZipCode);
  city->addRow(QStringLiteral("Country/Region:"), edtCountry);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(street);
  layout->addWidget(cityPanel);
  AddOkCancel(this, layout);
  // The street number, the fraction and the three combos are not watched, so leaving them changes
  // nothing in their text.
  for (QLineEdit* edit : {edtStreetName, edtSuite, edtPOBox, edtCity, edtCountry, edtState, edtZipCode})
    edit->installEventFilter(this);
}

void TQORAddressParserForm::LoadAddress(const TStringList& address) {
  // The number may come padded with blanks in front, which would use up part of the box's 8
  // characters.
  SetText(edtStreetNumber, WithoutLeadingBlanks(address.Values("STREETNBR")));
  SetText(edtFractional, address.Values("FRACTIONAL"));
  SetText(cbDirection, address.Values("DIRECTION"));
  SetText(edtStreetName, address.Values("STREETNAME"));
  SetText(cbStreetType, address.Values("STREETTYPE"));
  SetText(cbQuadrant, address.Values("QUADRANT"));
  SetText(edtSuite, address.Values("UNITNBR"));
  SetText(edtPOBox, address.Values("POBOX"));
  SetText(edtCountry, address.Values("COUNTRY"));
  // A blank zip, city or state leaves its box as it was, whereas the keys above overwrite theirs
  // even with empty text.
  for (auto [edit, key] : {std::pair{edtZipCode, "ZIPCODE"}, std::pair{edtCity, "CITY"}, std::pair{edtState, "STATE"}})
    if (!Trim(address.Values(key)).empty()) SetText(edit, address.Values(key));
}

// Replaces the whole list and writes all twelve keys, blank or not.
void TQORAddressParserForm::SaveAddress(TStringList& address) const {
  address.Clear();
  address.Add("STREETNBR=" + Latin1(edtStreetNumber));
  address.Add("FRACTIONAL=" + Latin1(edtFractional));
  address.Add("DIRECTION=" + Latin1(cbDirection));
  address.Add("STREETNAME=" + Latin1(edtStreetName));
  address.Add("STREETTYPE=" + Latin1(cbStreetType));
  address.Add("QUADRANT=" + Latin1(cbQuadrant));
  address.Add("CITY=" + Latin1(edtCity));
  address.Add("STATE=" + Latin1(edtState));
  address.Add("ZIPCODE=" + Latin1(edtZipCode));
  address.Add("COUNTRY=" + Latin1(edtCountry));
  // The trim drops blanks left over once the PO-box words are taken out.
  address.Add("POBOX=" + Trim(FParser.RemovePOBox(Latin1(edtPOBox))));
  address.Add("UNITNBR=" + Latin1(edtSuite));
}

bool TQORAddressParserForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
      std::string text = Latin1(edit);
      // State and zip are put in upper case even in proper mode, so "ga" becomes "GA" and not
      // "Ga".
      if (edit == edtState || edit == edtZipCode || FParser.CaseMode != pcmProper)
        text = UpperCase(text);
      else
        FProperCase.ProperCase(text);
      // The prefix is added after the casing, so its capitals stay in proper mode too.
      if (edit == edtSuite) text = SuiteWithPrefix(text);
      SetText(edit, text);
    }
  }
  return TQorSecondaryForm::eventFilter(watched, event);
}

int ShowFullNameParserForm(TStringList& names, TFullNameParser& parser, TProperCase& properCase) {
  // The form lives on the stack and is gone when the function returns, so it holds the parser
  // references no longer than this call.
  TZELTAFullNameParserForm form(parser, properCase, QApplication::activeWindow());
  form.LoadNames(names);
  const int result = form.exec();
  if (result == QDialog::Accepted) form.SaveNames(names);
  return result;
}

// Same course as the name dialog: load, run, and write back only when accepted.
int ShowAddressParserForm(TStringList& address, TAddressParser& parser, TProperCase& properCase) {
  TQORAddressParserForm form(parser, properCase, QApplication::activeWindow());
  form.LoadAddress(address);
  const int result = form.exec();
  if (result == QDialog::Accepted) form.SaveAddress(address);
  return result;
}
