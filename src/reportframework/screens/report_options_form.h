#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "framework/screens/child_form.h"
#include "reportframework/rules/report_function_dialogs.h"

class TQorGradient;
class TQORTestCustomComboBox;
class TQORTestCurrencyEditv3;
class TTestQorRadioButtonv3;

// "Report Options": a notation line and one report option, in the layout
// of the report-options function that opens it. It has no Cancel: closing
// it in any way gives the values as they stand.
class TVNSReportOptionsForm : public TVNSSecondaryForm {
 public:
  explicit TVNSReportOptionsForm(QWidget* parent = nullptr);

  // Shows the layout's controls with the values given.
  void SetLayout(TReportOptionsLayout layout, const TReportOptionsValues& values);
  // The notation and the layout's values as they stand.
  TReportOptionsValues Values() const;
  TReportOptionsLayout Layout() const { return FLayout; }

  void done(int result) override;

  QLabel* lblNotation;
  QLineEdit* edtNotation;
  QCheckBox* ckbPrintBarcode;
  TTestQorRadioButtonv3* rbDetail;
  TTestQorRadioButtonv3* rbSummary;
  QPushButton* btnOK;
  // Made for the name-category and sequence-number layouts only.
  QLabel* lblOption = nullptr;
  TQORTestCustomComboBox* cmbCategory = nullptr;
  TQORTestCurrencyEditv3* edtSeqNbr = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The label at the option's line and, beside it, its control.
  void AddOptionControl(const QString& caption, QWidget* control);
  // A category that is none of the entries becomes "Owner Name" with a
  // message; false then.
  bool CategoryValid();

  TQorGradient* FBackground;
  TReportOptionsLayout FLayout = TReportOptionsLayout::Barcode;
};

// The dialog in that layout, modal; the values it closes with.
TReportOptionsValues ShowReportOptionsForm(TReportOptionsLayout layout, const TReportOptionsValues& values);

// The dialog's entry points by layout: each shows it with the notation and
// the values given and writes back the values it closes with.
void ShowReportOptionsForm(std::string& notation, bool& printBarcode);
void ShowReportOptionsWithLegalForm(std::string& notation, bool& printLegal);
void ShowReportOptionsForm(std::string& notation, bool& detail, bool& summary);
void ShowReportByDateOptionsForm(std::string& notation, bool& byDate, bool& byMonth);
void ShowReportOptionsForm(std::string& notation, std::string& categoryKey);
void ShowReportOptionsForm(std::string& notation, int32_t& sequenceNbr);
