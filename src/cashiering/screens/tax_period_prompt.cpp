/*
 * Asks for a tax period in a small dialog and returns it as text. PromptForTaxPeriod loads the
 * seasons and years, shows the dialog and takes the period out when it is accepted. The dialog
 * fills two editable boxes, preselects an entry in each and then keeps OK in step with what is
 * typed. TypedYear is the one reading of the year box, so the OK check and the returned period
 * cannot disagree about it.
 */
#include "cashiering/screens/tax_period_prompt.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "cashiering/screens/period_search_controls.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/upper_case_input.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/show_dialog.h"

namespace {

TQORTestCustomComboBox* TaxPeriodPartCombo(QWidget* parent, const char* name, const TStringList& entries,
                                           int maxLength) {
  auto* combo = new TQORTestCustomComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setEditable(true);
  combo->SetAutoDropDown(true);
  combo->lineEdit()->setMaxLength(maxLength);
  MakeUpperCaseInput(combo->lineEdit());
  for (int i = 0; i < entries.Count(); ++i) combo->AddItemValuePair(entries[i], entries[i]);
  // Nothing is selected at first, whatever adding the entries did; the constructor makes the
  // choice.
  combo->setCurrentIndex(-1);
  return combo;
}

// Selects the entry equal to value; none when there is no such entry.
void SelectTaxPeriodPart(TQORTestCustomComboBox* combo, const std::string& value) {
  combo->setCurrentIndex(combo->findText(ToQString(value), Qt::MatchExactly));
}

}  // namespace

TQVTaxPeriodDialogForm::TQVTaxPeriodDialogForm(const TStringList& seasons, const TStringList& yearDigits,
                                               QWidget* parent)
    : TQorCustomDialogForm(parent), FUserOptions(std::make_unique<TQvUserOptions>()) {
  setObjectName(QStringLiteral("QVTaxPeriodDialogForm"));
  setWindowTitle(QStringLiteral("Tax Period Required"));
  SectionLabel->setText(QStringLiteral("Tax Period"));
  lblPrompt = new QLabel(QStringLiteral("You must select a tax period before proceeding."), pnlClient);
  lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
  lblPrompt->setWordWrap(true);
  lblTaxPeriod = new QLabel(QStringLiteral("Tax Period:"), pnlClient);
  lblTaxPeriod->setObjectName(QStringLiteral("lblTaxPeriod"));
  cbSeason = TaxPeriodPartCombo(pnlClient, "cbSeason", seasons, 1);
  // A year typed whole stands for its two digits, as in the quick searches;
  // cut to the box's first two it would pick another year without a word.
  cbYear = TaxPeriodPartCombo(pnlClient, "cbYear", yearDigits, 4);

  auto* layout = new QGridLayout(pnlClient);
  layout->addWidget(lblPrompt, 0, 0, 1, 3);
  layout->addWidget(lblTaxPeriod, 1, 0);
  layout->addWidget(cbSeason, 1, 1);
  layout->addWidget(cbYear, 1, 2);

  // A default of "F24" selects "F" as the season and "24" as the year. A part with no matching
  // entry is left unselected, which keeps OK disabled.
  const std::string defaultPeriod = Trim(FUserOptions->GetDefaultTaxPeriod());
  if (!defaultPeriod.empty()) {
    if (cbSeason->count() > 0) SelectTaxPeriodPart(cbSeason, defaultPeriod.substr(0, 1));
    if (cbYear->count() > 0) SelectTaxPeriodPart(cbYear, defaultPeriod.size() > 1 ? defaultPeriod.substr(1, 2) : "");
  } else {
    if (cbSeason->count() > 0) cbSeason->setCurrentIndex(0);
    if (cbYear->count() > 0) cbYear->setCurrentIndex(0);
  }
  // Connected after the preselection, so the first check is the direct call below. Both signals
  // are needed: one reports a chosen entry, the other typed text.
  for (auto* combo : {cbSeason, cbYear}) {
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { UpdateOkButton(); });
    connect(combo, &QComboBox::editTextChanged, this, [this] { UpdateOkButton(); });
  }
  UpdateOkButton();
}

TQVTaxPeriodDialogForm::~TQVTaxPeriodDialogForm() = default;

void TQVTaxPeriodDialogForm::UpdateOkButton() {
  // An editable box can keep its index while other text is typed over the entry, so the index
  // alone does not prove a selection.
  const auto selected = [](const QComboBox* combo) {
    return combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == combo->currentText();
  };
  OkButton->setEnabled(selected(cbSeason) && !TypedYear().empty());
}

std::string TQVTaxPeriodDialogForm::TypedYear() const {
  std::string digits, message;
  // "2024" is read as "24" and returned if the list has "24"; text that is no year gives an empty
  // result, and the message is dropped.
  if (!ReadTaxPeriodYear(ToLatin1(cbYear->currentText()), digits, message)) return {};
  return cbYear->findText(ToQString(digits), Qt::MatchExactly) >= 0 ? digits : std::string();
}

std::string TQVTaxPeriodDialogForm::TaxPeriod() const {
  return Trim(ToLatin1(cbSeason->currentText())) + TypedYear();
}

std::string PromptForTaxPeriod() {
  TStringList seasons;
  TStringList yearDigits;
  LoadTaxPeriodYears(&seasons, &yearDigits, nullptr);
  std::string period;
  ShowDialog([&]() -> std::unique_ptr<QDialog> {
    auto dialog = std::make_unique<TQVTaxPeriodDialogForm>(seasons, yearDigits);
    // The period is copied while the form still exists; without acceptance it stays empty.
    QObject::connect(dialog.get(), &QDialog::accepted, dialog.get(),
                     [form = dialog.get(), &period] { period = form->TaxPeriod(); });
    return dialog;
  });
  return period;
}
