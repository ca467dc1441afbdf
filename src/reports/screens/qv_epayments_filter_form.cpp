/*
 * A modal dialog collects a tax period, an agent, a batch number and an optional parcel range, and
 * hands them back as NAME=value lines. ShowQVEPaymentReportsFilterForm drives it: the constructor
 * builds and fills the controls, ApplyOptions lays the caller's starting values over the defaults,
 * and WriteOutput reads the controls after OK. EnableControls alone decides whether OK and the
 * parcel boxes can be used; it runs on changes to the three main inputs and at the end of both
 * setup steps.
 */
#include "reports/screens/qv_epayments_filter_form.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/read_only_buttons.h"
#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"
#include "reportframework/screens/parcel_number_edit.h"
#include "framework/screens/combo_routines.h"
#include "ui/widgets/latin1_text.h"
#include "reports/screens/filter_controls.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"

namespace {

// Blanks around the text are trimmed first, so " 12 " counts as 12. "-3" parses but is refused by
// the sign test, while 0 passes.
bool WholeNumber(const std::string& text) {
  int64_t number = 0;
  return TryParseInteger(Trim(text), number) && number >= 0;
}

}  // namespace

TQVEPaymentsReportFilterForm::TQVEPaymentsReportFilterForm(QWidget* parent) : TVNSSecondaryForm(parent) {
  FormCreate();
  setObjectName(QStringLiteral("TQVEPaymentsReportFilterForm"));
  setWindowTitle(QStringLiteral("Report Filter"));
  cbTaxPeriod = new TQORTestCustomComboBox(this);
  cbTaxPeriod->setObjectName(QStringLiteral("cbTaxPeriod"));
  cbEscrowAgent = new TQORTestCustomComboBox(this);
  cbEscrowAgent->setObjectName(QStringLiteral("cbEscrowAgent"));
  edtBatchNumber = new QLineEdit(this);
  edtBatchNumber->setObjectName(QStringLiteral("edtBatchNumber"));
  edtBeginParcelNbr = NewPartialParcelNbrEdit(this, "edtBeginParcelNbr");
  edtEndParcelNbr = NewPartialParcelNbrEdit(this, "edtEndParcelNbr");
  ckbToPrinter = new TTestQorCheckBoxv3(QStringLiteral("Print Directly to Printer"), this);
  ckbToPrinter->setObjectName(QStringLiteral("ckbToPrinter"));
  QHBoxLayout* buttons = filter_controls::OKCancelButtons(*this, btnOK, btnCancel);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Tax Period:"), cbTaxPeriod);
  form->addRow(QStringLiteral("Agent:"), cbEscrowAgent);
  form->addRow(QStringLiteral("Batch Number:"), edtBatchNumber);
  form->addRow(QStringLiteral("Begin Parcel Nbr:"), edtBeginParcelNbr);
  form->addRow(QStringLiteral("End Parcel Nbr:"), edtEndParcelNbr);
  buttons->insertWidget(0, ckbToPrinter);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);

  TStringList periods;
  TStringList codes;
  TStringList names;
  if (Storage() != nullptr) {
    LoadTaxPeriods(nullptr, &periods);
    LoadEscrowAgents(nullptr, &codes, &names);
  }
  // The period is both the text shown and the key.
  for (int i = 0; i < periods.Count(); ++i) cbTaxPeriod->AddItemValuePair(periods[i], periods[i]);
  if (periods.Count() == 0) cbTaxPeriod->AddItemValuePair("<none>", "<none>");
  // Qt makes the first item current when an empty combo is filled, so the choice is cleared here.
  // Without a listed default the user starts with a blank period instead of an arbitrary one.
  cbTaxPeriod->SetText("");
  cbTaxPeriod->setCurrentIndex(-1);
  if (Storage() != nullptr) {
    const int index = cbTaxPeriod->IndexOfText(TQvUserOptions().GetDefaultTaxPeriod());
    if (index >= 0) cbTaxPeriod->setCurrentIndex(index);
  }
  // The name is shown and the code is the key that WriteOutput returns. The two lists run in
  // parallel, and the loop stops at the shorter one.
  for (int i = 0; i < names.Count() && i < codes.Count(); ++i) cbEscrowAgent->AddItemValuePair(names[i], codes[i]);
  cbEscrowAgent->setCurrentIndex(-1);

  // Connected only after the lists are filled, so filling them does not run EnableControls; the
  // explicit call at the end sets the first state.
  connect(cbTaxPeriod, &QComboBox::currentTextChanged, this, [this] { EnableControls(); });
  connect(cbEscrowAgent, &QComboBox::currentTextChanged, this, [this] { EnableControls(); });
  connect(edtBatchNumber, &QLineEdit::textChanged, this, [this] { EnableControls(); });
  connect(cbTaxPeriod, &TQORTestCustomComboBox::OnExit, this, [this] {
    IsComboBoxValid(cbTaxPeriod, "This is not a valid tax period. Please enter a valid record from the drop down.");
  });
  connect(cbEscrowAgent, &TQORTestCustomComboBox::OnExit, this, [this] {
    IsComboBoxValid(cbEscrowAgent,
                    "This is not a valid collection agent. Please enter a valid record from the drop down.");
  });
  // Lets eventFilter see focus arriving in the end box without a subclass of the edit.
  edtEndParcelNbr->installEventFilter(this);
  EnableControls();
}

void TQVEPaymentsReportFilterForm::ApplyOptions(const TEPaymentFilterOptions& options) {
  // A plain substring search: the word anywhere in Options keeps the parcel boxes read-only
  // whatever else is filled in.
  FAllowRange = options.Options.find("NOPARCELRANGE") == std::string::npos;
  ckbToPrinter->setVisible(!options.Refilter);
  const std::string period = Trim(options.KeyList.Values("CBTAXPERIOD"));
  // A blank starting value leaves the constructor's default in place. The period is set by its
  // text, the agent by its code.
  if (!period.empty()) cbTaxPeriod->SetText(period);
  const std::string agent = Trim(options.KeyList.Values("CBESCROWAGENT"));
  if (!agent.empty()) cbEscrowAgent->SetKeyValue(agent);
  const std::string batch = Trim(options.KeyList.Values("EDTBATCHNUMBER"));
  if (!batch.empty()) edtBatchNumber->setText(ToQString(batch));
  EnableControls();
}

void TQVEPaymentsReportFilterForm::FormStartupActionExecute() {
  TVNSSecondaryForm::FormStartupActionExecute();
  // Focus goes to the period only while it is still open; with a default period the agent is the
  // next thing to choose.
  if (Trim(cbTaxPeriod->Text()).empty())
    cbTaxPeriod->setFocus();
  else
    cbEscrowAgent->setFocus();
}

// With a period, an agent and batch "17" OK is enabled; changing the batch to "-1" disables it
// again and locks the parcel boxes. FAllowRange affects only the parcel boxes, never OK.
void TQVEPaymentsReportFilterForm::EnableControls() {
  const bool filled = !Trim(cbTaxPeriod->Text()).empty() && !Trim(cbEscrowAgent->Text()).empty() &&
                      WholeNumber(ToLatin1(edtBatchNumber->text()));
  btnOK->setEnabled(filled);
  const bool editable = filled && FAllowRange;
  for (TQORMaskEdit* edit : {edtBeginParcelNbr, edtEndParcelNbr}) {
    edit->setReadOnly(!editable);
    edit->setBackgroundRole(editable ? QPalette::Base : QPalette::Button);
  }
}

// Entering an empty end box copies the begin parcel into it, so a single parcel need be typed only
// once. The copy is selected so that typing replaces it. The event still goes on to the base
// class, since the edit needs its normal focus handling.
bool TQVEPaymentsReportFilterForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtEndParcelNbr && event->type() == QEvent::FocusIn && !edtEndParcelNbr->isReadOnly() &&
      TypedParcelNbr(*edtEndParcelNbr).empty() && !TypedParcelNbr(*edtBeginParcelNbr).empty()) {
    ShowParcelNbr(*edtEndParcelNbr, TypedParcelNbr(*edtBeginParcelNbr));
    edtEndParcelNbr->selectAll();
  }
  return TVNSSecondaryForm::eventFilter(watched, event);
}

// The period, agent and batch lines use the names ApplyOptions reads, so a choice written here can
// be given back as starting values.
void TQVEPaymentsReportFilterForm::WriteOutput(TStringList& values) const {
  values.Clear();
  values.Add("CBTAXPERIOD=" + Trim(cbTaxPeriod->Text()));
  values.Add("EDTBEGINPARCELNBR=" + Trim(TypedParcelNbr(*edtBeginParcelNbr)));
  values.Add("EDTENDPARCELNBR=" + Trim(TypedParcelNbr(*edtEndParcelNbr)));
  values.Add("CBESCROWAGENT=" + cbEscrowAgent->GetKeyValue());
  values.Add("EDTBATCHNUMBER=" + Trim(ToLatin1(edtBatchNumber->text())));
  values.Add(std::string("CKBTOPRINTER=") + (ckbToPrinter->isChecked() ? "TRUE" : "FALSE"));
}

// Cancel returns before WriteOutput, which leaves options.Values as the caller had it.
bool ShowQVEPaymentReportsFilterForm(TEPaymentFilterOptions& options) {
  TQVEPaymentsReportFilterForm dialog;
  dialog.ApplyOptions(options);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.WriteOutput(options.Values);
  return true;
}
