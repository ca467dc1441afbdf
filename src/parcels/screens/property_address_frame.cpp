/*
 * Takes a street number, direction and name from the user and gives them out as an SQL condition,
 * filter lines or readable text. GetSQL loads them into the owned criteria object as a begin and
 * end range, while the other two outputs pass the typed texts to shared rule functions. A text
 * change in one of the three inputs reaches the single change handler, whether the user or a
 * setter caused it.
 */
#include "parcels/screens/property_address_frame.h"

#include <QHBoxLayout>
#include <QLineEdit>

#include "framework/screens/combo_routines.h"
#include "ground/values/text_basics.h"
#include "parcels/rules/property_address_condition.h"
#include "reportframework/rules/qv_rpt_search_criteria.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/upper_case_input.h"
#include "ui/widgets/latin1_text.h"

namespace {

constexpr const char* StreetDirections[] = {"N", "S", "E", "W", "NE", "NW", "SE", "SW"};

QLineEdit* AddressEdit(QWidget* parent, const char* name, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setMaxLength(maxLength);
  // Click focus keeps the field out of the Tab order; it is entered with the mouse or by code.
  edit->setFocusPolicy(Qt::ClickFocus);
  MakeUpperCaseInput(edit);
  return edit;
}

}  // namespace

TQVPropertyAddressFrame::TQVPropertyAddressFrame(QWidget* parent)
    : TQORUIFrame(parent), FSearchCriteria(std::make_unique<TQVRptTaxReportSearchCriteria>()) {
  FSearchCriteria->NoAlias = true;
  setObjectName(QStringLiteral("framePropertyAddress"));
  edtStreetNbr = AddressEdit(this, "edtStreetNbr", 8);
  cbStreetDir = new TQORTestCustomComboBox(this);
  cbStreetDir->setObjectName(QStringLiteral("cbStreetDir"));
  cbStreetDir->setEditable(true);
  cbStreetDir->setFocusPolicy(Qt::ClickFocus);
  cbStreetDir->SetAutoDropDown(true);
  cbStreetDir->lineEdit()->setMaxLength(2);
  MakeUpperCaseInput(cbStreetDir->lineEdit());
  for (const char* direction : StreetDirections) cbStreetDir->AddItemValuePair(direction, direction);
  // A combo selects its first item when it is filled, so the selection is taken back to start
  // without a direction.
  cbStreetDir->setCurrentIndex(-1);
  edtStreetName = AddressEdit(this, "edtStreetName", 40);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(edtStreetNbr, 2);
  layout->addWidget(cbStreetDir, 1);
  layout->addWidget(edtStreetName, 5);

  const auto changed = [this] {
    if (FOnChange) FOnChange(this);
  };
  // Connected after the combo has been filled, so construction raises no change. The handler is
  // looked up at each signal and may be set or replaced later.
  connect(edtStreetNbr, &QLineEdit::textChanged, this, changed);
  connect(cbStreetDir, &QComboBox::currentTextChanged, this, changed);
  connect(edtStreetName, &QLineEdit::textChanged, this, changed);
  connect(cbStreetDir, &TQORTestCustomComboBox::OnExit, this, [this] { DirectionExit(); });
}

void TQVPropertyAddressFrame::DirectionExit() {
  const QString direction = cbStreetDir->currentText().trimmed();
  // An empty direction is allowed. MatchFixedString compares the whole text without regard to
  // case, so "ne" is accepted as "NE" while "NOR" is not.
  if (direction.isEmpty() || cbStreetDir->findText(direction, Qt::MatchFixedString) >= 0) return;
  IsComboBoxValid(cbStreetDir, "This is not a valid direction. Please enter a valid direction from the drop down.");
}

TQVPropertyAddressFrame::~TQVPropertyAddressFrame() = default;

std::string TQVPropertyAddressFrame::GetSQL() const {
  TQVRptTaxReportSearchCriteria& criteria = *FSearchCriteria;
  // The method is const, yet it clears and refills the criteria object, the same one that
  // SearchCriteria() hands out.
  criteria.Clear();
  const std::string nbr = ToLatin1(edtStreetNbr->text());
  const std::string dir = ToLatin1(cbStreetDir->currentText());
  const std::string name = ToLatin1(edtStreetName->text());
  criteria.BeginStreetNbr = nbr;
  criteria.BeginDirection = dir;
  criteria.BeginStreetName = name;
  criteria.EndStreetNbr = nbr;
  criteria.EndDirection = dir;
  // The end of the range gets a "z" to take in longer names: "MAIN" gives "MAIN" to "MAINz", and
  // "MAIN STREET" lies between them because the lower-case letter sorts after the capitals and the
  // blank in character code order. A blank name stays as typed, or the range would end at "z".
  criteria.EndStreetName = Trim(name).empty() ? name : name + "z";
  return criteria.GetWhere(FTablePrefix);
}

void TQVPropertyAddressFrame::AddSQL(std::string& lines) const {
  AddPropertyAddressFilterLines({ToLatin1(edtStreetNbr->text()), ToLatin1(cbStreetDir->currentText()),
                                 ToLatin1(edtStreetName->text())},
                                lines);
}

void TQVPropertyAddressFrame::AddEnglishSQL(std::string& text) const {
  AddPropertyAddressEnglish(
      {ToLatin1(edtStreetNbr->text()), ToLatin1(cbStreetDir->currentText()), ToLatin1(edtStreetName->text())}, text);
}

void TQVPropertyAddressFrame::Clear() {
  edtStreetNbr->clear();
  cbStreetDir->setCurrentIndex(-1);
  // Empties the edit text as well, since a typed direction need not belong to an item of the list.
  cbStreetDir->setEditText(QString());
  edtStreetName->clear();
}

// The getters trim, unlike GetSQL and the two Add methods, which pass the texts on as typed.
std::string TQVPropertyAddressFrame::GetstreetNbr() const { return Trim(ToLatin1(edtStreetNbr->text())); }
std::string TQVPropertyAddressFrame::Getstreetdir() const { return Trim(ToLatin1(cbStreetDir->currentText())); }
std::string TQVPropertyAddressFrame::GetStreetname() const { return Trim(ToLatin1(edtStreetName->text())); }

void TQVPropertyAddressFrame::SetStreetNbr(const std::string& value) { edtStreetNbr->setText(ToQString(Trim(value))); }
void TQVPropertyAddressFrame::SetStreetDir(const std::string& value) { cbStreetDir->SetText(Trim(value)); }
void TQVPropertyAddressFrame::SetStreetname(const std::string& value) { edtStreetName->setText(ToQString(Trim(value))); }
