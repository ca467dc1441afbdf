/*
 * Builds the "Report Filter" dialog of the certified-exemptions report and turns its controls into
 * the report's options. ShowCertExemptionFilterForm drives it: the constructor loads the lists
 * from storage, ApplyOptions adapts the dialog to the caller, accept holds back an OK on bad
 * entries, and WriteOutput reads the controls after the dialog closes. The selections also travel
 * as key=value lines, through GetSpecificControlsValues and SetSpecificControlsValues.
 */
#include "reports/screens/qv_cert_exemptions_filter_form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "data/models/rows/taxrolltypes.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "framework/screens/combo_routines.h"
#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"
#include "reportframework/screens/filter_page_builder.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reportframework/screens/roll_type_frame.h"
#include "reports/screens/filter_controls.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"

namespace {

// The roll types that require a certificate, by code.
void LoadCertificateRollTypes(TQorListBoxFilterTopFrame& frame) {
  // Emptied before the storage check, so without storage the frame shows no roll types, not ones
  // it held before.
  frame.Clear();
  if (Storage() == nullptr) return;
  TTaxrolltypes* rows =
      Storage()->TTaxrolltypes_ByCreateFirstPage(2147483647, "CertificateRequired = 'Y'", "TaxRollCode");
  // A null result counts as no rows. The description is the caption shown and the roll code is the
  // key behind it.
  for (int i = 0; rows != nullptr && i < rows->Count(); ++i)
    frame.AddItemValuePair(rows->GetItem(i)->GetDescription(), rows->GetItem(i)->GetTaxrollcode());
}

// The captions of the selected items joined by ", ".
std::string SelectedCaptions(const TQorListBoxFilterTopFrame& frame) {
  // Selected items "Real" and "Personal" give "Real, Personal"; with nothing selected the text is
  // empty.
  std::string text;
  for (int i = 0; i < frame.lbItems->count(); ++i)
    if (frame.lbItems->item(i)->isSelected())
      text += (text.empty() ? "" : ", ") + frame.lbItems->item(i)->text().toLatin1().toStdString();
  return text;
}

}  // namespace

TQVCertExemptionsFilterForm::TQVCertExemptionsFilterForm(QWidget* parent)
    : TVNSTabbedFilterForm("TQVCertExemptionsFilterForm", parent) {
  setWindowTitle(QStringLiteral("Report Filter"));
  cbValueYear = new TQORTestCustomComboBox;
  cbValueYear->setObjectName(QStringLiteral("cbValueYear"));
  // A combo box has a line edit only while it is editable, hence the test.
  if (cbValueYear->lineEdit()) cbValueYear->lineEdit()->setMaxLength(4);
  ckExcludeRetired = new TTestQorCheckBoxv3(QStringLiteral("Exclude Property Class Retired"));
  ckExcludeRetired->setObjectName(QStringLiteral("ckExcludeRetired"));
  frameRollTypes = new TVNSRollTypeFrame;
  LoadCertificateRollTypes(*frameRollTypes->frameTaxRollTypes);
  frameTaxUnits = filter_controls::ListFrame("frameTaxUnits", "Selected Tax Units", "All Tax Units");

  auto* yearLabel = new QLabel(QStringLiteral("Value Year:"));
  yearLabel->setBuddy(cbValueYear);
  tbsGeneral = TFilterPageBuilder(*this).Add("tbsGeneral", "&General",
                                             TFilterColumn()
                                                 .WithMargins()
                                                 .Row({yearLabel, cbValueYear, ckExcludeRetired})
                                                 .Beside({frameRollTypes, frameTaxUnits}, 1));

  TStringList years;
  TStringList units;
  // Without storage both lists stay empty and the dialog can still be built.
  if (Storage() != nullptr) {
    LoadAssessmentYears(years, nullptr);
    LoadTaxUnits(nullptr, &units);
  }
  for (int i = 0; i < years.Count(); ++i) cbValueYear->AddItemValuePair(years[i], years[i]);
  filter_controls::FillFrame(*frameTaxUnits, units, units);
  // The second text of each pair is the sort key that WriteOutput puts into OrderBy; the first is
  // what the user sees.
  SortByIncCombo[0]->AddItemValuePair("TaxUnit", "taxunit");
  SortByIncCombo[1]->AddItemValuePair("Parcel Number", "parcelnbr");
  SortByIncCombo[1]->AddItemValuePair("Owner Name", "ownersortname");
  // This report sorts by two levels at most, so the remaining two sort groups are hidden.
  for (int sort = 2; sort < 4; ++sort) SortByGroup[sort]->setVisible(false);
  PrepareDialog();
}

void TQVCertExemptionsFilterForm::ApplyOptions(const cert_exemptions::TInputOptions& input) {
  ckbToPrinter->setVisible(input.ShowToPrinter);
  // Hiding the box does not uncheck it, and WriteOutput reads its state whether it is visible or
  // not, so it is cleared here as well.
  if (!input.ShowToPrinter) ckbToPrinter->setChecked(false);
}

void TQVCertExemptionsFilterForm::FormStartupActionExecute() {
  TVNSTabbedFilterForm::FormStartupActionExecute();
  FilterPageControl->setCurrentWidget(tbsGeneral);
  cbValueYear->setFocus();
}

void TQVCertExemptionsFilterForm::SetSpecificControlsInitialStates() {
  TVNSTabbedFilterForm::SetSpecificControlsInitialStates();
  // Picks the first listed year, or no item when the list is empty.
  cbValueYear->setCurrentIndex(cbValueYear->count() > 0 ? 0 : -1);
  frameTaxUnits->SetInitialStates();
  frameRollTypes->SetInitialStates();
  ckExcludeRetired->setChecked(true);
  SortByIncCombo[1]->setCurrentIndex(0);
  UpdateUI();
}

void TQVCertExemptionsFilterForm::GetSpecificControlsValues(TStringList& lines) {
  lines.Add("TAXUNITCODES=" + frameTaxUnits->GetSelectedKeyValues());
  lines.Add("ROLLTYPECODES=" + frameRollTypes->GetSelectedRollTypesAre());
  // The names are captions for reading. SetSpecificControlsValues restores the selection from the
  // codes and ignores this line.
  lines.Add("ROLLTYPENAMES=" + SelectedCaptions(*frameRollTypes->frameTaxRollTypes));
}

void TQVCertExemptionsFilterForm::SetSpecificControlsValues(const TStringList& lines) {
  frameTaxUnits->SetSelectedKeyValues(lines.Values("TAXUNITCODES"));
  frameRollTypes->SetSelectedRollTypesAre(lines.Values("ROLLTYPECODES"));
}

// Each early return leaves the dialog open for a correction; the base accept runs once both the
// year and the second sort have passed.
void TQVCertExemptionsFilterForm::accept() {
  if (!ValueYearListed(cbValueYear)) return;
  // "and then by" blank sorts by the tax unit alone; a text that is no item
  // is refused in words.
  if (!ValueYearListed(SortByIncCombo[1])) {
    SortByIncCombo[1]->setFocus();
    return;
  }
  TVNSTabbedFilterForm::accept();
}

void TQVCertExemptionsFilterForm::WriteOutput(cert_exemptions::TOutputOptions& output) {
  // Has to run before shScreenContents is read on the next line.
  DoScreenScrape();
  output.ScreenLines = shScreenContents;
  int64_t year = 0;
  // "2024" gives 2024, while a blank, "abc", "0" or "12345" gives 0. Cancel skips the checks in
  // accept, so unchecked text can arrive here.
  output.ValueYear =
      TryParseInteger(Trim(cbValueYear->Text()), year) && year > 0 && year <= 9999 ? static_cast<int>(year) : 0;
  // A sort combo without an item (blank, or a text typed that is none; on
  // Cancel too) gives no key.
  const auto key = [](TQORTestCustomComboBox* combo) {
    return combo->currentIndex() >= 0 && !Trim(combo->Text()).empty() ? combo->GetKeyValue() : std::string();
  };
  output.OrderBy = key(SortByIncCombo[0]);
  const std::string then = key(SortByIncCombo[1]);
  // The comma is added only after a first key: "taxunit" and "ownersortname" give
  // "taxunit,ownersortname", a blank first sort gives "ownersortname" alone, and two blanks give
  // an empty order.
  if (!then.empty()) output.OrderBy += (output.OrderBy.empty() ? "" : ",") + then;
  output.ToPrinter = ckbToPrinter->isChecked();
  TQVCertExemptionsSearchCriteria& criteria = output.SearchCriteria;
  // The caller owns the criteria and may pass them in filled, so they are reset before the
  // dialog's values go in.
  criteria.Clear();
  criteria.TaxYear = output.ValueYear;
  criteria.TaxUnitList = frameTaxUnits->GetSelectedKeyValues();
  criteria.RollTypeList = frameRollTypes->GetAllRollTypes() ? frameRollTypes->GetAllRollTypesSQLList()
                                                            : frameRollTypes->GetSelectedRollTypesSQLList();
  criteria.ExcludeRetired = ckExcludeRetired->isChecked();
}

bool ShowCertExemptionFilterForm(const cert_exemptions::TInputOptions& input, cert_exemptions::TOutputOptions& output) {
  TQVCertExemptionsFilterForm dialog;
  dialog.ApplyOptions(input);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // Runs while the dialog still exists, since the output comes from its controls. After Cancel the
  // output is filled too, so a caller has to go by the returned value to tell whether to run the
  // report.
  dialog.WriteOutput(output);
  return ok;
}
