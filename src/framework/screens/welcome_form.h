#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "ui/widgets/forms/secondary_form.h"

// "Welcome to <title>": create a new database or open an existing one, and
// whether the dialog is wanted at start-up.
class TQorWelcome3Form : public TQorSecondaryForm {
 public:
  explicit TQorWelcome3Form(QWidget* parent = nullptr);

  bool CreateNewChosen() const { return CreateNewRadioButton->isChecked(); }

 private:
  QLabel* WelcomeToLabel;
  QLabel* WelcomeAppLabel;
  QRadioButton* CreateNewRadioButton;
  QRadioButton* OpenExistingRadioButton;
  QCheckBox* ShowAtStartupCheckBox;
  QPushButton* FinishButton;
  QPushButton* CancelButton;
};

// User option [Startup] ShowWelcome (true when absent), after moving an
// older [Welcome] ShowAtStartup into it.
bool ShowWelcomeAtStartup();
void AssignShowWelcomeAtStartup(bool show);
