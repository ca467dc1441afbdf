/*
 * Runs the window that makes a tax period from a year, a season and, if wanted, an earlier year to
 * clone. Choosing a season refills the list of clone years, and each change of an entry recomputes
 * the button's caption and whether it can be pressed. Leaving an entry checks it, and pressing the
 * button repeats both checks before the business rules are asked whether the period may be made
 * and then make it. FLastTaxYear holds the last accepted year, which is put back when a new one is
 * refused.
 */
#include "taxperiods/screens/create_clone_tax_period_tool_form.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/permits.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/number_texts.h"
#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "ground/values/text_basics.h"
#include "taxperiods/rules/tax_period_unit_business_rules.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/edit_mode_setter.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

// A global whose constructor does the work at program start: it hands over the class name, a
// factory that makes the form without a parent, and the permission check. Nothing else here refers
// to it, yet without it the form would not be registered.
const TFormClassRegistration gCreateCloneTaxPeriodToolFormClass(
    TJXCreateCloneTaxPeriodToolForm::ClassName, [] { return std::make_unique<TJXCreateCloneTaxPeriodToolForm>(); },
    &TJXCreateCloneTaxPeriodToolForm::Permits);

QRadioButton* SeasonButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QRadioButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// An error of a focus change goes to the program's handler, as one of a click would.
template <class TAction>
void ReportingErrors(TAction action) {
  // Qt does not support exceptions that leave a slot, so an exit check that throws has to be
  // caught before control returns to the event loop.
  try {
    action();
  } catch (const std::exception& error) {
    HandleApplicationException(error);
  }
}

}  // namespace

TJXCreateCloneTaxPeriodToolForm::TJXCreateCloneTaxPeriodToolForm(QWidget* parent)
    : TQorToolWindowForm(parent),
      FSetter(std::make_unique<TQorSetControlEditMode>()),
      FRules(TTaxPeriodUnitBusinessRules::CreateEmpty()) {
  setObjectName(QStringLiteral("JXCreateCloneTaxPeriodToolForm"));
  setWindowTitle(QStringLiteral("Create/Clone a Tax Period"));

  pnlTaxPeriod = new QGroupBox(QStringLiteral("Tax Period Information"), pnlClient);
  pnlTaxPeriod->setObjectName(QStringLiteral("pnlTaxPeriod"));
  edtTaxYear = NewCountEdit(pnlTaxPeriod, "edtTaxYear");
  edtTaxYear->SetBlankIfZero(true);
  edtTaxYear->SetHasMinValue(true);
  connect(edtTaxYear, &TQorComboEdit::OnExit, this, [this] { ReportingErrors([this] { edtTaxYearExit(); }); });
  // The four buttons share one parent, and Qt makes radio buttons of the same parent exclude one
  // another. A season button placed in another parent could be checked together with one of these.
  rbWinter = SeasonButton(pnlTaxPeriod, "rbWinter", "Winter");
  rbSummer = SeasonButton(pnlTaxPeriod, "rbSummer", "Summer");
  rbVillage = SeasonButton(pnlTaxPeriod, "rbVillage", "Village");
  rbDenials = SeasonButton(pnlTaxPeriod, "rbDenials", "Denials");
  cbCloneYear = new TQORTestCustomComboBox(pnlTaxPeriod);
  cbCloneYear->setObjectName(QStringLiteral("cbCloneYear"));
  // Has to come before the next line: a combo box that is not editable has no line edit, and
  // lineEdit() would return null.
  cbCloneYear->setEditable(true);
  cbCloneYear->lineEdit()->setMaxLength(4);
  auto* yearLabel = new QLabel(QStringLiteral("Tax Year:"), pnlTaxPeriod);
  yearLabel->setBuddy(edtTaxYear);
  auto* cloneLabel = new QLabel(QStringLiteral("Clone Year"), pnlTaxPeriod);
  cloneLabel->setBuddy(cbCloneYear);

  auto* seasons = new QHBoxLayout;
  for (QRadioButton* season : {rbWinter, rbSummer, rbVillage, rbDenials}) seasons->addWidget(season);
  auto* grid = new QGridLayout(pnlTaxPeriod);
  grid->addWidget(yearLabel, 0, 0);
  grid->addWidget(edtTaxYear, 0, 1);
  grid->addLayout(seasons, 1, 0, 1, 3);
  grid->addWidget(cloneLabel, 2, 0);
  grid->addWidget(cbCloneYear, 2, 1);
  grid->setColumnStretch(2, 1);

  btnClone = new QPushButton(QStringLiteral("C&reate"), pnlClient);
  btnClone->setObjectName(QStringLiteral("btnClone"));
  btnCancel = new QPushButton(QStringLiteral("&Cancel"), pnlClient);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnClone);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(pnlClient);
  layout->addWidget(pnlTaxPeriod);
  layout->addLayout(buttons);

  for (QRadioButton* season : {rbWinter, rbSummer, rbVillage, rbDenials})
    connect(season, &QRadioButton::clicked, this, [this] { SeasonOnClick(); });
  connect(edtTaxYear, &QLineEdit::textChanged, this, [this] { FormUpdateUIActionExecute(); });
  connect(cbCloneYear, &QComboBox::editTextChanged, this, [this] { FormUpdateUIActionExecute(); });
  connect(cbCloneYear, &TQORTestCustomComboBox::OnExit, this, [this] { ReportingErrors([this] { cbCloneYearExit(); }); });
  connect(btnClone, &QPushButton::clicked, this, [this] {
    // The window closes only on true; after a refusal or a failure it stays open with its entries.
    if (btnCloneClick()) accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  cbCloneYear->Clear();
  cbCloneYear->setEnabled(false);
  int year = 0, month = 0, day = 0;
  DecodeDate(Storage()->CurrentDate(), year, month, day);
  // Set before the text so that the starting year counts as already accepted: edtTaxYearExit lets
  // a text equal to FLastTaxYear through. On a day in 2024 both hold "2024".
  FLastTaxYear = std::to_string(year);
  edtTaxYear->setText(ToQString(FLastTaxYear));
  // The year is filled in but no season is chosen yet, so this leaves the button disabled and
  // reading "Create".
  FormUpdateUIActionExecute();
  btnCancel->setFocus();
}

// Defaulted here and not in the header, because the unique_ptr members need the complete types of
// the setter and the rules to delete them, and the header only declares those names.
TJXCreateCloneTaxPeriodToolForm::~TJXCreateCloneTaxPeriodToolForm() = default;

bool TJXCreateCloneTaxPeriodToolForm::Permits() {
  return Permits_CreateTaxPeriods();
}

std::string TJXCreateCloneTaxPeriodToolForm::GetSeasonIs() const {
  if (rbWinter->isChecked()) return "W";
  if (rbSummer->isChecked()) return "S";
  if (rbVillage->isChecked()) return "V";
  if (rbDenials->isChecked()) return "D";
  return "";
}

// Rebuilds the clone list for the chosen season, so a clone year picked under another season is
// dropped and has to be chosen again.
void TJXCreateCloneTaxPeriodToolForm::SeasonOnClick() {
  cbCloneYear->Clear();
  TStringList yearDigits, taxYears;
  LoadTaxPeriodYears(nullptr, &yearDigits, &taxYears, GetSeasonIs());
  // The two lists run in parallel: the entry of taxYears is what the user sees, the one of
  // yearDigits at the same index is its value. The loop stops at the shorter list.
  for (int i = 0; i < taxYears.Count() && i < yearDigits.Count(); ++i)
    cbCloneYear->AddItemValuePair(taxYears[i], yearDigits[i]);
  // Qt makes the first item added to an empty combo box the current one. Without this and the next
  // line a year nobody picked would stand in the box and turn Create into Clone.
  cbCloneYear->setCurrentIndex(-1);
  cbCloneYear->setEditText(QString());
  cbCloneYear->setEnabled(cbCloneYear->count() > 0);
  FSeason = GetSeasonIs();
  FormUpdateUIActionExecute();
}

void TJXCreateCloneTaxPeriodToolForm::edtTaxYearExit() {
  const std::string text = ToLatin1(edtTaxYear->text());
  int64_t year = 0;
  // Text that is no number, an empty entry included, counts as year 0 and so fails the lower limit
  // below.
  if (!TryParseInteger(text, year)) year = 0;
  // With "2024" accepted, typing "999" puts "2024" back and throws. The old text is restored
  // before the throw, so the entry holds an accepted year by the time the message appears.
  if (text != FLastTaxYear && year < 1000) {
    edtTaxYear->setText(ToQString(FLastTaxYear));
    edtTaxYear->setFocus();
    throw std::runtime_error("Tax year must be greater than or equal to 1000.");
  }
  // The period's code keeps the year's last two digits.
  if (const std::string refusal = text == FLastTaxYear ? "" : TaxPeriodYearRefusal(static_cast<int>(year));
      !refusal.empty()) {
    edtTaxYear->setText(ToQString(FLastTaxYear));
    edtTaxYear->setFocus();
    throw std::runtime_error(refusal);
  }
  // Reached only when both checks passed, so a refused year never becomes the one to fall back on.
  FLastTaxYear = text;
}

void TJXCreateCloneTaxPeriodToolForm::cbCloneYearExit() {
  IsComboBoxValid(cbCloneYear, "");
}

void TJXCreateCloneTaxPeriodToolForm::FormUpdateUIActionExecute() {
  btnClone->setText(QStringLiteral("C&reate"));
  // Needs a year text and a season; the clone year is optional and changes the caption alone.
  // Whether the year is acceptable is left to edtTaxYearExit.
  btnClone->setEnabled(!Trim(ToLatin1(edtTaxYear->text())).empty() && !GetSeasonIs().empty());
  if (!Trim(ToLatin1(cbCloneYear->currentText())).empty()) btnClone->setText(QStringLiteral("C&lone"));
  // The window colour when the list can be used, the button face when not.
  const QPalette standard = QApplication::palette();
  // The colours are read from the application's palette because the box's own Base may already
  // have been replaced by an earlier call.
  QPalette palette = cbCloneYear->palette();
  palette.setColor(QPalette::Base, standard.color(cbCloneYear->isEnabled() ? QPalette::Base : QPalette::Button));
  cbCloneYear->setPalette(palette);
}

void TJXCreateCloneTaxPeriodToolForm::DisableControls(bool disable) {
  FSetter->SetControls(pnlTaxPeriod, !disable);
  FSetter->SetButtonControls(pnlClient, !disable);
  // The setter has just switched the buttons as a group, so the state of the Create button is
  // worked out again from the entries.
  if (!disable) FormUpdateUIActionExecute();
}

void TJXCreateCloneTaxPeriodToolForm::OnAskQuestion(const std::string& question, int& answer,
                                                    TMsgDlgButtons buttons) {
  answer = MsgDlg(question, mtError, buttons, 0);
}

bool TJXCreateCloneTaxPeriodToolForm::btnCloneClick() {
  // The button's Alt key leaves neither entry: their checks run here, so a
  // typed clone year not in the list never becomes a period from defaults.
  try {
    edtTaxYearExit();
    cbCloneYearExit();
  } catch (const std::exception& error) {
    HandleApplicationException(error);
    return false;
  }
  bool created = false;
  {
    THourglassScope hourglass;
    DisableControls(true);
    // The rules put their questions through this callback and read the reply from the answer
    // reference. The lambda holds this, which is sound because the form owns the rules.
    FRules->OnForwardedQuestion = [this](void*, const std::string& question, int& answer, TMsgDlgButtons buttons) {
      OnAskQuestion(question, answer, buttons);
    };
    const std::string taxYear = Trim(ToLatin1(edtTaxYear->text()));
    const std::string season = GetSeasonIs();
    // A blank box is passed on as an empty string, which asks for a period made from defaults
    // instead of a clone.
    const std::string cloneFromYear = Trim(ToLatin1(cbCloneYear->currentText())).empty()
                                          ? std::string()
                                          : KeyValueForComboBox(cbCloneYear);
    // Errors are caught inside the block so that the controls are given back below after a failure
    // as well as after a success.
    try {
      if (FRules->CanCloneTaxPeriod(taxYear, season, cloneFromYear, 0, 0)) {
        FRules->CloneTaxPeriodUnit(taxYear, season, 0, 0, 0, cloneFromYear);
        ReloadNeeded = true;
        created = true;
      }
    } catch (const std::exception& error) {
      // Nothing of the period was kept: the entries stay for another try.
      if (!HandledAsConnectionLoss(error)) MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
    }
    DisableControls(false);
  }
  if (!created && rbWinter->isEnabled()) rbWinter->setFocus();
  return created;
}
