#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/widgets/forms/secondary_form.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class TEPaymentsBusinessRules;
class TTaxReceiptPayments;
class TEscrowPaymentLoader;
class TQVEscrowAgentFrame;
class TQVEscrowBatchFrame;
class TQVTaxReceiptBatchFrame;
class TQVTaxReceiptConfirmationFrame;
class TQVTaxReceiptPayments;
class TStringList;

// "Post E-Payments": an agent's imported batch reviewed in the pay list with
// its warnings and errors, posted as receipts, and its return file written.
class TQVPostEscrowToolForm : public TQorSecondaryForm {
 public:
  explicit TQVPostEscrowToolForm(QWidget* parent = nullptr);
  ~TQVPostEscrowToolForm() override;

  // Holders of "QV_Pay_Tax_Bill".
  static bool Permits();

  void UpdateButtons();
  // Disables (or enables again) the agent and batch frames, "&Cancel" and
  // the next button.
  void DisableControls(bool disable);
  // Moves by `step` pages within the first and the last.
  void SwitchPage(int step);
  void btnNextClick();
  // The selected batch into the pay list; false when nothing was loaded.
  bool LoadPaymentsToPost(bool firstLoad);
  // Marks the batch posted and posts its receipts in one transaction.
  void PayBills();
  // Shows the agent's batches.
  void LoadEPayments();
  void NewImport();
  // Leaving the agent or period combo: the text must be one of its items.
  void EscrowAgentExit();
  // A payment date other than the list's reloads the batch as of that date
  // (the date of its lines without one of their own).
  void PaymentDateExit();
  void PaymentDateChange(TDateTime date);
  void TaxPeriodExit();
  // Writes the selected batch's return file; the message only on success.
  void ExportReturnFile(const std::string& fileName);
  // The criteria of the batch reports: period, agent, batch, accounting date
  // and regular payments.
  TStringList BatchReportCriteria() const;
  // The posting messages through their report template, viewed or (edit) in
  // the designer.
  void PrintErrors(bool edit);

  QStackedWidget* pcWizard;
  TQVEscrowAgentFrame* frameAgent;
  TQVEscrowBatchFrame* frameBatch;
  QPushButton* btnNext;
  QPushButton* btnCancel;
  // "&Cancel" of the pay list's "P&ayments" and "&Errors" pages: closes the wizard.
  QPushButton* btnCancelPayments;
  QPushButton* btnCancelErrors;
  QLabel* lblAgent;
  QLabel* lblBatchNumber;
  QTabWidget* pcPayList;
  TQVTaxReceiptBatchFrame* framePayList;
  QPushButton* btnSummary;
  // Hidden: the e-payment pay list's template in the report designer.
  QPushButton* btnEditRTM;
  QLabel* lblTaxPeriod;
  QPushButton* btnPrintErrors;
  QPushButton* btnEditErrors;
  QTreeWidget* lvMessages;
  TQVTaxReceiptConfirmationFrame* frameConfirmations;

  std::string ReceiptIDs;

 protected:
  // Opens on the choice of agent: the period is usually the clerk's own.
  void showEvent(QShowEvent* event) override;

 private:
  TQVTaxReceiptPayments& PayList();

  std::unique_ptr<TEPaymentsBusinessRules> FRules;
  std::unique_ptr<TEscrowPaymentLoader> FLoader;
  std::unique_ptr<TQVTaxReceiptPayments> FOwnPayList;
  // The pay list made the program's while the wizard is open.
  TTaxReceiptPayments* FLentPayList = nullptr;
  // The counter's list (its bills, dates and mode), set aside while the
  // wizard is open and given back as it was.
  std::unique_ptr<TTaxReceiptPayments> FSetAsidePayList;
};
