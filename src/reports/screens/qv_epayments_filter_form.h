#pragma once

#include <string>

#include "framework/screens/child_form.h"
#include "reportframework/rules/report_filter_options.h"

class QLineEdit;
class QPushButton;
class TQORMaskEdit;
class TQORTestCustomComboBox;
class TTestQorCheckBoxv3;

// "Report Filter" of the e-payment batch reports: one agent's batch of a tax
// period, optionally a parcel range.
class TQVEPaymentsReportFilterForm : public TVNSSecondaryForm {
 public:
  explicit TQVEPaymentsReportFilterForm(QWidget* parent = nullptr);

  // The starting values, the printer box and the option words.
  void ApplyOptions(const TEPaymentFilterOptions& options);
  // The dialog's lines into values (cleared first).
  void WriteOutput(TStringList& values) const;
  // OK and the parcel boxes follow period, agent and batch number.
  void EnableControls();

  TQORTestCustomComboBox* cbTaxPeriod;
  TQORTestCustomComboBox* cbEscrowAgent;
  QLineEdit* edtBatchNumber;
  TQORMaskEdit* edtBeginParcelNbr;
  TQORMaskEdit* edtEndParcelNbr;
  TTestQorCheckBoxv3* ckbToPrinter;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 protected:
  void FormStartupActionExecute() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool FAllowRange = true;
};

// The dispatch's ShowEPaymentReportsFilterForm: shows the dialog; on OK writes its lines into options.Values and answers true.
bool ShowQVEPaymentReportsFilterForm(TEPaymentFilterOptions& options);
