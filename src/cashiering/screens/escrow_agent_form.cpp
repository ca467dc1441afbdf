/*
 * Maintains collection agents: a dialog adds or edits one, and a frame lets the clerk choose a tax
 * period and an agent and shows the agent's details. The dialog passes its entries to the agent
 * rules, which validate and save them, and OK closes it once that succeeds. The frame then reloads
 * its list, selects the agent by name and reads the row again by code, so what it shows comes from
 * storage and not from the dialog. Its payment fields are filled before AgentChosen is emitted, so
 * a listener can read them at once.
 */
#include "cashiering/screens/escrow_agent_form.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>

#include "data/models/rows/paymentmethods.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/control_positions.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/qor_memo.h"
#include "ground/values/qor_strings_flags.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/agents/epayment_agent_rules.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/payments/payment_method.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"
#include "ui/controls/edit_mode_setter.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/controls/upper_case_input.h"
#include "ui/widgets/latin1_text.h"

namespace {

// The agent row with its method and file-type texts; null when none.
std::unique_ptr<TViewEpaymentAgent> ReadEscrowAgent(const std::string& code) {
  // A blank code means no agent and doesn't reach storage. A row that is found is copied into an
  // object the caller owns.
  if (Trim(code).empty()) return nullptr;
  const TCustomViewEpaymentagent* read = Storage()->TViewEpaymentagents_ByPK(code);
  if (!read) return nullptr;
  auto agent = std::make_unique<TViewEpaymentAgent>();
  agent->Assign(*read);
  return agent;
}

// Without an exact match findText gives -1, which leaves the combo with nothing selected.
void SelectAgentComboText(TQORTestCustomComboBox* combo, const std::string& text) {
  combo->setCurrentIndex(combo->findText(ToQString(text), Qt::MatchExactly));
}

}  // namespace

TQVNewEscrowAgentForm::TQVNewEscrowAgentForm(QWidget* parent)
    : TQorCustomDialogForm(parent), FRules(std::make_unique<TEPaymentAgentBusinessRules>()) {
  setObjectName(QStringLiteral("QVNewEscrowAgentForm"));
  setWindowTitle(QStringLiteral("New Collection Agent"));
  SectionLabel->setText(QStringLiteral("Collection Agent"));
  memName = new TQorMemo(pnlClient);
  memName->setObjectName(QStringLiteral("memName"));
  memName->MaxLineLength = 30;
  memName->MaxNbrofLines = 4;
  memName->setFixedHeight(memName->fontMetrics().lineSpacing() * 5 + 8);
  // Escape in the memo goes on to the dialog, which cancels (asking first
  // when the clerk changed something).
  memName->OnLastLineEnter = [this] { OkButton->click(); };
  edtPhone = new QLineEdit(pnlClient);
  edtPhone->setObjectName(QStringLiteral("edtPhone"));
  // Each 9 takes a digit, and the space after the semicolon marks an unfilled place. With a mask,
  // text() keeps the brackets and the dash, so SaveAgent passes the number on with its
  // punctuation.
  edtPhone->setInputMask(QStringLiteral("(999)999-9999; "));
  cbPaymentMethod = new TQORTestCustomComboBox(pnlClient);
  cbPaymentMethod->setObjectName(QStringLiteral("cbPaymentMethod"));
  // Every method in code order but id 4, which agents never use.
  TPaymentmethods* methods = Storage()->TPaymentmethods_ByCreateFirstPage(2147483647, "", "PaymentMethodCode");
  for (int i = 0; methods && i < methods->Count(); ++i) {
    TTblPaymentMethod method;
    method.Assign(*methods->GetItem(i));
    if (method.GetPaymentmethodid() == 4) continue;
    cbPaymentMethod->AddItemValuePair(method.GetPaymentMethodCodeAndDesc(),
                                      std::to_string(method.GetPaymentmethodid()));
  }
  // Qt selects the first item added to an empty combo; -1 undoes that, so no method is saved that
  // the clerk didn't pick.
  cbPaymentMethod->setCurrentIndex(-1);
  cbFileType = new TQORTestCustomComboBox(pnlClient);
  cbFileType->setObjectName(QStringLiteral("cbFileType"));
  // The keys are what is saved, but LoadAgent finds the item by its caption. A caption must equal
  // the file-type text of the agent row, or editing that agent starts with no type selected.
  cbFileType->AddItemValuePair("Mortgage Escrow", "1");
  cbFileType->AddItemValuePair("Lock Box - 3 column", "2");
  cbFileType->AddItemValuePair("CSV 3 Column", "3");
  cbFileType->setCurrentIndex(-1);
  rbAgainstBatch = new QRadioButton(QStringLiteral("Against batch payment"), pnlClient);
  rbAgainstEachBill = new QRadioButton(QStringLiteral("Against each bill"), pnlClient);
  rbAgainstBatch->setChecked(true);

  auto* refund = new QHBoxLayout;
  refund->addWidget(rbAgainstBatch);
  refund->addWidget(rbAgainstEachBill);
  auto* layout = new QFormLayout(pnlClient);
  layout->addRow(QStringLiteral("Name/Address"), memName);
  layout->addRow(QStringLiteral("Phone Number:"), edtPhone);
  layout->addRow(QStringLiteral("Payment Method:"), cbPaymentMethod);
  layout->addRow(QStringLiteral("File Type:"), cbFileType);
  layout->addRow(QStringLiteral("Refund method:"), refund);

  // Leaving a combo with a text that is none of its items clears it.
  for (TQORTestCustomComboBox* combo : {cbPaymentMethod, cbFileType})
    connect(combo, &TQORTestCustomComboBox::OnExit, this,
            [combo] { IsComboBoxValid(combo, InvalidComboRecordMessage); });
  FControlPositions = std::make_unique<TQorControlPositions>();
  FControlPositions->Execute(this);

  // What the base connected from OK to this dialog is removed, so OK closes it only after
  // SaveAgent returns true; a refused save leaves the entries on screen.
  disconnect(OkButton, nullptr, this, nullptr);
  connect(OkButton, &QPushButton::clicked, this, [this] {
    if (SaveAgent()) accept();
  });
  memName->setFocus();
}

TQVNewEscrowAgentForm::~TQVNewEscrowAgentForm() = default;

// Keeps the code for SaveAgent, which hands it to the rules; for a new agent it stays empty. The
// combos are selected by text, not by id.
void TQVNewEscrowAgentForm::LoadAgent(const TCustomViewEpaymentagent& row) {
  setWindowTitle(QStringLiteral("Edit Collection Agent"));
  TViewEpaymentAgent agent;
  agent.Assign(row);
  AgentCode = agent.GetAgentcode();
  // Blank name lines are left out, which closes gaps: Bank, blank, Dept, blank shows as two memo
  // lines and is saved as Bank, Dept and two empty lines.
  QStringList lines;
  for (const std::string& line : {std::string(agent.GetNameLine1()), std::string(agent.GetNameline2()), std::string(agent.GetNameline3()),
                                  std::string(agent.GetNameLine4())})
    if (!Trim(line).empty()) lines << ToQString(line);
  memName->setPlainText(lines.join(QLatin1Char('\n')));
  edtPhone->setText(ToQString(agent.GetPhonenumber()));
  SelectAgentComboText(cbPaymentMethod, agent.GetPaymentmethoddesc());
  SelectAgentComboText(cbFileType, agent.GetFileTypeDesc());
  // The two buttons share a parent and so exclude each other: checking one unchecks the other. The
  // second call sets the batch choice when the row doesn't ask for a refund per bill.
  rbAgainstEachBill->setChecked(StrYNToBoolean(agent.GetRefundperbill()));
  rbAgainstBatch->setChecked(!rbAgainstEachBill->isChecked());
}

bool TQVNewEscrowAgentForm::SaveAgent() {
  std::vector<std::string> lines;
  for (QTextBlock block = memName->document()->begin(); block.isValid(); block = block.next())
    if (!block.text().isEmpty()) lines.push_back(ToLatin1(block.text()));
  // Pads to four so that the indexes below are valid: two lines typed give two empty strings after
  // them. Lines past the fourth are not passed on, which fits the memo's limit of four.
  lines.resize(std::max<size_t>(lines.size(), 4));
  // A combo without a choice gives 0, and the rules decide whether to accept it.
  const auto key = [](TQORTestCustomComboBox* combo) {
    const std::string value = KeyValueForComboBox(combo);
    return value.empty() ? 0 : std::stoi(value);
  };
  // When the connection-loss handler has dealt with the error, no second message follows.
  // Otherwise the focus moves to the memo before the message, so the clerk is back there when it
  // closes.
  try {
    FRules->ValidateAndSave(AgentCode, lines[0], lines[1], lines[2], lines[3], ToLatin1(edtPhone->text()),
                            key(cbPaymentMethod), key(cbFileType), rbAgainstEachBill->isChecked(), true);
  } catch (const std::exception& error) {
    if (HandledAsConnectionLoss(error)) return false;
    memName->setFocus();
    MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
    return false;
  }
  return true;
}

std::string TQVNewEscrowAgentForm::NameLine1() const {
  for (QTextBlock block = memName->document()->begin(); block.isValid(); block = block.next())
    if (!block.text().isEmpty()) return ToLatin1(block.text());
  return {};
}

// The result is reset first, so a cancelled dialog leaves defaults and not an earlier agent's
// values. After OK the values are read from the controls while the form still exists.
bool ShowNewEscrowAgentForm(TNewEscrowAgent& agent) {
  agent = TNewEscrowAgent{};
  TQVNewEscrowAgentForm form;
  if (form.exec() != QDialog::Accepted) return false;
  agent.NameLine1 = form.NameLine1();
  const std::string fileType = KeyValueForComboBox(form.cbFileType);
  const std::string method = KeyValueForComboBox(form.cbPaymentMethod);
  agent.FileType = fileType.empty() ? 0 : std::stoi(fileType);
  agent.PaymentMethodID = method.empty() ? 0 : std::stoi(method);
  agent.PaymentMethodText = ToLatin1(form.cbPaymentMethod->currentText());
  agent.FileTypeText = ToLatin1(form.cbFileType->currentText());
  agent.RefundPerBill = form.rbAgainstEachBill->isChecked();
  return true;
}

// An unknown code gives false without opening the dialog, the same result as Cancel.
bool ShowEditEscrowAgentForm(const std::string& agentCode) {
  const TCustomViewEpaymentagent* row = Storage()->TViewEpaymentagents_ByPK(agentCode);
  if (!row) return false;
  TQVNewEscrowAgentForm form;
  form.LoadAgent(*row);
  return form.exec() == QDialog::Accepted;
}

TQVEscrowAgentFrame::TQVEscrowAgentFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("QVEscrowAgentFrame"));
  cbTaxPeriod = new TQORTestCustomComboBox(this);
  cbTaxPeriod->setObjectName(QStringLiteral("cbTaxPeriod"));
  cbEscrowAgent = new TQORTestCustomComboBox(this);
  cbEscrowAgent->setObjectName(QStringLiteral("cbEscrowAgent"));
  edtPaymentMethod = new QLineEdit(this);
  edtFileType = new QLineEdit(this);
  // Shown only, in the edit-mode setter's read-only colour.
  const TQorSetControlEditMode editMode;
  for (QLineEdit* edit : {edtPaymentMethod, edtFileType}) {
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, editMode.ReadOnlyColor);
    edit->setPalette(palette);
  }
  rbAgainstBatch = new QRadioButton(QStringLiteral("Against batch payment"), this);
  rbAgainstEachBill = new QRadioButton(QStringLiteral("Against each bill"), this);
  // The pair shows the agent's refund choice. Ignoring the mouse and the focus keeps the clerk
  // from changing it without the greyed look of disabled buttons.
  for (QRadioButton* button : {rbAgainstBatch, rbAgainstEachBill}) {
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->setFocusPolicy(Qt::NoFocus);
  }
  memName = new QPlainTextEdit(this);
  memName->setReadOnly(true);
  memName->setFocusPolicy(Qt::NoFocus);
  memName->setFixedHeight(memName->fontMetrics().lineSpacing() * 5 + 8);
  btnNewAgent = new QPushButton(QStringLiteral("New &Agent"), this);
  btnEditAgent = new QPushButton(QStringLiteral("E&dit Agent"), this);

  auto* refund = new QHBoxLayout;
  refund->addWidget(rbAgainstBatch);
  refund->addWidget(rbAgainstEachBill);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnNewAgent);
  buttons->addWidget(btnEditAgent);
  auto* layout = new QFormLayout(this);
  layout->addRow(QStringLiteral("Tax Period:"), cbTaxPeriod);
  layout->addRow(QStringLiteral("Agent:"), cbEscrowAgent);
  layout->addRow(QStringLiteral("Payment Method:"), edtPaymentMethod);
  layout->addRow(QStringLiteral("File Type:"), edtFileType);
  layout->addRow(QStringLiteral("Refund method:"), refund);
  layout->addRow(QString(), memName);
  layout->addRow(QString(), buttons);

  // The list shows each period with its description; the box holds only
  // the three characters of its code, typed in capitals.
  cbTaxPeriod->lineEdit()->setMaxLength(3);
  MakeUpperCaseInput(cbTaxPeriod->lineEdit());
  // Texts and codes come as parallel lists, paired by index. If the user's default period leaves
  // nothing selected, the first period is taken.
  TStringList display, codes;
  LoadTaxPeriods(&display, &codes);
  for (int i = 0; i < display.Count(); ++i) cbTaxPeriod->AddItemValuePair(display[i], codes[i]);
  TQvUserOptions options;
  cbTaxPeriod->SetKeyValue(Trim(options.GetDefaultTaxPeriod()));
  if (cbTaxPeriod->currentIndex() < 0 && cbTaxPeriod->count() > 0) cbTaxPeriod->setCurrentIndex(0);
  // Runs before the signals below are connected, so filling the list triggers no handler;
  // UpdateButtons at the end sets the starting state.
  LoadAgents();

  // Qt emits activated for the clerk's choice but not for setCurrentIndex, so code that selects an
  // agent must call cbEscrowAgentSelect itself, as the New and Edit handlers do.
  connect(cbEscrowAgent, qOverload<int>(&QComboBox::activated), this, [this] { cbEscrowAgentSelect(); });
  connect(cbEscrowAgent, &QComboBox::currentTextChanged, this, [this] { UpdateButtons(); });
  if (cbEscrowAgent->lineEdit() != nullptr) cbEscrowAgent->lineEdit()->setMaxLength(30);
  OnEscrowAgentExit = [this] {
    IsComboBoxValid(cbEscrowAgent,
                    "This is not a valid collection agent. Please enter a valid record from the drop down.");
  };
  // The function is looked up at each exit, so a host's replacement works even when set later, and
  // an empty one turns the check off.
  connect(cbEscrowAgent, &TQORTestCustomComboBox::OnExit, this, [this] {
    if (OnEscrowAgentExit) OnEscrowAgentExit();
  });
  connect(btnNewAgent, &QPushButton::clicked, this, [this] {
    TNewEscrowAgent agent;
    if (!ShowNewEscrowAgentForm(agent)) return;
    LoadAgents();
    SelectAgentComboText(cbEscrowAgent, agent.NameLine1);
    cbEscrowAgentSelect();
  });
  connect(btnEditAgent, &QPushButton::clicked, this, [this] {
    // The code is taken before LoadAgents, which clears the selection. The name may have been
    // edited, so it is read again by that code to find the list entry.
    const std::string code = GetEscrowAgent();
    if (code.empty() || !ShowEditEscrowAgentForm(code)) return;
    LoadAgents();
    if (const auto agent = ReadEscrowAgent(code)) SelectAgentComboText(cbEscrowAgent, agent->GetNameLine1());
    cbEscrowAgentSelect();
  });
  UpdateButtons();
}

// The key list is cleared as well as the items, so that old codes don't stay beside the new names.
// Nothing is selected afterwards, so callers must pick the agent again.
void TQVEscrowAgentFrame::LoadAgents() {
  TStringList codes, names;
  LoadEscrowAgents(nullptr, &codes, &names);
  cbEscrowAgent->clear();
  cbEscrowAgent->KeyValues().Clear();
  for (int i = 0; i < names.Count(); ++i) cbEscrowAgent->AddItemValuePair(names[i], codes[i]);
  cbEscrowAgent->setCurrentIndex(-1);
}

// Clears first and fills second, so a missing agent leaves nothing of the earlier one. AgentChosen
// goes out in both cases, and a listener finds PaymentMethodID 0 when there is no agent.
void TQVEscrowAgentFrame::cbEscrowAgentSelect() {
  edtPaymentMethod->clear();
  edtFileType->clear();
  memName->clear();
  // Qt ignores setChecked(false) on the checked button of an exclusive pair, so emptying both goes
  // through this helper.
  SetRadioChecked(rbAgainstBatch, false);
  SetRadioChecked(rbAgainstEachBill, false);
  PaymentMethodID = 0;
  PaymentMethodText.clear();
  FileFormat = 0;
  RefundPerBill = false;
  if (const auto agent = ReadEscrowAgent(GetEscrowAgent())) {
    PaymentMethodID = agent->GetPaymentmethodid();
    PaymentMethodText = agent->GetPaymentmethoddesc();
    FileFormat = agent->GetEPayFileType();
    RefundPerBill = StrYNToBoolean(agent->GetRefundperbill());
    edtPaymentMethod->setText(ToQString(PaymentMethodText));
    edtFileType->setText(ToQString(agent->GetFileTypeDesc()));
    (RefundPerBill ? rbAgainstEachBill : rbAgainstBatch)->setChecked(true);
    memName->setPlainText(ToQString(agent->GetNameLine1() + "\n" + agent->GetNameline2() + "\n" +
                                    agent->GetNameline3() + "\n" + agent->GetNameLine4()));
  }
  UpdateButtons();
  emit AgentChosen();
}

// Runs on each change of the agent text. Typed text that names no agent enables Edit too, which is
// why the Edit handler checks the code again.
void TQVEscrowAgentFrame::UpdateButtons() {
  const bool chosen = !Trim(ToLatin1(cbEscrowAgent->currentText())).empty();
  btnEditAgent->setEnabled(chosen);
  if (chosen) return;
  // No agent: nothing of the last one stays shown or kept.
  edtPaymentMethod->clear();
  edtFileType->clear();
  memName->clear();
  for (QRadioButton* button : {rbAgainstBatch, rbAgainstEachBill}) SetRadioChecked(button, false);
  PaymentMethodID = 0;
  PaymentMethodText.clear();
  FileFormat = 0;
  RefundPerBill = false;
}

std::string TQVEscrowAgentFrame::GetEscrowAgent() const { return KeyValueForComboBox(cbEscrowAgent); }

std::string TQVEscrowAgentFrame::GetTaxperiod() const {
  return ToLatin1(cbTaxPeriod->currentText());
}
