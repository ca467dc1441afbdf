/*
 * Builds a filter dialog out of three report frames, one to a tab sheet, and forwards collecting,
 * restoring and resetting of values to them. OK goes to the base dialog unless the name-category
 * page is in front and its check fails.
 */
#include "report_pages_host.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "reportframework/screens/mailing_label_frame.h"
#include "reportframework/screens/notes_filter_frame.h"
#include "reportframework/screens/within_authority_frame.h"

namespace {

// The sheet pointer is handed back through the reference so that it can be compared with the
// current page later. The frame is a child of the sheet and is deleted with it.
template <typename Frame>
Frame* AddPage(TVNSTabbedFilterForm& form, QWidget*& sheet, const char* name, const char* caption) {
  sheet = new QWidget;
  sheet->setObjectName(QString::fromLatin1(name));
  auto* frame = new Frame(sheet);
  (new QVBoxLayout(sheet))->addWidget(frame);
  form.AddFilterPage(sheet, caption);
  return frame;
}

}  // namespace

TReportPagesHost::TReportPagesHost(QWidget* parent) : TVNSTabbedFilterForm("TReportPagesHost", parent) {
  Authority = AddPage<TQVReportWithinAuthorityFrame>(*this, AuthorityTabSheet, "AuthorityTabSheet", "&Authority");
  Notes = AddPage<TQVReportNotesFrame>(*this, NotesTabSheet, "NotesTabSheet", "&Notes");
  Labels = AddPage<TQVReportMailingLabelFrame>(*this, LabelsTabSheet, "LabelsTabSheet", "Name &Category");
  SetSortByItems(TStringList{"Parcel Number", "Owner Name"}, TStringList{"PARCELNBR", "OWNERSORTNAME"});
  PrepareDialog();
}

void TReportPagesHost::GetSpecificControlsValues(TStringList& lines) {
  Authority->GetSpecificControlsValues(lines);
  Notes->GetSpecificControlsValues(lines);
  Labels->GetSpecificControlsValues(lines);
}

void TReportPagesHost::SetSpecificControlsValues(const TStringList& lines) {
  Authority->SetSpecificControlsValues(lines);
  Notes->SetSpecificControlsValues(lines);
  Labels->SetSpecificControlsValues(lines);
}

void TReportPagesHost::SetSpecificControlsInitialStates() {
  TVNSTabbedFilterForm::SetSpecificControlsInitialStates();
  Authority->SetInitialStates();
  Notes->SetInitialStates();
  Labels->SetInitialStates();
}

void TReportPagesHost::SetRestoringFilter(bool value) {
  TVNSTabbedFilterForm::SetRestoringFilter(value);
  // Only this frame takes the flag: without it, a new period or unit list puts its levy choice
  // back to all.
  Authority->RestoringFilter = value;
}

void TReportPagesHost::accept() {
  // The order of the test matters: Validate shows a message when it fails, so it may run only with
  // its own page in front.
  if (FilterPageControl->currentWidget() == LabelsTabSheet && !Labels->Validate()) return;
  TVNSTabbedFilterForm::accept();
}
