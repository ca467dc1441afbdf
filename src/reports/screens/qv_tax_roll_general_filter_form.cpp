/*
 * Lets the user pick a tax period and, for that period, all tax units or a selection, and turns
 * the choice into NAME=value lines. The constructor builds the controls, fills the periods,
 * selects the default one and loads its units before connecting signals, so later period changes
 * go through LoadUnitList and EnableControls. ShowQVTaxGeneralFilterForm runs the dialog modally
 * and then reads the widgets through WriteOutput.
 */
#include "reports/screens/qv_tax_roll_general_filter_form.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"
#include "ground/values/text_basics.h"
#include "framework/screens/combo_routines.h"
#include "ui/widgets/latin1_text.h"
#include "reports/rules/criteria/tax_roll_unit_entries.h"
#include "reports/screens/filter_controls.h"
#include "reports/screens/qv_filter_period_lists.h"

TQVTaxRollGeneralFilterForm::TQVTaxRollGeneralFilterForm(QWidget* parent) : TVNSSecondaryForm(parent) {
  FormCreate();
  setObjectName(QStringLiteral("TQVTaxRollGeneralFilterForm"));
  setWindowTitle(QStringLiteral("Report Filter"));
  cbTaxPeriod = new TQORTestCustomComboBox(this);
  cbTaxPeriod->setObjectName(QStringLiteral("cbTaxPeriod"));
  if (cbTaxPeriod->lineEdit()) cbTaxPeriod->lineEdit()->setMaxLength(3);
  grpTaxUnit = new QGroupBox(QStringLiteral("Tax Units"), this);
  grpTaxUnit->setObjectName(QStringLiteral("grpTaxUnit"));
  rbAllTaxUnit = filter_controls::Radio(grpTaxUnit, "All Units", "rbAllTaxUnit");
  rbSelTaxUnit = filter_controls::Radio(grpTaxUnit, "Selected Units", "rbSelTaxUnit");
  lbTaxUnit = new QListWidget(grpTaxUnit);
  lbTaxUnit->setObjectName(QStringLiteral("lbTaxUnit"));
  lbTaxUnit->setSelectionMode(QAbstractItemView::MultiSelection);
  lbTaxUnit->setFont(QFont(QStringLiteral("Liberation Mono")));
  ckbToPrinter = new TTestQorCheckBoxv3(QStringLiteral("Print Directly to Printer"), this);
  ckbToPrinter->setObjectName(QStringLiteral("ckbToPrinter"));
  // Supplies btnOK, which EnableControls uses, so this must run before the first EnableControls
  // call.
  QHBoxLayout* buttons = filter_controls::OKCancelButtons(*this, btnOK, btnCancel);

  auto* units = new QVBoxLayout(grpTaxUnit);
  auto* choice = new QHBoxLayout;
  choice->addWidget(rbAllTaxUnit);
  choice->addWidget(rbSelTaxUnit);
  choice->addStretch(1);
  units->addLayout(choice);
  units->addWidget(lbTaxUnit, 1);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Tax Period:"), cbTaxPeriod);
  // Index 0 puts the check box ahead of the buttons in their row.
  buttons->insertWidget(0, ckbToPrinter);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(grpTaxUnit, 1);
  layout->addLayout(buttons);

  LoadFilterTaxPeriods(cbTaxPeriod, "");
  rbAllTaxUnit->setChecked(true);
  SelectDefaultTaxPeriod(cbTaxPeriod);
  // The default period's units are offered from the start.
  LoadUnitList();

  connect(cbTaxPeriod, &QComboBox::currentTextChanged, this, [this] {
    LoadUnitList();
    EnableControls();
  });
  connect(cbTaxPeriod, &TQORTestCustomComboBox::OnExit, this, [this] {
    IsComboBoxValid(cbTaxPeriod, "This is not a valid tax period. Please enter a valid record from the drop down.");
  });
  // The clicked signal comes from the user and not from setChecked, so setting the default radio
  // button does not pass through here. Either choice starts from an empty selection, which keeps
  // units marked earlier out of the output when "All Units" is chosen.
  for (TTestQorRadioButtonv3* button : {rbAllTaxUnit, rbSelTaxUnit})
    connect(button, &QRadioButton::clicked, this, [this] {
      lbTaxUnit->clearSelection();
      EnableControls();
    });
  EnableControls();
}

void TQVTaxRollGeneralFilterForm::FormStartupActionExecute() {
  TVNSSecondaryForm::FormStartupActionExecute();
  cbTaxPeriod->setFocus();
}

void TQVTaxRollGeneralFilterForm::LoadUnitList() {
  lbTaxUnit->clear();
  for (const std::string& entry : TaxRollUnitEntries(Trim(cbTaxPeriod->Text()))) lbTaxUnit->addItem(ToQString(entry));
}

// Without a period everything but the period box and the printer option is locked, OK included.
// The list also needs "Selected Units": with a period and "All Units" the group is enabled but the
// list is not.
void TQVTaxRollGeneralFilterForm::EnableControls() {
  const bool period = !Trim(cbTaxPeriod->Text()).empty();
  grpTaxUnit->setEnabled(period);
  lbTaxUnit->setEnabled(period && rbSelTaxUnit->isChecked());
  btnOK->setEnabled(period);
}

void TQVTaxRollGeneralFilterForm::WriteOutput(TStringList& criteria) const {
  criteria.Clear();
  const std::string period = Trim(cbTaxPeriod->Text());
  if (!period.empty()) criteria.Add("CBTAXPERIOD=" + period);
  // Selected units become one comma-separated value: codes A and C selected out of A, B and C give
  // FILTER_TAXUNITS=A,C. Entries that yield no code are skipped, so no empty element arises.
  std::string codes;
  for (int i = 0; i < lbTaxUnit->count(); ++i) {
    if (!lbTaxUnit->item(i)->isSelected()) continue;
    const std::string code = TaxRollUnitEntryCode(ToLatin1(lbTaxUnit->item(i)->text()));
    if (!code.empty()) codes += (codes.empty() ? "" : ",") + code;
  }
  // Written even when codes is empty, unlike the period line, which is left out when blank.
  criteria.Add("FILTER_TAXUNITS=" + codes);
  criteria.Add(std::string("CKBTOPRINTER=") + (ckbToPrinter->isChecked() ? "TRUE" : "FALSE"));
}

bool ShowQVTaxGeneralFilterForm(TStringList& criteria, bool refiltering) {
  TQVTaxRollGeneralFilterForm dialog;
  dialog.ckbToPrinter->setVisible(!refiltering);
  const bool ok = dialog.exec() == QDialog::Accepted;
  dialog.WriteOutput(criteria);
  return ok;
}
