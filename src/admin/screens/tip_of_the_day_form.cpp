/*
 * Shows one tip at a time and remembers between sessions where the user stopped. The constructor
 * reads the last number and shows the tip that follows; each press of Next moves FTipNumber on
 * through ShowNextTip. Closing goes through done, which writes the check box and the number back
 * to the user's options. Either options file may be absent, and each use tests for it first.
 */
#include "admin/screens/tip_of_the_day_form.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/rules/tips.h"
#include "foundation/services/options/option_files.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

const TFormClassRegistration tipFormRegistration("TQorTipOfTheDayForm",
                                                 [] { return std::make_unique<TQorTipOfTheDayForm>(); });

}  // namespace

TQorTipOfTheDayForm::TQorTipOfTheDayForm(QWidget* parent) : TQorSecondaryForm(parent) {
  setObjectName("TQorTipOfTheDayForm");
  setWindowTitle("Tip of the day");
  HeadingLabel = new QLabel("Did you know...", this);
  HeadingLabel->setObjectName("HeadingLabel");
  HeadingLabel->setStyleSheet("background: #1f3f6f; color: white; font-weight: bold; padding: 8px;");
  auto* tipPanel = new QFrame(this);
  tipPanel->setObjectName("TipPanel");
  tipPanel->setStyleSheet("#TipPanel { background: #ffffe1; border: 1px solid #a0a0a0; }");
  TipTextLabel = new QLabel(tipPanel);
  TipTextLabel->setObjectName("TipTextLabel");
  TipTextLabel->setWordWrap(true);
  TipTextLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  TipTextLabel->setMinimumSize(360, 120);
  (new QVBoxLayout(tipPanel))->addWidget(TipTextLabel);
  TipCheckBox = new QCheckBox("&Show at startup", this);
  TipCheckBox->setObjectName("TipCheckBox");
  TipNextButton = new QPushButton("&Next Tip", this);
  TipNextButton->setObjectName("TipNextButton");
  TipCloseButton = new QPushButton("&Close", this);
  TipCloseButton->setObjectName("TipCloseButton");
  TipCloseButton->setDefault(true);
  connect(TipNextButton, &QPushButton::clicked, this, [this] { ShowNextTip(); });
  // QDialog::reject calls done, so this button stores the settings too.
  connect(TipCloseButton, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(TipCheckBox);
  buttons->addStretch(1);
  buttons->addWidget(TipNextButton);
  buttons->addWidget(TipCloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(HeadingLabel);
  layout->addWidget(tipPanel, 1);
  layout->addLayout(buttons);
  setTabOrder(TipCloseButton, TipNextButton);
  setTabOrder(TipNextButton, TipCheckBox);

  TipCheckBox->setChecked(ShowQorTipAtStartup());
  // The number is that of the last tip shown, not the next one: with 4 stored, NextTip is asked to
  // go on from 4.
  FTipNumber = UserOptionsFile ? UserOptionsFile->ReadInteger("Tips", "LastTip", 0) : 0;
  ShowNextTip();
  TipCloseButton->setFocus();
  FormCreate();
}

void TQorTipOfTheDayForm::ShowNextTip() {
  // Without the application's options the label stays empty and FTipNumber is unchanged, so
  // closing writes back the number that was read.
  if (!AppOptionsFile) return;
  const TTip tip = NextTip(*AppOptionsFile, FTipNumber);
  FTipNumber = tip.Number;
  TipTextLabel->setText(ToQString(tip.Text));
}

void TQorTipOfTheDayForm::done(int result) {
  // Every way of closing ends here; stored once, not in a destructor, so a
  // write that fails reaches the error handler like any other.
  if (UserOptionsFile) {
    UserOptionsFile->WriteBool("Tips", "ShowTips", TipCheckBox->isChecked());
    UserOptionsFile->WriteInteger("Tips", "LastTip", FTipNumber);
  }
  // The base closes the dialog, so it comes after the writes: an error raised by one of them
  // leaves before the dialog is closed.
  TQorSecondaryForm::done(result);
}

void ShowQorTipOfTheDay() {
  TQorTipOfTheDayForm form;
  form.exec();
}
