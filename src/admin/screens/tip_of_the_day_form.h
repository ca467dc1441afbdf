#pragma once

#include "ui/widgets/forms/secondary_form.h"

class QCheckBox;
class QLabel;
class QPushButton;

// "Tip of the day": the numbered tips of App [Tips], one at a time, going on
// where the user stopped (User [Tips] LastTip), with the choice to show them
// at start-up (User [Tips] ShowTips). Both are stored when the form closes.
class TQorTipOfTheDayForm : public TQorSecondaryForm {
 public:
  explicit TQorTipOfTheDayForm(QWidget* parent = nullptr);

  void done(int result) override;
  // The number of the tip shown.
  int TipNumber() const { return FTipNumber; }
  void ShowNextTip();

  QLabel* HeadingLabel;
  QLabel* TipTextLabel;
  QCheckBox* TipCheckBox;
  QPushButton* TipNextButton;
  QPushButton* TipCloseButton;

 private:
  int FTipNumber = 0;
};

// The tip of the day, shown modally (Help > Tip of the Day).
void ShowQorTipOfTheDay();
