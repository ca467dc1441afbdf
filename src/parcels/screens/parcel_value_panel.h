#pragma once

#include <QWidget>

class QLineEdit;
class TParcel;

// The six display-only boxes of a parcel's current official values under
// the parcel lists, of equal width side by side.
class TQVParcelValuePanel : public QWidget {
  Q_OBJECT

 public:
  explicit TQVParcelValuePanel(QWidget* parent = nullptr);

  // With an official value row its year, class, school and values (whole
  // dollars); without one the parcel's class and school only.
  void DisplayParcel(TParcel& parcel);
  void Clear();

  QLineEdit* edtTaxYear;
  QLineEdit* edtClass;
  QLineEdit* edtSchool;
  QLineEdit* pnlTaxablevalue;
  QLineEdit* pnlAssessedValue;
  QLineEdit* pnlEqualizedValue;
};
