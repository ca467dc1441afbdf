#pragma once

#include "framework/screens/ui_frame.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class TParcel;

// The parcel's legal descriptions by as-of date: the selected one's text,
// the tax years it serves, the acres on its date and the tax periods whose
// bills use it. Read-only.
class TQVLegalDescriptionViewFrame : public TQORFrame {
 public:
  explicit TQVLegalDescriptionViewFrame(QWidget* parent = nullptr);

  void DisplayData(TParcel* parcel);
  // Shows the description of the line selected in `tlDates`.
  void tlDatesClick();

  QPlainTextEdit* redtLegalDescription;
  QLabel* lblAcresFld;
  QLabel* lblTaxYearFld;
  QListWidget* tlDates;
  QListWidget* tlTaxBillsUsing;
  // Hidden: the lines of `tlDates` with the as-of dates as keys.
  QComboBox* cbAsOfDate;

 private:
  void FillLabels();

  TParcel* FParcel = nullptr;
};
