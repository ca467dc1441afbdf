#pragma once

#include "reportframework/screens/tabbed_filter_form.h"

class TQVReportMailingLabelFrame;
class TQVReportNotesFrame;
class TQVReportWithinAuthorityFrame;

// A filter dialog for the tests with the authority, notes and name-category
// pages, as the report dialogs that own them host them.
class TReportPagesHost : public TVNSTabbedFilterForm {
 public:
  explicit TReportPagesHost(QWidget* parent = nullptr);

  void GetSpecificControlsValues(TStringList& lines) override;
  void SetSpecificControlsValues(const TStringList& lines) override;
  void SetSpecificControlsInitialStates() override;
  void SetRestoringFilter(bool value) override;
  // OK on the name-category page needs a category.
  void accept() override;

  TQVReportWithinAuthorityFrame* Authority;
  TQVReportNotesFrame* Notes;
  TQVReportMailingLabelFrame* Labels;
  QWidget* AuthorityTabSheet;
  QWidget* NotesTabSheet;
  QWidget* LabelsTabSheet;
};
