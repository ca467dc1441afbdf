#pragma once

#include <string>

#include "framework/screens/child_form.h"

class QLabel;
class QPushButton;
class TQorGradient;
class TTestQorRadioButtonv3;

// The question before a report that can print its detail lines, its totals
// or both; in its two-choice shape: detail, or detail and totals.
class TVNSDetailTotalsBothForm : public TVNSSecondaryForm {
 public:
  explicit TVNSDetailTotalsBothForm(QWidget* parent = nullptr);

  // Three choices with the flag, else two.
  void SetShowTotalsSwitch(bool value);
  void SetBoth(bool value);
  void SetLabel1Instr(const std::string& text);
  // The width fits the longer instruction; OK and the choices stay centred.
  void AdjustFormWidth();
  bool GetDetails() const;
  bool GetTotals() const;
  bool GetBoth() const;

  QLabel* lblInstr1;
  QLabel* lblInstr2;
  QPushButton* btnOK;
  TQorGradient* pnlButtons;
  TTestQorRadioButtonv3* rbDetail;
  TTestQorRadioButtonv3* rbTotals;
  TTestQorRadioButtonv3* rbBoth;
};
