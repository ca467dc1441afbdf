#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QWidget>

#include "framework/screens/small_dialogs.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TCustomViewEpaymentagent;
class TEPaymentAgentBusinessRules;
class TQORTestCustomComboBox;
class TQorControlPositions;
class TQorMemo;

// "New Collection Agent" / "Edit Collection Agent".
class TQVNewEscrowAgentForm : public TQorCustomDialogForm {
 public:
  explicit TQVNewEscrowAgentForm(QWidget* parent = nullptr);
  ~TQVNewEscrowAgentForm() override;

  // Fills the controls from an agent row and keeps its code.
  void LoadAgent(const TCustomViewEpaymentagent& agent);
  // The memo's non-empty lines become name lines 1 to 4; a refused save
  // keeps the dialog open with the error shown.
  bool SaveAgent();
  // The first name line saved.
  std::string NameLine1() const;
  // The controls' places as the dialog was made.
  const TQorControlPositions& ControlPositions() const { return *FControlPositions; }

  std::string AgentCode;
  TQorMemo* memName;
  QLineEdit* edtPhone;
  TQORTestCustomComboBox* cbPaymentMethod;
  TQORTestCustomComboBox* cbFileType;
  QRadioButton* rbAgainstBatch;
  QRadioButton* rbAgainstEachBill;

 private:
  std::unique_ptr<TEPaymentAgentBusinessRules> FRules;
  std::unique_ptr<TQorControlPositions> FControlPositions;
};

// The agent's values after OK of the new-agent dialog.
struct TNewEscrowAgent {
  std::string NameLine1, PaymentMethodText, FileTypeText;
  bool RefundPerBill = false;
  int32_t FileType = 0;
  int32_t PaymentMethodID = 0;
};

bool ShowNewEscrowAgentForm(TNewEscrowAgent& agent);
// Edits the agent of the code; true after OK.
bool ShowEditEscrowAgentForm(const std::string& agentCode);

// The tax period and collection agent chosen for posting, with the agent's
// method, file type, refund choice and name lines shown read-only.
class TQVEscrowAgentFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TQVEscrowAgentFrame(QWidget* parent = nullptr);

  void LoadAgents();
  // Shows the chosen agent; clears everything when there is none.
  void cbEscrowAgentSelect();
  void UpdateButtons();
  std::string GetEscrowAgent() const;
  // The tax period box's text: a period code.
  std::string GetTaxperiod() const;

  TQORTestCustomComboBox* cbTaxPeriod;
  TQORTestCustomComboBox* cbEscrowAgent;
  QLineEdit* edtPaymentMethod;
  QLineEdit* edtFileType;
  QRadioButton* rbAgainstBatch;
  QRadioButton* rbAgainstEachBill;
  QPlainTextEdit* memName;
  QPushButton* btnNewAgent;
  QPushButton* btnEditAgent;

  // Leaving the agent box: the frame's own check unless its host puts its own.
  std::function<void()> OnEscrowAgentExit;

  int32_t PaymentMethodID = 0;
  std::string PaymentMethodText;
  int FileFormat = 0;
  bool RefundPerBill = false;

 signals:
  void AgentChosen();
};
