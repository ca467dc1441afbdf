#pragma once

#include <cstdint>
#include <string>

#include "framework/screens/small_dialogs.h"

class QLineEdit;
class QProgressBar;
class QToolButton;
class TEPaymentsBusinessRules;

// "Import EPayments Form": an agent's payment file imported as a new batch
// with the progress shown.
class TQVEPaymentImportToolForm : public TQorCustomDialogForm {
 public:
  TQVEPaymentImportToolForm(TEPaymentsBusinessRules& rules, const std::string& taxPeriod,
                            const std::string& agentCode, int formatCode, QWidget* parent = nullptr);

  // Imports the file as a new batch; false (the error shown) when it failed,
  // which stores nothing.
  bool ImportEPayments(const std::string& fileName, const std::string& taxPeriod, const std::string& agentCode);
  void OnShowProgress(void* sender, int32_t position, int32_t total);
  // OK: the file name without its quotes must name a file; then the import.
  void OkClick();
  void UpdateButtons();

  int32_t ImportedBatch = 0;
  QLineEdit* edtAgent;
  QLineEdit* edtPaymentMethod;
  QLineEdit* edtFileName;
  QToolButton* btnBrowse;
  QLabel* lblRecord;
  QProgressBar* pbProgress;
  QLabel* lblCount;

 private:
  TEPaymentsBusinessRules& FRules;
  std::string FTaxPeriod;
  std::string FAgentCode;
  int FFormatCode;
};

// Shows the import dialog; true after a successful import.
bool ShowImportPaymentsForm(TEPaymentsBusinessRules& rules, const std::string& taxPeriod,
                            const std::string& agentCode, int formatCode, const std::string& paymentMethodText,
                            const std::string& agentText);
