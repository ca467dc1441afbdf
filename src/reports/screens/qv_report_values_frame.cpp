/*
 * Adapts the inherited values page to this program. The constructor regroups the swamp controls so
 * that they can be hidden as one, and the setters show or hide that panel and the value choice.
 * The output methods start from QVState, which adds to the inherited state whether the value
 * choice is on offer, and pass it to the criteria rules that build lines, text, SQL or search
 * criteria. The hide setters therefore have to run before output is taken.
 */
#include "reports/screens/qv_report_values_frame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "ui/controls/currency_edits.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/latin1_text.h"
#include "reports/rules/criteria/values_criteria.h"

TQVReportValuesFrame::TQVReportValuesFrame(QWidget* parent) : TVNSReportValuesFrame(parent) {
  // The swamp letters and their caption move onto a panel of their own.
  auto* grid = qobject_cast<QGridLayout*>(layout());
  lblSwamp = nullptr;
  for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (label->text() == QStringLiteral("Swamp Exemption:")) lblSwamp = label;
  pnlSwamp = new QWidget(this);
  pnlSwamp->setObjectName(QStringLiteral("pnlSwamp"));
  auto* swamp = new QHBoxLayout(pnlSwamp);
  swamp->setContentsMargins(0, 0, 0, 0);
  if (grid && lblSwamp) {
    // The cell is read before the widgets leave the grid, because index refers to an item that
    // removeWidget takes out. The panel then fills the same row from column 0 across 4 columns.
    const int index = grid->indexOf(frameSWAMP);
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    grid->removeWidget(lblSwamp);
    grid->removeWidget(frameSWAMP);
    swamp->addWidget(lblSwamp);
    swamp->addWidget(frameSWAMP, 1);
    grid->addWidget(pnlSwamp, row, 0, 1, 4);
  }
  lblSwamp->setBuddy(frameSWAMP);
  SetHideValueOptions(true);
  SetHideSwampCodeFilter(true);
}

void TQVReportValuesFrame::SetHideValueOptions(bool value) {
  FHideValueOptions = value;
  pnlValue->setVisible(!value);
}

void TQVReportValuesFrame::SetHideSwampCodeFilter(bool value) { pnlSwamp->setVisible(!value); }

void TQVReportValuesFrame::SetSwampCaption(const std::string& caption) { lblSwamp->setText(ToQString(caption)); }

void TQVReportValuesFrame::DisableControls(bool value) {
  if (value) {
    // ClearControls runs over the whole frame, so the value choice is remembered first and both
    // radio buttons are set from it afterwards: with rbMarchBOR checked, certified is true and
    // rbTBillValue ends up off.
    const bool certified = rbMarchBOR->isChecked();
    FEditModes.ClearControls(this);
    FEditModes.SetControls(this, false);
    rbMarchBOR->setChecked(certified);
    rbTBillValue->setChecked(!certified);
  }
  for (QLineEdit* edit : {edtBeginAcreage, edtEndAcreage}) {
    if (value) edit->clear();
    FEditModes.SetControls(edit, !value);
  }
  if (!value) {
    for (QWidget* edit : {static_cast<QWidget*>(edtBeginCurrentAssessed), static_cast<QWidget*>(edtEndCurrentAssessed),
                          static_cast<QWidget*>(edtBeginCurrentTaxable), static_cast<QWidget*>(edtEndCurrentTaxable),
                          static_cast<QWidget*>(frameSWAMP), static_cast<QWidget*>(pnlValue)})
      FEditModes.SetControls(edit, true);
  }
}

void TQVReportValuesFrame::SetInitialStates() {
  TVNSReportValuesFrame::SetInitialStates();
  // Comes after the inherited reset so that the forced choice has the last word.
  if (ForceMBORToFinal) rbTBillValue->setChecked(true);
}

TValuesState TQVReportValuesFrame::QVState() const {
  TValuesState state = State();
  // Taken from the flag and not from the panel's visibility, because Qt reports a widget as not
  // visible while its page or dialog is not showing.
  state.ValueChoiceShown = !FHideValueOptions;
  return state;
}

void TQVReportValuesFrame::GetSpecificControlsValues(TStringList& lines) const {
  AddQVValuesLines(QVState(), ForceMBORToFinal, lines);
}

void TQVReportValuesFrame::EnglishSQL(const std::string& year, std::string& text) const {
  text = ValuesEnglish(QVState(), year);
}

void TQVReportValuesFrame::GetSQLForView(const std::string& year, const std::string& extra, std::string& sql,
                                         TStringList& lines) const {
  const TValuesState state = QVState();
  // Written even when the frame is disabled; only the SQL below depends on isEnabled.
  if (state.ValueChoiceShown) lines.Add(std::string("FILTER_GETMBOR=") + (state.Certified ? "Y" : "N"));
  // Disabled (a shown, blank value year), the boxes add no condition.
  sql = isEnabled() ? ValuesSQLForView(state, year, extra) : std::string();
}

void TQVReportValuesFrame::AssignSearchCriteriaInfo(TQVRptTaxReportSearchCriteria& criteria) const {
  AssignQVValuesCriteria(QVState(), criteria);
}
