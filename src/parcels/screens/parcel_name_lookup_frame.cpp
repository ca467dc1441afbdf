/*
 * Lets the user pick a parcel name category from a combo box and shows the mailing label of the
 * parcel's name in that category. The constructor loads the categories, DisplayData takes a
 * parcel's names and preselects a category, and LoadNameForCategory does the lookup for both a
 * user's pick and a preset one. Combo items and FCategoryCodes run in parallel by index, so
 * whatever adds or removes an entry must change both. FSelectedCategory holds the code taken from
 * the last loaded item.
 */
#include "parcels/screens/parcel_name_lookup_frame.h"

#include <QGridLayout>
#include <algorithm>
#include <QLabel>
#include <QPlainTextEdit>

#include "ui/controls/key_value_combo.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/exception_handlers.h"
#include "ui/widgets/latin1_text.h"
#include "data/procedures/procedure_results.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/parcels/parcel.h"

namespace {

// Divides the code from the description in an item's text; LoadNameForCategory cuts at its first
// occurrence.
const char* const ItemSeparator = "   ";

// ",a,b," of the list, lower case, for whole-code matching.
std::string CommaBounded(const std::string& list) { return "," + LowerCase(list) + ","; }

}  // namespace

TVNSParcelNameLookupFrame::TVNSParcelNameLookupFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameParcelNameLookup"));
  lblTypeofName = new QLabel(QStringLiteral("&Type of Name to Add/Edit/Transfer:"), this);
  lblTypeofName->setObjectName(QStringLiteral("lblTypeofName"));
  cbTypeofName = new TQORComboBox(this);
  cbTypeofName->setObjectName(QStringLiteral("cbTypeofName"));
  cbTypeofName->setEditable(true);
  cbTypeofName->SetAutoDropDown(true);
  lblTypeofName->setBuddy(cbTypeofName);
  lblNameType = new QLabel(this);
  lblNameType->setObjectName(QStringLiteral("lblNameType"));
  lblNameType->hide();
  memNameandAddress = new QPlainTextEdit(this);
  memNameandAddress->setObjectName(QStringLiteral("memNameandAddress"));
  memNameandAddress->setReadOnly(true);
  memNameandAddress->setFocusPolicy(Qt::NoFocus);
  memNameandAddress->setLineWrapMode(QPlainTextEdit::NoWrap);
  memNameandAddress->setFixedHeight(memNameandAddress->fontMetrics().lineSpacing() * 6 + 12);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(lblTypeofName, 0, 0);
  layout->addWidget(cbTypeofName, 1, 0);
  // Shares the combo box's grid cell; SetEnableComboBox shows one and hides the other.
  layout->addWidget(lblNameType, 1, 0);
  layout->addWidget(memNameandAddress, 0, 1, 3, 1);
  layout->setRowStretch(2, 1);
  layout->setColumnStretch(1, 1);

  TStringList display;
  TStringList codes;
  LoadCategoryCodes(&display, &codes);
  for (int index = 0; index < codes.Count(); ++index) {
    const std::string code = Trim(codes[index]);
    cbTypeofName->addItem(ToQString(Trim(display[index])));
    FCategoryCodes.push_back(code);
  }
  // Adding the first item to an empty combo box makes it current, so the selection is cleared to
  // start with no category chosen.
  cbTypeofName->setCurrentIndex(-1);
  cbTypeofName->setEditText(QString());

  connect(cbTypeofName, QOverload<int>::of(&QComboBox::activated), this,
          [this] { LoadNameForCategory(ToLatin1(cbTypeofName->currentText())); });
  connect(cbTypeofName, &TQorKeyValueComboBase::OnExit, this, [this] { ComboExit(); });
}

void TVNSParcelNameLookupFrame::DisplayData(const std::string& categoryCode, TParcel* parcel) {
  memNameandAddress->clear();
  // Set before the early return, so a category picked later is still looked up among this parcel's
  // names when no category was given.
  FParcelNames = parcel != nullptr ? parcel->GetParcelNames() : nullptr;
  if (FParcelNames == nullptr || FParcelNames->Count() == 0 || Trim(categoryCode).empty()) return;
  const auto found = std::find(FCategoryCodes.begin(), FCategoryCodes.end(), Trim(categoryCode));
  // A code that is not in the list falls back to the first item.
  cbTypeofName->setCurrentIndex(found != FCategoryCodes.end() ? static_cast<int>(found - FCategoryCodes.begin()) : 0);
  // Setting the index from code does not emit activated, so the lookup has to be called here.
  LoadNameForCategory(ToLatin1(cbTypeofName->currentText()));
}

void TVNSParcelNameLookupFrame::LoadNameForCategory(const std::string& itemText) {
  const size_t separator = itemText.find(ItemSeparator);
  // Without a separator, find gives npos and the whole text is taken as the code; "ab   Some text"
  // gives "AB".
  FSelectedCategory = UpperCase(Trim(itemText.substr(0, separator)));
  lblNameType->setText(ToQString(FSelectedCategory));
  memNameandAddress->clear();
  for (int index = 0; FParcelNames != nullptr && index < FParcelNames->Count(); ++index) {
    const TQvNameGetparcelnamesResult& row = *FParcelNames->GetItem(index);
    if (Trim(row.CATEGORYCODE) != FSelectedCategory) continue;
    memNameandAddress->setPlainText(ToQString(row.LABELLINE1 + "\n" + row.LABELLINE2 + "\n" + row.LABELLINE3 + "\n" +
                                              row.LABELLINE4 + "\n" + row.LABELLINE5 + "\n" + row.LABELLINE6));
    memNameandAddress->moveCursor(QTextCursor::Start);
    // The first row of the category wins; further rows with the same code are not shown.
    break;
  }
}

// Removes the entries whose presence in the comma list equals inList. Both sides are wrapped in
// commas, so "ow" does not match in ",own,jt,", while a blank after a comma in the list would
// prevent a match.
void TVNSParcelNameLookupFrame::DeleteCategories(const std::string& codes, bool inList) {
  const std::string list = CommaBounded(codes);
  // Runs backwards so that a removal does not shift the indexes still to be visited.
  for (int index = cbTypeofName->count() - 1; index >= 0; --index) {
    const bool listed = list.find(CommaBounded(FCategoryCodes[static_cast<size_t>(index)])) != std::string::npos;
    if (listed != inList) continue;
    cbTypeofName->removeItem(index);
    FCategoryCodes.erase(FCategoryCodes.begin() + index);
  }
}

void TVNSParcelNameLookupFrame::RemoveCategories(const std::string& codes) { DeleteCategories(codes, true); }

void TVNSParcelNameLookupFrame::AllowOnlyCategories(const std::string& codes) {
  DeleteCategories(codes, false);
  // A single remaining category leaves nothing to choose, so it is selected and loaded at once.
  if (cbTypeofName->count() != 1) return;
  cbTypeofName->setCurrentIndex(0);
  LoadNameForCategory(ToLatin1(cbTypeofName->currentText()));
}

void TVNSParcelNameLookupFrame::SetEnableComboBox(bool on) {
  cbTypeofName->setVisible(on);
  cbTypeofName->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
  lblNameType->setText(ToQString(FSelectedCategory));
  lblNameType->setVisible(!on);
}

void TVNSParcelNameLookupFrame::SetComboBoxLabelCaption(const std::string& caption) {
  lblTypeofName->setText(ToQString(caption));
}

// True only when the combo box took the focus; with a category already entered, or the box hidden
// or disabled, the caller must focus something else.
bool TVNSParcelNameLookupFrame::SetFocustoFirstControl() {
  if (!cbTypeofName->currentText().trimmed().isEmpty() || !cbTypeofName->isVisible() || !cbTypeofName->isEnabled())
    return false;
  cbTypeofName->setFocus();
  return true;
}

void TVNSParcelNameLookupFrame::ComboExit() {
  try {
    IsComboBoxValid(cbTypeofName, "");
  } catch (const std::exception& error) {
    // The selection and label are dropped before the error is shown, so a rejected entry does not
    // leave the previous category in effect.
    FSelectedCategory.clear();
    memNameandAddress->clear();
    HandleApplicationException(error);
  }
}
