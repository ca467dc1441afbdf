/*
 * Lets the user enter the value limits of a tax report: three begin/end ranges, five swamp letters
 * and a choice of certified or current values. The text and button states stay in the widgets, and
 * State() copies them into a TValuesState from which both the criteria lines and the search
 * criteria are built. An event filter on the three end edits fills a blank end from its begin
 * edit. EnableControls keeps the enabled state in FAmountsEnabled, which State() reports along
 * with the texts.
 */
#include "reportframework/screens/report_values_frame.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/controls/currency_edits.h"
#include "ui/controls/read_only_buttons.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/search_criteria.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

// Box i stands for letter i of "SWAMP", and GetSwampcode and SetSwampcode depend on that order.
// The object names come out as ckS, ckW, ckA, ckM and ckP.
TVNSSWAMPCodeFrame::TVNSSWAMPCodeFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameSWAMP"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  const char* letters = "SWAMP";
  for (int i = 0; i < 5; ++i) {
    Boxes[i] = new TTestQorCheckBoxv3(QString(QChar(letters[i])), this);
    Boxes[i]->setObjectName(QStringLiteral("ck") + QChar(letters[i]));
    layout->addWidget(Boxes[i]);
    // The signal is clicked, not toggled, so that OnCodeChange hears the user alone: setChecked in
    // SetSwampcode does not emit clicked, and restoring a code stays silent.
    QObject::connect(Boxes[i], &QCheckBox::clicked, this, [this, i] {
      if (OnCodeChange) OnCodeChange(Boxes[i]);
    });
  }
  layout->addStretch(1);
}

// Gathers the ticks in letter order and leaves the wording of the code to SwampCodeText. With S
// and A ticked the array is {true, false, true, false, false}.
std::string TVNSSWAMPCodeFrame::GetSwampcode() const {
  std::array<bool, 5> checked{};
  for (size_t i = 0; i < Boxes.size(); ++i) checked[i] = Boxes[i]->isChecked();
  return SwampCodeText(checked);
}

// The reverse of GetSwampcode. The loop sets all five boxes, on or off, so ticks from an earlier
// code do not survive.
void TVNSSWAMPCodeFrame::SetSwampcode(const std::string& text) {
  const std::array<bool, 5> checked = SwampCodeBoxes(text);
  for (size_t i = 0; i < Boxes.size(); ++i) Boxes[i]->setChecked(checked[i]);
}

namespace {

// Whole amounts, right-aligned, at most 12 characters. The object name is passed in because the
// four amount edits differ in nothing else.
TQORTestCurrencyEditv3* AmountEdit(QWidget* parent, const char* name) {
  auto* edit = new TQORTestCurrencyEditv3(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->SetDecimalPlaces(0);
  edit->SetForceNumericEntry(true);
  edit->SetMaxLength(12);
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return edit;
}

// Acres with five decimals; a blank bound stays open.
QLineEdit* AcreageEdit(QWidget* parent, const char* name) {
  TQORTestCurrencyEditv3* edit = NewRateEdit(parent, name, 5, false);
  edit->SetHasMinValue(true);
  edit->SetKeepsBlank(true);
  return edit;
}

}  // namespace

TVNSReportValuesFrame::TVNSReportValuesFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameValues"));
  edtBeginCurrentAssessed = AmountEdit(this, "edtBeginCurrentAssessed");
  edtEndCurrentAssessed = AmountEdit(this, "edtEndCurrentAssessed");
  edtBeginCurrentTaxable = AmountEdit(this, "edtBeginCurrentTaxable");
  edtEndCurrentTaxable = AmountEdit(this, "edtEndCurrentTaxable");
  edtBeginAcreage = AcreageEdit(this, "edtBeginAcreage");
  edtEndAcreage = AcreageEdit(this, "edtEndAcreage");
  pnlValue = new QGroupBox(this);
  pnlValue->setObjectName(QStringLiteral("pnlValue"));
  // Both radio buttons have pnlValue as parent, which makes them exclusive with each other and
  // lets EnableControls switch them through the panel.
  rbMarchBOR = new TTestQorRadioButtonv3(QStringLiteral("Certified Value for Tax Year"), pnlValue);
  rbMarchBOR->setObjectName(QStringLiteral("rbMarchBOR"));
  rbTBillValue = new TTestQorRadioButtonv3(QStringLiteral("Current/Final Value for Tax Year"), pnlValue);
  rbTBillValue->setObjectName(QStringLiteral("rbTBillValue"));
  auto* valueLayout = new QVBoxLayout(pnlValue);
  valueLayout->addWidget(rbMarchBOR);
  valueLayout->addWidget(rbTBillValue);
  frameSWAMP = new TVNSSWAMPCodeFrame(this);
  lblInstr1 = new QLabel(this);
  lblInstr2 = new QLabel(this);
  lblInstr3 = new QLabel(this);

  auto* grid = new QGridLayout(this);
  const std::pair<const char*, std::pair<QWidget*, QWidget*>> ranges[] = {
      {"Current Assessed:", {edtBeginCurrentAssessed, edtEndCurrentAssessed}},
      {"Current Taxable:", {edtBeginCurrentTaxable, edtEndCurrentTaxable}},
      {"Acreage:", {edtBeginAcreage, edtEndAcreage}}};
  // One counter places all rows: the ranges take 0 to 2, the swamp letters 3, the value panel 4
  // and the instruction labels 5 to 7. It ends at 8, the empty row that gets the stretch.
  int row = 0;
  for (const auto& [caption, edits] : ranges) {
    grid->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
    grid->addWidget(edits.first, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("to"), this), row, 2);
    grid->addWidget(edits.second, row, 3);
    ++row;
  }
  grid->addWidget(new QLabel(QStringLiteral("Swamp Exemption:"), this), row, 0);
  grid->addWidget(frameSWAMP, row++, 1, 1, 3);
  grid->addWidget(pnlValue, row++, 0, 1, 4);
  // The labels span five columns, one more than the panel, so that long instructions run into
  // column 4, which takes the spare width.
  for (QLabel* label : {lblInstr1, lblInstr2, lblInstr3}) grid->addWidget(label, row++, 0, 1, 5);
  grid->setColumnStretch(4, 1);
  grid->setRowStretch(row, 1);

  // The filter goes on the end edits alone. eventFilter relies on this, as it takes a watched edit
  // that is neither of the two amount ends for the acreage end.
  for (QWidget* edit : {static_cast<QWidget*>(edtEndCurrentAssessed), static_cast<QWidget*>(edtEndCurrentTaxable),
                        static_cast<QWidget*>(edtEndAcreage)})
    edit->installEventFilter(this);
  // Gives the instruction labels their first text, so the labels must exist by now.
  SetShowAllZeroLines(true);
}

// Runs before the edit handles its own event. With 50000 in the begin edit and a blank end,
// entering the end puts 50000 there, which gives a range of one value. The event is passed on in
// either case, so the edit still gets its focus.
bool TVNSReportValuesFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // An empty end takes the begin value, selected.
    auto* end = qobject_cast<QLineEdit*>(watched);
    QLineEdit* begin = end == edtEndCurrentAssessed  ? static_cast<QLineEdit*>(edtBeginCurrentAssessed)
                       : end == edtEndCurrentTaxable ? static_cast<QLineEdit*>(edtBeginCurrentTaxable)
                                                     : edtBeginAcreage;
    // An end that already has text is left as the user set it, and so is a read-only one, which a
    // user could not correct afterwards. A blank begin leaves the end blank.
    if (end != nullptr && end->text().trimmed().isEmpty() && !end->isReadOnly()) {
      end->setText(begin->text());
      end->selectAll();
    }
  }
  return TQORFrame::eventFilter(watched, event);
}

// May be called again at run time: the three label texts are replaced as a set, one line of the
// instruction to each label.
void TVNSReportValuesFrame::SetShowAllZeroLines(bool value) {
  ShowAllZeroLines = value;
  const std::array<std::string, 3> lines = ValuesInstruction(value);
  lblInstr1->setText(QString::fromLatin1(lines[0].c_str()));
  lblInstr2->setText(QString::fromLatin1(lines[1].c_str()));
  lblInstr3->setText(QString::fromLatin1(lines[2].c_str()));
}

// A year of blanks counts as no year because of the Trim. Acreage and swamp letters do not depend
// on the year and are left alone.
void TVNSReportValuesFrame::EnableControls(const std::string& valueYear) {
  FAmountsEnabled = !Trim(valueYear).empty();
  for (QWidget* edit : {edtBeginCurrentAssessed, edtEndCurrentAssessed, edtBeginCurrentTaxable, edtEndCurrentTaxable})
    FEditMode.SetControls(edit, FAmountsEnabled);
  FEditMode.SetControls(pnlValue, FAmountsEnabled);
}

// Resets the entries but not the enabled state, which belongs to EnableControls.
void TVNSReportValuesFrame::SetInitialStates() {
  for (QLineEdit* edit : {static_cast<QLineEdit*>(edtBeginCurrentAssessed), static_cast<QLineEdit*>(edtEndCurrentAssessed),
                          static_cast<QLineEdit*>(edtBeginCurrentTaxable), static_cast<QLineEdit*>(edtEndCurrentTaxable),
                          edtBeginAcreage, edtEndAcreage})
    edit->clear();
  frameSWAMP->SetSwampcode("");
  rbMarchBOR->setChecked(true);
  // The certified button is checked first and gives way to the current one when the option is off,
  // so one of the two is chosen in both cases.
  if (!TCachedSysOption().GetTaxBillCalcUsingMBOR()) rbTBillValue->setChecked(true);
}

// The one place where the widgets are read for output. Texts are taken as typed, without
// conversion or a check that begin is below end.
TValuesState TVNSReportValuesFrame::State() const {
  TValuesState state;
  state.BeginAssessed = edtBeginCurrentAssessed->text().toStdString();
  state.EndAssessed = edtEndCurrentAssessed->text().toStdString();
  state.BeginTaxable = edtBeginCurrentTaxable->text().toStdString();
  state.EndTaxable = edtEndCurrentTaxable->text().toStdString();
  state.BeginAcreage = edtBeginAcreage->text().toStdString();
  state.EndAcreage = edtEndAcreage->text().toStdString();
  state.SwampCode = frameSWAMP->GetSwampcode();
  // isHidden tells whether the panel itself was hidden. isVisible would also be false while the
  // dialog or its page is not on screen, and the choice would then be lost from the state.
  state.ValueChoiceShown = !pnlValue->isHidden();
  state.Certified = rbMarchBOR->isChecked();
  state.AmountsEnabled = FAmountsEnabled;
  // The panel is switched together with the amounts in EnableControls, so one flag answers for
  // both.
  state.ValueChoiceEnabled = FAmountsEnabled;
  return state;
}

// Works from the same State() as AssignSearchCriteriaInfo, so that the lines and the criteria
// cannot disagree about the entries. A new entry has to be added to State() first.
void TVNSReportValuesFrame::GetSpecificControlsValues(TStringList& lines) const { AddValuesLines(State(), lines); }

void TVNSReportValuesFrame::AssignSearchCriteriaInfo(TVNSTaxReportSearchCriteria& criteria) const {
  AssignValuesCriteria(State(), criteria);
}
