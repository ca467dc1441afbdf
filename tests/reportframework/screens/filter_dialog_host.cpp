/*
 * Builds a small filter dialog from the tabbed base form, one of two Print By frames and a page of
 * plain controls. The overrides pass criteria lines, initial states, the restoring flag and filter
 * IDs on to the frame, since the base form does not know it. Where the base has its own part in
 * the work, it runs first.
 */
#include "filter_dialog_host.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "reportframework/screens/report_print_by_frames.h"
#include "ui/controls/radio_group.h"

// The name given to the base form is the context its filters are stored under, so tests that store
// a filter directly must use the same text.
TFilterDialogHost::TFilterDialogHost(bool twin, TTblSyTempDataBusinessRules* keyLists, QWidget* parent)
    : TVNSTabbedFilterForm("TFilterDialogHost", parent) {
  PrintByTabSheet = new QWidget;
  PrintByTabSheet->setObjectName(QStringLiteral("PrintByTabSheet"));
  // The cast gives both branches of the conditional one common pointer type.
  PrintBy = twin ? static_cast<TReportPrintByFrameBase*>(new TVNSReportPrintByFrame(PrintByTabSheet))
                 : new TQVReportPrintByFrame(PrintByTabSheet);
  PrintBy->SetTempData(keyLists);
  (new QVBoxLayout(PrintByTabSheet))->addWidget(PrintBy);
  AddFilterPage(PrintByTabSheet, "&Print By");

  auto* options = new QWidget;
  options->setObjectName(QStringLiteral("OptionsTabSheet"));
  rgOptions = new TCustomQorRadioGroup(options);
  rgOptions->setObjectName(QStringLiteral("rgOptions"));
  rgOptions->SetCaption("Print");
  rgOptions->SetItems(TStringList{"Detail", "Totals", "Both"});
  edtNote = new QLineEdit(options);
  edtNote->setObjectName(QStringLiteral("edtNote"));
  auto* optionsLayout = new QVBoxLayout(options);
  optionsLayout->addWidget(rgOptions);
  optionsLayout->addWidget(edtNote);
  optionsLayout->addStretch(1);
  AddFilterPage(options, "O&ptions");

  SetSortByItems(TStringList{"Parcel Number", "Owner Name", "Property Address"},
                 TStringList{"PARCELNBR", "OWNERSORTNAME", "PROPSORTADDR"});
  // This comes last, once both pages and the sort fields are in place.
  PrepareDialog();
}

void TFilterDialogHost::GetSpecificControlsValues(TStringList& lines) {
  PrintBy->GetSpecificControlsValues(lines);
}

void TFilterDialogHost::SetSpecificControlsValues(const TStringList& lines) {
  PrintBy->SetSpecificControlsValues(lines);
}

void TFilterDialogHost::SetSpecificControlsInitialStates() {
  TVNSTabbedFilterForm::SetSpecificControlsInitialStates();
  PrintBy->SetInitialStates();
}

void TFilterDialogHost::SetRestoringFilter(bool value) {
  TVNSTabbedFilterForm::SetRestoringFilter(value);
  PrintBy->RestoringFilter = value;
}

void TFilterDialogHost::InternalSaveFilter(int32_t filterID) {
  PrintBy->SaveFilter(filterID);
}

void TFilterDialogHost::InternalApplyFilter(int32_t filterID) {
  PrintBy->ApplyFilter(filterID);
}

void TFilterDialogHost::DeleteFilter(const std::string& name) {
  TVNSTabbedFilterForm::DeleteFilter(name);
  PrintBy->Delete();
}
