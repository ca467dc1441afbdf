/*
 * Builds the welcome dialog and keeps the option that decides whether it appears at start-up. The
 * constructor sets the check box from ShowWelcomeAtStartup, and a click on it goes straight to
 * AssignShowWelcomeAtStartup, so the choice is stored whichever button then closes the dialog.
 * Both option functions use the shared UserOptionsFile and do without it when it is null: reading
 * gives true, writing does nothing.
 */
#include "framework/screens/welcome_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "foundation/services/options/option_files.h"
#include "framework/screens/small_dialogs.h"
#include "ui/widgets/forms/form_classes.h"

namespace {

const TFormClassRegistration welcomeFormRegistration("TQorWelcome3Form",
                                                     [] { return std::make_unique<TQorWelcome3Form>(); });

constexpr const char* WelcomeStartupSection = "Startup";
constexpr const char* ShowWelcomeKey = "ShowWelcome";
constexpr const char* OldWelcomeSection = "Welcome";
constexpr const char* OldShowAtStartupKey = "ShowAtStartup";

// The title without the maker's name, for the choices' captions.
QString WelcomeProductName(const QString& title) {
  // Works on a copy because remove() changes the string it is called on.
  QString name = title;
  return name.remove("Mavrel").trimmed();
}

}  // namespace

TQorWelcome3Form::TQorWelcome3Form(QWidget* parent) : TQorSecondaryForm(parent) {
  setObjectName("TQorWelcome3Form");
  FormCreate();
  const QString title = QApplication::applicationDisplayName();
  const QString product = WelcomeProductName(title);
  setWindowTitle("Welcome to " + title);
  WelcomeToLabel = new QLabel("Welcome To", this);
  WelcomeToLabel->setObjectName("WelcomeToLabel");
  WelcomeAppLabel = new QLabel(title, this);
  WelcomeAppLabel->setObjectName("WelcomeAppLabel");
  QFont big = WelcomeAppLabel->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  WelcomeAppLabel->setFont(big);
  CreateNewRadioButton = new QRadioButton(QString("Create a new %1 Database").arg(product), this);
  CreateNewRadioButton->setObjectName("CreateNewRadioButton");
  OpenExistingRadioButton = new QRadioButton(QString("Open an existing %1 Database").arg(product), this);
  OpenExistingRadioButton->setObjectName("OpenExistingRadioButton");
  // The two radio buttons share this form as parent and so exclude each other; CreateNewChosen()
  // is false until the user picks the other one.
  OpenExistingRadioButton->setChecked(true);
  ShowAtStartupCheckBox = new QCheckBox("Show At Startup", this);
  ShowAtStartupCheckBox->setObjectName("ShowAtStartupCheckBox");
  ShowAtStartupCheckBox->setChecked(ShowWelcomeAtStartup());
  QHBoxLayout* footer = NewOKCancelRow(*this, FinishButton, CancelButton, "FinishButton", "CancelButton");
  footer->insertWidget(0, ShowAtStartupCheckBox);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(WelcomeToLabel);
  layout->addWidget(WelcomeAppLabel);
  layout->addSpacing(12);
  layout->addWidget(CreateNewRadioButton);
  layout->addWidget(OpenExistingRadioButton);
  // The stretch takes the spare height, which keeps the footer at the bottom edge when the dialog
  // grows.
  layout->addStretch(1);
  layout->addLayout(footer);
  ControlColors()->SetScreenColor(this);
  resize(380, 220);

  // Uses clicked, which setChecked() does not emit, so only the user's own click is written to the
  // options.
  connect(ShowAtStartupCheckBox, &QCheckBox::clicked, this, [](bool checked) { AssignShowWelcomeAtStartup(checked); });
}

bool ShowWelcomeAtStartup() {
  if (!UserOptionsFile) return true;
  bool fallback = true;
  // -1 stands for a missing key; an old 0 gives false and any larger number true.
  const int old = UserOptionsFile->ReadInteger(OldWelcomeSection, OldShowAtStartupKey, -1);
  if (old >= 0) {
    fallback = old != 0;
    // The new key is written before the old one is deleted, and it replaces a value already stored
    // there. The read at the end then finds it, and the next call finds no old key to move.
    UserOptionsFile->WriteBool(WelcomeStartupSection, ShowWelcomeKey, fallback);
    UserOptionsFile->DeleteKey(OldWelcomeSection, OldShowAtStartupKey);
    TStringList rest;
    UserOptionsFile->ReadSection(OldWelcomeSection, rest);
    // Other keys left in the old section keep it alive; only an empty one is erased.
    if (rest.IsEmpty()) UserOptionsFile->EraseSection(OldWelcomeSection);
  }
  return UserOptionsFile->ReadBool(WelcomeStartupSection, ShowWelcomeKey, fallback);
}

void AssignShowWelcomeAtStartup(bool show) {
  if (UserOptionsFile) UserOptionsFile->WriteBool(WelcomeStartupSection, ShowWelcomeKey, show);
}
