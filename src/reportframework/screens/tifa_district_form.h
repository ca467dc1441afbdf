#pragma once

#include "framework/screens/child_form.h"

class QPushButton;
class TQORTestCustomComboBox;
class TStringList;

// "TIFA District to Print": the TIFA district a report is printed for,
// chosen after the report's filter dialog.
class TQVReportTIFADistrictForm : public TVNSSecondaryForm {
 public:
  explicit TQVReportTIFADistrictForm(QWidget* parent = nullptr);

  // The districts of the TIFA view by code: the code and three blanks cut
  // to 8, then the description, the whole cut to 46; keyed by the code.
  void LoadDistricts();
  // Closing with OK needs a district unless the dialog is optional.
  bool FormCloseQuery(int result);
  // The chosen code: the text before its first three blanks, trimmed.
  std::string ChosenCode() const;

  void done(int result) override;

  bool Optional = false;
  TQORTestCustomComboBox* cbTIFADistrict;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};

// Shows the dialog modally; whether it closed with OK or not, a chosen
// district joins the criteria as "Filter_TIFACode=<code>". Answers whether
// it closed with OK.
bool ShowTIFAFilterForm(TStringList& criteria, bool optional);

// Gives the dispatch the dialog through its entry point; run at start-up.
void InstallTIFAFilterForm();
